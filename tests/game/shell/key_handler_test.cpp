#include <gtest/gtest.h>

#include "game/shell/loading_screen.h"
#include "shell_rig.h"

namespace cw::test {
namespace {

// One row: what is open, the master volume before, the key, and what must follow.
struct KeyCase {
    const char* what;
    std::string key, phase;
    float volumeBefore = 1;
    bool popupOpen = false;
    bool alertOpen = false;
    std::string returnTo = "nil";
    bool consumed = false;
    float volumeAfter = 1;
    int popupCalls = 0;
    bool alertCancelled = false;
    bool curtainCloses = false;
};

TEST(KeyHandler, RulesInOrder) {
    const KeyCase cases[] = {
        {.what = "volume up steps by a tenth", .key = "volumeUp", .phase = "down", .volumeBefore = 0.5f,
         .consumed = true, .volumeAfter = 0.6f},
        {.what = "volume up at 1 is consumed and changes nothing", .key = "volumeUp", .phase = "down",
         .volumeBefore = 1, .consumed = true, .volumeAfter = 1},
        {.what = "volume down steps by a tenth", .key = "volumeDown", .phase = "down", .volumeBefore = 0.3f,
         .consumed = true, .volumeAfter = 0.2f},
        {.what = "volume down at 0 is consumed and changes nothing", .key = "volumeDown", .phase = "down",
         .volumeBefore = 0, .consumed = true, .volumeAfter = 0},
        {.what = "volume keys win over an open popup", .key = "volumeUp", .phase = "down", .volumeBefore = 0.5f,
         .popupOpen = true, .consumed = true, .volumeAfter = 0.6f},
        {.what = "a volume key's release reaches the popup", .key = "volumeUp", .phase = "up", .popupOpen = true,
         .consumed = true, .popupCalls = 1},
        {.what = "back down closes the popup", .key = "back", .phase = "down", .popupOpen = true,
         .returnTo = "mainmenu", .consumed = true, .popupCalls = 1},
        {.what = "popup wins over an alert", .key = "back", .phase = "down", .popupOpen = true, .alertOpen = true,
         .consumed = true, .popupCalls = 1},
        {.what = "an alert is cancelled by any key", .key = "back", .phase = "down", .alertOpen = true,
         .consumed = true, .alertCancelled = true},
        {.what = "an alert is cancelled by a release too", .key = "volumeDown", .phase = "up", .alertOpen = true,
         .consumed = true, .alertCancelled = true},
        {.what = "back up with returnTo nil is left to the platform", .key = "back", .phase = "up",
         .consumed = false},
        {.what = "back down with returnTo nil is not consumed", .key = "back", .phase = "down",
         .returnTo = "mainmenu", .consumed = false},
        {.what = "back up returns behind the curtain", .key = "back", .phase = "up", .returnTo = "mainmenu",
         .consumed = true, .curtainCloses = true},
        {.what = "an unknown key is not consumed", .key = "menu", .phase = "down", .returnTo = "mainmenu",
         .consumed = false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        ShellRig rig;
        rig.registerWithProbes();
        Game& g = *rig.game;
        g.start();
        rig.runFor(300);
        int calls = 0;
        std::string heard;
        rig.audio->setMasterVolume(c.volumeBefore);
        if (c.popupOpen) g.functiontocall = {[&] { ++calls; }};
        if (c.alertOpen)
            g.alert = rig.alerts->show("Title", "Message", {"O.k."}, [&](const eng::AlertEvent& e) {
                                    heard = e.action;
                                }).id;
        g.state.returnTo = c.returnTo;
        g.lastlevel = 5;
        g.objectnumber = 7;
        g.state.buttonsactive = 0;

        EXPECT_EQ(g.onKeyEvent({c.key, c.phase}), c.consumed);
        EXPECT_FLOAT_EQ(rig.audio->masterVolume(), c.volumeAfter);
        EXPECT_EQ(calls, c.popupCalls);
        EXPECT_EQ(heard == "cancelled", c.alertCancelled);
        EXPECT_EQ(rig.alerts->isOpen(), c.alertOpen && !c.alertCancelled);
        if (c.alertCancelled) {
            EXPECT_EQ(g.alert, 0u);
            EXPECT_EQ(g.state.buttonsactive, 1);
        }
        EXPECT_EQ(g.ls->closing(), c.curtainCloses);
        EXPECT_EQ(g.lastlevel, c.curtainCloses ? 1 : 5);
        EXPECT_EQ(g.objectnumber, c.curtainCloses ? 1 : 7);
    }
}

// Ten steps up from 0 land exactly on 1, and no step leaves the range.
TEST(KeyHandler, VolumeStepsStayExact) {
    ShellRig rig;
    rig.registerWithProbes();
    rig.game->start();
    rig.audio->setMasterVolume(0);
    for (int i = 0; i < 12; ++i) rig.game->onKeyEvent({"volumeUp", "down"});
    EXPECT_EQ(rig.audio->masterVolume(), 1.0f);
    for (int i = 0; i < 3; ++i) rig.game->onKeyEvent({"volumeDown", "down"});
    EXPECT_FLOAT_EQ(rig.audio->masterVolume(), 0.7f);
}

// Settings open, back pressed and released 100 ms later: both call the close operation, the slot is
// empty 300 ms after the press, and the back key is then the platform's again.
TEST(KeyHandler, BackPressAndReleaseWithPopupOpen) {
    ShellRig rig;
    rig.registerWithProbes();
    Game& g = *rig.game;
    g.start();
    rig.runFor(300);
    int calls = 0;
    g.functiontocall = {[&] { ++calls; }};
    g.state.returnTo = "nil";
    rig.engine.queueKey("back", "down");
    rig.runFor(100);
    rig.engine.queueKey("back", "up");
    rig.runFrames(1);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(rig.engine.quitRequested());
    rig.runFor(250);
    ASSERT_FALSE(g.functiontocall.empty());
    EXPECT_FALSE(g.functiontocall[0]);
    rig.engine.queueKey("back", "up");
    rig.runFrames(1);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(rig.engine.quitRequested());
}

// A dialog open: the press closes it and opens the menu's gate; the release then follows the back rule.
TEST(KeyHandler, DialogClosesOnPressAndReleaseGoesBack) {
    ShellRig rig;
    rig.registerWithProbes();
    Game& g = *rig.game;
    g.start();
    rig.runFor(300);
    g.alert = rig.alerts->show("Title", "Message", {"O.k."}, nullptr).id;
    g.state.returnTo = "mainmenu";
    rig.engine.queueKey("back", "down");
    rig.runFrames(1);
    EXPECT_EQ(g.alert, 0u);
    EXPECT_FALSE(rig.alerts->isOpen());
    EXPECT_EQ(g.state.buttonsactive, 1);
    EXPECT_FALSE(g.ls->closing());
    rig.engine.queueKey("back", "up");
    rig.runFrames(1);
    EXPECT_TRUE(g.ls->closing());
    EXPECT_EQ(g.state.buttonsactive, 1);  // the curtain closes only the level's gate
    EXPECT_EQ(g.buttonsactive, 0);
}

}  // namespace
}  // namespace cw::test
