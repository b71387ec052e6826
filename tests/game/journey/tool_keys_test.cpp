// The digit keys pick the washing tools as a tap on their buttons does: not before the car has stopped, not
// while a finger is using a tool, and not while a dialog is open.
#include <gtest/gtest.h>

#include "wash_rig.h"

namespace cw::test {
namespace {

void key(WashRig& w, const char* name) {
    w.rig.engine.queueKey(name, "down");
    w.rig.engine.step();
    w.rig.engine.queueKey(name, "up");
    w.rig.engine.step();
}

TEST(ToolKeys, DigitsPickTheTenToolsWithTheGatesOfTheirButtons) {
    WashRig early(1, 960, 640, 2500);  // the car is still driving in
    ASSERT_TRUE(early.level);
    key(early, "4");
    EXPECT_EQ(early.level->selection.currenttool, 1);

    WashRig w;
    ASSERT_TRUE(w.level);
    for (auto [name, tool] : {std::pair{"3", 3}, {"9", 9}, {"0", 10}, {"1", 1}}) {
        key(w, name);
        w.runFor(300);
        EXPECT_EQ(w.level->selection.currenttool, tool) << name;
    }
    // A finger scrubbing with the sponge keeps it, whatever is pressed meanwhile.
    w.touch(eng::TouchPhase::Began, 240, 130);
    ASSERT_TRUE(w.level->selection.toolinuse);
    key(w, "2");
    EXPECT_EQ(w.level->selection.currenttool, 1);
    w.touch(eng::TouchPhase::Ended, 240, 130);
    w.rig.game->openDialog("showalert", [] {});
    key(w, "2");
    EXPECT_EQ(w.level->selection.currenttool, 1);
    EXPECT_EQ(w.rig.engine.errors.count(), 0);
}

}  // namespace
}  // namespace cw::test
