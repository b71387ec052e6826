// The washing effects of tools 1 to 4, driven on the level's own clock.
#include <cmath>
#include <map>

#include "game/level/tools/toolbox.h"
#include "tests/game/level/level_fixture.h"

namespace cw::test {
namespace {

struct WashingTest : LevelFixture {
    // A car that has driven in, with the first tool shown and input open.
    void ready() {
        build();
        runFor(4200);
        ASSERT_EQ(buttonsactive, 1);
    }
    eng::Group& tool(int n) { return *level->toolgroups[size_t(n - 1)].lock(); }
    void select(int n) {
        level->selection.selecttool(n, level->selection.currenttool, 0);
        runFor(300);
    }
    // One effect step with the tool at (x, y), then enough frames for any short busy release.
    void stepAt(int n, float x, float y, double waitMs = 120) {
        tool(n).x = x;
        tool(n).y = y;
        level->showeffect(tool(n), eng::TouchPhase::Moved);
        runFor(waitMs);
    }
    int stars(int meter) const { return level->meters.toolstars[size_t(meter - 1)].activestars; }
    float alpha(const eng::Ref<eng::DisplayObject>& r) const { return r.lock()->alpha; }
    RollerBrush& brush() { return level->tools.brush; }
};

TEST_F(WashingTest, FoamStarsAtTheTwentiethToHundredTenthItemAndTheCapReusesInTurnWithOneIdleStep) {
    ready();
    const std::map<size_t, int> starsAfter = {{19, 0}, {20, 1}, {40, 2}, {60, 3}, {80, 4}, {109, 4}, {110, 5},
                                              {270, 5}};
    for (size_t n = 1; n <= 270; ++n) {
        stepAt(1, 100 + float(n % 200), 150);
        if (auto it = starsAfter.find(n); it != starsAfter.end()) {
            EXPECT_EQ(stars(1), it->second) << "after foam item " << n;
        }
    }
    ASSERT_EQ(level->tools.foam.foamitems.size(), 270u);
    EXPECT_EQ(written.size(), 5u);  // one save per star

    // Each further step moves the next-oldest item to the finger: 1, 2, 3, ...
    auto item = [&](size_t i) { return level->tools.foam.foamitems[i - 1].image.lock(); };
    for (size_t i = 1; i <= 270; ++i) {
        const float x = 1000 + float(i);
        stepAt(1, x, 150);
        ASSERT_FLOAT_EQ(item(i)->x, x) << "reuse " << i;
        ASSERT_EQ(level->tools.foam.foamitems.size(), 270u);
    }
    // After item 270 one step lays nothing; the next one starts again with item 1.
    stepAt(1, 5000, 150);
    for (size_t i = 1; i <= 270; ++i) ASSERT_NE(item(i)->x, 5000) << i;
    stepAt(1, 6000, 150);
    EXPECT_FLOAT_EQ(item(1)->x, 6000);
    EXPECT_FLOAT_EQ(item(2)->x, 1002);
    EXPECT_EQ(stars(1), 5);
}

TEST_F(WashingTest, FoamGrowsOnTheFingerAndStaysUnderItWithTheBarHidden) {
    ready();
    stepAt(1, 200, 150, 400);
    auto first = level->tools.foam.foamitems.at(0).image.lock();
    EXPECT_FLOAT_EQ(first->alpha, 1);
    EXPECT_NEAR(first->xScale, 1, 0.01);  // grown; its pulse has just begun
    eng::Vec2 p = first->localToContent(0, 0);
    EXPECT_NEAR(p.x, 200, 1e-3);
    EXPECT_NEAR(p.y, 150, 1e-3);
    EXPECT_EQ(first->parent(), level->effectlayers[0].lock().get());

    level->bar.toggletoolbar();
    runFor(500);
    ASSERT_NEAR(level->bar.globaleffectgroup_offsetvalue, 16.8f, 1e-3);
    stepAt(1, 260, 170, 400);
    p = level->tools.foam.foamitems.at(1).image.lock()->localToContent(0, 0);
    EXPECT_NEAR(p.x, 260, 1e-3);
    EXPECT_NEAR(p.y, 170, 1e-3);
    // The older item went down with the car.
    EXPECT_NEAR(first->localToContent(0, 0).y, 150 + 16.8f, 1e-3);
}

TEST_F(WashingTest, FoamStepIsBusyForAHundredMsAndEatsOil) {
    ready();
    auto oil = level->rig.dirtlayers[3].lock();
    oil->alpha = 0.5f;
    tool(1).x = 200;
    tool(1).y = 150;
    for (int i = 0; i < 5; ++i) {  // five touch events within 100 ms: one item
        level->showeffect(tool(1), eng::TouchPhase::Moved);
        engine.step();
    }
    EXPECT_EQ(level->tools.foam.foamitems.size(), 1u);
    EXPECT_NEAR(oil->alpha, 0.49f, 1e-5);
    runFor(50);
    level->showeffect(tool(1), eng::TouchPhase::Moved);
    EXPECT_EQ(level->tools.foam.foamitems.size(), 2u);
}

TEST_F(WashingTest, FiveShowerStepsBringTheRinseDownAndLightFiveStarsASixthDoesNothing) {
    ready();
    select(2);
    auto rinse = level->rig.waterlayers[0].lock();
    auto algae = level->rig.dirtlayers[2].lock();
    algae->alpha = 0.6f;  // no oil: the algae stay
    const float goal = level->rig.waterMoveGoalY, height = rinse->height;
    ASSERT_FLOAT_EQ(rinse->y, goal - height);
    EXPECT_FALSE(rinse->isVisible) << "parked outside the mask, yet counted as shown";
    for (int k = 1; k <= 5; ++k) {
        stepAt(2, 240, 100, 1000);
        EXPECT_TRUE(rinse->isVisible);
        EXPECT_EQ(stars(2), k - 1) << "no star before the step has run 1900 ms";
        level->showeffect(tool(2), eng::TouchPhase::Moved);  // still busy: ignored
        runFor(1000);
        EXPECT_EQ(stars(2), k);
        EXPECT_NEAR(rinse->y, goal - height + float(k) * height / 5, 1e-3);
        EXPECT_FLOAT_EQ(rinse->alpha, 1);
    }
    stepAt(2, 240, 100, 2000);
    EXPECT_EQ(stars(2), 5);
    EXPECT_FLOAT_EQ(rinse->y, goal);
    EXPECT_FALSE(level->tools.effectbusy);
    EXPECT_FLOAT_EQ(algae->alpha, 0.6f);

    auto oil = level->rig.dirtlayers[3].lock();
    oil->alpha = 0.5f;
    stepAt(2, 240, 100);
    EXPECT_NEAR(oil->alpha, 0.48f, 1e-5);
    EXPECT_NEAR(algae->alpha, 0.59f, 1e-5);
}

TEST_F(WashingTest, FallingWaterWashesFoamAndEachWashedItemLowersTheDirt) {
    ready();
    stepAt(1, 240, 180, 500);
    auto foam = level->tools.foam.foamitems.at(0).image.lock();
    select(2);
    auto dirt1 = level->rig.dirtlayers[0].lock(), dirt2 = level->rig.dirtlayers[1].lock();
    // The nozzle stands just above the foam; its water falls through it.
    tool(2).x = 240;
    tool(2).y = 120;
    level->switchtool("on", 2);
    runFor(200);
    EXPECT_LT(foam->alpha, 1);
    EXPECT_FLOAT_EQ(dirt1->alpha, 1);
    runFor(4000);
    EXPECT_FLOAT_EQ(foam->alpha, 0);
    EXPECT_NEAR(dirt1->alpha, 0.998f, 1e-5);
    EXPECT_NEAR(dirt2->alpha, 0.998f, 1e-5);
    level->switchtool("off", 2);
    // Without the water the foam pass stays off.
    EXPECT_FALSE(level->tools.collisioncheck);
}

TEST_F(WashingTest, TireWindowsCountOnlyTheFirstThatHoldsAndOnce) {
    ready();
    select(3);
    auto d1 = level->al_gfx.tire_1_dirt.lock(), d2 = level->al_gfx.tire_2_dirt.lock();
    // Off both tires: the step only judges the windows.
    struct Case {
        float a1, a2;
        int starsAfter;
        const char* why;
    } cases[] = {
        {0.55f, 0.75f, 1, "window 1 (tire 1) counts, tire 2's window 3 is shadowed"},
        {0.55f, 0.75f, 1, "window 1 again: already given"},
        {0.55f, 0.45f, 1, "tire 1 still in window 1: window 4 of tire 2 shadowed"},
        {0.45f, 0.45f, 2, "tire 1 left its window: window 4 counts"},
        {0.45f, 0.75f, 3, "window 3"},
        {0.15f, 0.15f, 4, "window 2 of tire 1 before window 5"},
        {0.05f, 0.15f, 5, "window 5"},
    };
    for (const Case& c : cases) {
        d1->alpha = c.a1;
        d2->alpha = c.a2;
        stepAt(3, 240, 40);
        EXPECT_EQ(stars(3), c.starsAfter) << c.why;
    }
}

TEST_F(WashingTest, BothTiresCleanGiveTheMissingStarsOnePerStep) {
    ready();
    select(3);
    level->al_gfx.tire_1_dirt.lock()->alpha = 0.05f;
    level->al_gfx.tire_2_dirt.lock()->alpha = 0.0f;
    for (int k = 1; k <= 6; ++k) {
        stepAt(3, 240, 40);
        EXPECT_EQ(stars(3), std::min(k, 5));
    }
}

TEST_F(WashingTest, ScrubbingATireTakesAHundredthPerThirtyMsAndSpraysUntilClean) {
    ready();
    select(3);
    auto helper = level->al_gfx.tirehelper1.lock();
    auto d1 = level->al_gfx.tire_1_dirt.lock(), d2 = level->al_gfx.tire_2_dirt.lock();
    auto spray = level->al_gfx.tiredirtemitter_left.lock();
    tool(3).x = helper->x;
    tool(3).y = helper->y;
    int steps = 0;
    while (d1->alpha > 0 && steps < 1000) {
        level->showeffect(tool(3), eng::TouchPhase::Moved);
        engine.step();
        ++steps;
        if (steps == 1) {
            EXPECT_TRUE(spray->emitting());
        }
    }
    // At most one decrement per 30 ms: 100 of them need at least 3000 ms of frames.
    EXPECT_GE(double(steps) * eng::Clock::kFixedStepMs, 3000);
    EXPECT_FLOAT_EQ(d1->alpha, 0);
    EXPECT_FLOAT_EQ(d2->alpha, 1);
    level->showeffect(tool(3), eng::TouchPhase::Moved);
    EXPECT_FALSE(spray->emitting());
    EXPECT_EQ(stars(3), 2);  // windows 1 and 2 of tire 1
}

TEST_F(WashingTest, BrushGivesAStarOnlyMoreThanThreeWholeSecondsAfterItsPeriodBegan) {
    ready();
    select(4);
    // Start on a whole second so the whole-second arithmetic is plain.
    engine.runUntil(std::ceil(engine.clock.nowMs() / 1000) * 1000 + 1);
    const int64_t start = engine.clock.wallSeconds();
    stepAt(4, 240, 120, 0);
    EXPECT_TRUE(brush().brushSpinning());
    EXPECT_EQ(brush().brushPeriod.time, start);
    // Steps every frame; the star must not come while the whole-second difference is 3 or less.
    while (engine.clock.wallSeconds() - start <= 3) {
        stepAt(4, 240, 120, 0);
        engine.step();
        ASSERT_EQ(stars(4), 0) << engine.clock.wallSeconds() - start;
    }
    stepAt(4, 240, 120, 0);
    EXPECT_EQ(stars(4), 1);
    EXPECT_EQ(brush().brushPeriod.time, engine.clock.wallSeconds());
    // Lifting the finger keeps the period; a fresh spin restarts it.
    level->switchtool("off", 4);
    EXPECT_FALSE(brush().brushSpinning());
    runFor(5000);
    stepAt(4, 240, 120, 0);
    EXPECT_EQ(brush().brushPeriod.time, engine.clock.wallSeconds());
    EXPECT_EQ(stars(4), 1);
}

TEST_F(WashingTest, BrushWipesDirtDownToItsFloorsAndSendsTheDryRinseBack) {
    ready();
    select(4);
    auto dirt1 = level->rig.dirtlayers[0].lock(), dirt2 = level->rig.dirtlayers[1].lock();
    auto algae = level->rig.dirtlayers[2].lock();
    auto rinse = level->rig.waterlayers[0].lock(), drops = level->rig.waterlayers[1].lock();
    algae->alpha = 0.01f;
    drops->alpha = 0.3f;
    rinse->y = level->rig.waterMoveGoalY;
    rinse->alpha = 0.05f;
    for (int i = 0; i < 120 * 60; ++i) {  // two minutes of brushing
        level->showeffect(tool(4), eng::TouchPhase::Moved);
        engine.step();
    }
    EXPECT_FLOAT_EQ(dirt1->alpha, 0);
    EXPECT_NEAR(dirt2->alpha, 0.2f, 0.0025f);
    EXPECT_GE(dirt2->alpha, 0.2f - 0.002f);
    EXPECT_FLOAT_EQ(algae->alpha, 0);
    EXPECT_FLOAT_EQ(drops->alpha, 0);
    EXPECT_FLOAT_EQ(rinse->alpha, 0);
    // Dry: once the brush stops spinning the next step puts the rinse back above the car.
    level->switchtool("off", 4);
    level->showeffect(tool(4), eng::TouchPhase::Moved);
    EXPECT_FLOAT_EQ(rinse->y, level->rig.waterStartY);
    EXPECT_EQ(stars(4), 5);
}

TEST_F(WashingTest, BrushOverFoamWashesItOnlyWhileSpinning) {
    ready();
    stepAt(1, 300, 150, 500);
    auto foam = level->tools.foam.foamitems.at(0).image.lock();
    select(4);
    tool(4).x = 300;
    tool(4).y = 150;
    level->switchtool("on", 4);
    runFor(500);
    EXPECT_FLOAT_EQ(foam->alpha, 1) << "not spinning yet";
    level->showeffect(tool(4), eng::TouchPhase::Moved);
    runFor(500);
    EXPECT_LT(foam->alpha, 1);
    EXPECT_GT(foam->alpha, 0.8f);  // 0.005 a pass, once per frame
}

TEST_F(WashingTest, BubblesAreCappedAtNineteenAndReuseOnlyInvisibleOnes) {
    ready();
    select(4);
    stepAt(4, 240, 120, 0);  // starts the spin
    int calls = 0;
    while (brush().bubbleCalls < 25 && calls < 100000) {
        level->showeffect(tool(4), eng::TouchPhase::Moved);
        engine.step();
        ++calls;
    }
    EXPECT_EQ(level->tools.brush.washbubbles.size(), 19u);
    int named = 0;
    for (auto& c : level->al_groups.aboveall.lock()->children()) named += c->name == "bubble";
    EXPECT_EQ(named, 19);
    // With every bubble rising or gone, a request takes the highest-numbered invisible one.
    for (auto& b : level->tools.brush.washbubbles) b.group.lock()->alpha = 0.5f;
    auto b7 = level->tools.brush.washbubbles[6].group.lock(), b12 = level->tools.brush.washbubbles[11].group.lock();
    b7->alpha = 0;
    b12->alpha = 0;
    brush().bubbleGuard = false;
    tool(4).x = 111;
    brush().showBubbles(tool(4));
    EXPECT_FLOAT_EQ(b12->x, 111);
    EXPECT_FLOAT_EQ(b12->xScale, 0.1f);
    EXPECT_NE(b7->x, 111);
    // None invisible: nothing happens.
    for (auto& b : level->tools.brush.washbubbles) b.group.lock()->alpha = 0.5f;
    brush().bubbleGuard = false;
    tool(4).x = 222;
    brush().showBubbles(tool(4));
    for (auto& b : level->tools.brush.washbubbles) EXPECT_NE(b.group.lock()->x, 222);
    EXPECT_EQ(level->tools.brush.washbubbles.size(), 19u);
}

TEST_F(WashingTest, ABubblePopsOnlyWhenNoToolIsInUse) {
    ready();
    select(4);
    stepAt(4, 240, 100, 0);
    stepAt(4, 240, 100, 0);  // spinning: the first bubble comes
    ASSERT_EQ(level->tools.brush.washbubbles.size(), 1u);
    auto bubble = level->tools.brush.washbubbles[0].group.lock();
    runFor(700);  // shown fully, touchable, rising
    ASSERT_FLOAT_EQ(bubble->alpha, 1);
    ASSERT_TRUE(static_cast<bool>(bubble->onTouch));
    eng::Vec2 p = bubble->localToContent(0, 0);

    level->selection.toolinuse = true;
    tap(p.x, p.y);
    EXPECT_FLOAT_EQ(bubble->alpha, 1) << "a finger on the brush passes bubbles by";
    level->selection.toolinuse = false;
    p = bubble->localToContent(0, 0);
    tap(p.x, p.y);
    EXPECT_FLOAT_EQ(bubble->alpha, 0);
    EXPECT_TRUE(brush().washbubbles[0].splash.lock()->emitting());
    // Popped bubbles go on rising unseen.
    const float y = bubble->y;
    runFor(300);
    EXPECT_LT(bubble->y, y);
}

}  // namespace
}  // namespace cw::test
