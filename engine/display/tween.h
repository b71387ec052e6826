#pragma once
#include <initializer_list>
#include <string_view>
#include <utility>

#include "engine/core/scope.h"
#include "engine/core/transitions.h"
#include "engine/display/display_object.h"

namespace eng {

using PropValues = std::initializer_list<std::pair<std::string_view, float>>;

// Transitions of a display object's named properties ("x", "alpha", "path.x1", ...). They end silently
// when the object is removed, and cancelTarget(obj.targetId()) stops them. An unknown name throws.
TransitionHandle transitionTo(Transitions& tr, DisplayObject& obj, PropValues to, TransitionParams params);
TransitionHandle transitionBy(Transitions& tr, DisplayObject& obj, PropValues by, TransitionParams params);
// The same, started in a scope: they also stop when the scope dies, with no callback.
TransitionHandle transitionTo(Scope& scope, DisplayObject& obj, PropValues to, TransitionParams params);
TransitionHandle transitionBy(Scope& scope, DisplayObject& obj, PropValues by, TransitionParams params);

}  // namespace eng
