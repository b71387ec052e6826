#include "engine/core/frame_summary.h"

#include <algorithm>
#include <cmath>

namespace eng {

nlohmann::json FrameSummary::take() {
    std::vector<double> s;
    s.swap(samples_);
    nlohmann::json out = {{"frames", s.size()}, {"median", nullptr}, {"p99", nullptr}, {"worst", nullptr}};
    if (s.empty()) return out;
    std::sort(s.begin(), s.end());
    // Nearest rank: the smallest sample with at least that share of the frames at or below it.
    auto rank = [&](double q) { return s[size_t(std::ceil(q * double(s.size()))) - 1]; };
    out["median"] = rank(0.5);
    out["p99"] = rank(0.99);
    out["worst"] = s.back();
    return out;
}

}  // namespace eng
