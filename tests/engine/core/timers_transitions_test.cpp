/*
 * Drives timers and transitions from a simulated clock and checks on which frame callbacks and
 * values land, without waiting for real time. Loop joins the parts: a frame advances the clock and
 * hands its time to both, and until() repeats that up to a given time. Callbacks write into locals
 * captured by reference, which the tests read between runs. The expected numbers rest on a step of
 * 1000/60 ms, so 60 frames make one second.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/errors.h"
#include "engine/core/random.h"
#include "engine/core/timers.h"
#include "engine/core/transitions.h"

namespace {
using namespace eng;

// Steps a clock, timers and transitions in the engine's order.
struct Loop {
    Clock clock;
    ErrorSink errors;
    Timers timers{&errors};
    Transitions transitions{&errors};
    void frame() {
        // The clock moves first so that both updates see this frame's time; what a timer callback
        // changes is in place before transitions update.
        clock.advance();
        timers.update(clock.nowMs());
        transitions.update(clock.nowMs());
    }
    // Runs whole frames, so it stops on the first one at or past ms: until(2010) ends near
    // 2016.67. A time already reached runs no frame.
    void until(double ms) {
        while (clock.nowMs() < ms) frame();
    }
};

TEST(Clock, FixedStepHasNoDriftAndWallSecondsFollowContentTime) {
    Clock c;
    // 6000 steps of 1000/60 ms make 100000 ms; the comparison allows only a few last-place units,
    // so piled-up rounding would show.
    for (int i = 0; i < 6000; ++i) c.advance();
    EXPECT_DOUBLE_EQ(c.nowMs(), 100000.0);
    EXPECT_EQ(c.wallSeconds(), Clock::kScriptedEpochSec + 100);

    Clock rt(Clock::Mode::RealTime);
    rt.advance(5000);  // a stall advances content time by 100 ms at most
    EXPECT_DOUBLE_EQ(rt.nowMs(), 100.0);
}

TEST(Transitions, LinearEndsExactlyAtItsEndValueAndCompletesOnce) {
    Loop l;
    float x = 10;
    int completed = 0;
    l.transitions.start({}, {TweenProp::to(&x, 250)}, {.timeMs = 1600, .onComplete = [&] { ++completed; }});
    l.until(800);
    // Halfway through 1600 ms: 10 + 120 = 130. Counting from the first frame instead of from
    // start() would be 2.5 off.
    EXPECT_NEAR(x, 10 + 240 * 0.5, 1e-3);
    l.until(1600);
    EXPECT_EQ(x, 250.0f);
    EXPECT_EQ(completed, 1);
    l.until(2000);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(l.transitions.activeCount(), 0u);
}

TEST(Transitions, ByValuesDelaysAndEasingReadStartAfterTheDelay) {
    Loop l;
    float a = 1;
    l.transitions.start({}, {TweenProp::byDelta(&a, -1)},
                        {.timeMs = 100, .delayMs = 200, .easing = easing::inQuad});
    a = 2;  // changed during the delay: the by-value starts from here
    // Frame 11 is at 183.3 ms, so this stops on frame 12 at 200 ms: the delay is just over and
    // progress is still 0.
    l.until(199);
    EXPECT_EQ(a, 2.0f);
    l.until(250);
    EXPECT_NEAR(a, 2 - easing::inQuad((l.clock.nowMs() - 200) / 100), 1e-5);
    l.until(300);
    EXPECT_EQ(a, 1.0f);
}

TEST(Transitions, CancelByTagHandleAndTargetStopOnlyThose) {
    Loop l;
    float a = 0, b = 0, c = 0;
    auto tokenA = makeAliveToken();
    std::vector<std::string> cancelled;
    auto ha = l.transitions.start(Liveness(tokenA), {TweenProp::to(&a, 1)},
                                  {.timeMs = 1000, .tag = "bar", .onCancel = [&] { cancelled.push_back("a"); }});
    l.transitions.start({}, {TweenProp::to(&b, 1)},
                        {.timeMs = 1000, .tag = "foam", .onCancel = [&] { cancelled.push_back("b"); }});
    auto hc = l.transitions.start({}, {TweenProp::to(&c, 1)},
                                  {.timeMs = 1000, .tag = "foam", .onCancel = [&] { cancelled.push_back("c"); }});
    l.until(100);
    l.transitions.cancelTag("foam");
    EXPECT_EQ(cancelled, (std::vector<std::string>{"b", "c"}));
    l.transitions.cancel(hc);  // already cancelled: nothing
    EXPECT_TRUE(l.transitions.isActive(ha));
    // The target is matched by the address of its alive token, which only the first transition was
    // given.
    l.transitions.cancelTarget(tokenA.get());
    EXPECT_FALSE(l.transitions.isActive(ha));
    EXPECT_EQ(cancelled.size(), 3u);
    float bAt = b;
    l.until(500);
    EXPECT_EQ(b, bAt);
}

TEST(Transitions, PauseFreezesAndResumeContinuesWhereItWas) {
    Loop l;
    float x = 0;
    auto h = l.transitions.start({}, {TweenProp::to(&x, 100)}, {.timeMs = 1000});
    l.until(500);
    l.transitions.pause(h);
    float at = x;
    // Paused from 500 to 1500 ms with half the run left, so the end moves from 1000 to 2000 ms; at
    // 1900 x is about 90.
    l.until(1500);
    EXPECT_EQ(x, at);
    l.transitions.resume(h);
    l.until(1900);
    EXPECT_LT(x, 100.0f);
    l.until(2010);
    EXPECT_EQ(x, 100.0f);
}

TEST(Transitions, DeadTargetEndsSilently) {
    Loop l;
    float x = 0;
    auto token = makeAliveToken();
    bool any = false;
    l.transitions.start(Liveness(token), {TweenProp::to(&x, 1)},
                        {.timeMs = 100, .onComplete = [&] { any = true; }, .onCancel = [&] { any = true; }});
    // One frame runs first, so the target dies mid-run. x itself lives on; only the token tells
    // that the target is gone.
    l.frame();
    token.reset();
    l.until(500);
    EXPECT_FALSE(any);
    EXPECT_EQ(l.transitions.activeCount(), 0u);
}

TEST(Timers, OneShotRepeatedAndEndlessFireOnTheFramesTheyAreDue) {
    Loop l;
    std::vector<double> once, thrice, endless;
    l.timers.performWithDelay(100, [&](const TimerEvent& e) { once.push_back(e.timeMs); });
    l.timers.performWithDelay(100, [&](const TimerEvent& e) { thrice.push_back(e.timeMs); }, 3);
    auto forever = l.timers.performWithDelay(1, [&](const TimerEvent& e) { endless.push_back(e.timeMs); }, 0);
    l.until(1000);
    ASSERT_EQ(once.size(), 1u);
    EXPECT_GE(once[0], 100.0);
    EXPECT_LT(once[0], 100.0 + Clock::kFixedStepMs);
    EXPECT_EQ(thrice.size(), 3u);
    // A delay shorter than a frame fires once every frame.
    EXPECT_EQ(endless.size(), 60u);
    l.timers.cancel(forever);
    l.until(1100);
    EXPECT_EQ(endless.size(), 60u);
}

TEST(Timers, CancelFromInsideAndTimersAddedByCallbacksWaitForTheNextFrame) {
    Loop l;
    int count = 0, child = 0;
    TimerHandle self;
    // self is captured by reference because the handle is assigned only once performWithDelay
    // returns, before any frame can run the callback.
    self = l.timers.performWithDelay(10, [&](const TimerEvent&) {
        ++count;
        l.timers.cancel(self);
        l.timers.performWithDelay(0, [&] { ++child; });
    }, 0);
    l.frame();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(child, 0);
    l.frame();
    EXPECT_EQ(child, 1);
    l.until(200);
    EXPECT_EQ(count, 1);
    l.timers.cancel(self);  // stale handle: nothing
}

TEST(Timers, PauseResumeAndAThrowingCallbackDoesNotStopTheNext) {
    Loop l;
    std::string caught;
    l.errors.setListener([&](const std::string& m) { caught = m; });
    int fired = 0;
    auto h = l.timers.performWithDelay(300, [&] { ++fired; });
    l.timers.performWithDelay(50, [] { throw std::runtime_error("boom"); });
    l.timers.performWithDelay(60, [&] { ++fired; });
    l.until(100);
    EXPECT_NE(caught.find("boom"), std::string::npos);
    EXPECT_EQ(fired, 1);
    // Paused at 100 ms with 200 of its 300 ms left, so after the resume at 1000 it is due at 1200.
    l.timers.pause(h);
    l.until(1000);
    EXPECT_EQ(fired, 1);
    l.timers.resume(h);
    l.until(1250);
    EXPECT_EQ(fired, 2);
}

TEST(Random, BetweenCoversBothBoundsUniformlyAndReseedRepeats) {
    Random r(42);
    std::vector<int> counts(6, 0);
    for (int i = 0; i < 60000; ++i) {
        int v = r.between(1, 6);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        ++counts[size_t(v - 1)];
    }
    // 10000 is the mean for each value and the standard deviation is about 91, so chance stays
    // well within 500.
    for (int c : counts) EXPECT_NEAR(c, 10000, 500);
    EXPECT_EQ(r.between(5, 5), 5);
    r.reseed(7);
    int a = r.between(-100, 100), b = r.between(-100, 100);
    r.reseed(7);
    EXPECT_EQ(r.between(-100, 100), a);
    EXPECT_EQ(r.between(-100, 100), b);
}

}  // namespace
