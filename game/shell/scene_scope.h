#pragma once
#include <vector>

#include "engine/app/engine.h"
#include "engine/core/scope.h"
#include "engine/display/tween.h"

namespace cw {

// The scope of one part of a scene. Its timers and transitions also go into the scene's stashes, so the
// scene's hide stops them as it stops everything else; the part's own end stops them too.
class SceneScope : public eng::Scope {
public:
    SceneScope(eng::Engine& engine, std::vector<eng::TimerHandle>& timerStash,
               std::vector<eng::TransitionHandle>& transitionStash)
        : eng::Scope(engine.timers, engine.transitions, engine.frameListeners) {
        recordInto(&timerStash, &transitionStash);
    }
    // A part inside a part: it records where its parent does.
    explicit SceneScope(eng::Scope& parent) : eng::Scope(parent) {}

    using eng::Scope::tween;
    // Named display properties ("x", "alpha", ...), ending silently if the object goes first.
    eng::TransitionHandle tween(eng::DisplayObject& o, eng::PropValues to, eng::TransitionParams p) {
        return eng::transitionTo(*this, o, to, std::move(p));
    }
    eng::TransitionHandle tweenBy(eng::DisplayObject& o, eng::PropValues by, eng::TransitionParams p) {
        return eng::transitionBy(*this, o, by, std::move(p));
    }
};

}  // namespace cw
