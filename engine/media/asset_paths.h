#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Where asset files are looked up: folders in order (an --assets folder first, then the built-in one).
class AssetPaths {
public:
    AssetPaths() = default;
    explicit AssetPaths(std::vector<std::string> roots) : roots_(std::move(roots)) {}

    void addRoot(std::string dir) { roots_.push_back(std::move(dir)); }
    const std::vector<std::string>& roots() const { return roots_; }

    // The first existing file for a relative asset name; nullopt if no folder has it, or if the name is
    // not an asset name (data files name assets, and must not reach files outside the folders).
    std::optional<std::string> find(const std::string& name) const;

    // A relative name without ".." steps: it stays under whichever folder it is looked up in.
    static bool isAssetName(std::string_view name);

    // "images/car.png" -> "images/car@2x.png" (the suffix goes before the extension).
    static std::string doubled(const std::string& name);

private:
    std::vector<std::string> roots_;
};

}  // namespace eng
