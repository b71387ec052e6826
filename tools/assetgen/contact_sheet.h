#pragma once
#include <string>
#include <vector>

#include "tools/assetgen/manifest.h"

namespace assetgen {

// One PNG showing every image of the manifest found under assetDir (base files, on a checkerboard so
// transparency shows), each labelled with its path and pixel size. Returns a process exit code.
int writeContactSheet(const std::vector<Entry>& entries, const std::string& assetDir, const std::string& out,
                      const std::string& filter);

}  // namespace assetgen
