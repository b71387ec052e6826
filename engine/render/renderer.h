#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/display/stage.h"
#include "engine/display/viewport.h"

namespace eng {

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
    // The same as one frame of a running game: the frame's spare CPU time also goes to work for the frames
    // to come (uploads, a driver's first draws of what a cover hides), and the very first pictures may
    // wait a few frames for it (the background colour shows meanwhile).
    virtual void drawPacedFrame(Stage& stage, const Viewport& vp, double timeMs) { drawFrame(stage, vp, timeMs); }
    // Shows the drawn frame (swaps buffers); nothing for targets that are not seen.
    virtual void present() {}
    // Draws one subtree into pixels covering contentBounds, at the target's resolution.
    virtual PixelsPtr capture(Stage& stage, DisplayObject& obj, const Bounds& contentBounds) = 0;
    // The pixels of the last drawn frame, rows top to bottom.
    virtual PixelsPtr readFrame() = 0;
    virtual FrameStats lastStats() const { return {}; }
    // Frees GPU textures the last drawn frame did not use (call after a scene is destroyed).
    virtual void releaseUnused() {}
    // Whether every picture the object keeps (shown or hidden) has its texture made, or is missing; those
    // that have not are asked for. True where nothing is made ahead.
    virtual bool texturesReady(Stage& /*stage*/, const DisplayObject& /*obj*/) { return true; }
    virtual const char* name() const = 0;

    // Routes the stage's group captures through this renderer.
    void attach(Stage& stage, const Viewport* vp);
};

// Writes the last drawn frame as a PNG; false (and the reason) on failure.
bool saveScreenshot(Renderer& r, const std::string& path, std::string* error = nullptr);

}  // namespace eng
