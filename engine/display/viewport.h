#pragma once
#include <algorithm>

#include "engine/display/types.h"

namespace eng {

// How the 480 by 320 content maps onto a window (or any target) of pixelW by pixelH pixels: uniform
// scale, centred, and the content coordinates of the target's top-left corner (0 at 3:2, negative where
// the target shows more).
struct Viewport {
    static constexpr float kContentW = 480, kContentH = 320;
    int pixelW = 960, pixelH = 640;
    float scale() const { return std::min(pixelW / kContentW, pixelH / kContentH); }
    float soX() const { return -(pixelW / scale() - kContentW) / 2; }
    float soY() const { return -(pixelH / scale() - kContentH) / 2; }
    bool wantsDouble() const { return scale() >= 1.5f; }
    // Pixel <- content.
    Mat2D contentToPixel() const { return Mat2D::scale(scale(), scale()) * Mat2D::translate(-soX(), -soY()); }
};

}  // namespace eng
