/*
 * Turns named property values into tweens on an object's float fields. The four public functions
 * differ in target or delta, and in starting directly or through a Scope; all end in start().
 */
#include "engine/display/tween.h"

#include <stdexcept>
#include <string>

namespace eng {
namespace {
// Every name is resolved before tr.start, so an unknown one throws with nothing started. The props
// point into obj's own fields, which is why obj.liveness() goes along with them.
TransitionHandle start(Transitions& tr, DisplayObject& obj, PropValues values, TransitionParams params, bool by) {
    std::vector<TweenProp> props;
    props.reserve(values.size());
    for (auto& [name, v] : values) {
        float* f = obj.property(name);
        if (!f) throw std::invalid_argument("no numeric property '" + std::string(name) + "' on object '" + obj.name + "'");
        props.push_back(by ? TweenProp::byDelta(f, v) : TweenProp::to(f, v));
    }
    return tr.start(obj.liveness(), std::move(props), std::move(params));
}
}  // namespace

TransitionHandle transitionTo(Transitions& tr, DisplayObject& obj, PropValues to, TransitionParams params) {
    return start(tr, obj, to, std::move(params), false);
}

TransitionHandle transitionBy(Transitions& tr, DisplayObject& obj, PropValues by, TransitionParams params) {
    return start(tr, obj, by, std::move(params), true);
}

TransitionHandle transitionTo(Scope& scope, DisplayObject& obj, PropValues to, TransitionParams params) {
    // The lambda holds obj and to by reference, so it must run before this call returns.
    return scope.start(std::move(params), [&](Transitions& tr, TransitionParams p) {
        return start(tr, obj, to, std::move(p), false);
    });
}

TransitionHandle transitionBy(Scope& scope, DisplayObject& obj, PropValues by, TransitionParams params) {
    return scope.start(std::move(params), [&](Transitions& tr, TransitionParams p) {
        return start(tr, obj, by, std::move(p), true);
    });
}

}  // namespace eng
