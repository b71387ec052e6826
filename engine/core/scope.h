#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/frame_listeners.h"
#include "engine/core/liveness.h"
#include "engine/core/random.h"
#include "engine/core/timers.h"
#include "engine/core/transitions.h"

namespace eng {

// Everything one part of a scene starts on the content clock: timers, tweens and frame listeners. When
// the scope dies (or is cleared) all of them stop and none of their callbacks runs again, so a callback
// may use the scope's owner without a liveness check of its own. A child scope is cleared with its
// parent and may die first; a scope whose parent died starts nothing.
class Scope {
public:
    Scope(Timers& timers, Transitions& transitions, FrameListeners& frames);
    explicit Scope(Scope& parent);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    // Every timer and transition started here or in a child is also appended to these lists (a scene's
    // stashes, which its hide cancels). Children made later inherit them. Either may be null.
    void recordInto(std::vector<TimerHandle>* timers, std::vector<TransitionHandle>* transitions);

    TimerHandle after(double delayMs, std::function<void()> fn);
    // iterations as for Timers: n times, or Timers::kForever.
    TimerHandle every(double delayMs, std::function<void()> fn, int iterations = Timers::kForever);
    TimerHandle every(double delayMs, std::function<void(const TimerEvent&)> fn, int iterations = Timers::kForever);
    // A bound target that dies also ends the tween silently, as for Transitions::start.
    TransitionHandle tween(Liveness target, std::vector<TweenProp> props, TransitionParams params);
    // For starters that build their own properties (the display's named ones): begin gets the params with
    // their callbacks guarded by this scope and starts the transition.
    TransitionHandle start(TransitionParams params,
                           const std::function<TransitionHandle(Transitions&, TransitionParams)>& begin);
    // owner: as for FrameListeners::add, so removing an object's listeners still finds this one.
    FrameListeners::Id onFrame(FrameListeners::Fn fn, const void* owner = nullptr);

    // Stops everything started here and in the children; pending callbacks never run. The scope can
    // start new work afterwards.
    void clear();
    bool dead() const { return dead_; }
    // Reads dead once the scope is cleared or gone: for targets outside the scope's own calls.
    Liveness liveness() const { return Liveness(token_); }
    // Wraps fn (any arguments, no result) so that it runs only while this scope lives and has not been
    // cleared since: for callbacks that do not come from the clock (sounds, alerts, dialogs).
    template <class F>
    auto guard(F fn) const {
        return [alive = std::weak_ptr<int>(token_), fn = std::move(fn)](auto&&... args) {
            if (!alive.expired()) fn(std::forward<decltype(args)>(args)...);
        };
    }
    // The same for a handler with a result (a touch handler): `whenGone` once the scope has gone.
    template <class R, class F>
    auto guard(R whenGone, F fn) const {
        return [alive = std::weak_ptr<int>(token_), whenGone, fn = std::move(fn)](auto&&... args) -> R {
            if (alive.expired()) return whenGone;
            return fn(std::forward<decltype(args)>(args)...);
        };
    }

    // The scope's own random stream, so its draws do not depend on what the rest of the scene draws.
    void seedRandom(uint64_t seed) { random_.emplace(seed); }
    Random& random();

    Timers& timers() { return timers_; }
    Transitions& transitions() { return transitions_; }
    FrameListeners& frames() { return frames_; }

private:
    void remember(TimerHandle h);
    void remember(TransitionHandle h);
    void forget();
    void die();
    template <class Fn>
    Fn guarded(Fn fn) const {
        if (!fn) return fn;
        return guard(std::move(fn));
    }

    Timers& timers_;
    Transitions& transitions_;
    FrameListeners& frames_;
    Scope* parent_ = nullptr;
    std::vector<Scope*> children_;
    AliveToken token_ = makeAliveToken();
    bool dead_ = false;
    std::vector<TimerHandle>* timerRecord_ = nullptr;
    std::vector<TransitionHandle>* transitionRecord_ = nullptr;
    std::vector<TimerHandle> timerHandles_;
    std::vector<TransitionHandle> transitionHandles_;
    std::vector<FrameListeners::Id> listenerIds_;
    std::optional<Random> random_;
};

}  // namespace eng
