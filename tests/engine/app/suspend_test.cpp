#include <gtest/gtest.h>

#include "engine/app/engine.h"

namespace eng {
namespace {

// In a window the clock follows measured frame times: minutes in the background must not come back as one
// long frame (the clock would cap it at 100 ms, still a visible jump).
TEST(Suspend, RealTimeHoldsInTheBackgroundAndResumesByOneFrame) {
    Engine engine(Clock::Mode::RealTime);
    int fired = 0;
    engine.timers.performWithDelay(100, [&] { ++fired; });
    engine.step(16);
    engine.setSuspended(true);
    for (int i = 0; i < 10; ++i) engine.step(100);
    EXPECT_DOUBLE_EQ(engine.clock.nowMs(), 16);
    engine.setSuspended(false);
    engine.step(60000);  // the first frame after measures the whole stretch
    EXPECT_NEAR(engine.clock.nowMs(), 16 + Clock::kFixedStepMs, 1e-9);
    EXPECT_EQ(fired, 0);
    engine.step(40);
    EXPECT_NEAR(engine.clock.nowMs(), 56 + Clock::kFixedStepMs, 1e-9);
    engine.step(50);
    EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace eng
