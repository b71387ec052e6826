/*
 * Checks who gets a key press: the top dialog, the curtain that leads back to another scene, the
 * volume, or the platform. Most cases are rows of a table that open a stack of dialogs, feed key
 * events straight to the game and compare what closed, what stayed and what else changed. Two
 * further tests cover volume rounding and the path through the engine's key queue, where an
 * unconsumed back release quits. The last one leaves a scene while its dialogs are open.
 */
#include <gtest/gtest.h>

#include "game/shell/loading_screen.h"
#include "shell_rig.h"

namespace cw::test {
namespace {

// A dialog the row opens, bottom to top. A popup that fades stays on the stack, closing, after its close.
struct Dialog {
    const char* name;
    // Alerts are opened with showAlert and report their close through the listener's "cancelled"
    // action; the others go through openDialog with a close operation.
    bool alert = false;
    bool fades = false;
};

struct Key {
    std::string name, phase;
    // The expected return value of onKeyEvent; false means the key is left to the caller.
    bool consumed;
};

struct KeyCase {
    const char* what;
    std::vector<Dialog> open;
    // The string "nil" stands for no destination: with it and an empty stack, the back release is
    // not consumed.
    std::string returnTo = "nil";
    std::vector<Key> keys;
    std::vector<std::string> closed;    // the dialogs whose close ran (alerts: cancelled), in order
    std::vector<std::string> leftOpen;  // the stack afterwards, bottom to top
    bool navigates = false;             // the curtain closes towards returnTo
    // Each case starts at 0.5 and a press moves the volume by 0.1, so two presses up end at 0.7
    // and one down at 0.4.
    float volumeAfter = 0.5f;
};

// One press closes at most one dialog, and the next close needs a release in between. With
// settings under rating, down, down, down, up closes rating alone, while down, up, down, up over
// two stacked dialogs closes both.
TEST(KeyHandler, BackKeyBelongsToTheTopDialog) {
    const std::vector<Key> back = {{"back", "down", true}, {"back", "up", true}};
    const KeyCase cases[] = {
        {.what = "volume keys step the volume and leave a popup alone",
         .open = {{"settings"}},
         .keys = {{"volumeUp", "down", true}, {"volumeUp", "up", true}, {"volumeUp", "down", true},
                  {"volumeUp", "up", true}},
         .leftOpen = {"settings"},
         .volumeAfter = 0.7f},
        {.what = "volume keys leave an alert alone",
         .open = {{"lockalert", true}},
         .keys = {{"volumeDown", "down", true}, {"volumeDown", "up", true}},
         .leftOpen = {"lockalert"},
         .volumeAfter = 0.4f},
        {.what = "back closes a popup on its press; the release does not navigate",
         .open = {{"rating"}},
         .returnTo = "mainmenu",
         .keys = back,
         .closed = {"rating"}},
        {.what = "back cancels an alert on its press; the release does not navigate",
         .open = {{"lockalert", true}},
         .returnTo = "mainmenu",
         .keys = back,
         .closed = {"lockalert"}},
        {.what = "the play scene's alert: closed, the wash is not left",
         .open = {{"showalert", true}},
         .returnTo = "mainmenu",
         .keys = back,
         .closed = {"showalert"}},
        {.what = "nested: one press closes only the question over the panel",
         .open = {{"settings"}, {"resetquestion", true}},
         .returnTo = "mainmenu",
         .keys = back,
         .closed = {"resetquestion"},
         .leftOpen = {"settings"}},
        {.what = "nested: two presses close the question, then the panel, and never quit",
         .open = {{"settings"}, {"resetquestion", true}},
         .keys = {{"back", "down", true}, {"back", "up", true}, {"back", "down", true}, {"back", "up", true}},
         .closed = {"resetquestion", "settings"}},
        {.what = "nested popups: the rating popup over the panel goes first",
         .open = {{"settings"}, {"rating"}},
         .returnTo = "mainmenu",
         .keys = back,
         .closed = {"rating"},
         .leftOpen = {"settings"}},
        {.what = "a press while the panel still fades out does nothing more",
         .open = {{"settings", false, true}},
         .returnTo = "mainmenu",
         .keys = {{"back", "down", true}, {"back", "up", true}, {"back", "down", true}, {"back", "up", true}},
         .closed = {"settings"},
         .leftOpen = {"settings"}},
        {.what = "a held key's repeated press closes one dialog only",
         .open = {{"settings"}, {"rating"}},
         .keys = {{"back", "down", true}, {"back", "down", true}, {"back", "down", true}, {"back", "up", true}},
         .closed = {"rating"},
         .leftOpen = {"settings"}},
        {.what = "a release without its press while a dialog is up does nothing",
         .open = {{"howto"}},
         .returnTo = "mainmenu",
         .keys = {{"back", "up", true}},
         .leftOpen = {"howto"}},
        {.what = "other keys do not reach dialogs",
         .open = {{"howto"}},
         .keys = {{"Return", "down", false}, {"Return", "up", false}},
         .leftOpen = {"howto"}},
        {.what = "nothing open and nothing to return to: left to the platform",
         .keys = {{"back", "down", false}, {"back", "up", false}}},
        {.what = "nothing open: the release returns behind the curtain",
         .returnTo = "mainmenu",
         .keys = {{"back", "down", false}, {"back", "up", true}},
         .navigates = true},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        ShellRig rig;
        rig.registerWithProbes();
        Game& g = *rig.game;
        g.start();
        rig.runFor(300);
        rig.audio->setMasterVolume(0.5f);
        std::vector<std::string> closed;
        for (const Dialog& d : c.open) {
            std::string name = d.name;
            if (d.alert) {
                g.showAlert(name, "Title", "Message", {"O.k."}, [&closed, name](const eng::AlertEvent& e) {
                    if (e.action == "cancelled") closed.push_back(name);
                });
                continue;
            }
            // The close operation needs the id that openDialog returns only after the lambda has
            // been built. A shared box is captured instead and filled by the assignment; capturing
            // a plain id by value would keep the unset one.
            auto id = std::make_shared<DialogStack::Id>();
            *id = g.openDialog(name, [&g, &closed, name, id, fades = d.fades] {
                closed.push_back(name);
                // A fading dialog leaves its entry on the stack, so a second press still finds it
                // there. That press must be consumed without running the close again, which would
                // add a second name to closed.
                if (!fades) g.dialogs.remove(*id);
            });
        }
        g.state.returnTo = c.returnTo;
        // These start values differ from what a reaction writes: navigation sets both numbers to
        // 1, and cancelling an alert sets the gate to 1. Starting from 1 would hide whether
        // anything happened.
        g.lastlevel = 5;
        g.objectnumber = 7;
        g.state.buttonsactive = 0;

        for (const Key& k : c.keys) EXPECT_EQ(g.onKeyEvent({k.name, k.phase}), k.consumed) << k.name << " " << k.phase;
        EXPECT_EQ(closed, c.closed);
        EXPECT_EQ(g.dialogs.names(), c.leftOpen);
        // An alert must still be showing exactly when the row opened one whose name is not in
        // closed. The lookup goes by name, so names must be unique within a row.
        EXPECT_EQ(rig.alerts->isOpen(), std::any_of(c.open.begin(), c.open.end(), [&](const Dialog& d) {
                      return d.alert && std::find(closed.begin(), closed.end(), d.name) == closed.end();
                  }));
        // Cancelling a menu dialog with the key reopens the menu's gate.
        const bool alertCancelled = std::any_of(c.open.begin(), c.open.end(), [&](const Dialog& d) {
            return d.alert && std::find(closed.begin(), closed.end(), d.name) != closed.end();
        });
        EXPECT_EQ(g.state.buttonsactive, alertCancelled ? 1 : 0);
        EXPECT_FLOAT_EQ(rig.audio->masterVolume(), c.volumeAfter);
        // No frame has run since the last key, so the curtain has to start closing inside the key
        // handler itself.
        EXPECT_EQ(g.ls->closing(), c.navigates);
        EXPECT_EQ(g.lastlevel, c.navigates ? 1 : 5);
        EXPECT_EQ(g.objectnumber, c.navigates ? 1 : 7);
    }
}

// Ten steps up from 0 land exactly on 1, and no step leaves the range.
TEST(KeyHandler, VolumeStepsStayExact) {
    ShellRig rig;
    rig.registerWithProbes();
    rig.game->start();
    rig.audio->setMasterVolume(0);
    // Only presses are sent, with no releases, so unlike back a repeated volume press acts each
    // time. Ten steps reach 1 and the last two must stay there. The comparison is exact because
    // adding 0.1f ten times in float arithmetic gives slightly more than 1.
    for (int i = 0; i < 12; ++i) rig.game->onKeyEvent({"volumeUp", "down"});
    EXPECT_EQ(rig.audio->masterVolume(), 1.0f);
    for (int i = 0; i < 3; ++i) rig.game->onKeyEvent({"volumeDown", "down"});
    EXPECT_FLOAT_EQ(rig.audio->masterVolume(), 0.7f);
}

// Through the engine's key router: the back release that nothing consumes quits, one that closed a
// dialog never does.
TEST(KeyHandler, OnlyABackPressWithNothingOpenQuits) {
    ShellRig rig;
    rig.registerWithProbes();
    Game& g = *rig.game;
    g.start();
    rig.runFor(300);
    // The alert has no listener, so closing it by key must work without one. The first down and up
    // pair is used up by the alert, and the second finds nothing open and quits.
    g.showAlert("lockalert", "Title", "Message", {"O.k."}, nullptr);
    rig.engine.queueKey("back", "down");
    // Queued keys are handled when a frame runs, so each one gets its own frame before the result
    // is read.
    rig.runFrames(1);
    EXPECT_FALSE(rig.alerts->isOpen());
    rig.engine.queueKey("back", "up");
    rig.runFrames(1);
    EXPECT_FALSE(rig.engine.quitRequested());
    rig.engine.queueKey("back", "down");
    rig.runFrames(1);
    rig.engine.queueKey("back", "up");
    rig.runFrames(1);
    EXPECT_TRUE(rig.engine.quitRequested());
}

// A scene's dialogs go when the scene is left, without their listeners or close operations; another
// scene's dialog stays.
TEST(DialogStack, LeavingASceneDropsItsDialogsSilently) {
    ShellRig rig;
    rig.registerWithProbes();
    Game& g = *rig.game;
    g.start();
    // Set before the splash has run its course, so start-up goes on into the play scene, which
    // then is the current scene when the dialogs below are opened.
    g.state.nextscene = "levels.level1";
    rig.runFor(1500);
    ASSERT_EQ(rig.engine.scenes->currentName(), "levels.level1");
    int heard = 0, closes = 0;
    g.openDialog("rating", [&] { ++closes; });
    g.showAlert("showalert", "Not enough stars!", "Message", {"O.k."}, [&](const eng::AlertEvent&) { ++heard; });
    // This entry names its owning scene explicitly, while the two above belong to the scene that
    // is current. Leaving levels.level1 must therefore drop those two and keep this one.
    g.dialogs.push({DialogStack::Kind::Popup, "elsewhere", [&] { ++closes; }}, "mainmenu");
    g.blendinLoadingScreen("mainmenu");
    // The curtain needs about 1600 ms to close before the scene changes, so this stops shortly
    // after the change.
    rig.runFor(1700);
    EXPECT_FALSE(rig.alerts->isOpen());
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(g.dialogs.names(), std::vector<std::string>{"elsewhere"});
}

}  // namespace
}  // namespace cw::test
