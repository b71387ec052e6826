#pragma once
#include <array>
#include <cstddef>

#include "engine/render/gl/gl_api.h"

namespace eng::gl {

// Shader features; a program is compiled per combination on first use.
// kTint: vertex colours other than opaque white (untinted runs skip the multiply, which matters when fill-bound).
// kPoint: small unrotated square images drawn as point sprites, one vertex each instead of four (the software
// rasteriser's per-vertex work is what bounds scenes of many tiny sprites).
enum Feature : int { kWrap = 1, kGrey = 2, kWobble = 4, kMask = 8, kTint = 16, kPoint = 32, kFeatureCount = 64 };

// Vertex attribute locations, fixed for every program.
enum Attrib : GLuint { kPos = 0, kUV = 1, kColor = 2 };

struct Program {
    GLuint id = 0;
    GLint proj = -1, tex = -1, maskTex = -1, mask0 = -1, mask1 = -1, wrap = -1, wobble = -1;
};

class Programs {
public:
    ~Programs();
    // The program for a set of features; compiled once.
    const Program& get(int features);
    bool has(int features) const { return progs_[static_cast<std::size_t>(features)].id != 0; }

private:
    std::array<Program, kFeatureCount> progs_{};
};

}  // namespace eng::gl
