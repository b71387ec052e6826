/*
 * Answers capture and readFrame with blank images, sized from the viewport that the last drawFrame
 * stored.
 */
#include "engine/render/null/null_renderer.h"

#include <cmath>

namespace eng {
namespace {
// Sizes are raised to at least 1, so even empty bounds give a usable image.
PixelsPtr transparent(int w, int h) {
    auto px = std::make_shared<Pixels>();
    px->width = std::max(1, w);
    px->height = std::max(1, h);
    px->rgba.assign(static_cast<size_t>(px->width) * px->height * 4, 0);
    return px;
}
}  // namespace

void NullRenderer::drawFrame(Stage&, const Viewport& vp, double) { vp_ = vp; }

PixelsPtr NullRenderer::capture(Stage&, DisplayObject&, const Bounds& b) {
    float s = vp_.scale();
    // Rounds up so that a partly covered pixel is kept: 10.2 units at scale 1.5 make 15.3, so 16
    // pixels.
    return transparent(static_cast<int>(std::ceil(b.width() * s)), static_cast<int>(std::ceil(b.height() * s)));
}

PixelsPtr NullRenderer::readFrame() { return transparent(vp_.pixelW, vp_.pixelH); }

}  // namespace eng
