#pragma once
#include <functional>
#include <string>

#include "engine/display/types.h"

namespace eng {

// One live particle as the renderer draws it: a square textured quad of side `size` centred on (x, y),
// turned by rotation degrees (clockwise), tinted and faded by color. Positions and size are in the local
// space of the emitter's PARENT, so particles already emitted stay put when the emitter moves; the renderer
// applies the parent's transform (not the emitter's own) and the emitter's alpha.
struct ParticleQuad {
    float x = 0, y = 0;
    float size = 0;
    float rotation = 0;
    Color color;
};

// What a display object of Kind::Emitter offers the renderer. The renderer dynamic_casts emitters to this
// and draws their particles in one batch per emitter.
class ParticleSource {
public:
    virtual ~ParticleSource() = default;
    // Asset name of the particle texture; empty draws untextured (solid) squares.
    virtual const std::string& textureName() const = 0;
    // Pixels of a texture embedded in the definition itself; when set they are drawn instead of the name.
    virtual PixelsPtr texturePixels() const { return nullptr; }
    // Blend factors for non-premultiplied colour. The defaults are plain alpha blending.
    virtual BlendFactor blendSrc() const { return BlendFactor::SrcAlpha; }
    virtual BlendFactor blendDst() const { return BlendFactor::OneMinusSrcAlpha; }
    // Calls fn once for every live particle, back to front.
    virtual void forEachParticle(const std::function<void(const ParticleQuad&)>& fn) const = 0;
};

}  // namespace eng
