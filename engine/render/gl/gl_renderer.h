#pragma once
#include <memory>

#include "engine/render/renderer.h"

namespace eng {

class Window;

// Draws the display tree with GL ES 2 into the current context (a window's, or an offscreen one).
// Needs a current GL context for its whole life.
class GlRenderer : public Renderer {
public:
    explicit GlRenderer(Window* window = nullptr);
    ~GlRenderer() override;

    void drawFrame(Stage& stage, const Viewport& vp, double timeMs) override;
    void drawPacedFrame(Stage& stage, const Viewport& vp, double timeMs) override;
    void present() override;
    PixelsPtr capture(Stage& stage, DisplayObject& obj, const Bounds& contentBounds) override;
    PixelsPtr readFrame() override;
    FrameStats lastStats() const override;
    void releaseUnused() override;
    bool texturesReady(Stage& stage, const DisplayObject& obj) override;
    const char* name() const override { return "gl"; }

    // Background colour of the frame (what shows where nothing is drawn).
    void setClearColor(Color c);
    size_t textureCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
