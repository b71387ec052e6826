#include <gtest/gtest.h>

#include "engine/media/media.h"
#include "game/level/dragon/dragon.h"
#include "game/level/shows/shows.h"
#include "tests/game/level/level_fixture.h"

namespace cw::test {
namespace {

struct DragonTest : LevelFixture {
    eng::Media media{eng::AssetPaths({CARWASH_ASSET_DIR})};

    void SetUp() override {
        LevelFixture::SetUp();
        engine.stage.setImageSource(&media);  // the skeleton file is found through the asset folders
        build(1);
        runFor(17000);  // drive-in done, the level takes input
        ASSERT_NE(level->dragon.get(), nullptr);
    }
    Dragon& dragon() { return *level->dragon; }
    eng::Group& group() { return *dragon().skeletongroup.lock(); }
    void launch() {
        SpecialActionActive = true;
        level->shows->show(11)->start();
    }
    // A content point on the dragon's body (slot "body", drawn third from the bottom).
    eng::Vec2 onBody() {
        auto* slotGroup = static_cast<eng::Group*>(group().child(2));
        return slotGroup->child(0)->localToContent(0, 0);
    }
    void touch(eng::TouchPhase phase, eng::Vec2 p) {
        engine.queueTouch(1, phase, p.x, p.y);
        engine.step();
    }
    eng::Image& soot() { return *level->al_gfx.Dragon_dirt1.lock(); }
    void wetCar() {
        for (auto& w : level->rig.waterlayers) w.lock()->alpha = 0.8f;
        level->al_gfx.water1.lock()->alpha = 0.5f;
        level->al_gfx.water2.lock()->alpha = 0.4f;
    }
    float wetness() {
        float sum = level->al_gfx.water1.lock()->alpha + level->al_gfx.water2.lock()->alpha;
        for (auto& w : level->rig.waterlayers) sum += w.lock()->alpha;
        return sum;
    }
};

TEST_F(DragonTest, FlightCrossesInEightSecondsAndParksAgainAtTheSameHeight) {
    const float startX = 0 - 128, startY = 0.36f * 320, endX = 480 + 128;
    EXPECT_FLOAT_EQ(group().x, startX);
    EXPECT_FLOAT_EQ(group().y, startY);
    for (int flight = 0; flight < 2; ++flight) {
        launch();
        EXPECT_TRUE(dragon().isActive_1);
        runFor(4000);
        EXPECT_NEAR(group().x, (startX + endX) / 2, 3) << "constant speed";
        EXPECT_GT(group().numChildren(), 0u);
        dragon().moveDragon();  // a second call during the flight changes nothing
        runFor(3900);
        EXPECT_TRUE(SpecialActionActive);
        runFor(200);
        EXPECT_FALSE(SpecialActionActive) << flight;
        EXPECT_FALSE(dragon().isActive_1);
        EXPECT_FLOAT_EQ(group().x, startX);
        EXPECT_FLOAT_EQ(group().y, startY);
    }
}

// The window becomes 21:9 before a flight and 5:4 during the next: the dragon waits beyond the left edge
// of the screen of the moment, still leaves it wholly by the right edge, and parks beyond the left again.
TEST_F(DragonTest, ANewShapeMovesItsParkingAndItsWayOut) {
    auto reshape = [this](float soX, float soY) {
        level->h.soX = soX;
        level->h.soY = soY;
        level->relayout();
    };
    reshape(-133.33f, 0);
    EXPECT_FLOAT_EQ(group().x, -133.33f - 128);
    EXPECT_FLOAT_EQ(group().y, 0.36f * 320);
    launch();
    runFor(7900);
    EXPECT_GT(group().x, 480 + 133.33f + 100) << "on its way beyond the wide screen's right edge";
    runFor(300);
    EXPECT_FLOAT_EQ(group().x, -133.33f - 128);

    launch();
    runFor(3000);
    reshape(0, -32);
    runFor(20);
    EXPECT_FLOAT_EQ(group().y, 0.36f * 320 + 32) << "the new height at once";
    runFor(4880);
    EXPECT_GT(group().x, 480 + 100);
    EXPECT_LT(group().x, 480 + 128) << "on its way to where the new screen needs it, not past the old one";
    runFor(300);
    EXPECT_FLOAT_EQ(group().x, -128);
    EXPECT_FLOAT_EQ(group().y, 0.36f * 320 + 32);
}

TEST_F(DragonTest, WingsMoveAndTheFireFollowsTheHead) {
    launch();
    runFor(100);
    auto* wing = static_cast<eng::Group*>(group().child(6))->child(0);
    auto fire = dragon().firebreath.lock();
    ASSERT_TRUE(fire);
    EXPECT_EQ(group().children().back().get(), fire.get());
    EXPECT_FLOAT_EQ(fire->x, Dragon::kFireX);
    float wingLow = 1e9f, wingHigh = -1e9f, fireLow = 1e9f, fireHigh = -1e9f;
    for (int i = 0; i < 60; ++i) {
        const float headBefore = dragon().head->worldY;
        engine.step();
        wingLow = std::min(wingLow, wing->yScale);
        wingHigh = std::max(wingHigh, wing->yScale);
        fireLow = std::min(fireLow, fire->y);
        fireHigh = std::max(fireHigh, fire->y);
        // Placed before the frame's pose, so one frame behind the head.
        EXPECT_FLOAT_EQ(fire->y, -headBefore);
    }
    EXPECT_LT(wingLow, 0) << "the wing flaps down through the body";
    EXPECT_GT(wingHigh, 0.9f);
    EXPECT_GT(fireHigh - fireLow, 3) << "the head bobs";
}

TEST_F(DragonTest, AFlightWithoutTouchLeavesTheCarAsItWas) {
    wetCar();
    const float wet = wetness();
    launch();
    runFor(8500);
    EXPECT_FLOAT_EQ(soot().alpha, 0);
    EXPECT_FLOAT_EQ(wetness(), wet);
    EXPECT_FALSE(dragon().firebreath.lock()->emitting());
}

TEST_F(DragonTest, TouchBreathesFireDriesTheCarAndSootsItOnce) {
    wetCar();
    launch();
    runFor(2500);
    auto fire = dragon().firebreath.lock();
    touch(eng::TouchPhase::Began, onBody());
    EXPECT_TRUE(fire->emitting());
    runFor(200);
    touch(eng::TouchPhase::Moved, onBody());
    runFor(400);
    EXPECT_FLOAT_EQ(wetness(), 0);
    EXPECT_GT(soot().alpha, 0);
    EXPECT_LT(soot().alpha, 1);
    runFor(1000);
    EXPECT_FLOAT_EQ(soot().alpha, 1);
    touch(eng::TouchPhase::Ended, onBody());
    EXPECT_FALSE(fire->emitting());

    // A finger left resting where the dragon was gets no end: the fire burns until the flight is over.
    touch(eng::TouchPhase::Began, onBody());
    EXPECT_TRUE(fire->emitting());
    runFor(1000);
    EXPECT_TRUE(fire->emitting());
    runFor(4000);
    EXPECT_FALSE(fire->emitting());
    EXPECT_FALSE(SpecialActionActive);
}

// The finger stays the dragon's when it slides off onto the car: the tool in hand is neither moved
// nor used, and no star comes of it; a finger that starts on the car still washes.
TEST_F(DragonTest, AFingerThatBeganOnTheDragonNeverWashes) {
    launch();
    runFor(2000);
    auto tool = level->toolgroups[0].lock();
    const float tx = tool->x, ty = tool->y;
    const size_t saved = written.size();
    touch(eng::TouchPhase::Began, onBody());
    for (float x : {200.f, 240.f, 260.f}) touch(eng::TouchPhase::Moved, {x, 60});
    EXPECT_FALSE(level->selection.toolinuse);
    touch(eng::TouchPhase::Ended, {260, 60});
    EXPECT_EQ(level->tools.foam.foamitems.size(), 0u);
    EXPECT_EQ(std::make_pair(tool->x, tool->y), std::make_pair(tx, ty));
    EXPECT_EQ(written.size(), saved);

    touch(eng::TouchPhase::Began, {300, 60});
    EXPECT_TRUE(level->selection.toolinuse);
    touch(eng::TouchPhase::Ended, {300, 60});
}

TEST_F(DragonTest, PartlyWashedSootIsNotRenewed) {
    launch();
    runFor(2500);
    touch(eng::TouchPhase::Began, onBody());
    touch(eng::TouchPhase::Ended, onBody());
    runFor(6000);
    ASSERT_FLOAT_EQ(soot().alpha, 1);
    soot().alpha = 0.4f;  // tool 7 washed part of it off
    launch();
    runFor(2500);
    touch(eng::TouchPhase::Began, onBody());
    runFor(2000);
    EXPECT_FLOAT_EQ(soot().alpha, 0.4f);
    touch(eng::TouchPhase::Ended, onBody());
    runFor(4000);
    soot().alpha = 0;  // washed off completely: the next fire soots the car again
    launch();
    runFor(2500);
    touch(eng::TouchPhase::Began, onBody());
    runFor(1500);
    EXPECT_FLOAT_EQ(soot().alpha, 1);
}

TEST_F(DragonTest, TeardownRemovesTheDragonMidFlight) {
    launch();
    runFor(1000);
    auto g = dragon().skeletongroup.lock();
    level->removeSpecialActionFiles();
    EXPECT_TRUE(g->isRemoved());
    EXPECT_FALSE(dragon().skeletongroup);
    runFor(500);  // the frame step has nothing left to animate
}

}  // namespace
}  // namespace cw::test
