// While the aquarium's water covers the screen, the strip, the tool buttons and the back and move-out
// buttons take no input; once the water has drained they work again.
#include <gtest/gtest.h>

#include "game/level/shows/shows.h"
#include "wash_rig.h"

namespace cw::test {
namespace {

TEST(AquariumLocks, StripToolButtonsBackAndMoveOutRefuseInputWhileTheWaterIsUp) {
    WashRig w;
    ASSERT_TRUE(w.level);
    Level& level = *w.level;
    for (int tool = 1; tool <= 9; ++tool)
        for (int k = 0; k < 5; ++k) level.meters.awardstar(tool);
    level.meters.awardstar(10);
    w.runFor(1000);
    auto moveout = level.al_gfx.moveoutbutton.lock();
    ASSERT_FLOAT_EQ(moveout->alpha, 1);

    level.meters.starcountnumbertopright = Shows::price(13);
    level.selection.selecttool(13, level.selection.currenttool, 13);
    w.runFor(3000);
    ASSERT_TRUE(level.aquariumactive());

    auto strip = level.groups.action_btn.lock();
    const float stripX = strip->x;
    auto drag = [&](float x1, float x2) {
        w.touch(eng::TouchPhase::Began, x1, 290);
        for (int i = 1; i <= 10; ++i) w.touch(eng::TouchPhase::Moved, x1 + (x2 - x1) * i / 10, 290);
        w.touch(eng::TouchPhase::Ended, x2, 290);
        w.runFor(1500);
    };
    drag(450, 20);
    EXPECT_FLOAT_EQ(strip->x, stripX) << "the strip does not scroll";
    EXPECT_FALSE(level.bar.stripdragging);
    // The water takes such a finger first; the strip itself refuses one as well, should one reach it,
    // and keeps it, so that it never turns into a tool drag.
    eng::TouchEvent began{.id = 7, .phase = eng::TouchPhase::Began, .x = 450, .y = 290, .xStart = 450, .yStart = 290};
    EXPECT_TRUE(level.bar.actionBTN_group_listener(began));
    EXPECT_FALSE(level.bar.stripdragging);

    const int tool = level.selection.currenttool;
    const int other = tool == 2 ? 3 : 2;
    w.tap(level.actionbuttons[size_t(other - 1)].lock()->localToContent(0, 0));
    w.runFor(400);
    EXPECT_EQ(level.selection.currenttool, tool) << "no tool is taken";

    w.tap(moveout->localToContent(0, 0));
    w.tap(level.backbutton.lock()->localToContent(0, 0));
    w.runFor(500);
    EXPECT_TRUE(level.selection.movingallowed) << "the car does not drive out";
    EXPECT_FALSE(w.rig.game->ls->closing()) << "nothing leaves the wash";
    EXPECT_EQ(w.rig.engine.scenes->currentName(), "levels.level1");
}

}  // namespace
}  // namespace cw::test
