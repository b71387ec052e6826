/*
 * Checks the median, 99th percentile and worst value of a batch of samples, and that taking them
 * empties the batch.
 */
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

}  // namespace
