#pragma once
#include <array>
#include <cstdint>

namespace eng {

// Where a frame's CPU time went, for the frame-time log: the game thread's time inside a few kinds of
// work that may be long. Phases exclude each other (a decode inside a scene's build counts as decode, not
// build). Off unless turned on for the calling thread, and then only what that thread does counts: loader
// threads time nothing.
enum class FramePhase : int { Build, Decode, Upload, Text, Shader, Audio, Parse, Count };
constexpr int kFramePhaseCount = static_cast<int>(FramePhase::Count);
const char* framePhaseName(FramePhase p);

using FramePhaseTimes = std::array<int64_t, kFramePhaseCount>;  // us of thread CPU time

// Turns timing on or off for the calling thread.
void enableFramePhases(bool on);
// What this thread spent in each phase since the last take (a phase still open counts up to now).
FramePhaseTimes takeFramePhases();

// Times its scope as the given phase; an inner timer pauses the outer one.
class PhaseTimer {
public:
    explicit PhaseTimer(FramePhase p);
    ~PhaseTimer();
    PhaseTimer(const PhaseTimer&) = delete;
    PhaseTimer& operator=(const PhaseTimer&) = delete;

private:
    int phase_ = -1;  // -1: timing off when it began
    int outer_ = -1;
};

}  // namespace eng
