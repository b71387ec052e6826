#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/liveness.h"

namespace eng {

class ErrorSink;
struct TimerTag;
using TimerHandle = Handle<TimerTag>;

struct TimerEvent {
    TimerHandle source;
    int count = 0;      // how many times it has fired, this one included
    double timeMs = 0;  // content time of this firing
};

// One-shot, n-times and endless timers on the content clock. A timer fires at most once a frame, on
// the first frame at or after its due time; a delay shorter than a frame fires on the next frame.
class Timers {
public:
    static constexpr int kForever = 0;

    explicit Timers(ErrorSink* errors = nullptr) : errors_(errors) {}

    // iterations: 1 for one shot, n for n times, kForever (0 or negative) for ever.
    // A bound target that dies ends the timer silently.
    TimerHandle performWithDelay(double delayMs, std::function<void(const TimerEvent&)> fn, int iterations = 1,
                                 Liveness target = {});
    TimerHandle performWithDelay(double delayMs, std::function<void()> fn, int iterations = 1,
                                 Liveness target = {});

    // All of these do nothing on a finished, cancelled or null handle.
    void cancel(TimerHandle h);
    void pause(TimerHandle h);
    void resume(TimerHandle h);
    void cancelAll();
    bool isActive(TimerHandle h) const;
    // Ms left until the next firing (paused timers report their frozen remainder); -1 if not active.
    double remainingMs(TimerHandle h) const;

    // Fires every due timer; called once per frame with the frame's content time.
    void update(double nowMs);
    void setNow(double nowMs) { nowMs_ = nowMs; }
    size_t activeCount() const { return active_; }

private:
    struct Slot {
        uint32_t generation = 1;
        bool used = false;
        bool paused = false;
        double delayMs = 0;
        double dueMs = 0;
        double pausedRemainingMs = 0;
        int iterations = 1;
        int count = 0;
        uint64_t createdFrame = 0;
        Liveness target;
        std::function<void(const TimerEvent&)> fn;
    };
    Slot* lookup(TimerHandle h);
    const Slot* lookup(TimerHandle h) const;
    void release(uint32_t index);

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t active_ = 0;
    double nowMs_ = 0;
    uint64_t frame_ = 0;
    ErrorSink* errors_;
};

}  // namespace eng
