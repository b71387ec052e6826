/*
 * Charges the thread's CPU time to one phase at a time. Timers nest like a stack: each remembers
 * the phase it interrupted and hands the clock back when it ends. The state is thread-local, so no
 * locking is needed, and a timer must end on the thread that began it.
 */
#include "engine/core/frame_phases.h"

#include <cstddef>

#include "engine/core/cpu_time.h"

namespace eng {

namespace {
struct State {
    bool on = false;
    int open = -1;        // the innermost phase being timed
    int64_t since = 0;    // when it (re)started
    FramePhaseTimes spent{};
};
thread_local State state;
}  // namespace

const char* framePhaseName(FramePhase p) {
    switch (p) {
        case FramePhase::Build: return "build";
        case FramePhase::Decode: return "decode";
        case FramePhase::Upload: return "upload";
        case FramePhase::Text: return "text";
        case FramePhase::Shader: return "shader";
        case FramePhase::Audio: return "audio";
        case FramePhase::Parse: return "parse";
        case FramePhase::Count: break;
    }
    return "?";
}

void enableFramePhases(bool on) {
    state = State{};
    state.on = on;
}

FramePhaseTimes takeFramePhases() {
    State& s = state;
    if (s.open >= 0) {
        const int64_t now = threadCpuUs();
        s.spent[static_cast<std::size_t>(s.open)] += now - s.since;
        // Restarting the open phase here keeps the time just taken from being counted again.
        s.since = now;
    }
    FramePhaseTimes out = s.spent;
    s.spent = {};
    return out;
}

PhaseTimer::PhaseTimer(FramePhase p) {
    State& s = state;
    if (!s.on) return;
    const int64_t now = threadCpuUs();
    // The outer phase is paid up to now before the inner one starts. With Build from 0 to 60 and
    // Decode from 30 to 50 inside it, Build gets 40 and Decode 20.
    if (s.open >= 0) s.spent[static_cast<std::size_t>(s.open)] += now - s.since;
    outer_ = s.open;
    phase_ = static_cast<int>(p);
    s.open = phase_;
    s.since = now;
}

PhaseTimer::~PhaseTimer() {
    if (phase_ < 0) return;
    State& s = state;
    const int64_t now = threadCpuUs();
    s.spent[static_cast<std::size_t>(phase_)] += now - s.since;
    s.open = outer_;
    s.since = now;
}

}  // namespace eng
