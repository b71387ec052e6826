/*
 * Drives the menu's settings panel with simulated taps, back-key events and stepped time, then
 * checks the game state, the dialog stack, the audio, the star file and the alerts. The fixture
 * boots the menu, plugs in native alerts and turns each button into a tap at fixed screen
 * fractions. A test calls start() first and, for anything inside the panel, openPanel(), because
 * buttons take no new press until a fade or ring move has ended. Resets and locked cars go through
 * the alert, which is answered by button number. The last test needs no menu and reads the text
 * tables directly.
 */
#include <cmath>
#include <set>

#include "engine/platform/alerts.h"
#include "game/menu/settings/settings_panel.h"
#include "tests/game/menu/menu_fixture.h"

namespace cw::test {
namespace {

using nlohmann::json;

// The menu with native alerts; taps at the panel's buttons where a 3:2 screen shows them.
class SettingsTest : public MenuTest {
  protected:
    // Call this before alertTitle() or alerts->press(): the alerts are created only after the
    // boot, and until then the pointer is null.
    void start(const std::string& stars = "0\n", const std::string& lang = "en") {
        boot(stars, 960, 640, lang);
        alerts = std::make_unique<eng::Alerts>(engine.overlayLayer, &engine.trace, &engine.errors);
        game->services.alerts = alerts.get();
    }
    // The game's services hold a bare pointer to the alerts, so the base class tears down first
    // and the alerts go last.
    void TearDown() override {
        MenuTest::TearDown();
        alerts.reset();
    }

    void tapGear() { tap(32, 16); }
    // Positions are fractions of a 480 x 320 content area, less an offset in y: close lands at
    // (381.6, 6.4), sound on at (201.6, 121.6), sound off at (278.4, 121.6). On and off, like
    // reset and rate, lie mirrored about x = 240, which the right-to-left test relies on.
    void tapClose() { tap(480 * 0.795f, 320 * 0.12f - 32); }
    void tapSoundOn() { tap(480 * 0.42f, 320 * 0.58f - 64); }
    void tapSoundOff() { tap(480 * 0.58f, 320 * 0.58f - 64); }
    void tapReset() { tap(480 * 0.35f, 320 * 0.785f - 48); }
    void tapRate() { tap(480 * 0.65f, 320 * 0.785f - 48); }
    // Sends one phase and runs a frame so that it is handled before the return. A whole press
    // takes two calls, "down" then "up".
    void key(const std::string& phase) {
        engine.queueKey("back", phase);
        frame();
    }
    // 350 ms outlasts the opening fade, so the buttons accept taps on return. A failed ASSERT
    // leaves only this helper; the calling test carries on.
    void openPanel() {
        tapGear();
        run(350);
        ASSERT_TRUE(panelOpen());
    }
    bool panelOpen() { return menu()->dumpMenu()["settingsOpen"].get<bool>(); }
    json locks() { return menu()->dumpMenu()["locked"]; }
    // Gives "" when no alert is up, so comparing with "" is how the tests check that one has
    // closed.
    std::string alertTitle() {
        auto d = alerts->describe();
        return d.is_null() ? "" : d["title"].get<std::string>();
    }
    // Counts from tile 1, so it must start there: toTile(9) taps right eight times, with 300 ms
    // for each slide to settle.
    void toTile(int n) {
        for (int i = 1; i < n; ++i) {
            tapRight();
            run(300);
        }
        ASSERT_EQ(menu()->currentSlide, n);
    }

    std::unique_ptr<eng::Alerts> alerts;
};

TEST_F(SettingsTest, GearOpensAndCloseButtonClosesWithTheBackHookSetAndCleared) {
    start();
    EXPECT_FALSE(panelOpen());
    tapGear();
    auto* panel = menu()->data.group("settings");
    EXPECT_TRUE(panel->isVisible);
    EXPECT_EQ(game->state.buttonsactive, 0);
    EXPECT_EQ(game->state.returnTo, "mainmenu");
    EXPECT_EQ(game->dialogs.names(), std::vector<std::string>{"settings"});
    // Two samples of one fade: at 150 ms alpha is strictly between 0 and 1, which rules out a
    // jump, and at 350 ms it has arrived and the buttons work again.
    run(150);
    EXPECT_GT(panel->alpha, 0);
    EXPECT_LT(panel->alpha, 1);
    run(200);
    EXPECT_FLOAT_EQ(panel->alpha, 1);
    EXPECT_EQ(game->state.buttonsactive, 1);

    tapClose();
    // Still a dialog while it fades out: the back key has nothing else to do meanwhile.
    EXPECT_EQ(game->dialogs.names(), std::vector<std::string>{"settings"});
    EXPECT_EQ(game->state.returnTo, "mainmenu");
    run(350);
    EXPECT_TRUE(game->dialogs.empty());
    EXPECT_FALSE(panel->isVisible);
    EXPECT_FLOAT_EQ(panel->alpha, 0);
    EXPECT_EQ(game->state.returnTo, "nil");
    EXPECT_EQ(game->state.buttonsactive, 1);
    // Nothing open: the back key is the platform's again.
    EXPECT_FALSE(game->onKeyEvent({"back", "up"}));
}

TEST_F(SettingsTest, BackKeyClosesAndItsReleaseDuringTheFadeIsIgnored) {
    start();
    openPanel();
    // The press starts the close and the release lands 100 ms into the fade. If that second call
    // counted, the panel would turn back and still be open at the end.
    key("down");
    run(100);
    key("up");  // calls the toggle once more while it fades: ignored
    run(300);
    EXPECT_FALSE(panelOpen());
    EXPECT_FALSE(menu()->data.group("settings")->isVisible);
    EXPECT_EQ(game->state.returnTo, "nil");
    EXPECT_EQ(game->state.buttonsactive, 1);
    EXPECT_TRUE(game->dialogs.empty());
}

TEST_F(SettingsTest, BackKeyDuringTheOpeningFadeClosesThePanelOnceOpen) {
    start();
    tapGear();
    // The key comes when the panel can't close yet, so the request has to be kept until the
    // opening fade ends. The first wait reaches just into the closing fade, the second one past
    // it. The quit check shows that the key did not fall through to the platform.
    run(100);
    key("down");  // the panel is still fading in
    key("up");
    run(250);
    EXPECT_LT(menu()->data.group("settings")->alpha, 1);  // on its way out again
    run(400);
    EXPECT_FALSE(panelOpen());
    EXPECT_EQ(game->state.returnTo, "nil");
    EXPECT_EQ(game->state.buttonsactive, 1);
    EXPECT_TRUE(game->dialogs.empty());
    EXPECT_FALSE(engine.quitRequested());
}

TEST_F(SettingsTest, OpenPanelSwallowsTouchesMeantForTheMenuBehind) {
    start();
    openPanel();
    // Each gesture would do something in an uncovered menu. The 700 ms wait is over twice what
    // toTile() allows for one slide, so a touch that leaked through would show in currentSlide.
    tap(240, 300);  // carousel pad region below the popup edge is still covered by the backdrop
    drag(240, 120, 130);
    tapRight();
    run(700);
    EXPECT_EQ(menu()->currentSlide, 1);
    EXPECT_EQ(game->state.nextscene, "mainmenu");
    EXPECT_FALSE(game->ls->closing());
    EXPECT_TRUE(panelOpen());
}

// One press of a sound button and what must follow: the musicon flag, the volume of channel 1 and
// the name of the button whose x the ring must share.
struct MusicCase {
    bool startOn;
    std::string press;
    int musicon;
    float volume;
    const char* ringOn;
};

class MusicTest : public SettingsTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(MusicTest, ButtonSetsChannelOneAndMovesTheRing) {
    const auto c = GetParam();
    start();
    openPanel();
    // The menu starts with music on, so the off state is reached by a real tap. The wait matters:
    // buttonsactive stays 0 while the ring moves, and the press under test would come too early.
    if (!c.startOn) {
        tapSoundOff();
        run(350);
    }
    if (c.press == "on")
        tapSoundOn();
    else
        tapSoundOff();
    // Flag and volume are checked before any time passes: they change with the tap itself, while
    // the ring takes up to 350 ms to arrive.
    EXPECT_EQ(game->state.musicon, c.musicon);
    EXPECT_FLOAT_EQ(audio->getVolume(1), c.volume);
    EXPECT_TRUE(audio->isPlaying(1));  // only the volume changes
    EXPECT_EQ(game->state.buttonsactive, 0);
    run(350);
    EXPECT_FLOAT_EQ(obj("animsel2").x, obj(c.ringOn).x);
    EXPECT_EQ(game->state.buttonsactive, 1);
}

// The last row presses "on" when it is already on: nothing changes in the end, yet the buttons
// still lock and come back.
INSTANTIATE_TEST_SUITE_P(Switch, MusicTest,
                         ::testing::Values(MusicCase{true, "off", 0, 0.f, "btn_soundoff"},
                                           MusicCase{false, "on", 1, 1.f, "btn_soundon"},
                                           MusicCase{true, "on", 1, 1.f, "btn_soundon"}));

// The choice is kept in game->state, which outlives the visit, so the next menu has to take both
// ring position and volume from it. Muted means playing at volume 0, not stopped.
TEST_F(SettingsTest, MutedMusicStaysMutedOnTheNextVisitWithTheRingOnOff) {
    start();
    openPanel();
    tapSoundOff();
    run(350);
    tapClose();
    run(350);
    tap(240, 130);  // wash car 1
    run(5000);
    ASSERT_EQ(scene(), "levels.level1");
    level()->leave();
    run(3000);
    ASSERT_EQ(scene(), "mainmenu");
    EXPECT_EQ(game->state.musicon, 0);
    EXPECT_TRUE(audio->isPlaying(1));
    EXPECT_NEAR(audio->getVolume(1), 0, 1e-3);
    EXPECT_FLOAT_EQ(obj("animsel2").x, obj("btn_soundoff").x);
}

TEST_F(SettingsTest, ResetNoKeepsTheTotal) {
    start("37\n");
    openPanel();
    tapReset();
    run(20);
    // Alert buttons are numbered from 1 in this order: press(1) is "NO!" and press(2) is "Yes".
    EXPECT_EQ(alerts->describe(),
              (json{{"title", "Delete stars?"},
                    {"message", "Do you really want to set the star counter back to zero?"},
                    {"buttons", {"NO!", "Yes"}}}));
    EXPECT_TRUE(game->dialogs.has(DialogStack::Kind::Alert));
    EXPECT_EQ(game->state.buttonsactive, 1);
    alerts->press(1);
    EXPECT_FALSE(game->dialogs.has(DialogStack::Kind::Alert));
    EXPECT_EQ(game->state.starcounter, 37);
    EXPECT_EQ(starFile(), "37\n");
    EXPECT_EQ(locks(), json(std::vector<bool>(13, false)));
}

TEST_F(SettingsTest, ResetYesZeroesTotalFileAndLocksBonusCarsWithThePanelInFront) {
    start("37\n");
    openPanel();
    tapReset();
    run(20);
    alerts->press(2);
    EXPECT_FALSE(game->dialogs.has(DialogStack::Kind::Alert));
    EXPECT_EQ(game->state.starcounter, 0);
    EXPECT_EQ(starFile(), "0\n");
    auto d = menu()->dumpMenu();
    EXPECT_EQ(d["digits"]["shown"], "0");
    // Cars count from 1 and the list from 0, so cars 9 to 12 are entries 8 to 11. Car 13 stays
    // open even after a reset.
    std::vector<bool> expected(13, false);
    for (int i = 9; i <= 12; ++i) expected[static_cast<size_t>(i - 1)] = true;
    EXPECT_EQ(d["locked"], json(expected));
    EXPECT_TRUE(d["settingsOpen"]);
    // The last child is drawn in front, so the locks added by the reset must not end up covering
    // the open panel.
    EXPECT_EQ(menu()->view().children().back().get(), menu()->data.group("settings"));
    EXPECT_EQ(game->readStarFile(), 0);
}

TEST_F(SettingsTest, BackKeyClosesTheResetQuestionFirstThenThePanel) {
    start("5\n");
    openPanel();
    tapReset();
    run(20);
    ASSERT_EQ(alertTitle(), "Delete stars?");
    // One key press may close only one dialog: "down" takes the alert, and its "up" must leave the
    // panel alone. Closing the question this way counts as a no, hence the 5 stars and the open
    // car 9 at the end.
    key("down");
    EXPECT_EQ(alertTitle(), "");
    key("up");
    run(400);
    EXPECT_TRUE(panelOpen());
    EXPECT_EQ(game->state.buttonsactive, 1);
    key("down");
    key("up");
    run(400);
    EXPECT_FALSE(panelOpen());
    EXPECT_TRUE(game->dialogs.empty());
    EXPECT_FALSE(engine.quitRequested());
    EXPECT_EQ(game->state.starcounter, 5);
    EXPECT_EQ(locks()[8], false);
}

TEST_F(SettingsTest, LockedCarShowsAlertAndHelpArrowAndStartsNoWash) {
    start("20\n");
    openPanel();
    tapReset();
    run(20);
    alerts->press(2);
    tapClose();
    run(350);
    toTile(9);
    auto& arrow = obj("helparrow");
    EXPECT_FALSE(arrow.isVisible);
    auto& gui = *menu()->data.group("gui");
    auto later = gui.make<eng::Rect>(1, 1);  // something that came in front of the arrow
    tap(240, 130);
    EXPECT_TRUE(arrow.isVisible);
    // The tap has to bring the arrow to the front again, since its place from the menu's creation
    // is now behind the rectangle.
    EXPECT_GT(gui.indexOf(&arrow), gui.indexOf(later.get()));
    EXPECT_TRUE(menu()->lockedMark);
    EXPECT_TRUE(audio->isPlaying(7));  // the car click
    run(20);
    EXPECT_EQ(alertTitle(), "Not enough stars!");
    EXPECT_EQ(alerts->describe()["buttons"], json({"O.k."}));
    run(100);
    EXPECT_GT(menu()->slides[8]->xScale, 1.0f);  // the press animation runs
    // By now the mark is gone and a wash would have begun to load; the unchanged nextscene and
    // objectnumber show that the press led nowhere.
    run(1500);
    EXPECT_FALSE(menu()->lockedMark);
    EXPECT_FALSE(game->ls->closing());
    EXPECT_EQ(game->state.nextscene, "mainmenu");
    EXPECT_EQ(game->objectnumber, 1);
    EXPECT_EQ(scene(), "mainmenu");

    // Stars earned meanwhile leave the lock; the back key closes the alert and hides the arrow.
    game->state.starcounter = 50;
    key("down");
    EXPECT_EQ(alertTitle(), "");
    EXPECT_FALSE(arrow.isVisible);
    EXPECT_EQ(game->state.buttonsactive, 1);
    EXPECT_FALSE(game->dialogs.has(DialogStack::Kind::Alert));
    EXPECT_EQ(locks()[8], true);

    // A car before the bonus ones still washes.
    for (int i = 0; i < 8; ++i) {
        tapLeft();
        run(300);
    }
    ASSERT_EQ(menu()->currentSlide, 1);
    tap(240, 130);
    EXPECT_EQ(game->state.nextscene, "levels.level1");
}

TEST_F(SettingsTest, LockedAlertButtonHidesTheArrowAndNextVisitUnlocks) {
    start("20\n", "de");
    openPanel();
    tapReset();
    run(20);
    EXPECT_EQ(alertTitle(), "Sterne zurücksetzen?");
    alerts->press(2);
    tapClose();
    run(350);
    toTile(10);
    tap(240, 130);
    run(20);
    EXPECT_EQ(alerts->describe()["message"],
              "Du brauchst mehr Sterne, um diesen Bonus Level freizuschalten!");
    // This alert has a single button, so 1 is the only answer. It hides the arrow just as the back
    // key does in the test before.
    alerts->press(1);
    EXPECT_FALSE(obj("helparrow").isVisible);
    EXPECT_FALSE(game->dialogs.has(DialogStack::Kind::Alert));
    EXPECT_EQ(game->state.buttonsactive, 1);

    // Leave for a wash of car 1 and come back: every car is open again.
    for (int i = 0; i < 9; ++i) {
        tapLeft();
        run(300);
    }
    tap(240, 130);
    run(5000);
    ASSERT_EQ(scene(), "levels.level1");
    level()->leave();
    run(3000);
    ASSERT_EQ(scene(), "mainmenu");
    // No stars were set in between, so the locks last only for the visit in which the reset was
    // made and don't depend on the total.
    EXPECT_EQ(locks(), json(std::vector<bool>(13, false)));
}

TEST_F(SettingsTest, HelpArrowPulsesBetweenItsHomeAndSixteenToTheRight) {
    start();
    auto& a = obj("helparrow");
    const float home = 480 * 0.8f;
    EXPECT_FLOAT_EQ(a.y, 17);
    EXPECT_FALSE(a.isVisible);
    // Each half of the pulse mirrors the other, and after both the arrow stands where it stood.
    for (int round = 0; round < 3; ++round) {
        const float x0 = a.x, s0 = a.xScale;
        EXPECT_GE(x0, home - 0.01f);
        EXPECT_LE(x0, home + 16.01f);
        run(1000);
        // Positions half a period apart add up to the two ends, 384 + 400 = 784: an arrow at 388
        // is at 396 one second later. The scales add up to 1.8 in the same way.
        EXPECT_NEAR(x0 + a.x, 2 * home + 16, 0.3);
        EXPECT_NEAR(s0 + a.xScale, 1.8, 0.02);
        run(1000);
        EXPECT_NEAR(a.x, x0, 0.3);
        EXPECT_NEAR(a.xScale, s0, 0.02);
        // An odd step moves the next round to another point of the 2000 ms pulse, so the symmetry
        // is not tested at one phase only.
        run(337);
    }
}

// How far a turned past b, folded into [-180, 180).
double turned(double a, double b) {
    // Adding 540 keeps the inner remainder positive before the last fold. From 350 to 80: 80 - 350
    // = -270, plus 540 is 270, less 180 gives 90, so a rotation that starts over still reads as a
    // quarter turn.
    return std::fmod(std::fmod(a - b, 360) + 540, 360) - 180;
}

TEST_F(SettingsTest, GearsTurnWithoutEndEachFromItsStart) {
    start();
    auto& gear = obj("btn_settings");
    auto& deco = obj("settingsgfx");
    auto& ring = obj("animsel2");
    EXPECT_EQ(gear.name, "cancelpopup");
    EXPECT_EQ(deco.name, "");
    for (int round = 0; round < 3; ++round) {
        const float g0 = gear.rotation, d0 = deco.rotation;
        run(9000);  // a quarter turn, each its own way
        EXPECT_NEAR(turned(gear.rotation, g0), 90, 1);
        EXPECT_NEAR(turned(deco.rotation, d0), -90, 1);
        // Angles start over instead of growing without limit: the gear stays within 0 to 360, and
        // the other one runs from 22 down to -338.
        EXPECT_GE(gear.rotation, 0);
        EXPECT_LE(gear.rotation, 360);
        EXPECT_LE(deco.rotation, 22);
        EXPECT_GE(deco.rotation, 22 - 360);
        const float r0 = ring.rotation;
        // The ring is much faster: a quarter turn in 150 ms makes 600 ms a round, against 36 s for
        // the gears.
        run(150);
        EXPECT_NEAR(turned(ring.rotation, r0), 90, 2);
    }
}

TEST_F(SettingsTest, RateOpensTheRatingPopupWhenTheClickEnds) {
    start();
    int shown = 0;
    // Stands in for the real popup and counts the calls, also checking that it is given the menu's
    // own view.
    menu()->prompts.showratingpopup = [&](eng::Group& v) {
        EXPECT_EQ(&v, &menu()->view());
        ++shown;
    };
    openPanel();
    // Opening the panel has already set returnTo, so it is cleared here; otherwise the next check
    // would pass without the tap doing anything.
    game->state.returnTo = "nil";
    tapRate();
    EXPECT_EQ(game->state.returnTo, "mainmenu");
    EXPECT_TRUE(audio->isPlaying(6));
    EXPECT_EQ(shown, 0);
    run(1500);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(game->state.buttonsactive, 1);
}

// Read from the right, the panel's rows start on the right: Arabic finds "off" and reset mirrored.
struct RowCase {
    // off and reset are fractions of the 480 width. Arabic's "off" at 0.42 is x = 201.6, where
    // English has "on", so an unmirrored row would leave the music on and fail.
    const char* lang;
    float off, reset;
    const char* question;
};
class SettingsRows : public SettingsTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(SettingsRows, RightToLeftRowsStartOnTheRight) {
    const RowCase& c = GetParam();
    start("3\n", c.lang);
    openPanel();
    tap(480 * c.off, 320 * 0.58f - 64);
    run(350);
    EXPECT_EQ(game->state.musicon, 0);
    tap(480 * c.reset, 320 * 0.785f - 48);
    run(20);
    EXPECT_EQ(alertTitle(), c.question);
}
// The language code becomes part of the test's name, so it must be unique and hold only characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Languages, SettingsRows,
                         ::testing::Values(RowCase{"en", 0.58f, 0.35f, "Delete stars?"},
                                           RowCase{"ar", 0.42f, 0.65f, "حذف النجوم؟"}),
                         [](const auto& info) { return std::string(info.param.lang); });

// Every language with texts of its own gets them; the rest fall back to English.
TEST(SettingsTexts, LanguagesHaveTheirOwnTextsAndOthersGetEnglish) {
    const std::string en = resetTexts("en").title;
    EXPECT_EQ(en, "Delete stars?");
    EXPECT_STREQ(lockTexts("en").title, "Not enough stars!");
    for (const char* code : {"xx", "", "EN", "de_DE"}) {
        // Addresses are compared, not texts: the fallback must return the English entry itself.
        // "EN" and "de_DE" show that the code has to match exactly, with no folding of case or
        // cutting of the region.
        EXPECT_EQ(&resetTexts(code), &resetTexts("en")) << code;
        EXPECT_EQ(&lockTexts(code), &lockTexts("en")) << code;
    }
    std::set<std::string> titles{en};
    for (const char* code : {"de", "fr", "es", "pt", "zh", "da", "fi", "it", "ja", "ko", "nl", "no", "ro",
                             "ru", "sv", "th", "cs", "tr", "vi", "pl", "ar"}) {
        const auto& r = resetTexts(code);
        // Wrapping one side in std::string makes this compare the characters; two bare char
        // pointers would only compare addresses.
        EXPECT_NE(std::string(r.message), resetTexts("en").message) << code;
        EXPECT_NE(std::string(r.no), r.yes) << code;
        EXPECT_NE(std::string(lockTexts(code).message), lockTexts("en").message) << code;
        titles.insert(r.title);
    }
    // English plus the 21 codes above. A title shared by two languages would make the set smaller,
    // so this also catches a text copied from one to another.
    EXPECT_EQ(titles.size(), 22u);
    EXPECT_STREQ(resetTexts("de").no, "NEIN!");
    EXPECT_STREQ(lockTexts("de").ok, "O.k.");
}

}  // namespace
}  // namespace cw::test
