#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/display/stage.h"

namespace eng {

// How the 480 by 320 content maps onto a target of pixelW by pixelH pixels: uniform scale, centred, and
// the content coordinates of the target's top-left corner (0 at 3:2, negative where the target shows more).
struct Viewport {
    static constexpr float kContentW = 480, kContentH = 320;
    int pixelW = 960, pixelH = 640;
    float scale() const { return std::min(pixelW / kContentW, pixelH / kContentH); }
    float soX() const { return -(pixelW / scale() - kContentW) / 2; }
    float soY() const { return -(pixelH / scale() - kContentH) / 2; }
    // Pixel <- content.
    Mat2D contentToPixel() const { return Mat2D::scale(scale(), scale()) * Mat2D::translate(-soX(), -soY()); }
};

// What the last drawn frame cost: draw calls issued and pixels filled (covered area of every primitive,
// overdraw counted). Objects that cannot show cost neither.
struct FrameStats {
    int64_t drawCalls = 0;
    int64_t pixels = 0;
    // CPU time this thread spent inside the draw calls (the driver's share of drawing), in microseconds.
    int64_t glCpuUs = 0;
};

// Draws the display tree. The GL backend draws for real; the null backend draws nothing, so that tests of
// game logic run without a GPU.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Draws the whole stage into the target (window or offscreen surface) at content time timeMs.
    virtual void drawFrame(Stage& stage, const Viewport& vp, double timeMs) = 0;
    // Shows the drawn frame (swaps buffers); nothing for targets that are not seen.
    virtual void present() {}
    // Draws one subtree into pixels covering contentBounds, at the target's resolution.
    virtual PixelsPtr capture(Stage& stage, DisplayObject& obj, const Bounds& contentBounds) = 0;
    // The pixels of the last drawn frame, rows top to bottom.
    virtual PixelsPtr readFrame() = 0;
    virtual FrameStats lastStats() const { return {}; }
    // Frees GPU textures the last drawn frame did not use (call after a scene is destroyed).
    virtual void releaseUnused() {}
    virtual const char* name() const = 0;

    // Routes the stage's group captures through this renderer.
    void attach(Stage& stage, const Viewport* vp);
};

// Writes the last drawn frame as a PNG; false (and the reason) on failure.
bool saveScreenshot(Renderer& r, const std::string& path, std::string* error = nullptr);

}  // namespace eng
