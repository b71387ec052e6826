#include <gtest/gtest.h>

#include "engine/core/transitions.h"

namespace {
using namespace eng;

// A by-transition that its caller moved mid-way carries on from the new place, on that field only.
TEST(TransitionShift, ARunningTransitionCarriesOnFromWhereItsObjectWasPut) {
    Transitions t;
    float x = 100, y = 0;
    auto h = t.start({}, {TweenProp::byDelta(&x, 40), TweenProp::to(&y, 10)}, {.timeMs = 1000});
    t.update(0);
    t.update(500);
    EXPECT_FLOAT_EQ(x, 120);
    x = 300;  // the game puts it elsewhere
    t.shift(h, &x, 300 - 120);
    t.update(750);
    EXPECT_FLOAT_EQ(x, 310);
    EXPECT_FLOAT_EQ(y, 7.5f);
    t.update(1000);
    EXPECT_FLOAT_EQ(x, 320);
    EXPECT_FLOAT_EQ(y, 10);
    t.shift(h, &x, 50);  // finished: nothing happens
    EXPECT_FLOAT_EQ(x, 320);

    // Still in its delay: it reads its start when it begins, so a shift changes nothing.
    float z = 0;
    auto late = t.start({}, {TweenProp::byDelta(&z, 10)}, {.timeMs = 100, .delayMs = 100});
    z = 50;
    t.shift(late, &z, 50);
    t.update(1100);
    t.update(1200);
    EXPECT_FLOAT_EQ(z, 60);
}

}  // namespace
