#pragma once
#include <string>
#include <vector>

namespace eng {

struct AssetFolders {
    std::vector<std::string> roots;  // in lookup order
    std::string error;               // non-empty: one line saying where it looked
    bool ok() const { return error.empty(); }
};

// The folders the game's files are looked up in: the --assets folder first (it must be readable), then the
// first readable one of the built-in places. Without --assets one built-in folder must be there.
AssetFolders findAssetFolders(const std::string& extra, const std::vector<std::string>& builtin);

// Where the built-in assets may be, in order: installed (../share/carwash from the program's bin folder),
// then the build tree's layout (the assets folder beside the program).
std::vector<std::string> builtinAssetPlaces(const std::string& programDir);

// The folder of the running program ("." when unknown).
std::string programDir();

}  // namespace eng
