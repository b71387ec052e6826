/*
 * Checks the game's own bookkeeping: the stashes that let it cancel its timers and transitions
 * together, removal of objects, ad events, system events and the values set by start-up. Most
 * tests call the Game directly without starting it, so no scene is running and only what the test
 * does can change the counts. Effects put off to a later frame are checked twice, before and after
 * the engine is stepped.
 */
#include <gtest/gtest.h>

#include "game/shell/loading_screen.h"
#include "shell_rig.h"

namespace cw::test {
namespace {

TEST(Stashes, EmptyStashesReturnTrueAndStillCollect) {
    ShellRig rig;
    Game& g = *rig.game;
    EXPECT_TRUE(g.cancelAllTimers());
    EXPECT_TRUE(g.cancelAllTransitions());
    EXPECT_TRUE(g.timerStash.empty());
    EXPECT_TRUE(g.transitionStash.empty());
    // The cancels only ask for a collection; it happens in the next frame, and once for the pair
    // of calls.
    EXPECT_EQ(g.garbageCollections, 0);
    rig.runFrames(1);
    EXPECT_EQ(g.garbageCollections, 1);
    // The collection timer is not stashed, so a cancel right after does not stop it.
    g.cancelAllTransitions();
    // The pair is called in the reverse order of the one above, so that the timer cancel comes
    // last. Were the collection's timer in the stash, the count would stay at 1.
    g.cancelAllTimers();
    rig.runFrames(1);
    EXPECT_EQ(g.garbageCollections, 2);
}

TEST(Stashes, CancelStopsLiveOnesAndClearsFinishedOnes) {
    ShellRig rig;
    Game& g = *rig.game;
    int fired = 0;
    g.timer(1, [&] { ++fired; });
    rig.runFrames(2);
    EXPECT_EQ(fired, 1);
    g.timer(100, [&] { ++fired; });
    g.timer(50, [&](const eng::TimerEvent&) { ++fired; }, 0);
    auto rect = rig.engine.stage.root().make<eng::Rect>(10.0f, 10.0f);
    bool cancelled = false;
    g.transition(*rect, {{"x", 100}}, {.timeMs = 500, .onCancel = [&] { cancelled = true; }});
    // Three, though the first timer has already fired: a finished timer keeps its place until the
    // stash is cleared.
    ASSERT_EQ(g.timerStash.size(), 3u);
    ASSERT_EQ(g.transitionStash.size(), 1u);

    EXPECT_TRUE(g.cancelAllTimers());
    EXPECT_TRUE(g.cancelAllTransitions());
    EXPECT_TRUE(g.timerStash.empty());
    EXPECT_TRUE(g.transitionStash.empty());
    EXPECT_TRUE(cancelled);
    // Well past the 50, 100 and 500 ms set above, so anything that survived the cancel would show
    // in fired or in x.
    rig.runFor(1000);
    EXPECT_EQ(fired, 1);
    EXPECT_LT(rect->x, 100);
}

TEST(Stashes, NullSafeRemovalAndCancel) {
    ShellRig rig;
    Game& g = *rig.game;
    g.removeObject(nullptr);
    g.removeObject(eng::Ref<eng::Rect>());
    g.cancelTimer({});

    auto rect = rig.engine.stage.root().make<eng::Rect>(10.0f, 10.0f);
    int frames = 0, other = 0;
    // The second argument ties this listener to the rectangle. The next one has no owner and goes
    // on counting after the removal.
    rig.engine.frameListeners.add([&](double) { ++frames; }, rect.get());
    rig.engine.frameListeners.add([&](double) { ++other; });
    rig.runFrames(1);
    eng::Ref<eng::Rect> ref = rect;
    // Gives up the test's own hold on the rectangle; otherwise it would outlive the removal and
    // ref would not become empty.
    rect.reset();
    g.removeObject(ref);
    EXPECT_FALSE(ref);
    rig.runFrames(3);
    EXPECT_EQ(frames, 1);
    // One frame before the removal and three after: the listener without an owner saw all four,
    // the rectangle's only the first.
    EXPECT_EQ(other, 4);
    g.removeObject(ref);  // a second removal does nothing

    auto h = g.timer(10, [] {});
    rig.runFrames(2);
    // The handle of a fired timer may still be cancelled, and the stash can be cleared afterwards.
    g.cancelTimer(h);  // already fired
    EXPECT_TRUE(g.cancelAllTimers());
}

TEST(AdNetworkListener, RewardOnlyCountsWhenTheButtonAsked) {
    ShellRig rig;
    Game& g = *rig.game;
    // Set by hand, as this test does not call start.
    g.adNetwork = rig.adNetwork.get();
    g.adNetworkListener("init");
    EXPECT_TRUE(g.initcheckads);
    g.adNetworkListener("reward");
    // A reward nobody asked for by the button leaves the total at 0; the same event with
    // calledbybutton set brings 5 stars.
    EXPECT_EQ(g.readStarFile(), 0);
    g.calledbybutton = true;
    g.adNetworkListener("reward");
    // Credited and saved at once, also with no scene shown to take it.
    EXPECT_FALSE(g.rewardWatched);
    EXPECT_EQ(g.state.starcounter, 5);
    EXPECT_EQ(g.readStarFile(), 5);
    // The request is used up by one reward, so another needs a new press.
    EXPECT_FALSE(g.calledbybutton);
    g.adNetworkListener("closed");
    g.adNetworkListener("failed");
    std::vector<std::string> loads;
    for (const auto& e : rig.events("ad"))
        if (e["call"] == "load") loads.push_back(e["type"]);
    // Five events went in and three loads came out, so not every event asks for a new video.
    EXPECT_EQ(loads, (std::vector<std::string>{"rewardedVideo", "rewardedVideo", "rewardedVideo"}));
}

TEST(SystemEvents, ResumeSetsBarsOnlyOnAndroid) {
    for (const std::string platform : {"Linux", "Android"}) {
        ShellRig rig;
        Game& g = *rig.game;
        g.services.device.platformName = platform;
        g.onSystemEvent("applicationSuspend");
        g.onSystemEvent("applicationResume");
        // The bars are set with a delay after the resume: not yet at 450 ms, but done by 550 ms.
        rig.runFor(450);
        EXPECT_EQ(g.systemBarsMode, "");
        rig.runFor(100);
        EXPECT_EQ(g.systemBarsMode, platform == "Android" ? "immersiveSticky" : "");
    }
}

TEST(StartUp, GlobalsAndChromebookOffset) {
    struct Case {
        std::string platform, model;
        // Needs both the platform and the model: Android with another model stays at 0.
        float offset;
    } cases[] = {{"Linux", "", 0}, {"Android", "chromebook", 64}, {"Android", "pixel", 0}};
    for (const auto& c : cases) {
        ShellRig rig;
        rig.registerWithProbes();
        Game& g = *rig.game;
        // The device is described before start, which works out the offset and the language from
        // it.
        g.services.device.platformName = c.platform;
        g.services.device.model = c.model;
        g.services.device.languages = {"sr", "de", "en"};  // the first with words of the game's own
        g.start();
        EXPECT_EQ(g.chromebookoffset, c.offset);
        EXPECT_EQ(g.globallanguage, "de");
        EXPECT_EQ(g.state.nextscene, "TW_logo");
        // The text "nil", not an empty string, stands here after start-up.
        EXPECT_EQ(g.state.returnTo, "nil");
        EXPECT_EQ(g.state.musicon, 1);
        EXPECT_EQ(g.objectnumber, 1);
        EXPECT_EQ(g.lastlevel, 1);
        EXPECT_EQ(g.werbungon, 1);
        EXPECT_TRUE(g.dialogs.empty());
        EXPECT_NE(g.starpath.find("starcountVelmo.txt"), std::string::npos);
        // The cover lies beneath the scene layer.
        auto cover = g.whiteBG.lock();
        ASSERT_TRUE(cover);
        auto& root = rig.engine.stage.root();
        EXPECT_LT(root.indexOf(cover.get()), root.indexOf(rig.engine.sceneLayer.get()));
        // The curtain in turn lies above the scene layer, so it can hide a change of scene.
        EXPECT_LT(root.indexOf(rig.engine.sceneLayer.get()), root.indexOf(g.ls->bg.lock().get()));
        // No frame has run yet: the game is in the passing scene, with the splash already named as
        // next.
        EXPECT_EQ(rig.engine.scenes->currentName(), "loadnextscene");
    }
}

}  // namespace
}  // namespace cw::test
