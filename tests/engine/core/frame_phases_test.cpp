#include "engine/core/frame_phases.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/cpu_time.h"

namespace {

using eng::FramePhase;

void burnUs(int64_t us) {
    const int64_t end = eng::threadCpuUs() + us;
    volatile uint64_t x = 0;
    while (eng::threadCpuUs() < end) x = x + 1;
}

int64_t of(const eng::FramePhaseTimes& t, FramePhase p) { return t[static_cast<size_t>(p)]; }

// A decode inside a build counts as decode only; time outside every timer counts nowhere.
TEST(FramePhases, AnInnerPhasePausesTheOuterOne) {
    eng::enableFramePhases(true);
    {
        eng::PhaseTimer build(FramePhase::Build);
        burnUs(3000);
        {
            eng::PhaseTimer decode(FramePhase::Decode);
            burnUs(6000);
        }
        burnUs(3000);
    }
    burnUs(4000);
    const eng::FramePhaseTimes t = eng::takeFramePhases();
    EXPECT_GE(of(t, FramePhase::Build), 6000);
    EXPECT_LT(of(t, FramePhase::Build), 9000);
    EXPECT_GE(of(t, FramePhase::Decode), 6000);
    EXPECT_LT(of(t, FramePhase::Decode), 9000);
    EXPECT_EQ(of(t, FramePhase::Upload), 0);
    // Taken means started again.
    EXPECT_EQ(of(eng::takeFramePhases(), FramePhase::Build), 0);
    eng::enableFramePhases(false);
}

// Loader threads and a game thread with timing off time nothing; a phase open at a take is split there.
TEST(FramePhases, OnlyTheThreadThatTurnedTimingOnCounts) {
    {
        eng::PhaseTimer off(FramePhase::Build);
        burnUs(2000);
    }
    EXPECT_EQ(of(eng::takeFramePhases(), FramePhase::Build), 0);

    eng::enableFramePhases(true);
    std::thread other([] {
        eng::PhaseTimer elsewhere(FramePhase::Decode);
        burnUs(3000);
    });
    other.join();
    eng::PhaseTimer open(FramePhase::Upload);
    burnUs(3000);
    const eng::FramePhaseTimes first = eng::takeFramePhases();
    burnUs(3000);
    const eng::FramePhaseTimes second = eng::takeFramePhases();
    EXPECT_EQ(of(first, FramePhase::Decode), 0);
    EXPECT_GE(of(first, FramePhase::Upload), 3000);
    EXPECT_GE(of(second, FramePhase::Upload), 3000);
    EXPECT_LT(of(second, FramePhase::Upload), 5000);
    eng::enableFramePhases(false);
}

}  // namespace
