#include "engine/core/frame_summary.h"

#include <algorithm>
#include <cmath>

namespace eng {

void FrameSummary::add(double ms) {
    const size_t index = frames_++;
    worst_ = index == 0 ? ms : std::max(worst_, ms);
    if (index % stride_ != 0) return;
    if (samples_.size() >= kMaxSamples) {
        // Kept so far: frames 0, s, 2s, ... Keep 0, 2s, 4s, ... and go on at twice the stride.
        size_t out = 0;
        for (size_t i = 0; i < samples_.size(); i += 2) samples_[out++] = samples_[i];
        samples_.resize(out);
        stride_ *= 2;
        if (index % stride_ != 0) return;
    }
    samples_.push_back(ms);
}

nlohmann::json FrameSummary::take() {
    std::vector<double> s;
    s.swap(samples_);
    const size_t frames = frames_;
    const double worst = worst_;
    frames_ = 0;
    stride_ = 1;
    worst_ = 0;
    nlohmann::json out = {{"frames", frames}, {"median", nullptr}, {"p99", nullptr}, {"worst", nullptr}};
    if (s.empty()) return out;
    std::sort(s.begin(), s.end());
    // Nearest rank: the smallest sample with at least that share of the frames at or below it.
    auto rank = [&](double q) { return s[size_t(std::ceil(q * double(s.size()))) - 1]; };
    out["median"] = rank(0.5);
    out["p99"] = rank(0.99);
    out["worst"] = worst;
    return out;
}

}  // namespace eng
