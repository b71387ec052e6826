#include "engine/core/scope.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/errors.h"

namespace {
using namespace eng;

// The engine's frame order: timers, transitions, frame listeners.
struct Loop {
    Clock clock;
    ErrorSink errors;
    Timers timers{&errors};
    Transitions transitions{&errors};
    FrameListeners frames;
    void frame() {
        clock.advance();
        timers.update(clock.nowMs());
        transitions.update(clock.nowMs());
        frames.run(clock.nowMs(), &errors);
    }
    void until(double ms) {
        while (clock.nowMs() < ms) frame();
    }
    size_t live() const { return timers.activeCount() + transitions.activeCount() + frames.size(); }
};

// What a scope's callbacks touch: freed with the scope, so a late callback would read freed memory
// (the sanitizer run turns that into a failure of its own).
struct Owner {
    explicit Owner(Loop& l) : scope(l.timers, l.transitions, l.frames) {}
    int fired = 0;
    float x = 0;
    Scope scope;
};

TEST(Scope, DyingMidTweenStopsEverythingItStartedAndNoCallbackRuns) {
    Loop l;
    int outside = 0;  // lives on: shows whether a callback ran after the owner died
    auto o = std::make_unique<Owner>(l);
    Owner* p = o.get();
    o->scope.tween({}, {TweenProp::to(&p->x, 100)},
                   {.timeMs = 1000,
                    .onComplete = [p, &outside] { ++p->fired, ++outside; },
                    .onCancel = [p, &outside] { ++p->fired, ++outside; }});
    o->scope.after(800, [p, &outside] { ++p->fired, ++outside; });
    o->scope.every(100, [p, &outside] { ++p->fired, ++outside; });
    o->scope.onFrame([p, &outside](double) { ++p->fired, ++outside; });
    l.until(500);
    EXPECT_GT(o->x, 40.0f);
    const int before = outside;
    EXPECT_EQ(l.live(), 4u);

    o.reset();
    EXPECT_EQ(l.live(), 0u);  // cancelled at once, not left to expire
    l.until(3000);
    EXPECT_EQ(outside, before);
}

TEST(Scope, ACallbackMayEndItsOwnScopeAndTheRestStops) {
    Loop l;
    int ran = 0;
    auto o = std::make_unique<Owner>(l);
    o->scope.after(100, [&] { o.reset(); });
    o->scope.after(100, [&] { ++ran; });  // due the same frame, after the one that ends the scope
    o->scope.tween({}, {}, {.timeMs = 50, .delayMs = 100, .onComplete = [&] { ++ran; }});
    l.until(1000);
    EXPECT_EQ(o, nullptr);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(l.live(), 0u);
}

TEST(Scope, ClearStopsWhatWasPendingAndStartsAfresh) {
    Loop l;
    Scope s(l.timers, l.transitions, l.frames);
    std::vector<int> ran;
    s.after(100, [&] { ran.push_back(1); });
    auto stale = s.guard([&] { ran.push_back(2); });
    auto consumes = s.guard(true, [](int finger) { return finger > 0; });  // a handler with a result
    EXPECT_FALSE(consumes(0));
    const Liveness before = s.liveness();
    s.clear();
    EXPECT_TRUE(consumes(0));
    EXPECT_FALSE(before.alive());
    EXPECT_TRUE(s.liveness().alive());
    stale();
    s.after(100, [&] { ran.push_back(3); });
    s.guard([&] { ran.push_back(4); })();
    l.until(500);
    EXPECT_EQ(ran, (std::vector<int>{4, 3}));
}

TEST(Scope, NestedScopesGoWithTheirParent) {
    Loop l;
    int childRan = 0, parentRan = 0;
    auto parent = std::make_unique<Scope>(l.timers, l.transitions, l.frames);

    {  // a child that dies first leaves its parent running
        Scope early(*parent);
        early.after(100, [&] { ++childRan; });
        parent->after(100, [&] { ++parentRan; });
    }
    l.until(200);
    EXPECT_EQ(childRan, 0);
    EXPECT_EQ(parentRan, 1);

    Scope child(*parent);
    Scope grandchild(child);
    child.after(100, [&] { ++childRan; });
    grandchild.every(50, [&] { ++childRan; });
    parent->clear();  // clearing the parent clears the whole family, which stays usable
    child.after(100, [&] { childRan += 10; });
    l.until(400);
    EXPECT_EQ(childRan, 10);

    grandchild.every(50, [&] { ++childRan; });
    parent.reset();  // a dead parent leaves dead children: they stop and start nothing more
    EXPECT_TRUE(child.dead());
    EXPECT_TRUE(grandchild.dead());
    EXPECT_FALSE(child.after(10, [&] { ++childRan; }));
    EXPECT_FALSE(grandchild.tween({}, {}, {.timeMs = 10}));
    EXPECT_FALSE(Scope(child).after(10, [&] { ++childRan; }));
    l.until(800);
    EXPECT_EQ(childRan, 10);
    EXPECT_EQ(l.live(), 0u);
}

TEST(Scope, RecordsItsHandlesAndItsChildrensInTheStashes) {
    Loop l;
    std::vector<TimerHandle> timerStash;
    std::vector<TransitionHandle> transitionStash;
    Scope s(l.timers, l.transitions, l.frames);
    s.recordInto(&timerStash, &transitionStash);
    Scope child(s);
    const auto t1 = s.after(100, [] {});
    const auto t2 = child.every(100, [](const TimerEvent&) {}, 3);
    const auto tr = child.tween({}, {}, {.timeMs = 100});
    EXPECT_EQ(timerStash, (std::vector<TimerHandle>{t1, t2}));
    EXPECT_EQ(transitionStash, (std::vector<TransitionHandle>{tr}));
    // The stash can stop them behind the scope's back; the scope's own end then does no harm.
    for (auto h : timerStash) l.timers.cancel(h);
}

TEST(Scope, ManyShortTimersOverALongLifeAllFireAndLeaveNothingBehind) {
    Loop l;
    Scope s(l.timers, l.transitions, l.frames);
    int fired = 0;
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 40; ++i) s.after(10, [&] { ++fired; });
        l.frame();
        l.frame();
    }
    EXPECT_EQ(fired, 2000);
    const auto kept = s.every(1000, [&] { ++fired; });
    s.clear();
    EXPECT_FALSE(l.timers.isActive(kept));
}

TEST(Scope, OwnRandomStreamsAreDerivedWithoutMovingTheSource) {
    Random level(42);
    Random twin(42);
    const uint64_t a = deriveSeed(level, "balloons"), b = deriveSeed(level, "confetti");
    EXPECT_EQ(a, deriveSeed(twin, "balloons"));  // same source state, same name: same stream
    EXPECT_NE(a, b);
    EXPECT_EQ(level.between(1, 1 << 30), twin.between(1, 1 << 30));  // the source drew nothing

    Loop l;
    Scope s(l.timers, l.transitions, l.frames);
    EXPECT_THROW(s.random(), std::logic_error);
    s.seedRandom(a);
    Random same(a);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.random().between(1, 1000), same.between(1, 1000));
}

}  // namespace
