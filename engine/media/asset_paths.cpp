/*
 * Accepts or refuses asset names and finds their files, the first root that has one winning.
 */
#include "engine/media/asset_paths.h"

#include <filesystem>

namespace eng {

bool AssetPaths::isAssetName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) return false;
    // Checks each piece between slashes, so "a..b" passes and "a/../b" does not.
    for (size_t start = 0; start <= name.size();) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> AssetPaths::find(const std::string& name) const {
    if (!isAssetName(name)) return std::nullopt;
    std::error_code ec;
    for (const auto& root : roots_) {
        std::filesystem::path p = std::filesystem::path(root) / name;
        // With ec a failed check means "not here" instead of an exception.
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return std::nullopt;
}

std::string AssetPaths::doubled(const std::string& name) {
    size_t slash = name.find_last_of('/');
    size_t dot = name.find_last_of('.');
    // A dot before the last slash belongs to a folder: "v1.2/car" becomes "v1.2/car@2x".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + "@2x";
    return name.substr(0, dot) + "@2x" + name.substr(dot);
}

}  // namespace eng
