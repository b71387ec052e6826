#include <cmath>
#include <functional>

#include "engine/particles/emitter.h"
#include "engine/platform/ad_network.h"
#include "tests/game/menu/menu_fixture.h"

namespace cw::test {
namespace {

using nlohmann::json;

constexpr float kRewardX = 452, kRewardY = 54;  // the video button at 3:2
constexpr float kHowtoX = 66, kHowtoY = 16;
constexpr float kCloseX = 448, kCloseY = 288;

// The menu with the stand-in ad network from the shipped settings (init 600 ms, load 2500 ms, video
// 3000 ms). It is plugged in after the menu is shown, so the first poll is what starts it.
class RewardTest : public MenuTest {
protected:
    void bootWithAds(const std::string& starFile = "12\n", bool online = true) {
        boot(starFile);
        eng::AdNetworkSettings s;
        s.publisherID = "104729";
        s.securityToken = "BfE1puuGPxfYrmfEBNc14P9ss2SRLNN5";
        s.online = online;
        s.initDelayMs = 600;
        s.loadDelayMs = 2500;
        s.videoMs = 3000;
        overlay = std::make_shared<eng::Group>();
        net = std::make_unique<eng::AdNetwork>(s, engine.timers, engine.frameListeners, overlay);
        game->adNetwork = game->services.adNetwork = net.get();
    }
    void TearDown() override {
        if (game) game->adNetwork = game->services.adNetwork = nullptr;
        MenuTest::TearDown();
        net.reset();
    }
    json button() { return menu()->dumpMenu()["rewardButton"]; }
    bool ready() { return button()["clickAllowed"] == true; }

    std::shared_ptr<eng::Group> overlay;
    std::unique_ptr<eng::AdNetwork> net;
};

TEST_F(RewardTest, WatchedVideoCreditsFiveStarsOnceAndTheButtonComesBack) {
    bootWithAds("12\n");
    EXPECT_FLOAT_EQ(button()["alpha"], 0.2f);
    EXPECT_FALSE(ready());

    // Dim: a press does nothing, not even the click.
    tap(kRewardX, kRewardY);
    EXPECT_FALSE(audio->isPlaying(6));
    EXPECT_EQ(game->state.buttonsactive, 1);

    // The first poll (4 s into the visit) inits, the answer asks for a load, the next poll finds it.
    run(6000);
    EXPECT_TRUE(game->initcheckads);
    EXPECT_FALSE(ready());
    run(3000);
    ASSERT_TRUE(ready());
    EXPECT_FLOAT_EQ(button()["alpha"], 1.0f);

    tap(kRewardX, kRewardY);
    EXPECT_TRUE(audio->isPlaying(6));
    EXPECT_FALSE(ready());
    EXPECT_FLOAT_EQ(button()["alpha"], 0.2f);
    EXPECT_TRUE(game->calledbybutton);
    EXPECT_EQ(game->state.buttonsactive, 1);
    run(150);
    EXPECT_TRUE(net->isShowing());

    std::vector<double> chimes;  // star sounds started on the credit channel
    engine.trace.setListener([&](const json& e) {
        if (e["event"] == "sound.play" && e["channel"] == 10) chimes.push_back(e["t"].get<double>());
    });
    run(3100);  // the video ends with its reward
    EXPECT_EQ(game->state.starcounter, 17);
    EXPECT_EQ(menu()->dumpMenu()["digits"]["shown"], "17");
    EXPECT_EQ(starFile(), "17\n");
    EXPECT_TRUE(audio->isPlaying(10));
    auto bomb = menu()->data.get<eng::Emitter>("magicdustbomb");
    ASSERT_TRUE(bomb);
    EXPECT_FALSE(bomb->emitting());
    run(250);  // the burst follows 200 ms later
    EXPECT_GT(bomb->particleCount(), 0u);
    EXPECT_FLOAT_EQ(bomb->x, obj("star").x - 18);
    EXPECT_FLOAT_EQ(bomb->y, obj("star").y + 12);
    // The credit chimes and the burst chimes again, both heard.
    ASSERT_EQ(chimes.size(), 2u);
    EXPECT_NEAR(chimes[1] - chimes[0], 200, 20);
    engine.trace.setListener(nullptr);

    // The next video loads 2.5 s after the reward; one poll period later the button is ready again.
    run(2500 + 4000);
    EXPECT_TRUE(ready());
    EXPECT_EQ(game->state.starcounter, 17);
}

TEST_F(RewardTest, NoRewardForAVideoTheButtonDidNotStart) {
    bootWithAds("3\n");
    run(9000);
    ASSERT_TRUE(ready());
    net->show(eng::AdNetwork::kRewardedVideo);  // not started by the button
    run(3500);
    EXPECT_EQ(game->state.starcounter, 3);
    EXPECT_EQ(starFile(), "3\n");
}

TEST_F(RewardTest, OfflineTheButtonStaysDim) {
    bootWithAds("3\n", false);
    run(20000);
    EXPECT_FALSE(game->initcheckads);
    EXPECT_FALSE(ready());
    EXPECT_FLOAT_EQ(button()["alpha"], 0.2f);
}

// The button's video ends after the child has left the menu: its stars are saved at once, and the
// next menu shows them.
TEST_F(RewardTest, RewardEarnedAwayFromTheMenuIsSavedAtOnce) {
    bootWithAds("4\n");
    game->calledbybutton = true;
    tap(240, 130);
    run(4000);
    ASSERT_EQ(scene(), "levels.level1");
    game->adNetworkListener("reward");
    EXPECT_FALSE(game->rewardWatched);
    EXPECT_EQ(starFile(), "9\n");
    game->adNetworkListener("closed");
    game->adNetworkListener("reward");  // a video the button did not start
    EXPECT_EQ(starFile(), "9\n");
    level()->leave();
    run(3000);
    ASSERT_EQ(scene(), "mainmenu");
    EXPECT_EQ(game->state.starcounter, 9);
    EXPECT_EQ(menu()->dumpMenu()["digits"]["shown"], "9");
    EXPECT_FALSE(ready());  // every visit starts dim
}

// The plug-in dropped the video the button was ready for: a press only dims it and fetches another,
// and the button comes back ready and plays.
TEST_F(RewardTest, ADroppedVideoBringsTheButtonBack) {
    bootWithAds("3\n");
    run(9000);
    ASSERT_TRUE(ready());
    net->show(eng::AdNetwork::kRewardedVideo);  // someone else's showing takes the video
    run(3500);
    ASSERT_FALSE(net->isLoaded(eng::AdNetwork::kRewardedVideo));
    tap(kRewardX, kRewardY);
    EXPECT_FALSE(ready());
    EXPECT_FALSE(game->calledbybutton);
    run(2500 + 4000);
    ASSERT_TRUE(ready());
    tap(kRewardX, kRewardY);
    run(3500);
    EXPECT_EQ(game->state.starcounter, 8);
    EXPECT_EQ(starFile(), "8\n");
}

// Without a press, the poll dims a button whose video went away.
TEST_F(RewardTest, PollDimsAButtonWhoseVideoWentAway) {
    bootWithAds("3\n");
    run(9000);
    ASSERT_TRUE(ready());
    net->show(eng::AdNetwork::kRewardedVideo);
    run(4000);
    EXPECT_FALSE(ready());
    run(2500 + 4000);
    EXPECT_TRUE(ready());
}

TEST_F(RewardTest, HowToScreenOpensAndClosesByButtonAndBackKey) {
    boot();
    tap(kHowtoX, kHowtoY);
    EXPECT_TRUE(audio->isPlaying(6));
    EXPECT_EQ(game->state.returnTo, "mainmenu");
    EXPECT_EQ(game->state.buttonsactive, 0);
    run(300);
    EXPECT_TRUE(menu()->dumpMenu()["howtoOpen"]);
    EXPECT_TRUE(obj("cancelhowto").isVisible);
    EXPECT_EQ(game->state.buttonsactive, 1);
    // The picture keeps touches from the carousel behind it.
    tap(240, 130);
    run(1000);
    EXPECT_EQ(scene(), "mainmenu");
    EXPECT_EQ(game->state.nextscene, "mainmenu");

    tap(kCloseX, kCloseY);
    run(300);
    EXPECT_FALSE(menu()->dumpMenu()["howtoOpen"]);
    EXPECT_FALSE(obj("howtoscreen").isVisible);
    EXPECT_FALSE(obj("cancelhowto").isVisible);
    EXPECT_EQ(game->state.returnTo, "nil");
    EXPECT_EQ(game->state.buttonsactive, 1);

    // Again, closed by the back key: no click, and the menu stays.
    tap(kHowtoX, kHowtoY);
    run(500);
    ASSERT_TRUE(menu()->dumpMenu()["howtoOpen"]);
    audio->stop(6);
    engine.queueKey("back", "down");
    frame();
    engine.queueKey("back", "up");
    frame();
    EXPECT_FALSE(audio->isPlaying(6));
    run(500);
    EXPECT_FALSE(menu()->dumpMenu()["howtoOpen"]);
    EXPECT_EQ(game->state.returnTo, "nil");
    EXPECT_EQ(scene(), "mainmenu");
    EXPECT_EQ(game->state.buttonsactive, 1);
}


// Bubble k's group once it floats on screen, away from the edges and clear of the other bubbles, so a tap on
// it reaches only it; null if that does not happen within 30 s.
eng::DisplayObject* onScreen(MainMenuScene* m, int k, const std::function<void(double)>& run) {
    for (int i = 0; i < 300; ++i) {
        auto g = m->data.bubblegroups[static_cast<size_t>(k - 1)].lock();
        bool clear = g && g->x > 40 && g->x < 440 && g->y > 80 && g->y < 280;
        for (auto& w : m->data.bubblegroups) {
            auto o = w.lock();
            if (clear && o && o != g && std::hypot(o->x - g->x, o->y - g->y) < 70) clear = false;
        }
        if (clear) return g.get();
        run(100);
    }
    return nullptr;
}

TEST_F(RewardTest, BubblesPopAndTheirBonusStarIsCreditedOnceOnArrival) {
    boot("2\n");
    run(5 * 4500);
    auto* m = menu();
    ASSERT_EQ(m->data.bubblegroups.size(), 5u);
    auto& star = obj("bonusstar");
    auto runFor = [this](double ms) { run(ms); };

    // A plain bubble: splash and plop, no star, and it starts again from the bottom edge.
    const auto& ride = m->data.bonusstar;
    int plain = ride.isActive && ride.index == 1 ? 2 : 1;
    auto* b = onScreen(m, plain, runFor);
    ASSERT_TRUE(b);
    tap(b->x, b->y);
    EXPECT_TRUE(audio->isPlaying(4) || audio->isPlaying(5));
    EXPECT_NEAR(b->y, 320 + 64, 2);
    auto splash = std::static_pointer_cast<eng::Emitter>(m->data.bubbleparticles[static_cast<size_t>(plain - 1)].lock());
    EXPECT_TRUE(splash->emitting());
    run(200);
    EXPECT_EQ(game->state.starcounter, 2);
    EXPECT_EQ(game->state.buttonsactive, 1);

    // Sooner or later a bubble that reaches the top takes the bonus star on board.
    for (int s = 0; s < 1200 && !ride.isActive; ++s) run(1000);
    ASSERT_TRUE(ride.isActive);
    const int k = ride.index;
    ASSERT_GE(k, 1);
    EXPECT_TRUE(star.isVisible);
    EXPECT_EQ(star.parent(), m->data.bubblegroups[static_cast<size_t>(k - 1)].lock().get());

    b = onScreen(m, k, runFor);
    ASSERT_TRUE(b);
    ASSERT_EQ(ride.index, k);  // it stays on its bubble
    tap(b->x, b->y);
    EXPECT_TRUE(audio->isPlaying(13));
    run(1300);
    EXPECT_EQ(game->state.starcounter, 2);  // still flying
    run(300);
    EXPECT_EQ(game->state.starcounter, 3);
    EXPECT_EQ(starFile(), "3\n");
    EXPECT_EQ(m->dumpMenu()["digits"]["shown"], "3");
    EXPECT_FALSE(ride.isActive);
    EXPECT_FALSE(star.isVisible);
    EXPECT_TRUE(audio->isPlaying(10));
    EXPECT_TRUE(m->data.get<eng::Emitter>("magicdustbomb")->emitting() ||
                m->data.get<eng::Emitter>("magicdustbomb")->particleCount() > 0);
    run(3000);
    EXPECT_EQ(game->state.starcounter, 3);
}

TEST_F(RewardTest, TapHintOnTheFirstTwoVisitsOnlySwipeHintEveryTime) {
    boot();
    for (int visit = 1; visit <= 3; ++visit) {
        if (visit > 1) {
            tap(240, 130);
            run(4000);
            ASSERT_EQ(scene(), "levels.level1");
            level()->leave();
            run(3000);
            ASSERT_EQ(scene(), "mainmenu");
        }
        float arrow = 0, hand = 0;
        for (int i = 0; i < 200; ++i) {  // 20 s
            arrow = std::max(arrow, obj("taparrow").alpha);
            hand = std::max(hand, obj("helphand1").alpha);
            run(100);
        }
        EXPECT_GT(hand, 0.9f) << visit;
        if (visit <= 2) EXPECT_GT(arrow, 0.9f) << visit;
        else EXPECT_EQ(arrow, 0) << visit;
    }
}

}  // namespace
}  // namespace cw::test
