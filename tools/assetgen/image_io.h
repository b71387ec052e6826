#pragma once
#include <cairo.h>

#include <string>

namespace assetgen {

// Writes through a temporary file and a rename, so an interrupted build never leaves a torn file.
bool writePng(cairo_surface_t* s, const std::string& path);
bool writeJpeg(cairo_surface_t* s, const std::string& path, int quality = 90);
// Reads PNG or JPEG (by extension) into an ARGB32 surface; null on failure.
cairo_surface_t* readImage(const std::string& path);
void makeParentDirs(const std::string& path);

}  // namespace assetgen
