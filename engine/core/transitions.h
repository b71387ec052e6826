#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/easing.h"
#include "engine/core/handle.h"
#include "engine/core/liveness.h"

namespace eng {

class ErrorSink;
struct TransitionTag;
using TransitionHandle = Handle<TransitionTag>;

// One numeric property a transition drives: a plain float field, or a getter/setter pair (for values
// that live behind a call, such as a channel volume).
struct TweenProp {
    float* field = nullptr;
    std::function<float()> get;
    std::function<void(float)> set;
    float value = 0;  // the end value (to) or the change (by)
    bool by = false;

    static TweenProp to(float* f, float v) { return TweenProp{f, {}, {}, v, false}; }
    static TweenProp byDelta(float* f, float d) { return TweenProp{f, {}, {}, d, true}; }
    static TweenProp call(std::function<float()> g, std::function<void(float)> s, float v) {
        return TweenProp{nullptr, std::move(g), std::move(s), v, false};
    }
};

struct TransitionParams {
    double timeMs = 500;
    double delayMs = 0;
    easing::Fn easing = easing::linear;
    std::string tag;
    std::function<void()> onComplete;
    std::function<void()> onCancel;
};

// Tweens on the content clock. Start values are read when the delay has passed; a completed transition
// leaves every property exactly at its end value. A bound target that dies ends the transition with no
// callback.
class Transitions {
public:
    explicit Transitions(ErrorSink* errors = nullptr) : errors_(errors) {}

    TransitionHandle start(Liveness target, std::vector<TweenProp> props, TransitionParams params);

    // Cancelling runs onCancel; every form does nothing for finished or unknown transitions.
    void cancel(TransitionHandle h);
    void cancelTag(const std::string& tag);
    void cancelTarget(const void* target);
    void cancelAll();
    void pause(TransitionHandle h);
    void resume(TransitionHandle h);
    void pauseTag(const std::string& tag);
    void resumeTag(const std::string& tag);
    void pauseAll();
    void resumeAll();
    bool isActive(TransitionHandle h) const;
    // Moves a running transition's path on `field` by `delta`, so that it carries on from where the caller
    // just put the object instead of dragging it back. One not yet begun reads its start later anyway.
    void shift(TransitionHandle h, const float* field, float delta);

    void update(double nowMs);
    void setNow(double nowMs) { nowMs_ = nowMs; }
    size_t activeCount() const { return active_; }

private:
    struct Prop {
        TweenProp p;
        float from = 0;
        float to = 0;
    };
    struct Slot {
        uint32_t generation = 1;
        bool used = false;
        bool started = false;
        bool paused = false;
        double beginMs = 0;  // creation time + delay
        double pausedAtMs = 0;
        double timeMs = 0;
        easing::Fn ease = easing::linear;
        std::string tag;
        Liveness target;
        const void* targetId = nullptr;
        std::vector<Prop> props;
        std::function<void()> onComplete;
        std::function<void()> onCancel;
    };
    Slot* lookup(TransitionHandle h);
    void release(uint32_t index);
    void cancelIndex(uint32_t index);
    void pauseIndex(uint32_t index);
    void resumeIndex(uint32_t index);
    void run(const char* where, const std::function<void()>& fn);
    static float read(const TweenProp& p) { return p.field ? *p.field : (p.get ? p.get() : 0.0f); }
    static void write(const TweenProp& p, float v) {
        if (p.field) *p.field = v;
        else if (p.set) p.set(v);
    }

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t active_ = 0;
    double nowMs_ = 0;
    ErrorSink* errors_;
};

}  // namespace eng
