#include "engine/core/frame_summary.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameSummary, MedianP99AndWorstByNearestRankThenStartsAgain) {
    struct Case {
        std::vector<double> samples;
        double median, p99, worst;
    };
    std::vector<double> hundred;
    for (int i = 100; i >= 1; --i) hundred.push_back(i);  // out of order on purpose
    // Nearest rank picks a real sample, never an average: for {1, 2} the median is rank ceil(0.5 *
    // 2) = 1, giving 1, and p99 is rank ceil(1.98) = 2.
    const Case cases[] = {
        {{7}, 7, 7, 7},
        {{1, 2}, 1, 2, 2},
        {{5, 1, 3}, 3, 5, 5},
        {hundred, 50, 99, 100},
    };
    for (const Case& c : cases) {
        eng::FrameSummary t;
        for (double s : c.samples) t.add(s);
        nlohmann::json j = t.take();
        EXPECT_EQ(j["frames"], c.samples.size());
        EXPECT_EQ(j["median"], c.median);
        EXPECT_EQ(j["p99"], c.p99);
        EXPECT_EQ(j["worst"], c.worst);
        nlohmann::json again = t.take();
        EXPECT_EQ(again["frames"], 0);
        EXPECT_TRUE(again["median"].is_null());
    }
}

// A session that never asks keeps adding: the memory stays bounded, the count and the worst stay exact and
// the median and p99 stay close.
TEST(FrameSummary, AMillionFramesWithoutATakeKeepBoundedSamples) {
    eng::FrameSummary t;
    const size_t n = 1000000;
    for (size_t i = 0; i < n; ++i) t.add(i == n - 1 ? 5000.0 : double(i % 1000));
    EXPECT_LE(t.samplesHeld(), eng::FrameSummary::kMaxSamples);
    EXPECT_GE(t.samplesHeld(), eng::FrameSummary::kMaxSamples / 2);
    nlohmann::json j = t.take();
    EXPECT_EQ(j["frames"], n);
    EXPECT_EQ(j["worst"], 5000.0);  // the last frame, not among those kept
    EXPECT_NEAR(j["median"].get<double>(), 500, 10);
    EXPECT_NEAR(j["p99"].get<double>(), 990, 10);
    // And the next period starts with every frame kept again.
    for (double ms : {3.0, 1.0, 2.0}) t.add(ms);
    j = t.take();
    EXPECT_EQ(j["frames"], 3);
    EXPECT_EQ(j["median"], 2);
    EXPECT_EQ(j["worst"], 3);
}

}  // namespace
