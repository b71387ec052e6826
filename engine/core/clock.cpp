#include "engine/core/clock.h"

#include <algorithm>
#include <cmath>

namespace eng {

double Clock::advance(double measuredMs) {
    double before = nowMs_;
    if (mode_ == Mode::FixedStep) {
        // Computed from the frame count, so thousands of frames never accumulate rounding drift.
        ++frames_;
        nowMs_ = static_cast<double>(frames_) * 1000.0 / 60.0;
    } else {
        nowMs_ += std::clamp(measuredMs, 0.0, kMaxStepMs);
    }
    lastStepMs_ = nowMs_ - before;
    return lastStepMs_;
}

int64_t Clock::wallSeconds() const {
    return static_cast<int64_t>(std::floor((static_cast<double>(epochMs_) + nowMs_) / 1000.0));
}

}  // namespace eng
