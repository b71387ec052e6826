#pragma once
#include <nlohmann/json.hpp>
#include <vector>

namespace eng {

// Wall time each frame took to run (input, step, draw), kept as a distribution: the median says how it
// feels, the 99th percentile and the worst say whether it stutters.
class FrameSummary {
public:
    void add(double ms) { samples_.push_back(ms); }
    // {"frames", "median", "p99", "worst"} in ms of the frames since the last take (null figures when none),
    // and starts again.
    nlohmann::json take();

private:
    std::vector<double> samples_;
};

}  // namespace eng
