#include <gtest/gtest.h>

#include <vector>

#include "engine/core/clock.h"
#include "engine/core/random.h"

namespace {
using namespace eng;

std::vector<int> draws(Random r) {
    std::vector<int> v;
    for (int i = 0; i < 4; ++i) v.push_back(r.between(1, 1000000));
    return v;
}

// A clock whose content time stands at ms, on a wall clock that started at epochMs.
Clock at(double ms, int64_t epochMs = Clock::kScriptedEpochSec * 1000) {
    Clock c(Clock::Mode::RealTime);
    c.setWallEpochMs(epochMs);
    while (c.nowMs() + Clock::kMaxStepMs <= ms) c.advance(Clock::kMaxStepMs);
    c.advance(ms - c.nowMs());
    return c;
}

std::vector<int> afterReseed(Random r, const Clock& c) {
    r.reseedFromClock(c);
    return draws(r);
}

TEST(Clock, WallSecondsTickOnTheWallClocksOwnSecondBoundaries) {
    const int64_t epoch = 1767225600700;  // 0.7 s into a second
    EXPECT_EQ(at(0, epoch).wallSeconds(), 1767225600);
    EXPECT_EQ(at(299, epoch).wallSeconds(), 1767225600);
    EXPECT_EQ(at(300, epoch).wallSeconds(), 1767225601);
    EXPECT_EQ(at(1300, epoch).wallSeconds(), 1767225602);
}

TEST(Random, RealPlayReseedsFromTheWallClocksWholeSeconds) {
    Random real(5);
    real.followWallClock();
    const int64_t today = 1767225600000, tomorrow = today + 86400000;
    // The same wall second gives the same draws, whatever the content time or the stream before.
    Random other(99);
    other.followWallClock();
    EXPECT_EQ(afterReseed(real, at(100, today)), afterReseed(other, at(900, today)));
    // Not the seconds since start: the same moment of a session on another day gives other draws.
    EXPECT_NE(afterReseed(real, at(100, today)), afterReseed(real, at(100, tomorrow)));
    EXPECT_NE(afterReseed(real, at(100, today)), afterReseed(real, at(1100, today)));
}

TEST(Random, ASeededRunReseedsFromItsSeedAndTheContentTime) {
    const int64_t today = 1767225600000, tomorrow = today + 86400000;
    // The same seed at the same content second repeats, on any day and from any stream before.
    Random a(7), b(7);
    b.between(1, 10);
    EXPECT_EQ(afterReseed(a, at(2100, today)), afterReseed(b, at(2900, tomorrow)));
    // Another seed, or another second, gives other draws.
    EXPECT_NE(afterReseed(Random(7), at(2100)), afterReseed(Random(8), at(2100)));
    EXPECT_NE(afterReseed(Random(7), at(2100)), afterReseed(Random(7), at(3100)));
    // A new seed replaces the run's seed.
    Random c(7);
    c.reseed(8);
    EXPECT_EQ(afterReseed(c, at(2100)), afterReseed(Random(8), at(2100)));
}

}  // namespace
