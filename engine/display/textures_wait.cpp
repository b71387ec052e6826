/*
 * Holds back a callback until a set of objects has its pictures ready or a time limit passes. Both
 * entry points end in one shared record, and poll either runs the callback or defers itself
 * through the scope with that record.
 */
#include "engine/display/textures_wait.h"

#include <memory>
#include <utility>

namespace eng {
namespace {

// Stage, scope and clock are plain references and must outlive the wait. An object that is gone no
// longer holds it up.
struct Wait {
    Stage& stage;
    Scope& scope;
    const Clock& clock;
    std::vector<Ref<DisplayObject>> objects;
    std::function<bool()> alsoReady;
    double sinceMs, maxWaitMs;
    std::function<void()> then;
};

void poll(const std::shared_ptr<Wait>& w) {
    bool ready = true;
    // Every object is asked, not only up to the first one missing: each one's pictures come at once.
    for (auto& r : w->objects)
        if (auto o = r.lock(); o && !w->stage.texturesReady(*o)) ready = false;
    if (ready && w->alsoReady && w->stage.makesTexturesReadyAhead() && !w->alsoReady()) ready = false;
    // The first look happens inside the caller's own call, so with a maxWaitMs of 0 (0 < 0 is
    // false) then runs before whenTexturesReady returns.
    if (!ready && w->clock.nowMs() - w->sinceMs < w->maxWaitMs) {
        w->scope.after(1, [w] { poll(w); });  // the next frame
        return;
    }
    w->then();
}

}  // namespace

void whenTexturesReady(Stage& stage, Scope& scope, const Clock& clock, std::vector<Ref<DisplayObject>> objects,
                       double maxWaitMs, std::function<void()> then) {
    whenTexturesReady(stage, scope, clock, std::move(objects), nullptr, maxWaitMs, std::move(then));
}

void whenTexturesReady(Stage& stage, Scope& scope, const Clock& clock, std::vector<Ref<DisplayObject>> objects,
                       std::function<bool()> alsoReady, double maxWaitMs, std::function<void()> then) {
    poll(std::make_shared<Wait>(Wait{stage, scope, clock, std::move(objects), std::move(alsoReady), clock.nowMs(),
                                     maxWaitMs, std::move(then)}));
}

}  // namespace eng
