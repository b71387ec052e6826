/*
 * Ties timers, transitions and frame listeners to an owner's lifetime. Starting work through a
 * scope stores its handle, and clearing or ending the scope cancels what it holds and then does
 * the same for its child scopes. A cleared scope can start work again, while a dead one refuses
 * with an empty handle or id. The token marks whether work started earlier may still run, so it is
 * dropped before anything is cancelled.
 */
#include "engine/core/scope.h"

#include <algorithm>
#include <stdexcept>

namespace eng {
namespace {
// Finished handles are dropped now and then, so a scope that lives long and starts much stays small.
template <class H, class Active>
void keep(std::vector<H>& handles, H h, Active active) {
    // Prunes only when the next push would reallocate, so the scan stays rare. If 30 of 32 handles
    // have finished, 2 remain and the vector need not grow.
    if (handles.size() >= 32 && handles.size() == handles.capacity())
        handles.erase(std::remove_if(handles.begin(), handles.end(), [&](H x) { return !active(x); }), handles.end());
    handles.push_back(h);
}
}  // namespace

Scope::Scope(Timers& timers, Transitions& transitions, FrameListeners& frames)
    : timers_(timers), transitions_(transitions), frames_(frames) {}

// A child takes over the parent's dead flag and record targets as they stand now; later recordInto
// calls on the parent do not reach it. A child of a dead parent is born dead and is not
// registered.
Scope::Scope(Scope& parent)
    : timers_(parent.timers_),
      transitions_(parent.transitions_),
      frames_(parent.frames_),
      parent_(&parent),
      dead_(parent.dead_),
      timerRecord_(parent.timerRecord_),
      transitionRecord_(parent.transitionRecord_) {
    if (!dead_) parent.children_.push_back(this);
}

Scope::~Scope() {
    die();
    if (parent_) std::erase(parent_->children_, this);
}

void Scope::die() {
    // Set before cancelling, so cancel callbacks cannot start new work through this scope.
    dead_ = true;
    forget();
    auto children = std::move(children_);
    for (Scope* c : children) {
        // Detached first, so the child's destructor will not reach back into this parent.
        c->parent_ = nullptr;
        c->die();
    }
}

// The vectors are borrowed and must outlive their use here. Unlike the scope's own lists they are
// not pruned, so they also keep finished handles.
void Scope::recordInto(std::vector<TimerHandle>* timers, std::vector<TransitionHandle>* transitions) {
    timerRecord_ = timers;
    transitionRecord_ = transitions;
}

void Scope::remember(TimerHandle h) {
    keep(timerHandles_, h, [this](TimerHandle x) { return timers_.isActive(x); });
    if (timerRecord_) timerRecord_->push_back(h);
}

void Scope::remember(TransitionHandle h) {
    keep(transitionHandles_, h, [this](TransitionHandle x) { return transitions_.isActive(x); });
    if (transitionRecord_) transitionRecord_->push_back(h);
}

TimerHandle Scope::after(double delayMs, std::function<void()> fn) { return every(delayMs, std::move(fn), 1); }

TimerHandle Scope::every(double delayMs, std::function<void()> fn, int iterations) {
    if (dead_) return {};
    auto h = timers_.performWithDelay(delayMs, guarded(std::move(fn)), iterations, liveness());
    remember(h);
    return h;
}

TimerHandle Scope::every(double delayMs, std::function<void(const TimerEvent&)> fn, int iterations) {
    if (dead_) return {};
    auto h = timers_.performWithDelay(delayMs, guarded(std::move(fn)), iterations, liveness());
    remember(h);
    return h;
}

TransitionHandle Scope::start(TransitionParams params,
                              const std::function<TransitionHandle(Transitions&, TransitionParams)>& begin) {
    if (dead_) return {};
    // Both callbacks are wrapped before begin runs, since the transition takes its parameters at
    // that point.
    params.onComplete = guarded(std::move(params.onComplete));
    params.onCancel = guarded(std::move(params.onCancel));
    auto h = begin(transitions_, std::move(params));
    remember(h);
    return h;
}

TransitionHandle Scope::tween(Liveness target, std::vector<TweenProp> props, TransitionParams params) {
    // Capturing by reference and moving from the captures works because start calls this at most
    // once, before it returns.
    return start(std::move(params), [&](Transitions& tr, TransitionParams p) {
        return tr.start(std::move(target), std::move(props), std::move(p));
    });
}

FrameListeners::Id Scope::onFrame(FrameListeners::Fn fn, const void* owner) {
    // Listener ids begin at 1, so 0 never names a real one.
    if (dead_) return 0;
    auto id = frames_.add(std::move(fn), owner, liveness());
    keep(listenerIds_, id, [this](FrameListeners::Id x) { return frames_.contains(x); });
    return id;
}

// Unlike die, this keeps the children attached, and a scope that is not dead gets a fresh token
// for new work.
void Scope::clear() {
    forget();
    for (Scope* c : children_) c->clear();
    if (!dead_) token_ = makeAliveToken();
}

void Scope::forget() {
    // The token goes first: cancel callbacks of what is stopped below see a dead scope.
    token_.reset();
    // The lists are moved out first, so a cancel callback that reaches this scope cannot change a
    // list while it is being walked.
    auto timers = std::move(timerHandles_);
    auto transitions = std::move(transitionHandles_);
    auto listeners = std::move(listenerIds_);
    for (auto h : timers) timers_.cancel(h);
    for (auto h : transitions) transitions_.cancel(h);
    for (auto id : listeners) frames_.remove(id);
}

// The stream must have been set before the first draw; a missing one throws rather than falling
// back to another source.
Random& Scope::random() {
    if (!random_) throw std::logic_error("scope draws from a random stream it was never given");
    return *random_;
}

}  // namespace eng
