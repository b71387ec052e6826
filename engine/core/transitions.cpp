/*
 * Moves numeric properties from a start value to an end value over content time, one slot per
 * transition. start only fills a slot; update reads the start values once the delay has passed,
 * writes the eased values each frame and releases the slot at the end. Handles pair a slot number
 * with a generation, which release raises, so old handles match nothing. Both ways of ending with
 * a callback release the slot first and run the callback afterwards.
 */
#include "engine/core/transitions.h"

#include "engine/core/errors.h"

namespace eng {

TransitionHandle Transitions::start(Liveness target, std::vector<TweenProp> props, TransitionParams params) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.used = true;
    s.started = false;
    s.paused = false;
    s.beginMs = nowMs_ + (params.delayMs > 0 ? params.delayMs : 0);
    s.timeMs = params.timeMs > 0 ? params.timeMs : 0;
    s.ease = params.easing ? params.easing : easing::linear;
    s.tag = std::move(params.tag);
    // Taken before target is moved from on the next line. It is kept as a plain address that
    // cancelTarget compares and nothing dereferences.
    s.targetId = target.id();
    s.target = std::move(target);
    s.props.clear();
    for (auto& p : props) s.props.push_back(Prop{std::move(p), 0, 0});
    s.onComplete = std::move(params.onComplete);
    s.onCancel = std::move(params.onCancel);
    ++active_;
    return TransitionHandle{index + 1, s.generation};
}

Transitions::Slot* Transitions::lookup(TransitionHandle h) {
    if (!h || h.index > slots_.size()) return nullptr;
    Slot& s = slots_[h.index - 1];
    return (s.used && s.generation == h.generation) ? &s : nullptr;
}

bool Transitions::isActive(TransitionHandle h) const { return const_cast<Transitions*>(this)->lookup(h); }

void Transitions::release(uint32_t index) {
    Slot& s = slots_[index];
    s.used = false;
    ++s.generation;
    s.props.clear();
    s.onComplete = nullptr;
    s.onCancel = nullptr;
    s.target = {};
    s.targetId = nullptr;
    s.tag.clear();
    free_.push_back(index);
    --active_;
}

void Transitions::run(const char* where, const std::function<void()>& fn) {
    if (!fn) return;
    if (errors_) errors_->guard(where, fn);
    else fn();
}

// Liveness and onCancel are taken out first because release clears both. By the time onCancel runs
// the transition is already inactive, so the callback may start a new one, even in this slot. With
// a dead target the slot is freed and onCancel is dropped.
void Transitions::cancelIndex(uint32_t index) {
    Slot& s = slots_[index];
    bool alive = s.target.alive();
    auto onCancel = std::move(s.onCancel);
    release(index);
    if (alive) run("transition cancel", onCancel);
}

void Transitions::cancel(TransitionHandle h) {
    if (lookup(h)) cancelIndex(h.index - 1);
}

void Transitions::shift(TransitionHandle h, const float* field, float delta) {
    Slot* s = lookup(h);
    if (!s || !s->started) return;
    // Both ends move, so the value shifts by delta at every point of the path: a run from 0 to 100
    // that stands at 50 and is shifted by 10 goes on from 60 and ends at 110.
    for (auto& p : s->props) {
        if (p.p.field != field) continue;
        p.from += delta;
        p.to += delta;
    }
}

void Transitions::cancelTag(const std::string& tag) {
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].used && slots_[i].tag == tag) cancelIndex(i);
}

void Transitions::cancelTarget(const void* target) {
    if (!target) return;
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].used && slots_[i].targetId == target) cancelIndex(i);
}

void Transitions::cancelAll() {
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].used) cancelIndex(i);
}

void Transitions::pauseIndex(uint32_t i) {
    Slot& s = slots_[i];
    // A second pause must not overwrite pausedAtMs, or the time since the first one would count as
    // elapsed after resuming.
    if (s.paused) return;
    s.paused = true;
    s.pausedAtMs = nowMs_;
}

void Transitions::resumeIndex(uint32_t i) {
    Slot& s = slots_[i];
    if (!s.paused) return;
    s.paused = false;
    // Moving the start by the length of the pause keeps the elapsed time: begun at 100, paused at
    // 150 and resumed at 400, it now begins at 350 and has still run 50 ms. A delay that was still
    // pending keeps its remainder in the same way.
    s.beginMs += nowMs_ - s.pausedAtMs;
}

void Transitions::pause(TransitionHandle h) {
    if (lookup(h)) pauseIndex(h.index - 1);
}
void Transitions::resume(TransitionHandle h) {
    if (lookup(h)) resumeIndex(h.index - 1);
}
void Transitions::pauseTag(const std::string& tag) {
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].used && slots_[i].tag == tag) pauseIndex(i);
}
void Transitions::resumeTag(const std::string& tag) {
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].used && slots_[i].tag == tag) resumeIndex(i);
}
void Transitions::pauseAll() {
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].used) pauseIndex(i);
}
void Transitions::resumeAll() {
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].used) resumeIndex(i);
}

void Transitions::update(double nowMs) {
    nowMs_ = nowMs;
    const size_t n = slots_.size();  // transitions started by callbacks begin next frame
    for (uint32_t i = 0; i < n; ++i) {
        Slot& s = slots_[i];
        if (!s.used || s.paused || nowMs < s.beginMs) continue;
        if (!s.target.alive()) {
            release(i);
            continue;
        }
        if (!s.started) {
            s.started = true;
            for (auto& p : s.props) {
                // Start values are read once, on the first frame at or after beginMs. For a
                // relative property the end follows from that reading: at 10 with a change of 5 it
                // runs to 15.
                p.from = read(p.p);
                p.to = p.p.by ? p.from + p.p.value : p.p.value;
            }
        }
        const double elapsed = nowMs - s.beginMs;
        // Also catches a duration of 0, which completes on its first frame and so never reaches
        // the division below. The stored end value is written directly, which leaves no rounding
        // or easing remainder.
        if (elapsed >= s.timeMs) {
            for (auto& p : s.props) write(p.p, p.to);
            // Moved out before release clears it. The slot is free while the callback runs and a
            // transition started there may take it, so s is not used again after this.
            auto done = std::move(s.onComplete);
            release(i);
            run("transition complete", done);
            continue;
        }
        const float k = static_cast<float>(s.ease(elapsed / s.timeMs));
        for (auto& p : s.props) write(p.p, p.from + (p.to - p.from) * k);
    }
}

}  // namespace eng
