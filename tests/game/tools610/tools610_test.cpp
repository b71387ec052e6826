// The jet, the drip, the wand, the dryer and the glow tool, driven on the level's own clock.
#include <cmath>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "game/level/tools/toolbox.h"
#include "tests/game/level/level_fixture.h"

namespace cw::test {
namespace {

// Each test builds a level, chooses a tool and places it, lets simulated time pass, then reads
// alphas, positions, emitter states and star counts straight from the level. ready() has to come
// first, because the other helpers dereference what it builds. A tool is driven in one of two
// ways: stepAt() makes a single move call by hand, while switchtool("on") followed by running the
// clock leaves the work to the level's own frames. Helpers count tools and meters from 1, but the
// level's arrays count from 0, so tool 7 is toolimages[6] and tool 10 is effectlayers[9].
struct ToolsTest : LevelFixture {
    // The assertion checks that 4200 ms are enough for the buttons to become active. Being in a
    // helper, a failure returns from here only and the calling test still runs on.
    void ready() {
        build();
        runFor(4200);
        ASSERT_EQ(buttonsactive, 1);
    }
    // The level owns the group. The reference does not keep it alive and must not be used after
    // deletestuff().
    eng::Group& tool(int n) { return *level->toolgroups[size_t(n - 1)].lock(); }
    void select(int n) {
        level->selection.selecttool(n, level->selection.currenttool, 0);
        runFor(300);
    }
    // With waitMs at 0 the clock stands still, so the caller has to step the engine itself if time
    // is to count between two moves.
    void stepAt(int n, float x, float y, double waitMs = 0) {
        tool(n).x = x;
        tool(n).y = y;
        level->showeffect(tool(n), eng::TouchPhase::Moved);
        if (waitMs > 0) runFor(waitMs);
    }
    // Puts tool n so that the circle c (a child of its group) stands at (x, y) on screen.
    void aim(int n, const eng::DisplayObject& c, float x, float y) {
        // The circle sits off its group's origin, so the group is shifted by the distance the
        // circle still has to go. With the group at (240, 150), the circle at (230, 140) and a
        // target of (200, 150), the group goes to (210, 160).
        const eng::Vec2 p = c.localToContent(0, 0);
        tool(n).x += x - p.x;
        tool(n).y += y - p.y;
    }
    // Stops 1 ms past the next full second: 5230 goes to 6001, and so does 6000. Tests that
    // compare wallSeconds() then start with almost a whole second ahead of them.
    void toWholeSecond() { engine.runUntil(std::ceil(engine.clock.nowMs() / 1000) * 1000 + 1); }
    int stars(int meter) const { return level->meters.toolstars[size_t(meter - 1)].activestars; }
    // Awards nothing if k stars are already lit. k must not exceed the five a meter can hold, or
    // the loop would not end.
    void fill(int meter, int k) {
        while (stars(meter) < k) level->meters.awardstar(meter);
    }
    Toolbox& tools() { return level->tools; }
    // A foam item laid by tool 1 at (x, y), grown fully.
    std::shared_ptr<eng::Image> foamAt(float x, float y) {
        // Laying foam takes about 1100 ms of level time: two selections of 300 and the 500 of
        // growth. The earlier tool is selected again afterwards, and the newest item in the list
        // is the one returned.
        const int keep = level->selection.currenttool;
        select(1);
        stepAt(1, x, y, 500);
        select(keep);
        return level->tools.foam.foamitems.back().image.lock();
    }
    // Items are matched by the identity of their image. An unknown image throws, which fails the
    // test instead of handing back some other item's flags.
    const FoamItem& foamOf(const std::shared_ptr<eng::Image>& image) const {
        for (auto& f : level->tools.foam.foamitems)
            if (f.image.lock() == image) return f;
        throw std::logic_error("not a foam item");
    }
};

// ---- tool 6 ----

TEST_F(ToolsTest, JetWashesASplatInAHundredFramesWithItsSprayThenLightsOneStar) {
    ready();
    select(6);
    level->switchtool("on", 6);
    auto splat = level->rig.dirtsplats[2].lock();
    auto spray = level->rig.splatemitters[2].lock();
    auto circle = level->al_gfx.tool6hitcircle.lock();
    // The splat's test position counts the screen origin shift; with soX 0 it is the screen position.
    const eng::Vec2 at = level->rig.splatTestPositions[2];
    aim(6, *circle, at.x, at.y);
    engine.step();
    EXPECT_EQ(spray->state(), eng::Emitter::State::Playing);
    EXPECT_TRUE(tools().jet.soundcheckvar);
    EXPECT_FLOAT_EQ(audio.getVolume(14), 1);
    // One step is already done, so this loop ends after 99 and the splat must still be faintly
    // visible. The hundredth clears it, and the star is expected by the step after that.
    for (int f = 2; f < 100; ++f) engine.step();
    EXPECT_GT(splat->alpha, 0);
    EXPECT_EQ(stars(6), 0);
    engine.step();
    EXPECT_FLOAT_EQ(splat->alpha, 0);
    engine.step();
    EXPECT_EQ(stars(6), 1);
    EXPECT_EQ(spray->state(), eng::Emitter::State::Stopped);
    // Gone for good: no second star from the same splat, and the spray sound ends.
    runFor(500);
    EXPECT_EQ(stars(6), 1);
    EXPECT_FALSE(tools().jet.soundcheckvar);
    EXPECT_FLOAT_EQ(audio.getVolume(14), 0.3f);
}

TEST_F(ToolsTest, TwoOverlappingSplatsVanishingInOneFrameGiveTwoStarsAndTheMeterStopsAtFive) {
    ready();
    select(6);
    level->switchtool("on", 6);
    // The jet is tested against these positions and not against where the splats are drawn, so
    // changing them alone makes all five overlap.
    for (auto& at : level->rig.splatTestPositions) at = {200, 100};  // all five on one spot
    fill(6, 2);
    aim(6, *level->al_gfx.tool6hitcircle.lock(), 200, 100);
    for (int f = 0; f < 102; ++f) engine.step();
    for (auto& r : level->rig.dirtsplats) EXPECT_FLOAT_EQ(r.lock()->alpha, 0);
    EXPECT_EQ(stars(6), 5);
    EXPECT_EQ(written.back(), starcounter + 5);  // two lit beforehand and three by the splats: capped
    // Two lit stars and five splats would make seven. The splats whose star no longer fitted are
    // marked as given all the same.
    for (bool given : tools().jet.stopval) EXPECT_TRUE(given);
}

TEST_F(ToolsTest, JetMissingEverySplatStopsTheirSpraysAndLeavesThem) {
    ready();
    select(6);
    level->switchtool("on", 6);
    aim(6, *level->al_gfx.tool6hitcircle.lock(), 20, 300);
    runFor(500);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(level->rig.dirtsplats[i].lock()->alpha, 1);
        EXPECT_EQ(level->rig.splatemitters[i].lock()->state(), eng::Emitter::State::Stopped);
    }
    EXPECT_FALSE(tools().jet.soundcheckvar);
    // With the stream off nothing is washed, even on a splat.
    level->switchtool("off", 6);
    auto splat = level->rig.dirtsplats[0].lock();
    const eng::Vec2 at = level->rig.splatTestPositions[0];
    aim(6, *level->al_gfx.tool6hitcircle.lock(), at.x, at.y);
    runFor(500);
    EXPECT_FLOAT_EQ(splat->alpha, 1);
}

TEST_F(ToolsTest, JetWashesFoamUnderItsImpactPointOnlyWhileTheStreamRuns) {
    ready();
    auto hit = foamAt(150, 150), miss = foamAt(400, 60);
    select(6);
    aim(6, *level->al_gfx.tool6hitcircle.lock(), 150, 150);
    level->tools.collisioncheck = true;  // as the brush or the shower might have left it
    runFor(200);
    EXPECT_FLOAT_EQ(hit->alpha, 1) << "stream off";
    level->switchtool("on", 6);
    runFor(100);
    EXPECT_LT(hit->alpha, 1);
    // 100 ms hold ten passes, plus one at the edge, each taking 0.02, so alpha cannot be below
    // 0.78.
    EXPECT_GE(hit->alpha, 1 - 0.02f * 11);  // at most one pass per 10 ms
    // Fifty passes of 0.02 clear the foam, which takes at least 500 ms; the rest allows for frames
    // longer than 10 ms.
    runFor(1500);
    EXPECT_FLOAT_EQ(hit->alpha, 0);
    EXPECT_FLOAT_EQ(miss->alpha, 1);
}

// ---- tool 7 ----

TEST_F(ToolsTest, DripStarsOnlyStrictlyInsideTheirWindowsAndOnceFull) {
    ready();
    select(7);
    auto drops = level->rig.waterlayers[1].lock();
    // Layer before the step, stars lit before, star expected. The step raises the layer by 0.01 first.
    const std::vector<std::tuple<float, int, bool>> cases = {
        {0.19f, 0, false}, {0.20f, 0, true},  {0.29f, 0, false}, {0.31f, 0, true},  {0.30f, 1, true},
        {0.25f, 1, false}, {0.49f, 1, false}, {0.55f, 2, true},  {0.69f, 2, false}, {0.75f, 3, true},
        {0.89f, 3, false}, {0.95f, 4, false}, {1.00f, 4, true},  {1.00f, 5, false}, {0.80f, 4, false},
    };
    // The bounds themselves do not count: 0.19 rises to 0.20 and lights nothing, while 0.20 rises
    // to 0.21 and does. The stars already lit matter too: 0.25 gives no second star, and with four
    // lit neither 0.80 nor 0.95 gives the fifth, which waits for the full layer.
    for (auto [before, lit, star] : cases) {
        // A new level for each case drops the stars and timing of the one before. The layer has to
        // be fetched again below, since the old pointer still refers to the deleted level's layer.
        level->deletestuff();
        ready();
        select(7);
        drops = level->rig.waterlayers[1].lock();
        fill(7, lit);
        drops->alpha = before;
        stepAt(7, 240, 150, 120);
        EXPECT_EQ(stars(7), lit + (star ? 1 : 0)) << "layer " << before << ", " << lit << " lit";
        EXPECT_NEAR(drops->alpha, std::min(1.0f, before + 0.01f), 1e-5) << before;
    }
}

TEST_F(ToolsTest, DripFillsTheDropLayerAtMostAHundredthPerHundredMsAndLightsAllFive) {
    ready();
    select(7);
    auto drops = level->rig.waterlayers[1].lock();
    // A step every frame: one rise per 100 ms, the first at once.
    const double start = engine.clock.nowMs();
    for (int i = 0; i < 120; ++i) stepAt(7, 240, 150, 1);
    const double elapsed = engine.clock.nowMs() - start;
    // The bounds come from the time that really passed. After 2000 ms the layer may be at most
    // 0.21, one rise at once and twenty more, and at least 0.16, because a rise can be up to a
    // frame late and is allowed 120 ms.
    EXPECT_LE(drops->alpha, 0.01f * float(std::floor(elapsed / 100) + 1) + 1e-5f) << elapsed;
    EXPECT_GE(drops->alpha, 0.01f * float(std::floor(elapsed / 120)) - 1e-5f) << elapsed;
    for (int i = 0; i < 500; ++i) stepAt(7, 240, 150, 20);
    EXPECT_FLOAT_EQ(drops->alpha, 1);
    EXPECT_EQ(stars(7), 5);
    // One write for each star lit; the hundreds of steps in between write nothing.
    EXPECT_EQ(written.size(), 5u);
}

TEST_F(ToolsTest, DripFadesTheDirtLayersOnlyOnceMetersOneTwoAndFourAreFull) {
    for (bool full : {false, true}) {
        if (level) level->deletestuff();
        ready();
        select(7);
        fill(1, 5);
        fill(2, 5);
        // Four stars leave the last meter just one short, so the two passes differ in that star
        // alone.
        fill(4, full ? 5 : 4);
        auto d1 = level->rig.dirtlayers[0].lock(), d2 = level->rig.dirtlayers[1].lock();
        ASSERT_GT(d1->alpha, 0);
        stepAt(7, 240, 150, 150);
        EXPECT_GT(d1->alpha, 0);  // 300 ms fade, half way
        // The flag marks a running fade, not a finished one: it is set half way through and
        // cleared again once the layers are gone.
        EXPECT_EQ(tools().drip.dirtcheck1, full);
        runFor(200);
        EXPECT_EQ(d1->alpha == 0 && d2->alpha == 0, full) << full;
        EXPECT_FALSE(tools().drip.dirtcheck1);
    }
}

TEST_F(ToolsTest, DripLowersTheSootAndItsDropsFollowTheTool) {
    ready();
    select(7);
    auto soot = level->al_gfx.Dragon_dirt1.lock();
    ASSERT_TRUE(soot);
    soot->alpha = 0.5f;
    level->switchtool("on", 7);
    stepAt(7, 300, 140, 50);
    // The single step takes 0.005 off; the 50 ms that follow with the tool switched on take no
    // more.
    EXPECT_NEAR(soot->alpha, 0.495f, 1e-5);
    auto drip = level->al_gfx.tropfen.lock();
    const eng::Vec2 img = level->toolimages[6].lock()->localToContent(0, 0);
    // The drops are placed from the tool's image, not from the position given to stepAt(), and are
    // offset by half the width and 0.3 of the height. An image at (300, 140) puts them at (60,
    // 44).
    EXPECT_FLOAT_EQ(drip->x, img.x - 0.5f * 480);
    EXPECT_FLOAT_EQ(drip->y, img.y - 0.3f * 320);
}

// ---- tool 8 ----

TEST_F(ToolsTest, WandLightsAStarForEachStretchOfMoreThanThreeWholeSeconds) {
    ready();
    select(8);
    toWholeSecond();
    const int64_t start = engine.clock.wallSeconds();
    auto w1 = level->al_gfx.water1.lock();
    // The difference has to reach 4, so a stretch begun just after a full second lasts almost four
    // seconds. The move comes before the engine step, so no move inside the loop sees the 4; the
    // one after it does.
    while (engine.clock.wallSeconds() - start <= 3) {
        stepAt(8, 240, 150);
        engine.step();
        ASSERT_EQ(stars(8), 0);
    }
    stepAt(8, 240, 150, 400);
    EXPECT_EQ(stars(8), 1);
    EXPECT_NEAR(w1->alpha, 0.1f, 1e-4);
    EXPECT_NEAR(level->al_gfx.water2.lock()->alpha, 0.1f, 1e-4);
    // The next stretch starts with the next step, also after a pause of the finger.
    runFor(2500);
    // Read after the pause on purpose: if the 2.5 s counted towards the stretch, the second star
    // would already be lit when the loop ends.
    const int64_t second = engine.clock.wallSeconds();
    stepAt(8, 240, 150);
    while (engine.clock.wallSeconds() - second <= 3) {
        stepAt(8, 240, 150);
        engine.step();
    }
    EXPECT_EQ(stars(8), 1);
    stepAt(8, 240, 150);
    EXPECT_EQ(stars(8), 2);
}

TEST_F(ToolsTest, FullWandMeterRaisesTheShimmerEveryStepUpToAboutAHalf) {
    ready();
    select(8);
    fill(8, 5);
    toWholeSecond();
    stepAt(8, 240, 150);
    // Time alone must not raise the shimmer, even with a full meter; only the steps below do.
    runFor(4000);
    auto w1 = level->al_gfx.water1.lock();
    EXPECT_FLOAT_EQ(w1->alpha, 0);
    for (int i = 0; i < 200; ++i) stepAt(8, 240, 150, 20);
    EXPECT_GE(w1->alpha, 0.5f);
    // The rise ends once about 0.5 is reached, and the last one may overshoot, hence a range
    // instead of an exact value.
    EXPECT_LT(w1->alpha, 0.65f);
    EXPECT_EQ(stars(8), 5);
}

TEST_F(ToolsTest, WandTintsFoamItTouchesAndLetsItFloatAway) {
    ready();
    auto item = foamAt(200, 150), other = foamAt(400, 60);
    select(8);
    aim(8, *level->al_gfx.magiccircle.lock(), 200, 150);
    level->switchtool("on", 8);
    runFor(100);
    EXPECT_TRUE(foamOf(item).isColored);
    EXPECT_FALSE(foamOf(other).isColored);
    runFor(3000);
    const auto c = item->fill.color;
    // One channel went down from 254/255, the other two stay at 1.
    const int tinted = (c.r < 1) + (c.g < 1) + (c.b < 1);
    EXPECT_EQ(tinted, 1) << c.r << " " << c.g << " " << c.b;
    // It stops at the drawn value (5 to 254), or runs down to 0 when 255 was drawn.
    const float m = std::min({c.r, c.g, c.b}) * 255;
    EXPECT_TRUE((m > 4.5f && m < 254.5f) || m == 0) << m;
    EXPECT_FLOAT_EQ(item->y, 150);  // floats only 4 s after the touch
    level->switchtool("off", 8);
    // The touch was at most 3100 ms ago, still short of the 4 s. This brings it to about 4600,
    // when the item is on its way up but not yet gone.
    runFor(1500);
    EXPECT_LT(item->y, 150);
    runFor(4000);
    EXPECT_FLOAT_EQ(item->y, -320);
    EXPECT_FLOAT_EQ(item->alpha, 0);
    EXPECT_FALSE(foamOf(item).isColored);
    // Channels go no higher than 1, so a sum of 3 means that all three are back and the tint is
    // undone.
    EXPECT_FLOAT_EQ(item->fill.color.r + item->fill.color.g + item->fill.color.b, 3);
}

// ---- tool 9 ----

TEST_F(ToolsTest, DryerDriesAfterMoreThanTwoWholeSecondsAndLightsItsMeter) {
    ready();
    select(9);
    auto drops = level->rig.waterlayers[1].lock();
    auto w1 = level->al_gfx.water1.lock(), w2 = level->al_gfx.water2.lock();
    drops->alpha = 0.5f;
    w1->alpha = 0.3f;
    w2->alpha = 0.1f;
    toWholeSecond();
    const int64_t start = engine.clock.wallSeconds();
    while (engine.clock.wallSeconds() - start <= 2) {
        stepAt(9, 240, 150);
        engine.step();
        ASSERT_EQ(stars(9), 0);
    }
    EXPECT_FLOAT_EQ(drops->alpha, 0.5f);
    stepAt(9, 240, 150, 400);
    EXPECT_EQ(stars(9), 1);
    // One finished stretch takes 0.2 from each of the three layers, and the last, which had only
    // 0.1, stops at 0.
    EXPECT_NEAR(drops->alpha, 0.3f, 1e-5);
    EXPECT_NEAR(w1->alpha, 0.1f, 1e-5);
    EXPECT_FLOAT_EQ(w2->alpha, 0);
    // Five stretches fill the meter; after that every step keeps drying.
    for (int k = 2; k <= 6; ++k) {
        stepAt(9, 240, 150);  // the next stretch starts here
        // 3100 ms cross at least three second boundaries wherever in a second they begin, so the
        // difference is sure to be more than 2.
        runFor(3100);
        stepAt(9, 240, 150, 400);
    }
    EXPECT_EQ(stars(9), 5);
    EXPECT_FLOAT_EQ(drops->alpha, 0);
}

TEST_F(ToolsTest, DryerFadesTheRinseAndSendsItBackWhenDry) {
    ready();
    select(9);
    auto rinse = level->rig.waterlayers[0].lock();
    rinse->y = level->rig.waterMoveGoalY;
    rinse->alpha = 0.012f;
    stepAt(9, 240, 150, 5);
    EXPECT_NEAR(rinse->alpha, 0.007f, 1e-5);
    EXPECT_FLOAT_EQ(rinse->y, level->rig.waterMoveGoalY);
    // Each step takes 0.005: 0.012, 0.007, 0.002, then 0. The layer is sent back only by the step
    // that finds it already at 0, so it is still at its goal after the third and at its start
    // after the fourth.
    stepAt(9, 240, 150, 5);
    stepAt(9, 240, 150, 5);
    EXPECT_FLOAT_EQ(rinse->alpha, 0);
    EXPECT_FLOAT_EQ(rinse->y, level->rig.waterMoveGoalY);
    stepAt(9, 240, 150, 5);
    EXPECT_FLOAT_EQ(rinse->y, level->rig.waterStartY);
}

TEST_F(ToolsTest, DryerBlowsFoamItTouchesOffToTheLeft) {
    ready();
    auto item = foamAt(200, 150), other = foamAt(400, 60);
    select(9);
    aim(9, *level->al_gfx.foencircle.lock(), 200, 150);
    level->switchtool("on", 9);
    runFor(100);
    EXPECT_TRUE(foamOf(item).isMoving);
    EXPECT_LT(item->x, 200);
    runFor(2600);
    // The item comes to rest a full screen width and 64 more to the left of the edge, out of
    // sight.
    EXPECT_FLOAT_EQ(item->x, -480 - 64);
    EXPECT_FLOAT_EQ(item->alpha, 0);
    EXPECT_FALSE(foamOf(item).isMoving);
    EXPECT_FLOAT_EQ(other->x, 400);
    EXPECT_FLOAT_EQ(other->alpha, 1);
}

// ---- tool 10 ----

TEST_F(ToolsTest, GlowToolLaysAGlowPerHundredMsAndStarsEachStretchOfMoreThanASecond) {
    ready();
    select(10);
    auto oil = level->rig.dirtlayers[3].lock();
    oil->alpha = 0.5f;
    toWholeSecond();
    const int64_t start = engine.clock.wallSeconds();
    const double startMs = engine.clock.nowMs();
    // Steps every frame: the second one within 100 ms lays nothing.
    stepAt(10, 240, 150);
    engine.step();
    stepAt(10, 250, 150);
    EXPECT_EQ(level->tools.glow.glowemitters.size(), 1u);
    // Two steps but one fall of 0.01: the oil fades with each glow laid, not with each move.
    EXPECT_NEAR(oil->alpha, 0.49f, 1e-5);
    auto glow = level->tools.glow.glowemitters[0].lock();
    EXPECT_EQ(glow->parent(), level->effectlayers[9].lock().get());
    EXPECT_FLOAT_EQ(glow->x, 240);
    EXPECT_FLOAT_EQ(glow->y, 150);
    EXPECT_EQ(glow->state(), eng::Emitter::State::Playing);
    while (engine.clock.wallSeconds() - start <= 1) {
        stepAt(10, 240, 150);
        engine.step();
        ASSERT_EQ(stars(10), 0);
    }
    // Puts the next step beyond the 100 ms limit, however recently the loop laid its last glow.
    runFor(100);
    stepAt(10, 240, 150);
    EXPECT_EQ(stars(10), 1);
    EXPECT_LE(double(level->tools.glow.glowemitters.size()), (engine.clock.nowMs() - startMs) / 100 + 1);
    runFor(18500);
    EXPECT_EQ(glow->state(), eng::Emitter::State::Stopped);
}

TEST_F(ToolsTest, AfterTwoHundredTwentyGlowsTheNextReusesGlowOneInTurnWithoutAStar) {
    ready();
    select(10);
    // Steps 110 ms apart are just over the limit, so each of them lays a glow.
    for (int i = 0; i < 220; ++i) stepAt(10, 100 + float(i), 150, 110);
    ASSERT_EQ(level->tools.glow.glowemitters.size(), 220u);
    // 24 s of glowing filled the meter; with fewer lit, reused glows still give none.
    EXPECT_EQ(stars(10), 5);
    // Set directly, because awarding can only add stars. With room in the meter again, a star from
    // a reused glow would show.
    level->meters.toolstars[9].activestars = 2;
    const int lit = 2;
    runFor(3000);
    stepAt(10, 33, 44, 110);
    runFor(3000);
    EXPECT_EQ(level->tools.glow.glowemitters.size(), 220u);
    EXPECT_FLOAT_EQ(level->tools.glow.glowemitters[0].lock()->x, 33);
    EXPECT_EQ(level->tools.glow.glowemitters[0].lock()->state(), eng::Emitter::State::Playing);
    stepAt(10, 55, 44, 110);
    EXPECT_FLOAT_EQ(level->tools.glow.glowemitters[1].lock()->x, 55);
    EXPECT_FLOAT_EQ(level->tools.glow.glowemitters[0].lock()->x, 33);
    EXPECT_EQ(stars(10), lit);
    // The counter holds the number of the next glow to reuse, counted from 1: glows one and two
    // have been taken, so 3 is next.
    EXPECT_EQ(tools().glow.glowcounter, 3);
}

TEST_F(ToolsTest, GlowToolFadesFoamItTouches) {
    ready();
    auto item = foamAt(200, 150), other = foamAt(400, 60);
    select(10);
    aim(10, *level->al_gfx.glowtoolcircle.lock(), 200, 150);
    level->switchtool("on", 10);
    runFor(200);
    // This flag too stands only while the fade runs; 250 ms later the foam is gone and the flag is
    // down.
    EXPECT_TRUE(foamOf(item).isblendedout);
    EXPECT_GT(item->alpha, 0);
    runFor(250);
    EXPECT_FLOAT_EQ(item->alpha, 0);
    EXPECT_FALSE(foamOf(item).isblendedout);
    EXPECT_FLOAT_EQ(other->alpha, 1);
}

}  // namespace
}  // namespace cw::test
