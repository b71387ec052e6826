#pragma once
#include <string>
#include <vector>

#include "tools/assetgen/manifest.h"

namespace assetgen {

// One PNG showing every image of the manifest found under assetDir (base files, on a checkerboard so
// transparency shows), each labelled with its path and pixel size. Returns a process exit code.
int writeContactSheet(const std::vector<Entry>& entries, const std::string& assetDir, const std::string& out,
                      const std::string& filter);

// The twelve cars assembled from their parts through their masks, for checking dirt against outlines.
int writeCarPreview(const std::string& assetDir, const std::string& out);

}  // namespace assetgen
