/*
 * Chooses the folders to search for assets, in order: the caller's own folder, if given, then the
 * first readable built-in place. A given folder that cannot be read ends the search with an error
 * instead of falling back. The result carries either roots or an error text.
 */
#include "engine/app/asset_folders.h"

#include <unistd.h>

#include <climits>
#include <filesystem>

namespace eng {
namespace {

bool readableFolder(const std::string& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return false;
    // Opening the folder proves it can be listed; the access check adds the search permission
    // needed to reach files inside.
    std::filesystem::directory_iterator it(dir, ec);
    return !ec && access(dir.c_str(), R_OK | X_OK) == 0;
}

std::string joined(const std::vector<std::string>& dirs) {
    std::string out;
    for (size_t i = 0; i < dirs.size(); ++i) out += (i ? ", " : "") + dirs[i];
    return out;
}

}  // namespace

AssetFolders findAssetFolders(const std::string& extra, const std::vector<std::string>& builtin) {
    AssetFolders r;
    if (!extra.empty()) {
        if (!readableFolder(extra)) {
            r.error = "cannot read the asset folder " + extra;
            return r;
        }
        r.roots.push_back(extra);
    }
    for (const std::string& dir : builtin) {
        if (readableFolder(dir)) {
            r.roots.push_back(dir);
            break;
        }
    }
    if (r.roots.empty())
        r.error = "no asset folder found (looked in " + joined(builtin) + "); give one with --assets DIR";
    return r;
}

std::vector<std::string> builtinAssetPlaces(const std::string& dir) {
    // The weak form accepts a path that does not exist, leaving that test to readableFolder.
    return {std::filesystem::weakly_canonical(std::filesystem::path(dir) / CARWASH_DATA_FROM_BIN).string(),
            dir + "/assets"};
}

std::string programDir() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    // readlink writes no terminating zero, so the string is built from the returned length.
    std::string exe(buf, static_cast<size_t>(n));
    size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
}

}  // namespace eng
