/*
 * Connects a stage's captures to a renderer and saves the last frame as a PNG.
 */
#include "engine/render/renderer.h"

#include "engine/media/image_file.h"

namespace eng {

void Renderer::attach(Stage& stage, const Viewport* vp) {
    (void)vp;
    // The hook holds this renderer and the stage by reference, so both must outlive its use.
    stage.setCaptureHook([this, &stage](DisplayObject& obj, const Bounds& b) { return capture(stage, obj, b); });
}

bool saveScreenshot(Renderer& r, const std::string& path, std::string* error) {
    PixelsPtr px = r.readFrame();
    if (!px || px->width == 0) {
        if (error) *error = "no frame drawn";
        return false;
    }
    return writePng(*px, path, error);
}

}  // namespace eng
