/*
 * Drives an AdNetwork through simulated time and checks what its listener, the overlay, the trace
 * and the console receive. The usual path is init, wait for the "init" phase, load, wait until
 * isLoaded, show, then "reward" and "closed" once the video has run. The remaining tests leave
 * that path: offline, refused account values, calls before init, and destruction with an init
 * still pending.
 */
#include "engine/platform/ad_network.h"

#include <gtest/gtest.h>

#include "engine/display/shapes.h"
#include "tests/engine/platform/overlay_rig.h"

namespace eng::test {
namespace {

const std::string kPublisher = "104729";
// 32 letters and digits. The refusal cases below are cut from this length, so changing it changes
// what they test.
const std::string kToken = "Zq81mTT0aa9KQpVnXw3LrY6cB2dE5fG7";

AdNetworkSettings quick() {
    AdNetworkSettings s;
    s.initDelayMs = 300;
    s.loadDelayMs = 1000;
    s.videoMs = 3000;
    return s;
}

// The base class is built before ads, so the timers, frames, overlay and trace it is given already
// exist. The listener captures this, so the rig has to stay in place while events can arrive.
struct AdRig : OverlayRig {
    AdNetwork ads;
    std::vector<std::pair<double, std::string>> heard;
    explicit AdRig(AdNetworkSettings s = quick()) : ads(s, timers, frames, overlay, &trace) {}
    AdNetwork::Listener listener() {
        return [this](const AdEvent& e) {
            heard.emplace_back(clock.nowMs(), e.phase);
            EXPECT_EQ(e.type, "rewardedVideo");
        };
    }
};

TEST(AdNetwork, InitLoadShowRewardsAfterTheVideoThenCloses) {
    AdRig rig;
    rig.ads.init(rig.listener(), kPublisher, kToken);
    rig.runTo(280);
    EXPECT_TRUE(rig.heard.empty());
    rig.runTo(300);
    ASSERT_EQ(rig.heard.size(), 1u);
    EXPECT_EQ(rig.heard[0].second, "init");

    rig.ads.load("rewardedVideo");
    // Later times count from the clock's reading, not from 300, so the checks hold even if runTo
    // stops slightly past its target. The checks then sit 20 ms either side of the 1000 ms load
    // delay.
    double loadAt = rig.clock.nowMs();
    rig.runTo(loadAt + 980);
    EXPECT_FALSE(rig.ads.isLoaded("rewardedVideo"));
    rig.runTo(loadAt + 1020);
    EXPECT_TRUE(rig.ads.isLoaded("rewardedVideo"));
    EXPECT_FALSE(rig.ads.isLoaded("interstitial"));

    rig.ads.show("rewardedVideo");
    double showAt = rig.clock.nowMs();
    // Showing uses up the loaded video at once, not when it ends.
    EXPECT_FALSE(rig.ads.isLoaded("rewardedVideo"));
    EXPECT_TRUE(rig.ads.isShowing());
    ASSERT_EQ(rig.overlay->numChildren(), 1u);
    rig.runTo(showAt + 1500);
    // The cast is unchecked, so the object with this name must remain a Rect. The tolerance of 10
    // on a full width of 400 equals 75 ms of the 3000 ms video.
    auto* bar = static_cast<Rect*>(OverlayRig::find(*rig.overlay, "adVideo.progress"));
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->width, 200.0f, 10.0f);  // the video runs: halfway, half the bar
    // The video takes every touch.
    rig.tap(240, 160);
    EXPECT_EQ(rig.sceneTouches + rig.sceneTaps, 0);
    // Still just "init": a finished load is seen through isLoaded and sends no event.
    EXPECT_EQ(rig.heard.size(), 1u);

    rig.runTo(showAt + 3020);
    ASSERT_EQ(rig.heard.size(), 3u);
    EXPECT_EQ(rig.heard[1].second, "reward");
    EXPECT_EQ(rig.heard[2].second, "closed");
    EXPECT_NEAR(rig.heard[1].first, showAt + 3000, 17);
    EXPECT_FALSE(rig.ads.isShowing());
    EXPECT_EQ(rig.overlay->numChildren(), 0u);

    std::vector<std::string> trail;
    for (const auto& e : rig.named("ad"))
        trail.push_back(e.contains("call") ? "call:" + e["call"].get<std::string>()
                                           : "phase:" + e["phase"].get<std::string>());
    EXPECT_EQ(trail, (std::vector<std::string>{"call:init", "phase:init", "call:load", "call:show",
                                               "phase:reward", "phase:closed"}));
    EXPECT_FALSE(rig.anywhere(kToken));
}

TEST(AdNetwork, OfflineNeverAnswersUntilOnlineAgain) {
    AdNetworkSettings s = quick();
    s.online = false;
    AdRig rig(s);
    rig.ads.init(rig.listener(), kPublisher, kToken);
    rig.runTo(2000);
    rig.ads.load("rewardedVideo");
    rig.runTo(4000);
    EXPECT_TRUE(rig.heard.empty());
    EXPECT_FALSE(rig.ads.isLoaded("rewardedVideo"));
    rig.ads.setOnline(true);
    // The init made while offline is not answered late. This one is due 300 ms after 4000, so a
    // single event by 4400 proves it.
    rig.ads.init(rig.listener(), kPublisher, kToken);
    rig.runTo(4400);
    ASSERT_EQ(rig.heard.size(), 1u);
    EXPECT_EQ(rig.heard[0].second, "init");
}

TEST(AdNetwork, BadAccountValuesAreRefusedWithoutShowingTheToken) {
    // In order: a publisher that is not a number, an empty one, a token of 31 characters, one of
    // 33, and one of the right length containing a hyphen.
    struct Case {
        std::string publisher, token;
    } cases[] = {{"abc", kToken},
                 {"", kToken},
                 {kPublisher, kToken.substr(0, 31)},
                 {kPublisher, kToken + "x"},
                 {kPublisher, "Zq81mTT0aa9KQpVnXw3LrY6cB2dE5f-7"}};
    for (const Case& c : cases) {
        // A fresh rig per case keeps the console count at one line for each refusal.
        AdRig rig;
        rig.ads.init(rig.listener(), c.publisher, c.token);
        rig.runTo(1000);
        EXPECT_TRUE(rig.heard.empty());
        EXPECT_EQ(rig.console.size(), 1u);
        EXPECT_FALSE(rig.anywhere(c.token));
    }
}

TEST(AdNetwork, ShowWithoutAVideoDoesNothing) {
    AdRig rig;
    rig.ads.show("rewardedVideo");
    rig.ads.load("rewardedVideo");  // before init: nothing to load from
    rig.runTo(5000);
    EXPECT_FALSE(rig.ads.isShowing());
    EXPECT_FALSE(rig.ads.isLoaded("rewardedVideo"));
    EXPECT_TRUE(rig.heard.empty());
    EXPECT_EQ(rig.console.size(), 1u);
}

TEST(AdNetwork, DestroyedNetworkSendsNothingMore) {
    OverlayRig rig;
    int heard = 0;
    {
        // The inner scope destroys the network at time 0 while its init answer is due at 300. The
        // rig's timers live on, so a callback left there would run against a dead object.
        AdNetwork ads(quick(), rig.timers, rig.frames, rig.overlay, &rig.trace);
        ads.init([&](const AdEvent&) { ++heard; }, kPublisher, kToken);
    }
    rig.runTo(1000);
    EXPECT_EQ(heard, 0);
}

}  // namespace
}  // namespace eng::test
