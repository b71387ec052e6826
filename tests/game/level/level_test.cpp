#include <algorithm>
#include <cmath>

#include "engine/media/media.h"
#include "tests/game/level/level_fixture.h"

namespace cw::test {
namespace {

// Two circles collide when their centres are closer than the sum of their drawn half widths. With
// radii of 10 and b at double scale the limit is 10 + 20 = 30, so a distance of 25 hits; at half
// scale it is 15 and the same distance misses.
TEST(HasCollidedCircle, OverlapIsStrictAndUsesTestPositionsAndScale) {
    struct Case {
        float ax, ay, ar, bx, by, br, bScale;
        bool expect;
    } cases[] = {
        {0, 0, 10, 20, 0, 10, 1, false},     // touching: the distance equals the sum of the half widths
        {0, 0, 10, 19.9f, 0, 10, 1, true},
        {0, 0, 10, 0, 30, 10, 1, false},
        {0, 0, 10, 25, 0, 10, 2, true},      // b drawn twice as wide reaches further
        {0, 0, 10, 25, 0, 10, 0.5f, false},
    };
    for (const Case& c : cases) {
        eng::Group root;
        auto a = root.make<eng::Circle>(c.ar);
        auto b = root.make<eng::Circle>(c.br);
        a->x = c.ax;
        a->y = c.ay;
        b->x = c.bx;
        b->y = c.by;
        b->xScale = b->yScale = c.bScale;
        EXPECT_EQ(hasCollidedCircle(a.get(), b.get()), c.expect) << c.bx << "," << c.by << " x" << c.bScale;
    }
    eng::Group root;
    auto a = root.make<eng::Circle>(10);
    auto b = root.make<eng::Circle>(10);
    b->x = 100;
    // A missing object collides with nothing, and giving it a test position does not change that.
    EXPECT_FALSE(hasCollidedCircle(a.get(), nullptr));
    EXPECT_FALSE(hasCollidedCircle(nullptr, b.get()));
    EXPECT_FALSE(hasCollidedCircle(a.get(), b.get()));
    // A test position stands in for the object's own place, on either side.
    EXPECT_TRUE(hasCollidedCircle(a.get(), {b.get(), {5, 0}}));
    EXPECT_TRUE(hasCollidedCircle({a.get(), {95, 0}}, b.get()));
    // Shows that both test positions count: a stands at 0 and b at 100, so if either one were
    // ignored the two centres would coincide and the result would be true.
    EXPECT_FALSE(hasCollidedCircle({a.get(), {100, 0}}, {b.get(), {0, 0}}));
    EXPECT_FALSE(hasCollidedCircle({nullptr, {100, 0}}, b.get()));
}

// Samples single cells of chosen rows, so a shifted row or column shows up. The expected fumesY is
// 118.4 + 68 = 186.4, where 0.37 * 320 is also the car's resting height in the tab test.
TEST(CarTable, RowsFollowTheTable) {
    CarInfo c9 = graphicslevelinfos(9);
    EXPECT_EQ(c9.tire1W, 138);
    EXPECT_EQ(c9.tire2W, 106);
    EXPECT_EQ(c9.tire1X, -18);
    EXPECT_FLOAT_EQ(c9.fumesY, 0.37f * 320 + 68);
    EXPECT_STREQ(graphicslevelinfos(11).fumesEmitter, "carfumes4.json");
    EXPECT_EQ(graphicslevelinfos(11).shadow, 3);
    EXPECT_EQ(carsound(8).volume25, 0.2f);
    // A car number past the end of the table throws instead of yielding some default row.
    EXPECT_THROW(graphicslevelinfos(13), std::out_of_range);
}

using LevelTest = LevelFixture;

// The total starts at the fixture's 10. Taking 4 leaves 6; taking 7 would give -1 and is refused
// as a whole, not cut to 0; taking 6 reaches 0, which is allowed.
TEST_F(LevelTest, CountupnowNeverGoesBelowZeroAndAlwaysRedrawsAndSaves) {
    build();
    // Whatever building the level drew or saved is dropped, so the lists compared below hold just
    // these four calls.
    printed.clear();
    written.clear();
    level->meters.countupnow(-4);
    EXPECT_EQ(level->meters.starcountnumbertopright, 6);
    level->meters.countupnow(-7);  // would go below 0: unchanged, still drawn and saved
    EXPECT_EQ(level->meters.starcountnumbertopright, 6);
    level->meters.countupnow(-6);
    EXPECT_EQ(level->meters.starcountnumbertopright, 0);
    level->meters.countupnow(1);
    EXPECT_EQ(printed, (std::vector<std::string>{"6 ", "6 ", "0 ", "1 "}));
    EXPECT_EQ(written, (std::vector<int>{6, 6, 0, 1}));
    EXPECT_EQ(starcounter, 10) << "the level never writes the shared total back";
}

// Seven awards go to meter 4 but only five light a star. The refused two neither save nor raise
// the total, which ends at 10 + 5 = 15.
TEST_F(LevelTest, MetersFillFromTheLeftAndStopAtFive) {
    build();
    written.clear();
    for (int i = 0; i < 3; ++i) level->meters.awardstar(4);
    ToolMeter& m = level->meters.toolstars[3];
    EXPECT_EQ(m.activestars, 3);
    for (size_t k = 0; k < 5; ++k) {
        auto s = m.stars[k].lock();
        // Stars light in index order; an unlit one is both faded to 0.3 and grey, so the two
        // properties have to change together.
        bool lit = k < 3;
        EXPECT_EQ(s->alpha, lit ? 1.0f : 0.3f) << k;
        EXPECT_EQ(s->filter.kind, lit ? eng::FilterKind::None : eng::FilterKind::Greyscale) << k;
    }
    for (int i = 0; i < 4; ++i) level->meters.awardstar(4);
    EXPECT_EQ(m.activestars, 5);
    EXPECT_EQ(written.size(), 5u) << "a full meter credits nothing";
    EXPECT_EQ(level->meters.starcountnumbertopright, 15);
    // Special buttons' meters are hidden and never lit.
    auto special = level->meters.toolstars[12].stars[0].lock();
    EXPECT_FALSE(special->isVisible);
    level->meters.awardstar(13);
    EXPECT_EQ(level->meters.toolstars[12].activestars, 0);
}

// The play scene's butterfly sits like the menu's: 48 frames of which 40 rest on frame 1 with its wings open,
// between three short flutters; it does not flap while it sits.
TEST_F(LevelTest, ButterflySitsStillBetweenShortFlutters) {
    build();
    auto bf = level->al_gfx.butterfly1.lock();
    ASSERT_TRUE(bf);
    const eng::SpriteSequence* sit = nullptr;
    for (const auto& s : bf->sequences)
        if (s.name == "sit") sit = &s;
    ASSERT_NE(sit, nullptr);
    ASSERT_EQ(sit->length(), 48);
    int resting = 0, longestFlutter = 0, flutter = 0;
    for (int i = 0; i < sit->length(); ++i) {
        bool rest = sit->frameAt(i) == 1;
        // The bool adds 1 for each resting frame. The run counter falls back to 0 on rest, so
        // longestFlutter is the longest unbroken stretch of moving frames.
        resting += rest;
        flutter = rest ? 0 : flutter + 1;
        longestFlutter = std::max(longestFlutter, flutter);
    }
    // The other 8 frames in stretches of at most 3 need at least three separate flutters.
    EXPECT_EQ(resting, 40);
    EXPECT_LE(longestFlutter, 3);
    // The absolute value is taken because a mirrored sprite has a negative xScale.
    EXPECT_GE(bf->width() * std::fabs(bf->xScale), 19) << "too small to read as a butterfly";
}

TEST_F(LevelTest, InputOpensWhenTheCarHasDrivenIn) {
    build();
    runFor(3950);
    EXPECT_EQ(buttonsactive, 0);
    auto car = level->al_groups.objgroup.lock();
    EXPECT_LT(car->x, 240);
    // The back button and the tool buttons do nothing yet.
    level->standard_tap_listener(*level->gfx.btn_back.lock());
    EXPECT_TRUE(curtainTargets.empty());
    runFor(100);
    EXPECT_EQ(buttonsactive, 1);
    EXPECT_FLOAT_EQ(car->x, 240);
    EXPECT_FLOAT_EQ(level->al_gfx.carshadow.lock()->x, 240);
    EXPECT_EQ(lastlevel, 1);
    // The helping hand shows once, then lets its picture go.
    auto hand = level->al_gfx.helperhand2.lock();
    ASSERT_TRUE(hand);
    EXPECT_TRUE(hand->keepsHiddenTextures());
    runFor(4500 + 280 + 1600 + 280 + 100 - 4050);
    EXPECT_FLOAT_EQ(hand->alpha, 0);
    EXPECT_FALSE(hand->keepsHiddenTextures());
}

// The gate and the listener are separate conditions: with buttonsactive forced to 1 the car still
// has no touch handler at 2800 ms, and it has one by 3000 ms.
TEST_F(LevelTest, TouchingTheCarBeforeTheFirstToolShowsDoesNothing) {
    build();
    buttonsactive = 1;  // even with the gate open, the car listens only once tool 1 has faded in
    runFor(2800);
    auto car = level->al_groups.objgroup.lock();
    EXPECT_FALSE(static_cast<bool>(car->onTouch));
    runFor(200);
    EXPECT_TRUE(static_cast<bool>(car->onTouch));
}

// Changing tools hands the old tool's place to the new one, even when that place is over the bar.
// The old tool is hidden at once, while the new one is given 300 ms to fade in.
TEST_F(LevelTest, ATappedToolShowsUpWhereThePreviousOneStood) {
    build();
    runFor(6500);
    auto t1 = level->toolgroups[0].lock();
    t1->x = 100;
    t1->y = 270;  // over the bar
    eng::Vec2 b = buttonAt(3);
    tap(b.x, b.y);
    EXPECT_EQ(level->selection.currenttool, 3);
    auto t3 = level->toolgroups[2].lock();
    EXPECT_FLOAT_EQ(t3->x, 100);
    EXPECT_FLOAT_EQ(t3->y, 270);
    EXPECT_EQ(t1->alpha, 0);
    EXPECT_TRUE(level->al_gfx.starburst.lock()->emitting());
    runFor(300);
    EXPECT_FLOAT_EQ(t3->alpha, 1);
    // The marker moved into button 3's back group.
    auto sel = level->al_gfx.btn_selector.lock();
    // Two parents up, because the marker sits in the button's back group and not in the button
    // itself.
    EXPECT_EQ(sel->parent()->parent(), level->actionbuttons[2].lock().get());
    // Tapping the selected tool again changes nothing.
    level->al_gfx.starburst.lock()->stop();
    tap(b.x, b.y);
    EXPECT_FALSE(level->al_gfx.starburst.lock()->emitting());
}

// The first drag pulls the strip right, beyond its start, and it has to come to rest at 0. The
// next two pull it left by 440 each, 880 in all and more than the 492 it may travel, so it has to
// stop at -492.
TEST_F(LevelTest, TheStripStaysWithinItsRange) {
    build();
    runFor(6500);
    auto strip = level->groups.action_btn.lock();
    drag(200, 290, 400, 290);
    runFor(2000);
    EXPECT_FLOAT_EQ(strip->x, 0);
    drag(450, 290, 10, 290);
    drag(450, 290, 10, 290);
    runFor(3000);
    EXPECT_FLOAT_EQ(strip->x, -492);
    EXPECT_FALSE(level->bar.stripdragging);
}

// A tap 150 ms into the slide must not reverse or repeat it: the bar ends exactly 70 lower. The
// car moves down with it, from 118.4 to 135.2, by the same 16.8 that the offset value reports.
TEST_F(LevelTest, TheTabSlidesTheBarOnceForTwoQuickTaps) {
    build();
    runFor(4100);
    auto bar = level->groups.gui_bottom.lock();
    const float y0 = bar->y;
    auto tab = level->groups.gui_tab.lock();
    eng::Vec2 p = tab->localToContent(0, 0);
    tap(p.x, p.y);
    runFor(150);
    tap(p.x, p.y);  // during the slide: ignored
    runFor(600);
    EXPECT_FLOAT_EQ(bar->y, y0 + 70);
    EXPECT_FALSE(level->bar.isOnScreen);
    EXPECT_FLOAT_EQ(level->bar.globaleffectgroup_offsetvalue, 16.8f);
    EXPECT_FALSE(level->rahmen2.lock()->isVisible);
    EXPECT_FLOAT_EQ(level->al_groups.objgroup.lock()->y, 0.37f * 320 + 16.8f);
    // The tab travels with the bar, so its place has to be read again before the second slide.
    p = tab->localToContent(0, 0);
    tap(p.x, p.y);
    runFor(600);
    EXPECT_FLOAT_EQ(bar->y, y0);
    EXPECT_FLOAT_EQ(level->bar.globaleffectgroup_offsetvalue, 0);
}

TEST_F(LevelTest, MoveOutButtonComesAtTheFortySixthMeterStar) {
    realSounds = true;
    build();
    runFor(4100);
    for (int t = 1; t <= 9; ++t)
        for (int k = 0; k < 5; ++k) level->meters.awardstar(t);
    runFor(1000);
    auto mo = level->al_gfx.moveoutbutton.lock();
    EXPECT_EQ(mo->alpha, 0) << "45 lit stars are not enough";
    level->meters.countupnow(20);  // bonus stars and spending play no part
    runFor(300);
    EXPECT_EQ(mo->alpha, 0);
    level->meters.awardstar(10);
    runFor(160 + 560);
    EXPECT_FLOAT_EQ(mo->alpha, 1);

    // The engine's sound is let go once the drive in is over, and decoded again for the drive out.
    const eng::SoundId engine = level->stage.al_sounds.at("carsound");
    EXPECT_TRUE(audio.ready(engine)) << "let go while it still plays";
    audio.update();  // the fixture's engine does not drive the sound: its end (long past) comes now
    EXPECT_FALSE(audio.isActive(25));
    EXPECT_FALSE(audio.ready(engine));
    backend->holdDecodes = true;

    // The tap drives the car out; the curtain closes towards the menu when the car has left.
    tap(mo->x, mo->y);
    EXPECT_EQ(buttonsactive, 0);
    EXPECT_TRUE(SpecialActionActive);
    EXPECT_FALSE(level->selection.movingallowed);
    EXPECT_TRUE(level->touchfaenger.lock()->isVisible);
    EXPECT_FALSE(audio.ready(engine));
    backend->decoding.clear();  // decoded in the background meanwhile
    EXPECT_TRUE(audio.ready(engine));
    runFor(900);
    EXPECT_TRUE(audio.isPlaying(25));
    runFor(1700);
    EXPECT_TRUE(curtainTargets.empty());
    runFor(200);
    EXPECT_EQ(curtainTargets, (std::vector<std::string>{"mainmenu"}));
    EXPECT_FLOAT_EQ(level->al_groups.objgroup.lock()->x, 240 + 480);
}

// Whether a draw brings the star is left to chance, so the test waits for the star instead of for
// a fixed time. It then follows one catch through press, flight, count and re-arming.
TEST_F(LevelTest, BonusStarCycleDrawsEveryHundredMsThenFallsAndCountsOnceWhenCaught) {
    build();
    runFor(3950);
    EXPECT_FALSE(level->meters.bonusstarisactive);
    auto star = level->al_gfx.bonusstar.lock();
    // Draws go on until one hits; each miss re-arms after 100 ms.
    double shown = -1;
    // At 60 steps a second this is at most 900 s of game time; shown stays at -1 if no star turns
    // up.
    for (int i = 0; i < 60 * 900 && shown < 0; ++i) {
        engine.step();
        if (star->isVisible) shown = engine.clock.nowMs();
    }
    ASSERT_GT(shown, 0) << "no bonus star in 900 s";
    EXPECT_TRUE(level->meters.bonusstarisactive);
    // Gives the star time to fall to a place where a touch can reach it; its position is read
    // after that.
    runFor(2000);
    written.clear();
    const int before = level->meters.starcountnumbertopright;
    eng::Vec2 p = star->localToContent(0, 0);
    engine.queueTouch(1, eng::TouchPhase::Began, p.x, p.y);
    engine.step();
    // The press alone catches the star; the release adds nothing.
    EXPECT_TRUE(level->meters.movestaractive);
    engine.queueTouch(1, eng::TouchPhase::Ended, p.x, p.y);
    engine.step();
    level->meters.movestar();  // a second catch during the flight does nothing more
    runFor(1600);
    EXPECT_EQ(level->meters.starcountnumbertopright, before + 1);
    // A single entry proves that the second movestar() call neither counted nor saved.
    EXPECT_EQ(written, std::vector<int>{before + 1});
    EXPECT_FALSE(star->isVisible);
    EXPECT_TRUE(level->meters.bonusstarisactive) << "the next cycle waits 100 ms after the arrival";
    runFor(100);
    EXPECT_FALSE(level->meters.movestaractive);
}

TEST_F(LevelTest, BackButtonLeadsToTheMenu) {
    build();
    runFor(4100);
    auto back = level->gfx.btn_back.lock();
    // Aims at a point inside the button, measured in its own coordinates, not at its origin.
    eng::Vec2 p = back->localToContent(32, 24);
    tap(p.x, p.y);
    EXPECT_EQ(curtainTargets, (std::vector<std::string>{"mainmenu"}));
    EXPECT_FALSE(level->stage.safecheck);
    EXPECT_EQ(returnTo, "nil") << "the scene, not the level, sets the back key's target";
}

// Car 2 has a body image of its own for German, while car 9 falls back to the plain file. The
// saucer comes with cars 2 and 9 but not with 11 and 12.
TEST_F(LevelTest, GermanBodiesAndTheSaucerFollowTheCar) {
    struct Case {
        int car;
        std::string lang, body;
        bool ufo;
    } cases[] = {{2, "de", "images/washingobjects/object_mainbody_2_de.png", true},
                 {9, "de", "images/washingobjects/object_mainbody_9.png", true},
                 {11, "en", "images/washingobjects/object_mainbody_11.png", false},
                 {12, "de", "images/washingobjects/object_mainbody_12.png", false}};
    // The body's language file is looked up among the built images.
    eng::Media media{eng::AssetPaths({CARWASH_ASSET_DIR})};
    engine.stage.setImageSource(&media);
    for (const Case& c : cases) {
        build(c.car, c.lang);
        EXPECT_EQ(level->rig.mainobject.lock()->file(), c.body);
        EXPECT_EQ(static_cast<bool>(level->al_groups.ufo.lock()), c.ufo) << c.car;
        // Splat emitters always carry their splat's colour, the one of the frame it shows.
        constexpr int kColour[8][3] = {{255, 236, 23}, {181, 255, 23}, {23, 255, 110}, {23, 187, 255},
                                       {67, 23, 255},  {209, 23, 255}, {255, 23, 176}, {255, 23, 45}};
        for (size_t i = 0; i < 5; ++i) {
            int f = level->rig.splatframes[i];
            // The frame, less 1, indexes the colour table, so a value outside 1 to 8 has to end
            // the test before the lookup. Frame 3, for example, reads {23, 255, 110}.
            ASSERT_GE(f, 1);
            ASSERT_LE(f, 8);
            auto e = level->rig.splatemitters[i].lock();
            ASSERT_TRUE(e);
            EXPECT_EQ(level->rig.dirtsplats[i].lock()->sheetFrame(), f);
            const eng::Color col = e->startColor();
            // Emitter colours run from 0 to 1 and the table from 0 to 255, hence the scaling and
            // the small tolerance.
            EXPECT_NEAR(col.r * 255, kColour[f - 1][0], 0.01) << "car " << c.car << " splat " << i + 1;
            EXPECT_NEAR(col.g * 255, kColour[f - 1][1], 0.01) << "car " << c.car << " splat " << i + 1;
            EXPECT_NEAR(col.b * 255, kColour[f - 1][2], 0.01) << "car " << c.car << " splat " << i + 1;
        }
        // Each level is taken down and its group removed before the next build, which would
        // otherwise add a second scene to the same layer.
        level->deletestuff();
        view->removeSelf();
    }
    // The engine outlives the local media, so the stage must let go of it before the test returns.
    // Resetting the level keeps TearDown from calling deletestuff() on it a second time.
    engine.stage.setImageSource(nullptr);
    level.reset();
}

}  // namespace
}  // namespace cw::test
