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

    // The next video loads 2.5 s after the reward; one poll period later the button is ready again.
    run(2500 + 4000);
    EXPECT_TRUE(ready());
    EXPECT_EQ(game->state.starcounter, 17);
}

TEST_F(RewardTest, NoRewardWithoutTheButtonAndNothingOffline) {
    {
        bootWithAds("3\n");
        run(9000);
        ASSERT_TRUE(ready());
        net->show(eng::AdNetwork::kRewardedVideo);  // not started by the button
        run(3500);
        EXPECT_EQ(game->state.starcounter, 3);
        EXPECT_EQ(starFile(), "3\n");
    }
    TearDown();
    {
        bootWithAds("3\n", false);
        run(20000);
        EXPECT_FALSE(game->initcheckads);
        EXPECT_FALSE(ready());
        EXPECT_FLOAT_EQ(button()["alpha"], 0.2f);
    }
}

TEST_F(RewardTest, RewardWaitingWhileAwayIsCreditedOnTheNextVisit) {
    bootWithAds("4\n");
    tap(240, 130);
    run(4000);
    ASSERT_EQ(scene(), "levels.level1");
    game->rewardWatched = true;
    run(500);
    EXPECT_EQ(game->state.starcounter, 4);
    level()->leave();
    run(3000);
    ASSERT_EQ(scene(), "mainmenu");
    EXPECT_FALSE(game->rewardWatched);
    EXPECT_EQ(game->state.starcounter, 9);
    EXPECT_EQ(starFile(), "9\n");
    EXPECT_FALSE(ready());  // every visit starts dim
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

}  // namespace
}  // namespace cw::test
