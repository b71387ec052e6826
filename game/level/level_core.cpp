/*
 * Ties timers and transitions to the level's life. Timers carry a liveness token and tween
 * callbacks a weak check on the same alive_ pointer, so both fall silent once the level is gone.
 * Each handle also goes into the host's stash for cancelling from outside. A few helpers for
 * channels, alpha and circle hits follow.
 */
#include "game/level/level.h"

#include "game/level/aquarium/aquarium.h"

namespace cw {

Level::Level(LevelHost& host) : h(host) {}

Level::~Level() {
    // The scene normally tears down first; this keeps a level dropped mid-wash from leaving listeners behind.
    if (runtimelistenerId) h.engine.frameListeners.remove(runtimelistenerId);
    if (runtimestarcheckId) h.engine.frameListeners.remove(runtimestarcheckId);
}

std::function<void()> Level::guarded(std::function<void()> fn) {
    // An empty function stays empty; a wrapper around it would throw when called.
    if (!fn) return {};
    std::weak_ptr<int> alive = alive_;
    return [alive, fn = std::move(fn)] {
        if (!alive.expired()) fn();
    };
}

eng::TimerHandle Level::timer(double delayMs, std::function<void()> fn, int iterations) {
    auto t = h.engine.timers.performWithDelay(delayMs, std::move(fn), iterations, eng::Liveness(alive_));
    h.timerStash.push_back(t);
    return t;
}

eng::TransitionHandle Level::tween(eng::DisplayObject& o, eng::PropValues to, eng::TransitionParams p) {
    p.onComplete = guarded(std::move(p.onComplete));
    p.onCancel = guarded(std::move(p.onCancel));
    auto t = eng::transitionTo(h.engine.transitions, o, to, std::move(p));
    h.transitionStash.push_back(t);
    return t;
}

eng::TransitionHandle Level::tweenBy(eng::DisplayObject& o, eng::PropValues by, eng::TransitionParams p) {
    p.onComplete = guarded(std::move(p.onComplete));
    p.onCancel = guarded(std::move(p.onCancel));
    auto t = eng::transitionBy(h.engine.transitions, o, by, std::move(p));
    h.transitionStash.push_back(t);
    return t;
}

eng::TransitionHandle Level::tweenProps(eng::Liveness target, std::vector<eng::TweenProp> props,
                                        eng::TransitionParams p) {
    p.onComplete = guarded(std::move(p.onComplete));
    p.onCancel = guarded(std::move(p.onCancel));
    auto t = h.engine.transitions.start(std::move(target), std::move(props), std::move(p));
    h.transitionStash.push_back(t);
    return t;
}

bool Level::aquariumactive() const { return aquarium && aquarium->aquariumactive; }

// Both ends are included: 3 to 5 covers three channels.
void Level::stopChannels(int from, int to) {
    for (int c = from; c <= to; ++c)
        if (h.audio.isPlaying(c)) h.audio.stop(c);
}

// Snaps tiny remainders and negative results to exactly 0, so float error cannot keep a layer
// faintly alive: 0.05 less 0.1 gives 0.
float lowered(float alpha, float by) {
    const float a = alpha - by;
    return a < 1e-4f ? 0.0f : a;
}

eng::Vec2 testPosition(const eng::DisplayObject& circle, float dx) {
    const eng::Vec2 p = circle.localToContent(0, 0);
    return {p.x + dx, p.y};
}

// Content widths serve as diameters. Widths of 40 and 20 collide at a distance of 29 but not at
// 30, where they just touch.
bool hasCollidedCircle(const HitCircle& a, const HitCircle& b) {
    if (!a.object || !b.object) return false;
    float dist = std::hypot(a.at.x - b.at.x, a.at.y - b.at.y);
    return dist < a.object->contentWidth() / 2 + b.object->contentWidth() / 2;
}

}  // namespace cw
