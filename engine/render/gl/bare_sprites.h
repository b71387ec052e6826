#pragma once
#include <memory>
#include <vector>

#include "engine/display/types.h"

namespace eng {

// The least a GL program can do to draw textured, alpha-blended sprites: one static vertex buffer, one
// texture, one trivial shader, one draw call. The yardstick the display tree's batcher is measured against.
class BareSprites {
public:
    // Sprites of size by size pixels at the given top-left pixel positions, all showing one image; as quads
    // of two triangles, or as point sprites of one vertex each.
    BareSprites(const Pixels& image, const std::vector<Vec2>& topLefts, float size, int targetW, int targetH,
                bool points = false);
    ~BareSprites();
    void draw();

private:
    struct Gl;
    std::unique_ptr<Gl> gl_;
};

// Waits until the GL has finished every command (for timing).
void glFinishAll();

}  // namespace eng
