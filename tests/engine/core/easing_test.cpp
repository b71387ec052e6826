/*
 * Checks the easing curves that byName looks up by name. One test holds the listed curves to 0 at
 * the start and 1 at the end, and the other compares sample points with formulas written out in a
 * table.
 */
#include "engine/core/easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {
using namespace eng::easing;

// The name continuousLoop is left out because that curve is back at 0 when t is 1, so it would
// fail the end check.
const char* kAll[] = {"linear",    "inQuad",     "outQuad",   "inOutQuad",    "inSine",     "outSine",
                      "inOutSine", "inCubic",    "outCubic",  "inOutCubic",   "inExpo",     "outExpo",
                      "inOutExpo", "inBack",     "outBack",   "inOutBack",    "inElastic",  "outElastic",
                      "inOutElastic", "inBounce", "outBounce", "inOutBounce"};

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (const char* name : kAll) {
        Fn f = byName(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_NEAR(f(0.0), 0.0, 1e-12) << name;
        EXPECT_NEAR(f(1.0), 1.0, 1e-12) << name;
    }
    EXPECT_EQ(byName("noSuchCurve"), nullptr);
}

struct Mid {
    const char* name;
    double t;
    double expected;
};

TEST(Easing, MidValuesFollowTheFormulas) {
    const double pi = std::acos(-1.0);
    // Piecewise curves are sampled in several pieces. The outBounce arcs meet at 1/2.75, 2/2.75
    // and 2.5/2.75, about 0.364, 0.727 and 0.909, so 0.2, 0.5, 0.8 and 0.95 hit one arc each.
    // inBounce at 0.3 is 1 minus outBounce at 0.7.
    const Mid cases[] = {
        {"linear", 0.3, 0.3},
        {"inQuad", 0.5, 0.25},
        {"outQuad", 0.5, 0.75},
        {"inOutQuad", 0.25, 0.125},
        {"inOutQuad", 0.75, 0.875},
        {"inSine", 0.5, 1 - std::cos(pi / 4)},
        {"outSine", 0.5, std::sin(pi / 4)},
        {"inOutSine", 0.25, (1 - std::cos(pi / 4)) / 2},
        {"inCubic", 0.5, 0.125},
        {"outCubic", 0.5, 0.875},
        {"inOutCubic", 0.25, 0.0625},
        {"inExpo", 0.5, std::pow(2.0, -5.0)},
        {"outExpo", 0.5, 1 - std::pow(2.0, -5.0)},
        {"inOutExpo", 0.25, std::pow(2.0, -5.0) / 2},
        {"inBack", 0.5, 0.25 * (2.70158 * 0.5 - 1.70158)},
        {"outBounce", 0.2, 7.5625 * 0.04},
        {"outBounce", 0.5, 7.5625 * std::pow(0.5 - 1.5 / 2.75, 2) + 0.75},
        {"outBounce", 0.8, 7.5625 * std::pow(0.8 - 2.25 / 2.75, 2) + 0.9375},
        {"outBounce", 0.95, 7.5625 * std::pow(0.95 - 2.625 / 2.75, 2) + 0.984375},
        {"inBounce", 0.3, 1 - (7.5625 * std::pow(0.7 - 1.5 / 2.75, 2) + 0.75)},
        {"outElastic", 0.1, std::pow(2.0, -1.0) * std::sin((0.1 - 0.075) * 2 * pi / 0.3) + 1},
        {"inElastic", 0.9, -std::pow(2.0, -1.0) * std::sin((-0.1 - 0.075) * 2 * pi / 0.3)},
        {"continuousLoop", 0.25, 0.5},
        {"continuousLoop", 0.75, 0.5},
    };
    // The looked-up function is called unchecked, so a name in the table must be one that byName
    // knows.
    for (const auto& c : cases) EXPECT_NEAR(byName(c.name)(c.t), c.expected, 1e-9) << c.name << " at " << c.t;
    EXPECT_NEAR(continuousLoop(1.0), 0.0, 1e-12);
}

}  // namespace
