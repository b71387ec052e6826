#pragma once
#include "engine/render/renderer.h"

namespace eng {

// Counts nothing and draws nothing; captures and frames are transparent pixels of the right size.
class NullRenderer : public Renderer {
public:
    void drawFrame(Stage& stage, const Viewport& vp, double timeMs) override;
    PixelsPtr capture(Stage& stage, DisplayObject& obj, const Bounds& contentBounds) override;
    PixelsPtr readFrame() override;
    const char* name() const override { return "null"; }

private:
    Viewport vp_;
};

}  // namespace eng
