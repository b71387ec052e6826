#include <unistd.h>

#include "tests/game/menu/menu_fixture.h"

namespace cw::test {
namespace {

using nlohmann::json;

json dumpOf(MainMenuScene* m) { return m->dumpMenu(); }

TEST_F(MenuTest, OpensOnTileOneWithTheTotalOfTheStarFile) {
    boot("12\n");
    ASSERT_EQ(scene(), "mainmenu");
    auto d = dumpOf(menu());
    EXPECT_EQ(game->state.starcounter, 12);
    EXPECT_EQ(d["digits"]["shown"], "12");
    EXPECT_EQ(d["digits"]["alpha"], 1.0);
    EXPECT_TRUE(d["digits"]["inFront"]);
    EXPECT_EQ(starFile(), "12\n");
    EXPECT_EQ(d["currentSlide"], 1);
    EXPECT_EQ(d["centredTile"], 1);
    EXPECT_EQ(d["litDots"], json::array({1}));
    // On tile 1 the left arrow is grey and the right one is not.
    EXPECT_EQ(d["arrows"]["btn_left"], (json{{"active", false}, {"alpha", 0.65f}, {"greyscale", true}}));
    EXPECT_EQ(d["arrows"]["btn_right"], (json{{"active", true}, {"alpha", 1.0}, {"greyscale", false}}));
    EXPECT_EQ(game->state.buttonsactive, 1);
    EXPECT_EQ(game->sessioncounter, 1);
    EXPECT_EQ(game->state.returnTo, "nil");
}

TEST_F(MenuTest, LayersStandInTheirOrder) {
    boot();
    auto* m = menu();
    const auto& kids = m->view().children();
    auto at = [&](const eng::DisplayObject* o) { return m->view().indexOf(o); };
    EXPECT_EQ(kids.front().get(), m->carouselPad.lock().get());
    EXPECT_EQ(at(&obj("bgsky")), 1);
    EXPECT_LT(at(&obj("bgsky")), at(&obj("backgroundimg")));
    EXPECT_LT(at(&obj("backgroundimg")), at(m->carousel.lock().get()));
    EXPECT_LT(at(m->carousel.lock().get()), at(m->data.group("gui")));
    EXPECT_LT(at(m->data.group("gui")), at(m->data.group("settings")));
    EXPECT_EQ(kids.back().get(), game->fonttasks->textgroup.get());
    // Inside gui: the star icon, then unlit and lit dot of each page, then the arrows.
    auto* gui = m->data.group("gui");
    EXPECT_LT(gui->indexOf(&obj("star")), gui->indexOf(m->data.slidepoint_off[0].lock().get()));
    for (size_t i = 0; i < 13; ++i)
        EXPECT_EQ(gui->indexOf(m->data.slidepoint_off[i].lock().get()) + 1,
                  gui->indexOf(m->data.slidepoint_on[i].lock().get()));
    EXPECT_LT(gui->indexOf(m->data.slidepoint_on[12].lock().get()), gui->indexOf(&obj("btn_left")));
    EXPECT_LT(gui->indexOf(&obj("btn_left")), gui->indexOf(&obj("btn_right")));
    // Every tile's centre stands at 0.4 of the height on screen, whatever the group's offset.
    for (auto& t : m->slides) EXPECT_FLOAT_EQ(t->localToContent(0, 0).y, 320 * 0.4f);
}

// A finger on the centred tile that ends d units away from where it began.
struct SwipeCase {
    float dx;
    int slide;      // the tile in the middle afterwards
    bool washes;    // a tap: the wash of tile 1 starts
};

class SwipeTest : public MenuTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeTest, DistanceDecidesBetweenTapSnapAndPage) {
    const SwipeCase c = GetParam();
    boot();
    drag(240, 240 + c.dx);
    // A chosen wash keeps the gate shut.
    EXPECT_EQ(game->state.buttonsactive, c.washes ? 0 : 1);
    run(1100);  // a tap's press animation and its pause before the curtain
    auto d = dumpOf(menu());
    EXPECT_EQ(d["currentSlide"], c.slide);
    // A tap leaves the tile where the finger put it; the rest come to rest in the middle.
    if (!c.washes) {
        EXPECT_EQ(d["centredTile"], c.slide);
    }
    EXPECT_EQ(game->lastlevel, c.slide);
    EXPECT_EQ(d["litDots"], json::array({c.slide}));
    EXPECT_EQ(game->state.nextscene == "levels.level1", c.washes);
    EXPECT_EQ(game->ls->closing(), c.washes);
}

INSTANTIATE_TEST_SUITE_P(Distances, SwipeTest,
                         ::testing::Values(SwipeCase{-41, 2, false}, SwipeCase{-40, 1, false},
                                           SwipeCase{-5, 1, false}, SwipeCase{-4, 1, true},
                                           SwipeCase{4, 1, true}, SwipeCase{0, 1, true},
                                           // nothing lies before tile 1: it snaps back
                                           SwipeCase{60, 1, false}));

TEST_F(MenuTest, AFingerThatWandersAndComesBackIsATap) {
    boot();
    engine.queueTouch(1, eng::TouchPhase::Began, 240, 130);
    frame();
    for (float x : {260.f, 300.f, 280.f, 243.f}) {
        engine.queueTouch(1, eng::TouchPhase::Moved, x, 130);
        frame();
    }
    // The tile follows the finger while it is down.
    EXPECT_FLOAT_EQ(menu()->slides[0]->x, 243);
    engine.queueTouch(1, eng::TouchPhase::Ended, 243, 130);
    frame();
    EXPECT_EQ(game->state.nextscene, "levels.level1");
    EXPECT_EQ(game->objectnumber, 1);
}

TEST_F(MenuTest, TilePressAnimatesThenClosesTheCurtainAndFadesTheMusic) {
    boot();
    drag(240, 232, 130, 6);  // to tile 2 needs more than 40: this one snaps back
    drag(240, 180);
    run(700);
    ASSERT_EQ(menu()->currentSlide, 2);
    tap(240, 130);
    auto& tile = *menu()->slides[1];
    run(100);
    EXPECT_NEAR(tile.xScale, 1.1, 0.02);
    EXPECT_EQ(game->state.nextscene, "levels.level2");
    EXPECT_EQ(game->objectnumber, 2);
    EXPECT_EQ(game->state.returnTo, "mainmenu");
    EXPECT_TRUE(audio->isPlaying(7));
    EXPECT_FALSE(game->ls->closing());
    run(350);
    EXPECT_FLOAT_EQ(tile.xScale, 1.0f);
    EXPECT_FALSE(game->ls->closing());
    run(650);  // 600 ms after the press ended
    EXPECT_TRUE(game->ls->closing());
    run(1300);
    EXPECT_NEAR(audio->getVolume(1), 0.0, 1e-3);
    run(2000);
    EXPECT_EQ(scene(), "levels.level1");
    EXPECT_EQ(StandInLevel::washed, 2);
    EXPECT_EQ(engine.scenes->find("mainmenu"), nullptr);  // the relay destroyed it
}

TEST_F(MenuTest, RatingTileStartsNoWash) {
    boot();
    for (int i = 0; i < 12; ++i) {
        tapRight();
        run(200);
    }
    ASSERT_EQ(menu()->currentSlide, 13);
    tap(240, 130);
    EXPECT_EQ(game->state.returnTo, "mainmenu");
    run(2500);
    EXPECT_EQ(scene(), "mainmenu");
    EXPECT_EQ(game->state.nextscene, "mainmenu");
    EXPECT_FALSE(game->ls->closing());
    EXPECT_EQ(game->state.buttonsactive, 1);
}

TEST_F(MenuTest, ArrowsPageAndGreyOutAtBothEnds) {
    boot();
    tapLeft();  // grey on tile 1: nothing happens
    run(300);
    EXPECT_EQ(menu()->currentSlide, 1);
    EXPECT_EQ(game->lastlevel, 1);
    EXPECT_EQ(game->state.buttonsactive, 1);
    EXPECT_FALSE(audio->isPlaying(6));

    tapRight();
    run(700);
    auto d = dumpOf(menu());
    EXPECT_EQ(d["currentSlide"], 2);
    EXPECT_EQ(d["centredTile"], 2);
    EXPECT_EQ(d["litDots"], json::array({2}));
    EXPECT_EQ(d["arrows"]["btn_left"]["active"], true);
    EXPECT_EQ(d["arrows"]["btn_left"]["alpha"], 1.0);

    for (int i = 0; i < 11; ++i) {
        tapRight();
        run(200);
    }
    run(500);
    d = dumpOf(menu());
    EXPECT_EQ(d["currentSlide"], 13);
    EXPECT_EQ(d["centredTile"], 13);
    EXPECT_EQ(d["litDots"], json::array({13}));
    EXPECT_EQ(d["arrows"]["btn_right"], (json{{"active", false}, {"alpha", 0.65f}, {"greyscale", true}}));
    tapRight();
    run(300);
    EXPECT_EQ(menu()->currentSlide, 13);
    EXPECT_EQ(game->lastlevel, 13);
    EXPECT_EQ(game->state.buttonsactive, 1);

    tapLeft();
    run(700);
    d = dumpOf(menu());
    EXPECT_EQ(d["currentSlide"], 12);
    EXPECT_EQ(d["litDots"], json::array({12}));
    EXPECT_EQ(d["arrows"]["btn_right"]["active"], true);
}

// The arrow keys are the arrow buttons while nobody steers the finger, through the same gate; with the
// finger shown, or a dialog open, they steer the finger and the carousel stays.
TEST_F(MenuTest, ArrowKeysPageWhileTheFingerIsHiddenAndNoDialogIsOpen) {
    boot();
    auto key = [&](const char* name) {
        engine.queueKey(name, "down");
        frame();
        engine.queueKey(name, "up");
        frame();
    };
    key("Right");
    key("Right");  // mashed: the gate is closed while the first one pages
    key("Right");
    run(700);
    EXPECT_EQ(menu()->currentSlide, 2);
    EXPECT_FALSE(engine.pointer.visible());
    key("Left");
    run(700);
    EXPECT_EQ(menu()->currentSlide, 1);

    key("Space");  // the finger comes
    ASSERT_TRUE(engine.pointer.visible());
    key("Right");
    run(700);
    EXPECT_EQ(menu()->currentSlide, 1);
    EXPECT_GT(engine.pointer.x(), 240);

    engine.queueHover(10, 10);  // the mouse: the finger goes
    frame();
    ASSERT_FALSE(engine.pointer.visible());
    game->openDialog("settings", [] {});
    key("Right");
    run(700);
    EXPECT_EQ(menu()->currentSlide, 1);
    EXPECT_TRUE(engine.pointer.visible()) << "with a dialog open the arrows bring the finger to answer it";
}

TEST_F(MenuTest, GateClosesForEachActionSoTwoQuickTapsActOnce) {
    boot();
    // Arrow: closed from the press until the dots have settled.
    tapRight();
    EXPECT_EQ(game->state.buttonsactive, 0);
    tapRight();  // lands while the first paging runs
    run(200);
    EXPECT_EQ(game->state.buttonsactive, 1);
    run(500);
    EXPECT_EQ(menu()->currentSlide, 2);

    // Swipe: closed while the finger is down, open again when it lifts.
    engine.queueTouch(1, eng::TouchPhase::Began, 240, 130);
    frame();
    EXPECT_EQ(game->state.buttonsactive, 0);
    tap(game->layout.W - 48.5f, game->layout.H * 0.42f, 2);  // a second finger on an arrow meets the closed gate
    engine.queueTouch(1, eng::TouchPhase::Moved, 180, 130);
    frame();
    engine.queueTouch(1, eng::TouchPhase::Ended, 180, 130);
    frame();
    EXPECT_EQ(game->state.buttonsactive, 1);
    run(700);
    EXPECT_EQ(menu()->currentSlide, 3);

    // A swipe that begins while the gate is closed is ignored altogether.
    tapRight();
    drag(240, 150, 130, 3, 2);
    run(700);
    EXPECT_EQ(menu()->currentSlide, 4);
}

TEST_F(MenuTest, AButtonActsOnTheFirstMoveOfTheFinger) {
    boot();
    const float x = game->layout.W - 48.5f, y = game->layout.H * 0.42f;
    engine.queueTouch(1, eng::TouchPhase::Began, x, y);
    frame();
    EXPECT_EQ(game->state.buttonsactive, 1);
    engine.queueTouch(1, eng::TouchPhase::Moved, x + 1, y);
    frame();
    EXPECT_EQ(game->state.buttonsactive, 0);
    engine.queueTouch(1, eng::TouchPhase::Moved, x + 2, y);
    frame();
    run(200);
    engine.queueTouch(1, eng::TouchPhase::Ended, x + 2, y);  // the same touch acts no more
    frame();
    run(600);
    EXPECT_EQ(menu()->currentSlide, 2);
}

TEST_F(MenuTest, UnknownButtonNamesOnlyReopenTheGate) {
    boot();
    auto* m = menu();
    auto& gui = *m->data.group("gui");
    auto b = gui.make<eng::Rect>(40, 40);
    b->name = "nosuchbutton";  // no part of the menu acts on this name
    b->x = 240;
    b->y = 40;
    b->onTouch = [m](eng::TouchEvent& ev) { return m->menuButtonTouch(ev); };
    tap(240, 40);
    EXPECT_EQ(game->state.buttonsactive, 1);
    int acted = 0;
    m->buttonActions["nosuchbutton"] = [&](eng::DisplayObject&) { ++acted; };
    tap(240, 40);
    EXPECT_EQ(acted, 1);
    EXPECT_EQ(game->state.buttonsactive, 0);  // the action owns the gate now
    m->notReady.insert(b->name);                // a dim button does nothing at all
    game->state.buttonsactive = 1;
    tap(240, 40);
    EXPECT_EQ(acted, 1);
    EXPECT_EQ(game->state.buttonsactive, 1);
}

TEST_F(MenuTest, PadTakesTouchesOnlyInsideTheTileShape) {
    boot();
    if (!media->pixels("images/mainmenu/levelmask.png")) GTEST_SKIP() << "mask art not built";
    auto& pad = *menu()->carouselPad.lock();
    // The pad's box runs 112..368 across; its very corner lies outside the rounded tile.
    EXPECT_TRUE(engine.touch.hits(pad, 240, 128));
    EXPECT_FALSE(engine.touch.hits(pad, 113, 39));
}

TEST_F(MenuTest, ComesBackOnTheWashedCarAfterTheWashAndOnTileOneAfterTheBackKey) {
    boot();
    for (int i = 0; i < 6; ++i) {
        tapRight();
        run(200);
    }
    run(400);
    ASSERT_EQ(menu()->currentSlide, 7);
    tap(240, 130);
    run(4000);
    ASSERT_EQ(scene(), "levels.level1");
    EXPECT_EQ(StandInLevel::washed, 7);

    level()->leave();  // the play scene's back button, while its curtain still opens
    run(4000);         // the curtain turns around, and the menu's opens fully before a finger gets through
    ASSERT_EQ(scene(), "mainmenu");
    auto d = dumpOf(menu());
    EXPECT_EQ(d["currentSlide"], 7);
    EXPECT_EQ(d["centredTile"], 7);
    EXPECT_EQ(d["litDots"], json::array({7}));
    EXPECT_EQ(game->sessioncounter, 2);

    tap(240, 130);
    run(4000);
    ASSERT_EQ(scene(), "levels.level1");
    engine.queueKey("back", "down");
    frame();
    engine.queueKey("back", "up");
    run(3500);
    ASSERT_EQ(scene(), "mainmenu");
    d = dumpOf(menu());
    EXPECT_EQ(d["currentSlide"], 1);
    EXPECT_EQ(d["litDots"], json::array({1}));
    EXPECT_EQ(d["arrows"]["btn_left"]["active"], false);
}

TEST_F(MenuTest, StarFileIsReadAgainAtEveryShow) {
    boot("3\n");
    tap(240, 130);
    run(4000);
    ASSERT_EQ(scene(), "levels.level1");
    docs->writeWhole("starcountVelmo.txt", "41\n");  // what the wash earned
    level()->leave();
    run(3000);
    ASSERT_EQ(scene(), "mainmenu");
    EXPECT_EQ(game->state.starcounter, 41);
    EXPECT_EQ(dumpOf(menu())["digits"]["shown"], "41");
}

TEST_F(MenuTest, MusicAndChannelVolumes) {
    boot();
    EXPECT_TRUE(audio->isPlaying(1));
    EXPECT_EQ(audio->activeChannels().front().sound, "sounds/Orlin/MainTheme.mp3");
    EXPECT_FLOAT_EQ(audio->getVolume(1), 1);
    EXPECT_FLOAT_EQ(audio->getVolume(6), 0.3f);
    EXPECT_FLOAT_EQ(audio->getVolume(12), 0.4f);
    EXPECT_FLOAT_EQ(audio->getVolume(3), 1);
    EXPECT_FLOAT_EQ(audio->getVolume(31), 1);

    // With the music switched off, the next visit starts the theme muted.
    game->state.musicon = 0;
    tap(240, 130);
    run(4000);
    level()->leave();
    run(3000);
    ASSERT_EQ(scene(), "mainmenu");
    EXPECT_TRUE(audio->isPlaying(1));
    EXPECT_FLOAT_EQ(audio->getVolume(1), 0);
}

TEST_F(MenuTest, GermanTilesCarryTheirWords) {
    boot("0\n", 960, 640, "de");
    std::vector<std::string> files;
    for (auto& t : menu()->data.levelimages) files.push_back(t->file());
    EXPECT_EQ(files[0], "images/mainmenu/lvlimg_1.png");
    EXPECT_EQ(files[1], "images/mainmenu/lvlimg_2_de.png");
    EXPECT_EQ(files[9], "images/mainmenu/lvlimg_10_de.png");
    EXPECT_EQ(files[12], "images/mainmenu/lvlimg_13_de.png");
    EXPECT_EQ(files[10], "images/mainmenu/lvlimg_11.png");
}

TEST_F(MenuTest, WideScreenKeepsTheCornersInView) {
    boot("5\n", 1280, 720);  // 16:9
    const auto& L = game->layout;
    ASSERT_LT(L.soX, 0);
    auto& star = obj("star");
    EXPECT_FLOAT_EQ(star.x, L.W - L.soX - 4);
    auto& digits = *game->fonttasks->textgroup;
    EXPECT_FLOAT_EQ(digits.x, L.W * 0.94f - L.soX);
    EXPECT_FLOAT_EQ(obj("btn_left").x, L.soX + 48.5f);
    auto& sky = static_cast<eng::Image&>(obj("bgsky"));
    EXPECT_GE(sky.width, 480 - 2 * L.soX);
    tapRight();
    run(700);
    EXPECT_EQ(menu()->currentSlide, 2);
}

TEST_F(MenuTest, HideCancelsEverythingAndDestroyLeavesNothingBehind) {
    boot();
    eng::Ref<eng::Image> tile = menu()->slides[0];
    eng::Ref<eng::Group> gui = menu()->data.groups["gui"];
    tap(240, 130);
    run(4000);
    ASSERT_EQ(scene(), "levels.level1");
    EXPECT_EQ(engine.scenes->find("mainmenu"), nullptr);
    EXPECT_FALSE(tile);
    EXPECT_FALSE(gui);
    EXPECT_EQ(engine.errors.count(), 0);
    for (int ch : {1, 6, 7, 11}) EXPECT_FALSE(audio->isPlaying(ch)) << ch;
}

}  // namespace
}  // namespace cw::test
