// A whole wash through the real scenes: the menu sends car 3 into the play scene, the meters reach 46 lit stars,
// the move-out button drives the car away and the menu opens again on car 3 with the total the level saved.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../shell/shell_rig.h"
#include "game/level/level1_scene.h"

namespace cw::test {
namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Journey, FortySixLitStarsDriveTheCarOutAndTheMenuOpensOnIt) {
    ShellRig rig;
    registerScenes(*rig.game);
    rig.game->start();
    rig.runFor(9000);
    ASSERT_EQ(rig.engine.scenes->currentName(), "mainmenu");

    rig.game->blendinLoadingScreen("levels.level3");
    rig.runFor(2500);
    ASSERT_EQ(rig.engine.scenes->currentName(), "levels.level1");
    EXPECT_EQ(rig.game->objectnumber, 3);
    auto* scene = dynamic_cast<Level1Scene*>(rig.engine.scenes->current());
    ASSERT_NE(scene, nullptr);
    Level& level = *scene->level();
    rig.runFor(4500);  // the drive-in; then input opens
    ASSERT_EQ(rig.game->buttonsactive, 1);

    for (int tool = 1; tool <= 9; ++tool)
        for (int k = 0; k < 5; ++k) level.meters.awardstar(tool);
    level.meters.awardstar(10);
    rig.runFor(1000);
    auto button = level.al_gfx.moveoutbutton.lock();
    ASSERT_TRUE(button);
    ASSERT_FLOAT_EQ(button->alpha, 1) << "the move-out button is up at 46 lit stars";
    EXPECT_EQ(fileText(rig.starPath()), "46\n");

    eng::Vec2 at = button->localToContent(0, 0);
    rig.engine.queueTouch(1, eng::TouchPhase::Began, at.x, at.y);
    rig.engine.step();
    rig.engine.queueTouch(1, eng::TouchPhase::Ended, at.x, at.y);
    rig.runFor(12000);  // drive-out, curtain, relay, menu, curtain opening

    EXPECT_EQ(rig.engine.scenes->currentName(), "mainmenu");
    nlohmann::json d = rig.game->dump();
    EXPECT_EQ(d["globals"]["lastlevel"], 3);
    ASSERT_FALSE(d["menu"].is_null());
    EXPECT_EQ(d["menu"]["currentSlide"], 3);
    EXPECT_EQ(d["state"]["starcounter"], 46);
    EXPECT_EQ(d["starfile"], "46\n");
    EXPECT_EQ(rig.engine.errors.count(), 0);
}

}  // namespace
}  // namespace cw::test
