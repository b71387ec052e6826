#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/display/display_object.h"
#include "engine/display/group.h"
#include "engine/display/particle_source.h"
#include "engine/display/stage.h"
#include "engine/particles/emitter_def.h"

namespace eng {

// A particle emitter in the display tree, simulated from its definition on the engine's clock.
// The game places it like any display object; particles are reported in the parent's space.
class Emitter : public DisplayObject, public Animated, public ParticleSource {
public:
    enum class State { Playing, Paused, Stopped };

    // Starts playing at once, as a freshly built emitter does; `seed` makes its particles repeatable.
    Emitter(std::shared_ptr<const EmitterDef> def, uint64_t seed);

    // true (the usual case): particles live in the parent's space and stay where they were emitted when
    // the emitter moves; false: they move, turn and scale with the emitter.
    bool absolutePosition = true;

    // Emits again from the start of its duration; from "paused" it resumes where it was.
    void start();
    // Stops emitting; live particles finish their life.
    void stop();
    // Freezes emission and every live particle until start().
    void pause();
    State state() const { return state_; }
    // "playing", "paused" or "stopped", the names the game compares against.
    const char* stateName() const;
    bool emitting() const { return state_ == State::Playing; }

    // Birth colour of particles emitted from now on (0..1); the variance of the definition still applies.
    void setStartColor(float r, float g, float b, float a);
    void setStartColor(float r, float g, float b) { setStartColor(r, g, b, startColor_.a); }
    Color startColor() const { return startColor_; }

    size_t particleCount() const { return particles_.size(); }
    const EmitterDef& def() const { return *def_; }

    // Animated
    void advance(double dtMs) override;
    // ParticleSource
    const std::string& textureName() const override { return def_->textureAsset; }
    BlendFactor blendSrc() const override { return def_->blendSrc; }
    BlendFactor blendDst() const override { return def_->blendDst; }
    void forEachParticle(const std::function<void(const ParticleQuad&)>& fn) const override;
    // DisplayObject: an emitter has no box of its own (it is never hit and does not widen its group).
    Bounds localBounds() const override { return {}; }

    // Embedded texture pixels of the definition, when it had no file; null otherwise.
    PixelsPtr texturePixels() const override { return def_->texturePixels; }

private:
    struct Particle {
        // Position relative to the emission origin, in the definition's own frame.
        float px, py;
        float vx, vy;             // gravity mode
        float radialAccel, tangentialAccel;
        float angleDeg, degPerSec, radius, radiusDelta;  // radial mode
        float size, sizeDelta;
        float rot, rotDelta;
        Color color, colorDelta;
        float life;
        // Where the definition's frame sits at emission: origin and linear map (emitter turn and scale,
        // y mirror), so later moves of the emitter leave the particle alone.
        float ox, oy, m00, m01, m10, m11, scale;
    };

    float rand11();  // uniform in [-1, 1]
    void emitOne();
    void step(float dt);

    std::shared_ptr<const EmitterDef> def_;
    Color startColor_;
    State state_ = State::Playing;
    double elapsedSec_ = 0;
    double emitCounter_ = 0;
    uint64_t rng_;
    std::vector<Particle> particles_;
};

// Builds an emitter from a definition on top of `parent`, seeded from the game's random numbers.
std::shared_ptr<Emitter> newEmitter(Group& parent, std::shared_ptr<const EmitterDef> def, Random& random);

// The factory the game uses: holds the asset lookup, the random numbers and the definition cache.
class Particles {
public:
    Particles(AssetLookup lookup, Random& random) : lookup_(std::move(lookup)), random_(random) {}
    // "drops.json" or "particles/drops.json"; a broken or missing file gives an emitter that emits nothing.
    std::shared_ptr<Emitter> newEmitter(Group& parent, const std::string& name);
    std::shared_ptr<const EmitterDef> definition(const std::string& name);

private:
    AssetLookup lookup_;
    Random& random_;
    EmitterDefCache cache_;
};

}  // namespace eng
