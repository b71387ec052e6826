#pragma once
#include <nlohmann/json.hpp>
#include <vector>

namespace eng {

// Wall time each frame took to run (input, step, draw), kept as a distribution: the median says how it
// feels, the 99th percentile and the worst say whether it stutters.
class FrameSummary {
public:
    // A real session may never ask (only scripts and the page's tests do): past kMaxSamples frames every
    // other sample kept so far goes, and from then on every other frame is kept, so the memory stays bounded.
    // The frame count and the worst frame stay exact; the median and p99 come from the frames kept.
    static constexpr size_t kMaxSamples = 1 << 14;

    void add(double ms);
    // {"frames", "median", "p99", "worst"} in ms of the frames since the last take (null figures when none),
    // and starts again.
    nlohmann::json take();
    size_t samplesHeld() const { return samples_.size(); }

private:
    std::vector<double> samples_;
    size_t frames_ = 0;
    size_t stride_ = 1;  // every stride_-th frame is kept
    double worst_ = 0;
};

}  // namespace eng
