/*
 * Keeps timers in a vector of reusable slots and fires the due ones from a once-a-frame update. A
 * handle carries the slot number plus one and the slot's generation. Releasing a slot raises its
 * generation, so handles to a finished or cancelled timer stop matching in lookup, even after the
 * slot is taken again. Due times count from the clock value that update or setNow stored last.
 */
#include "engine/core/timers.h"

#include "engine/core/errors.h"

namespace eng {

TimerHandle Timers::performWithDelay(double delayMs, std::function<void()> fn, int iterations, Liveness target) {
    return performWithDelay(
        delayMs, [f = std::move(fn)](const TimerEvent&) { f(); }, iterations, std::move(target));
}

TimerHandle Timers::performWithDelay(double delayMs, std::function<void(const TimerEvent&)> fn, int iterations,
                                     Liveness target) {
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
    s.paused = false;
    s.delayMs = delayMs < 0 ? 0 : delayMs;
    s.dueMs = nowMs_ + s.delayMs;
    s.iterations = iterations < 0 ? kForever : iterations;
    s.count = 0;
    // update skips a timer whose createdFrame is the current frame. Without this mark a zero-delay
    // timer made in a callback could take a freed slot further on in the loop and fire in the same
    // frame.
    s.createdFrame = frame_;
    s.target = std::move(target);
    s.fn = std::move(fn);
    ++active_;
    return TimerHandle{index + 1, s.generation};
}

Timers::Slot* Timers::lookup(TimerHandle h) {
    if (!h || h.index > slots_.size()) return nullptr;
    Slot& s = slots_[h.index - 1];
    return (s.used && s.generation == h.generation) ? &s : nullptr;
}

const Timers::Slot* Timers::lookup(TimerHandle h) const { return const_cast<Timers*>(this)->lookup(h); }

void Timers::release(uint32_t index) {
    Slot& s = slots_[index];
    s.used = false;
    s.fn = nullptr;
    s.target = {};
    ++s.generation;
    free_.push_back(index);
    --active_;
}

void Timers::cancel(TimerHandle h) {
    if (lookup(h)) release(h.index - 1);
}

void Timers::pause(TimerHandle h) {
    Slot* s = lookup(h);
    if (!s || s->paused) return;
    s->paused = true;
    s->pausedRemainingMs = s->dueMs - nowMs_;
}

void Timers::resume(TimerHandle h) {
    Slot* s = lookup(h);
    if (!s || !s->paused) return;
    s->paused = false;
    s->dueMs = nowMs_ + s->pausedRemainingMs;
}

void Timers::cancelAll() {
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].used) release(i);
}

bool Timers::isActive(TimerHandle h) const { return lookup(h) != nullptr; }

double Timers::remainingMs(TimerHandle h) const {
    const Slot* s = lookup(h);
    if (!s) return -1;
    return s->paused ? s->pausedRemainingMs : s->dueMs - nowMs_;
}

void Timers::update(double nowMs) {
    nowMs_ = nowMs;
    ++frame_;
    const size_t n = slots_.size();  // timers made by callbacks wait for the next frame
    for (uint32_t i = 0; i < n; ++i) {
        Slot& s = slots_[i];
        if (!s.used || s.paused || s.createdFrame == frame_ || s.dueMs > nowMs) continue;
        if (!s.target.alive()) {
            release(i);
            continue;
        }
        const uint32_t gen = s.generation;
        ++s.count;
        TimerEvent ev{TimerHandle{i + 1, gen}, s.count, nowMs};
        const bool last = s.iterations != kForever && s.count >= s.iterations;
        // The callback may cancel this timer or add others (which can move the slot vector).
        auto fn = std::move(s.fn);
        if (last) {
            release(i);
        } else {
            // Counted from this frame, not from the old due time: a 100 ms timer due at 100 that
            // fires at 110 is next due at 210. Set before the callback, so a pause made there
            // freezes the whole delay.
            s.dueMs = nowMs + s.delayMs;
        }
        if (errors_) {
            errors_->guard("timer", [&] { fn(ev); });
        } else {
            fn(ev);
        }
        if (!last) {
            // Fetched anew because the vector may have moved. A changed generation means the
            // callback cancelled this timer, and the slot may already hold another one's function.
            Slot& again = slots_[i];
            if (again.used && again.generation == gen) again.fn = std::move(fn);
        }
    }
}

}  // namespace eng
