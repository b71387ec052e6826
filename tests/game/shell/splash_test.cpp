/*
 * Follows the splash from start-up to the menu on the rig's own clock. The path is: splash shown,
 * jingle about 300 ms later, curtain closing when the jingle ends, then the change to the menu
 * behind the closed curtain. Other tests disturb that path with busy channels, a menu that already
 * exists or a stopped jingle. The waits add up within a test, so changing one shifts every later
 * check.
 */
#include <gtest/gtest.h>

#include "game/shell/loading_screen.h"
#include "game/shell/splash_scene.h"
#include "shell_rig.h"

namespace cw::test {
namespace {

// Gives the time of the first matching event, or -1 if there is none; a null phase matches any.
// The event name is compared first, so "scene" and "phase" are read only from events of the wanted
// kind, as others may lack those keys.
double timeOf(const ShellRig& rig, const std::string& event, const std::string& scene, const char* phase) {
    for (const auto& e : rig.trace)
        if (e["event"] == event && e["scene"] == scene && (!phase || e["phase"] == phase))
            return e["t"].get<double>();
    return -1;
}

TEST(Splash, FromStartToTheMenuBehindTheClosedCurtain) {
    ShellRig rig;
    rig.registerWithProbes();
    Game& g = *rig.game;
    g.start();
    rig.runFor(250);
    auto* splash = dynamic_cast<SplashScene*>(rig.engine.scenes->find("TW_logo"));
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(g.whiteBG);  // removed once shown
    EXPECT_EQ(rig.engine.scenes->find("loadnextscene"), nullptr);

    rig.runFor(400);
    auto plays = rig.events("sound.play");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0]["sound"], "sounds/Audiologo.mp3");
    EXPECT_EQ(plays[0]["channel"], 4);
    const double shownAt = timeOf(rig, "scene.show", "TW_logo", "did");
    // Both times come from frames, so the 300 ms delay is allowed to be off by about one frame.
    EXPECT_NEAR(plays[0]["t"].get<double>() - shownAt, 300, 17);

    // The length is asked of the audio, so the wait follows the sound file. The jingle began
    // before the 650 ms already run, so a further length plus 100 ms is surely past its end, yet
    // still within the closing.
    const double jingleMs = rig.audio->lengthMs(splash->data.tarnwick);
    rig.runFor(jingleMs + 100);
    EXPECT_TRUE(g.ls->closing());
    EXPECT_EQ(g.state.nextscene, "mainmenu");
    rig.runFor(1700);
    EXPECT_FALSE(g.ls->closing());
    // An offset of 0 is the closed position, reached before the scene changes in the next 400 ms.
    EXPECT_EQ(g.ls->currentOffsets().x2, 0);
    rig.runFor(400);
    EXPECT_EQ(rig.engine.scenes->currentName(), "mainmenu");
    EXPECT_TRUE(rig.saw("mainmenu.show.did"));
    EXPECT_EQ(rig.engine.scenes->find("TW_logo"), nullptr);
    // The splash left the curtain closed for the menu to open, and stopped every channel as it went.
    EXPECT_TRUE(g.ls->shieldVisible());
    EXPECT_TRUE(rig.audio->activeChannels().empty());
    // The jingle played on channel 4, so a stop traced for channel 32 shows that the splash does
    // not stop just its own sound.
    bool stopped32 = false;
    for (const auto& e : rig.events("sound.stop")) stopped32 |= e["channel"] == 32;
    EXPECT_TRUE(stopped32);
}

TEST(Splash, JingleTakesTheFirstFreeChannelFromFour) {
    ShellRig rig;
    rig.registerWithProbes();
    rig.game->start();
    auto busy = rig.audio->load("sounds/Orlin/transition_02.mp3");
    // Loops without end, so channel 4 is still taken when the jingle looks for a place. This sound
    // is plays[0] below and the jingle plays[1].
    rig.audio->play(busy, {.channel = 4, .loops = -1});
    rig.runFor(650);
    auto plays = rig.events("sound.play");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[1]["channel"], 5);
}

TEST(Splash, NoFreeChannelStillMovesOn) {
    ShellRig rig;
    rig.registerWithProbes();
    rig.game->start();
    auto busy = rig.audio->load("sounds/Orlin/transition_02.mp3");
    // Fills all 29 channels from 4 to 32. With no jingle there is no end of sound to wait for, and
    // the curtain must close all the same.
    for (int ch = 4; ch <= 32; ++ch) rig.audio->play(busy, {.channel = ch, .loops = -1});
    rig.runFor(700);
    EXPECT_TRUE(rig.game->ls->closing());
}

TEST(Splash, AnExistingMenuIsBuiltAnew) {
    ShellRig rig;
    rig.registerWithProbes();
    Game& g = *rig.game;
    g.start();
    rig.runFor(300);
    g.changescene2("mainmenu");
    rig.runFor(500);
    // Going back to the splash removes the menu built before, so that the next visit gets a new
    // one.
    g.changescene2("TW_logo");
    rig.runFor(500);
    EXPECT_TRUE(rig.saw("mainmenu.destroy"));
    EXPECT_EQ(rig.engine.scenes->find("mainmenu"), nullptr);
}

TEST(Splash, LayoutOfWaterAndBubbles) {
    ShellRig rig(1280, 640);
    rig.registerWithProbes();
    Game& g = *rig.game;
    g.start();
    // Short enough that the splash exists but its jingle has not begun.
    rig.runFor(40);
    auto* splash = dynamic_cast<SplashScene*>(rig.engine.scenes->find("TW_logo"));
    ASSERT_NE(splash, nullptr);
    auto& d = splash->data;
    auto water2 = eng::Ref<eng::Rect>(d.gfx["water2"]).lock();
    ASSERT_TRUE(water2);
    EXPECT_EQ(water2->filter.kind, eng::FilterKind::Wobble);
    EXPECT_FLOAT_EQ(water2->filter.amplitude, 10);  // texels of the water image
    EXPECT_EQ(water2->fill.rotation, 34);
    EXPECT_EQ(water2->fill.wrapX, eng::Wrap::Repeat);
    EXPECT_EQ(water2->fill.wrapY, eng::Wrap::MirroredRepeat);
    EXPECT_EQ(water2->blendMode, eng::BlendMode::Add);
    EXPECT_FLOAT_EQ(water2->alpha, 0.9f);
    auto cover = eng::Ref<eng::Image>(d.gfx["schieber"]).lock();
    EXPECT_FLOAT_EQ(cover->width, 570 + 160 + 128);

    ASSERT_EQ(d.bubbles.size(), 8u);
    for (auto& bubble : d.bubbles) {
        auto b = bubble.image.lock();
        // 144 and 336 are 0.3 and 0.7 of the 480 units of width; less half the width, the start
        // lies from -96 to 96 about the centre.
        EXPECT_GE(bubble.startposX, 144 - 240);
        EXPECT_LE(bubble.startposX, 336 - 240);
        EXPECT_GE(b->xScale, 0.2f - 1e-6);
        EXPECT_LE(b->xScale, 0.5f + 1e-6);
        EXPECT_GE(b->alpha, 0.4f - 1e-6);
        EXPECT_LE(b->alpha, 0.7f + 1e-6);
    }
    // Keep the splash up: a jingle that is stopped does not move on to the menu.
    rig.runFor(600);
    // 640 ms after the start the jingle is on channel 4. An earlier stop would find nothing there,
    // and the jingle would begin afterwards and lead on to the menu.
    rig.audio->stop(4);
    // After the longest rise every bubble is at the top edge and still swaying near its rest place.
    rig.runFor(2400);
    std::vector<float> xs;
    for (auto& b : d.bubbles) xs.push_back(b.image->x);
    rig.runFor(5000);
    bool moved = false;
    for (size_t i = 0; i < d.bubbles.size(); ++i) {
        auto b = d.bubbles[i].image.lock();
        ASSERT_TRUE(b);
        EXPECT_FLOAT_EQ(b->y, g.layout.soY - 160);
        // The sway reaches 28 units to either side; the rest is room for rounding.
        EXPECT_LE(std::abs(b->x - d.bubbles[i].startposX), 28.01f);
        // One moved bubble is enough, since a swaying bubble may happen to be back at its earlier
        // x.
        moved |= b->x != xs[i];
    }
    EXPECT_TRUE(moved);
    // Over 8 seconds have run by now, far beyond the time the undisturbed splash takes to reach
    // the menu.
    EXPECT_EQ(rig.engine.scenes->currentName(), "TW_logo");
    EXPECT_FALSE(g.ls->closing());
}

}  // namespace
}  // namespace cw::test
