#include <gtest/gtest.h>

#include "game/shell/loading_screen.h"
#include "game/shell/relay_scene.h"
#include "shell_rig.h"

namespace cw::test {
namespace {

TEST(Relay, LevelRequestMapping) {
    struct Case {
        std::string name;
        std::optional<int> car;
    } cases[] = {{"levels.level1", 1},           {"levels.level7", 7},          {"levels.level20", 20},
                 {"levels.level21", std::nullopt}, {"levels.level0", std::nullopt}, {"levels.level07", std::nullopt},
                 {"levels.level", std::nullopt},  {"levels.level3x", std::nullopt}, {"mainmenu", std::nullopt},
                 {"TW_logo", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(levelRequest(c.name), c.car) << c.name;
}

// Start-up enters the relay and the splash; from there the test drives changes itself.
struct RelayTest : ::testing::Test {
    ShellRig rig;
    Game& g = *rig.game;
    void SetUp() override {
        rig.registerWithProbes();
        g.start();
        rig.runFor(300);
        ASSERT_EQ(rig.engine.scenes->currentName(), "TW_logo");
    }
    void settle() { rig.runFor(2000); }
};

TEST_F(RelayTest, CarRequestEntersThePlaySceneWithItsNumber) {
    g.changescene2("levels.level20");
    settle();
    EXPECT_EQ(rig.engine.scenes->currentName(), "levels.level1");
    EXPECT_EQ(g.objectnumber, 20);
    EXPECT_EQ(g.state.nextscene, "levels.level1");
    // The relay destroyed the splash before the play scene was built.
    EXPECT_TRUE(rig.saw("levels.level1.show.did"));
    EXPECT_EQ(rig.engine.scenes->find("TW_logo"), nullptr);
}

TEST_F(RelayTest, OtherNamesLeaveTheCarNumber) {
    g.objectnumber = 4;
    g.changescene2("mainmenu");
    settle();
    EXPECT_EQ(rig.engine.scenes->currentName(), "mainmenu");
    EXPECT_EQ(g.objectnumber, 4);
}

TEST_F(RelayTest, ChangeClosesBothGatesAndRelayHideClearsTheStashes) {
    g.buttonsactive = 1;
    g.state.buttonsactive = 1;
    bool fired = false;
    g.timer(5000, [&] { fired = true; });
    g.changescene2();
    EXPECT_EQ(g.buttonsactive, 0);
    EXPECT_EQ(g.state.buttonsactive, 0);
    settle();
    rig.runFor(5000);
    EXPECT_FALSE(fired);
    EXPECT_TRUE(g.timerStash.empty());
}

TEST_F(RelayTest, CurtainWithoutTargetEntersNextscene) {
    g.state.nextscene = "levels.level3";
    g.blendinLoadingScreen();
    rig.runFor(1500);
    EXPECT_EQ(rig.engine.scenes->currentName(), "TW_logo");  // still closing
    rig.runFor(2500);
    EXPECT_EQ(rig.engine.scenes->currentName(), "levels.level1");
    EXPECT_EQ(g.objectnumber, 3);
}

TEST_F(RelayTest, SecondCloseDuringClosingIsDropped) {
    g.blendinLoadingScreen("mainmenu");
    rig.runFor(500);
    g.blendinLoadingScreen("TW_logo");
    // The first movement goes on untouched: 50 ms before the change its top corners have arrived and
    // the bottom ones are 50 ms of their linear way short (a restarted movement would be far behind).
    rig.runFor(1050);
    const auto now = g.ls->currentOffsets(), closed = g.ls->closedOffsets(), open = g.ls->openOffsets();
    EXPECT_FLOAT_EQ(now.x1, closed.x1);
    EXPECT_FLOAT_EQ(now.x4, closed.x4);
    EXPECT_NEAR(now.x2, closed.x2 + (open.x2 - closed.x2) * 50 / 1600, 6);
    EXPECT_NEAR(now.x3, closed.x3 + (open.x3 - closed.x3) * 50 / 1600, 6);
    rig.runFor(1950);
    EXPECT_EQ(rig.engine.scenes->currentName(), "mainmenu");
    int curtainPlays = 0;
    for (const auto& e : rig.events("sound.play")) curtainPlays += e["channel"] == 32;
    EXPECT_EQ(curtainPlays, 1);
}

TEST_F(RelayTest, ChannelVolumeSetOnTheFirstClosingOnly) {
    for (int i = 0; i < 3; ++i) {
        g.blendinLoadingScreen("mainmenu");
        rig.runFor(2500);
        g.blendoutLoadingScreen();
        rig.runFor(2000);
    }
    int set = 0;
    for (const auto& e : rig.events("channel.volume"))
        if (e["channel"] == 32) {
            ++set;
            EXPECT_NEAR(e["volume"].get<double>(), 0.3, 1e-6);
        }
    EXPECT_EQ(set, 1);
    EXPECT_NEAR(rig.audio->getVolume(32), 0.3, 1e-6);
    int plays = 0;
    for (const auto& e : rig.events("sound.play")) plays += e["channel"] == 32;
    EXPECT_GE(plays, 3);
}

TEST_F(RelayTest, ShieldSwallowsTouchesUntilTheCurtainIsOpenAgain) {
    int reached = 0;
    auto catcher = rig.engine.scenes->current()->view().make<eng::Rect>(480.0f, 320.0f);
    catcher->x = 240;
    catcher->y = 160;
    catcher->onTouch = [&](eng::TouchEvent& e) {
        if (e.phase == eng::TouchPhase::Began) ++reached;
        return true;
    };
    auto tap = [&] {
        rig.engine.queueTouch(1, eng::TouchPhase::Began, 240, 160);
        rig.engine.queueTouch(1, eng::TouchPhase::Ended, 240, 160);
        rig.runFrames(1);
    };
    tap();
    EXPECT_EQ(reached, 1);
    g.blendinLoadingScreen("mainmenu");
    rig.runFor(800);
    EXPECT_TRUE(g.ls->shieldVisible());
    tap();
    EXPECT_EQ(reached, 1);
    rig.runFor(2000);  // closed, in the menu
    EXPECT_TRUE(g.ls->shieldVisible());
    g.blendoutLoadingScreen();
    rig.runFor(800);
    EXPECT_TRUE(g.ls->shieldVisible());
    rig.runFor(1000);
    EXPECT_FALSE(g.ls->shieldVisible());
    EXPECT_FALSE(g.ls->opening());
}

// A scene's teardown cancels every transition, the curtain's slide included: the next open or close must
// still run to its end, not be ignored as one already under way (the shield stayed up over the menu).
TEST_F(RelayTest, CancelledSlidesDoNotBlockTheNextOpenOrClose) {
    g.blendinLoadingScreen("mainmenu");
    rig.runFor(2500);  // closed, in the menu
    g.blendoutLoadingScreen();
    rig.runFor(700);
    rig.engine.transitions.cancelAll();
    g.blendoutLoadingScreen();
    rig.runFor(2000);
    EXPECT_FALSE(g.ls->opening());
    EXPECT_FALSE(g.ls->shieldVisible());
    EXPECT_FLOAT_EQ(g.ls->currentOffsets().x2, g.ls->openOffsets().x2);

    g.blendinLoadingScreen("TW_logo");
    rig.runFor(700);
    rig.engine.transitions.cancelAll();
    g.blendinLoadingScreen("TW_logo");
    rig.runFor(2000);
    EXPECT_FALSE(g.ls->closing());
    EXPECT_EQ(rig.engine.scenes->currentName(), "TW_logo");
}

// Open, the curtain lies beside the screen and its picture may go; a close calls it back and shows it once
// the texture is ready (the first frames move only a sliver in), or after a short wait at most; a close
// that turns an opening around keeps it shown.
TEST_F(RelayTest, CurtainPictureIsCalledForEachCloseAndLetGoOnceOpen) {
    bool ready = false;
    int asked = 0;
    rig.engine.stage.setTexturesReadyHook([&](const eng::DisplayObject&) {
        ++asked;
        return ready;
    });
    auto bg = g.ls->bg.lock();
    ASSERT_TRUE(bg);
    auto letGo = [&] { return !bg->isVisible && !bg->keepsHiddenTextures(); };
    EXPECT_TRUE(letGo());

    g.blendinLoadingScreen("mainmenu");
    EXPECT_TRUE(g.ls->shieldVisible());
    EXPECT_TRUE(bg->keepsHiddenTextures());
    rig.runFor(50);
    EXPECT_FALSE(bg->isVisible) << "shown before its texture is in";
    EXPECT_GT(asked, 0);
    ready = true;
    rig.runFrames(1);
    EXPECT_TRUE(bg->isVisible);
    rig.runFor(2500);  // closed, in the menu
    EXPECT_TRUE(bg->isVisible);
    g.blendoutLoadingScreen();
    rig.runFor(800);
    EXPECT_TRUE(bg->isVisible) << "gone while opening";
    g.blendinLoadingScreen("mainmenu");  // turned around half open
    EXPECT_TRUE(bg->isVisible);
    rig.runFor(2500);
    g.blendoutLoadingScreen();
    rig.runFor(2000);
    EXPECT_FALSE(g.ls->opening());
    EXPECT_TRUE(letGo());

    // Never ready: shown after the wait all the same.
    ready = false;
    g.blendinLoadingScreen("mainmenu");
    rig.runFor(60);
    EXPECT_FALSE(bg->isVisible);
    rig.runFor(100);
    EXPECT_TRUE(bg->isVisible);
}

// Open and closed corner offsets, and what they mean on screen: open lies wholly left of the visible
// area, closed covers it with 45 units to spare, at 3:2 and on a wider window.
TEST(Curtain, OffsetsAtThreeTwoAndWider) {
    struct Case {
        int w, h;
        float soX;
    } cases[] = {{960, 640, 0}, {1280, 640, -80}, {2400, 1080, -115.5556f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ShellRig rig(c.w, c.h);
        rig.registerWithProbes();
        Game& g = *rig.game;
        g.start();
        ASSERT_NEAR(g.layout.soX, c.soX, 0.01);
        const float soX = g.layout.soX;
        auto bg = g.ls->bg.lock();
        ASSERT_TRUE(bg);
        auto open = g.ls->currentOffsets();
        EXPECT_FLOAT_EQ(open.x1, -200);
        EXPECT_FLOAT_EQ(open.x2, -160);
        EXPECT_FLOAT_EQ(open.x3, -570 + soX);
        EXPECT_FLOAT_EQ(open.x4, -570 + soX);
        eng::Vec2 corner[4];
        bg->corners(corner);
        for (auto& p : corner) EXPECT_LE(bg->localToContent(p.x, p.y).x, soX);

        rig.runFor(300);
        g.blendinLoadingScreen("mainmenu");
        rig.runFor(1550);
        auto closing = g.ls->currentOffsets();
        EXPECT_FLOAT_EQ(closing.x1, soX);  // the top edge is there first
        EXPECT_LT(closing.x2, soX);
        rig.runFor(100);
        auto closed = g.ls->currentOffsets();
        EXPECT_FLOAT_EQ(closed.x1, soX);
        EXPECT_FLOAT_EQ(closed.x2, soX);
        EXPECT_FLOAT_EQ(closed.x3, -soX);
        EXPECT_FLOAT_EQ(closed.x4, -soX);
        bg->corners(corner);
        const float left = bg->localToContent(corner[0].x, corner[0].y).x;
        const float right = bg->localToContent(corner[2].x, corner[2].y).x;
        EXPECT_NEAR(left, -45 + soX, 0.01);
        EXPECT_NEAR(right, 525 - soX, 0.01);
    }
}

// The window changes shape while the curtain is open, and again while it swings shut: open it stays wholly
// beyond the new left edge, and shut it covers the new screen, taller or wider, with the shield and the
// start-up cover behind it doing the same.
TEST(Curtain, ANewShapeOpenOrMidSwingIsCovered) {
    struct Case {
        int w, h;
    } cases[] = {{2100, 900}, {900, 720}, {450, 800}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ShellRig rig(960, 640);
        rig.registerWithProbes();
        Game& g = *rig.game;
        g.start();
        rig.runFor(300);
        auto bg = g.ls->bg.lock();
        auto shield = g.ls->overlay.lock();
        ASSERT_TRUE(bg && shield);
        auto covers = [&g](const eng::DisplayObject& o) {
            const eng::Bounds b = o.contentBounds();
            const Layout& L = g.layout;
            return b.xMin <= L.soX && b.xMax >= L.W - L.soX && b.yMin <= L.soY && b.yMax >= L.H - L.soY;
        };

        rig.engine.setScreenSize(c.w, c.h);
        EXPECT_NEAR(g.layout.soX, rig.engine.screen.soX(), 1e-4);
        EXPECT_NEAR(g.layout.soY, rig.engine.screen.soY(), 1e-4);
        EXPECT_LE(bg->contentBounds().xMax, g.layout.soX);
        EXPECT_TRUE(covers(*shield));
        if (auto cover = g.whiteBG.lock()) {
            EXPECT_TRUE(covers(*cover));
        }

        g.blendinLoadingScreen("mainmenu");
        rig.runFor(800);
        rig.engine.setScreenSize(960, 640);
        rig.runFor(200);
        rig.engine.setScreenSize(c.w, c.h);
        rig.runFor(700);
        const auto closed = g.ls->currentOffsets(), want = g.ls->closedOffsets();
        EXPECT_FLOAT_EQ(closed.x1, want.x1);
        EXPECT_FLOAT_EQ(closed.x2, want.x2);
        EXPECT_FLOAT_EQ(closed.x3, want.x3);
        EXPECT_FLOAT_EQ(closed.x4, want.x4);
        EXPECT_TRUE(covers(*bg));
        EXPECT_TRUE(covers(*shield));
    }
}

}  // namespace
}  // namespace cw::test
