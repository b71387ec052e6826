#pragma once
#include <cstdint>

namespace eng {

// The one clock of the game: content time in ms since start.
// Real-time mode advances by the measured frame time (at most 100 ms per frame, so a stall never
// fast-forwards the game); fixed-step mode advances exactly 1000/60 ms per frame, for scripted runs.
class Clock {
public:
    enum class Mode { RealTime, FixedStep };
    static constexpr double kFixedStepMs = 1000.0 / 60.0;
    static constexpr double kMaxStepMs = 100.0;
    // Wall-clock epoch of scripted runs: fixed, so that runs repeat exactly.
    static constexpr int64_t kScriptedEpochSec = 1767225600;  // 2026-01-01 00:00:00 UTC

    explicit Clock(Mode mode = Mode::FixedStep, int64_t epochSec = kScriptedEpochSec)
        : mode_(mode), epochMs_(epochSec * 1000) {}

    // Real play: the wall clock (ms since 1970) at content time 0.
    void setWallEpochMs(int64_t epochMs) { epochMs_ = epochMs; }

    Mode mode() const { return mode_; }
    double nowMs() const { return nowMs_; }
    double lastStepMs() const { return lastStepMs_; }

    // Advances one frame. In fixed-step mode the argument is ignored.
    double advance(double measuredMs = kFixedStepMs);

    // Whole seconds of wall-clock time: the epoch plus elapsed content time.
    int64_t wallSeconds() const;

private:
    Mode mode_;
    int64_t epochMs_;
    double nowMs_ = 0.0;
    double lastStepMs_ = 0.0;
    int64_t frames_ = 0;
};

}  // namespace eng
