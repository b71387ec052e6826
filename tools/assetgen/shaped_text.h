#pragma once
#include <cairo.h>

#include <string>
#include <vector>

namespace assetgen {

// Words in a script whose letters change shape with their neighbours and run right to left (Arabic):
// cairo's own text calls would set them apart and in the wrong order.
bool needsShaping(const std::string& text);

// The text's glyphs in the cairo context's current face and size, shaped by HarfBuzz and placed left to
// right from the origin on the baseline, in user units. Empty when the face cannot be read.
std::vector<cairo_glyph_t> shapeGlyphs(cairo_t* cr, const std::string& text);

}  // namespace assetgen
