/*
 * Simulates particles from a definition and reports them as quads for drawing. Each advance()
 * first moves and retires the live particles, then emits new ones from the time saved up, then
 * checks the duration. A particle gets its random values, rates of change and coordinate frame at
 * birth, so later steps only add rate times dt. Positions stay in the definition's own frame until
 * forEachParticle() maps them out. All the random draws come from the emitter's own generator, so
 * their order is part of what a seed reproduces.
 */
#include "engine/particles/emitter.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace

// The generator would stay at zero forever if started there, so the low bit is forced on; seeds 6
// and 7 therefore give the same stream. A null definition is replaced by a default one, which lets
// the other methods use def_ unchecked.
Emitter::Emitter(std::shared_ptr<const EmitterDef> def, uint64_t seed)
    : DisplayObject(Kind::Emitter), def_(std::move(def)), rng_(seed | 1) {
    if (!def_) def_ = std::make_shared<EmitterDef>();
    startColor_ = def_->startColor;
}

const char* Emitter::stateName() const {
    switch (state_) {
        case State::Playing: return "playing";
        case State::Paused: return "paused";
        case State::Stopped: return "stopped";
    }
    return "stopped";
}

// Only a paused emitter keeps its elapsed time and its saved emission time.
void Emitter::start() {
    if (state_ != State::Paused) {
        elapsedSec_ = 0;
        emitCounter_ = 0;
    }
    state_ = State::Playing;
}

void Emitter::stop() {
    state_ = State::Stopped;
    emitCounter_ = 0;
}

void Emitter::pause() {
    // A stopped emitter with live particles can be paused too, which freezes them; with none left
    // it stays stopped.
    if (state_ == State::Playing || !particles_.empty()) state_ = State::Paused;
}

void Emitter::setStartColor(float r, float g, float b, float a) { startColor_ = {r, g, b, a}; }

float Emitter::rand11() {
    // xorshift64*: cheap, and each emitter's stream stays its own, so particle counts never shift the
    // game's own random draws.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    uint64_t v = rng_ * 0x2545F4914F6CDD1DULL;
    // The top 24 bits fit a float exactly: 0 gives -1, 8388608 gives 0, and the largest value
    // falls just short of 1.
    return static_cast<float>(v >> 40) * (2.0f / 16777216.0f) - 1.0f;
}

// Adding, removing or reordering rand11() calls here changes what every existing seed produces.
void Emitter::emitOne() {
    const EmitterDef& d = *def_;
    Particle p{};
    p.life = std::max(0.0f, d.lifespanSec + d.lifespanVariance * rand11());
    // Turns a total change into a rate per second. A particle with no lifetime gets zero rates
    // instead of a division by zero, and the next step removes it.
    const float invLife = p.life > 0 ? 1.0f / p.life : 0.0f;

    p.px = d.sourceVarianceX * rand11();
    p.py = d.sourceVarianceY * rand11();
    const float a = (d.angleDeg + d.angleVariance * rand11()) * kDegToRad;
    if (d.emitterType == EmitterDef::Type::Gravity) {
        const float speed = d.speed + d.speedVariance * rand11();
        p.vx = std::cos(a) * speed;
        p.vy = std::sin(a) * speed;
        p.radialAccel = d.radialAccel + d.radialAccelVariance * rand11();
        p.tangentialAccel = d.tangentialAccel + d.tangentialAccelVariance * rand11();
    } else {
        const float startR = d.maxRadius + d.maxRadiusVariance * rand11();
        // A minRadius of -1 means the radius stays as it started. Otherwise going from 100 to 20
        // over 2 seconds gives a radiusDelta of -40 per second.
        const float endR = d.minRadius == -1 ? startR : d.minRadius + d.minRadiusVariance * rand11();
        p.radius = startR;
        p.radiusDelta = (endR - startR) * invLife;
        p.angleDeg = a / kDegToRad;
        p.degPerSec = d.rotatePerSecond + d.rotatePerSecondVariance * rand11();
        // Replaces the source offset drawn above: in radial mode the position follows from angle
        // and radius alone. The minus signs put the particle opposite its angle, as step() does
        // too, so it does not jump on its first step.
        p.px = -std::cos(a) * startR;
        p.py = -std::sin(a) * startR;
    }

    const float startS = std::max(0.0f, d.startSize + d.startSizeVariance * rand11());
    // A finishSize of -1 keeps the starting size for the whole life.
    const float endS =
        d.finishSize == -1 ? startS : std::max(0.0f, d.finishSize + d.finishSizeVariance * rand11());
    p.size = startS;
    p.sizeDelta = (endS - startS) * invLife;

    const float rs = d.rotationStart + d.rotationStartVariance * rand11();
    const float re = d.rotationEnd + d.rotationEndVariance * rand11();
    p.rot = rs;
    p.rotDelta = (re - rs) * invLife;

    // The emitter's own start colour is used, not the definition's, so that setStartColor() takes
    // effect.
    const Color& sc = startColor_;
    const Color& sv = d.startColorVariance;
    const Color& fc = d.finishColor;
    const Color& fv = d.finishColorVariance;
    Color s{clamp01(sc.r + sv.r * rand11()), clamp01(sc.g + sv.g * rand11()), clamp01(sc.b + sv.b * rand11()),
            clamp01(sc.a + sv.a * rand11())};
    Color e{clamp01(fc.r + fv.r * rand11()), clamp01(fc.g + fv.g * rand11()), clamp01(fc.b + fv.b * rand11()),
            clamp01(fc.a + fv.a * rand11())};
    p.color = s;
    // Both ends are clamped before the rates are taken, so the fade runs between colours that can
    // be shown.
    p.colorDelta = {(e.r - s.r) * invLife, (e.g - s.g) * invLife, (e.b - s.b) * invLife, (e.a - s.a) * invLife};

    // The frame the particle lives in from now on. Absolute: the emitter's place in its parent right now.
    // Relative: the emitter's own space (its transform is applied when drawing).
    const float flip = d.yCoordFlipped ? -1.0f : 1.0f;
    if (absolutePosition) {
        const Mat2D m = localMatrix();
        p.ox = m.tx;
        p.oy = m.ty;
        p.m00 = m.a;
        p.m10 = m.b;
        // The flip negates the column that multiplies py, so the mirror applies before the
        // emitter's own turn and scale.
        p.m01 = m.c * flip;
        p.m11 = m.d * flip;
        // A quad has one size, so uneven scaling is reduced to the square root of the area factor:
        // 2 by 8 gives 4.
        p.scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
        // The linear map only moves the particle's centre; the emitter's turn has to be added to
        // the quad's rotation separately.
        p.rot += rotation;
    } else {
        p.ox = p.oy = 0;
        p.m00 = 1;
        p.m10 = 0;
        p.m01 = 0;
        p.m11 = flip;
        p.scale = 1;
    }
    particles_.push_back(p);
}

void Emitter::step(float dt) {
    const bool gravity = def_->emitterType == EmitterDef::Type::Gravity;
    const float gx = def_->gravityX, gy = def_->gravityY;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life <= 0) {
            // The last particle fills the gap, which makes removal cheap but does not keep the
            // order. The index stays put so that the moved particle gets its step as well.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (gravity) {
            float rx = 0, ry = 0;
            // At the origin there is no outward direction; both accelerations are then zero and a
            // division by zero is avoided.
            if (p.px != 0 || p.py != 0) {
                const float len = std::sqrt(p.px * p.px + p.py * p.py);
                rx = p.px / len;
                ry = p.py / len;
            }
            // The tangential direction is the outward one turned a quarter: (1, 0) becomes (0, 1).
            const float tx = -ry * p.tangentialAccel, ty = rx * p.tangentialAccel;
            rx *= p.radialAccel;
            ry *= p.radialAccel;
            // Velocity changes before position, so each move already uses the new velocity;
            // swapping the two would alter the paths.
            p.vx += (gx + rx + tx) * dt;
            p.vy += (gy + ry + ty) * dt;
            p.px += p.vx * dt;
            p.py += p.vy * dt;
        } else {
            p.angleDeg += p.degPerSec * dt;
            p.radius += p.radiusDelta * dt;
            const float a = p.angleDeg * kDegToRad;
            p.px = -std::cos(a) * p.radius;
            p.py = -std::sin(a) * p.radius;
        }
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
        p.rot += p.rotDelta * dt;
        p.color.r = clamp01(p.color.r + p.colorDelta.r * dt);
        p.color.g = clamp01(p.color.g + p.colorDelta.g * dt);
        p.color.b = clamp01(p.color.b + p.colorDelta.b * dt);
        p.color.a = clamp01(p.color.a + p.colorDelta.a * dt);
        ++i;
    }
}

void Emitter::advance(double dtMs) {
    if (state_ == State::Paused || dtMs <= 0) return;
    const float dt = static_cast<float>(dtMs / 1000.0);
    // Runs before emission, so new particles are first seen at their birth position with their
    // full life. It also runs when stopped, to let the live ones finish.
    step(dt);
    if (state_ != State::Playing) return;

    const int maxP = def_->maxParticles;
    if (maxP > 0 && particles_.size() < static_cast<size_t>(maxP)) {
        const double rate = def_->emissionRate();
        emitCounter_ += dt;
        const size_t free = static_cast<size_t>(maxP) - particles_.size();
        // In double first: a very long frame must not overflow the count.
        const size_t n = static_cast<size_t>(std::min(static_cast<double>(free), std::floor(emitCounter_ * rate)));
        for (size_t i = 0; i < n; ++i) emitOne();
        // Only the time spent on emitted particles is removed. At 100 per second a 16 ms frame is
        // worth 1.6 particles: one is emitted and 6 ms carry over.
        emitCounter_ -= static_cast<double>(n) / rate;
    } else {
        emitCounter_ = 0;  // a full pool does not save up a burst for when it frees
    }

    elapsedSec_ += dt;
    // A negative duration never ends.
    if (def_->durationSec >= 0 && elapsedSec_ > def_->durationSec) stop();
}

void Emitter::forEachParticle(const std::function<void(const ParticleQuad&)>& fn) const {
    // Relative particles ride on the emitter's own transform; absolute ones were placed at emission.
    const Mat2D m = absolutePosition ? Mat2D{} : localMatrix();
    // Matches the reduction made at emission. Only one of the two applies to a particle, or the
    // emitter's scale would count twice.
    const float drawScale = absolutePosition ? 1.0f : std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    const float drawRot = absolutePosition ? 0.0f : rotation;
    ParticleQuad q;
    for (const Particle& p : particles_) {
        // First the frame stored at birth, then the emitter's current transform, which is the
        // identity for absolute particles.
        const float lx = p.ox + p.m00 * p.px + p.m01 * p.py;
        const float ly = p.oy + p.m10 * p.px + p.m11 * p.py;
        const Vec2 at = m.apply(lx, ly);
        q.x = at.x;
        q.y = at.y;
        q.size = p.size * p.scale * drawScale;
        q.rotation = p.rot + drawRot;
        q.color = p.color;
        fn(q);
    }
}

std::shared_ptr<Emitter> newEmitter(Group& parent, std::shared_ptr<const EmitterDef> def, Random& random) {
    // The two 31-bit draws fill bits 31 to 61 and bits 0 to 30, so neither overlaps the other.
    const uint64_t seed = (static_cast<uint64_t>(random.between(0, 0x7fffffff)) << 31) ^
                          static_cast<uint64_t>(random.between(0, 0x7fffffff));
    return parent.insert(std::make_shared<Emitter>(std::move(def), seed));
}

std::shared_ptr<Emitter> Particles::newEmitter(Group& parent, const std::string& name) {
    // The eng:: prefix is needed because the member of the same name hides the free function.
    return eng::newEmitter(parent, definition(name), random_);
}

std::shared_ptr<const EmitterDef> Particles::definition(const std::string& name) {
    return loadEmitterDef(name, lookup_, &cache_);
}

}  // namespace eng
