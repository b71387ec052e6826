#include "engine/media/asset_paths.h"

#include <filesystem>

namespace eng {

std::optional<std::string> AssetPaths::find(const std::string& name) const {
    if (name.empty()) return std::nullopt;
    std::error_code ec;
    for (const auto& root : roots_) {
        std::filesystem::path p = std::filesystem::path(root) / name;
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    // A name that is already a path (tests, fonts given as files).
    if (std::filesystem::path(name).is_absolute() && std::filesystem::is_regular_file(name, ec)) return name;
    return std::nullopt;
}

std::string AssetPaths::doubled(const std::string& name) {
    size_t slash = name.find_last_of('/');
    size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + "@2x";
    return name.substr(0, dot) + "@2x" + name.substr(dot);
}

}  // namespace eng
