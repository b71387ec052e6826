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

void Level::stopChannels(int from, int to) {
    for (int c = from; c <= to; ++c)
        if (h.audio.isPlaying(c)) h.audio.stop(c);
}

float lowered(float alpha, float by) {
    const float a = alpha - by;
    return a < 1e-4f ? 0.0f : a;
}

void setTestPosition(eng::DisplayObject& circle, float dx) {
    const eng::Vec2 p = circle.localToContent(0, 0);
    circle.fields["xPos"] = p.x + dx;
    circle.fields["yPos"] = p.y;
}

bool hasCollidedCircle(const eng::DisplayObject* a, const eng::DisplayObject* b) {
    if (!a || !b) return false;
    auto locate = [](const eng::DisplayObject* o) {
        if (o->fields.count("xPos") && o->fields.count("yPos"))
            return eng::Vec2{float(o->field("xPos")), float(o->field("yPos"))};
        return eng::Vec2{o->x, o->y};
    };
    eng::Vec2 pa = locate(a), pb = locate(b);
    float dist = std::hypot(pa.x - pb.x, pa.y - pb.y);
    return dist < a->contentWidth() / 2 + b->contentWidth() / 2;
}

}  // namespace cw
