// The play scene's small lives a child notices: the helper hand's one sweep across the strip, the
// selection marker that follows each tapped button and keeps turning, and the plop of a popped bubble.
#include <gtest/gtest.h>

#include "wash_rig.h"

namespace cw::test {
namespace {

class PlaySceneAt : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(PlaySceneAt, TheHelperHandSweepsOnceFromRightToLeftAcrossTheStrip) {
    WashRig w(1, GetParam().first, GetParam().second, 1700);  // the play scene has just been shown
    ASSERT_TRUE(w.level);
    const auto& L = w.rig.game->layout;
    auto hand = w.level->al_gfx.helperhand2.lock();
    ASSERT_TRUE(hand);
    EXPECT_FLOAT_EQ(hand->alpha, 0);
    EXPECT_FLOAT_EQ(hand->x, 0.86f * L.W);
    EXPECT_FLOAT_EQ(hand->y, 0.8f * L.H - L.soY);
    float lastX = hand->x, peak = 0;
    double shownAt = -1, hiddenAt = -1;
    int shows = 0;
    bool lit = false;
    for (int f = 0; f < 60 * 14; ++f) {
        w.rig.engine.step();
        ASSERT_LE(hand->x, lastX) << "only ever leftwards";
        ASSERT_FLOAT_EQ(hand->y, 0.8f * L.H - L.soY);
        lastX = hand->x;
        peak = std::max(peak, hand->alpha);
        if (!lit && hand->alpha > 0) {
            lit = true;
            ++shows;
            shownAt = w.now();
            auto* gui = hand->parent();
            EXPECT_EQ(gui->children().back().get(), hand.get()) << "in front of the interface";
        }
        if (lit && hand->alpha == 0) {
            lit = false;
            hiddenAt = w.now();
        }
    }
    EXPECT_EQ(shows, 1) << "once per entry";
    EXPECT_FLOAT_EQ(peak, 1);
    EXPECT_FLOAT_EQ(hand->x, 0.1f * L.W);
    EXPECT_NEAR(hiddenAt - shownAt, 280 + 1600 + 280, 40);
}

TEST_P(PlaySceneAt, TheSelectionMarkerFollowsEveryTappedButtonAndKeepsTurning) {
    WashRig w(1, GetParam().first, GetParam().second);
    ASSERT_TRUE(w.level);
    Level& level = *w.level;
    auto marker = level.al_gfx.btn_selector.lock();
    ASSERT_TRUE(marker);
    auto backOf = [&](int n) { return level.actionbuttons[size_t(n - 1)].lock()->child(0); };
    EXPECT_EQ(marker->parent(), backOf(1));
    EXPECT_FLOAT_EQ(marker->y, -1);
    for (int n : {3, 2, 6, 1}) {
        w.tap(level.actionbuttons[size_t(n - 1)].lock()->localToContent(0, 0));
        w.runFor(300);
        EXPECT_EQ(level.selection.currenttool, n);
        EXPECT_EQ(marker->parent(), backOf(n)) << "button " << n;
        EXPECT_FLOAT_EQ(marker->y, -1);
    }
    // A show's button too, even when the stars do not pay for it: the strip is scrolled to its end first.
    for (int i = 0; i < 2; ++i) {
        w.touch(eng::TouchPhase::Began, 460, 290);
        for (int k = 1; k <= 10; ++k) w.touch(eng::TouchPhase::Moved, 460 - 44.0f * k, 290);
        w.touch(eng::TouchPhase::Ended, 20, 290);
        w.runFor(1500);
    }
    level.meters.starcountnumbertopright = 0;
    w.tap(level.actionbuttons[13].lock()->localToContent(0, 0));
    w.runFor(300);
    EXPECT_EQ(marker->parent(), backOf(14));
    EXPECT_FALSE(w.rig.game->SpecialActionActive);

    // It turns a full circle in 32 s, linearly, and starts the next turn at once.
    const float r0 = marker->rotation;
    w.runFor(1000);
    const float r1 = marker->rotation;
    EXPECT_NEAR(r1 - r0, 360.0f / 32, 0.6f);
    w.runFor(32000);
    EXPECT_GE(marker->rotation, 0);
    EXPECT_LT(marker->rotation, 360);
    EXPECT_NEAR(marker->rotation, r1 + 360.0f / 32 * 32 - 360, 1.0f) << "the next turn goes on";
}

INSTANTIATE_TEST_SUITE_P(Shapes, PlaySceneAt, ::testing::Values(std::pair{960, 640}, std::pair{2400, 1080}),
                         [](const auto& i) { return std::to_string(i.param.first) + "x" + std::to_string(i.param.second); });

TEST(WashBubbles, EachPoppedBubblePlopsOnChannelFive) {
    WashRig w;
    ASSERT_TRUE(w.level);
    Level& level = *w.level;
    w.tap(level.actionbuttons[3].lock()->localToContent(0, 0));  // the roller brush
    w.runFor(300);
    ASSERT_EQ(level.selection.currenttool, 4);
    const eng::Vec2 brush = level.toolgroups[3].lock()->localToContent(0, 0);
    w.touch(eng::TouchPhase::Began, brush.x, brush.y);
    for (int k = 0; k < 300; ++k) w.touch(eng::TouchPhase::Moved, brush.x - 60 + float(k % 40) * 3, brush.y - 60);
    w.touch(eng::TouchPhase::Ended, brush.x + 57, brush.y - 60);
    w.runFor(700);
    int popped = 0;
    for (auto& bubble : level.tools.brush.washbubbles) {
        auto b = bubble.group.lock();
        if (!b || b->alpha < 1 || popped == 2) continue;
        const eng::Vec2 p = b->localToContent(0, 0);
        if (p.y < 20 || p.y > 260) continue;
        const double t = w.now();
        w.tap(p);
        w.runFor(120);  // the gate opens again 100 ms after a pop
        auto plops = w.on("sound.play", 5, t);
        ASSERT_EQ(plops.size(), 1u) << "pop " << popped + 1;
        EXPECT_NE(plops[0]["sound"].get<std::string>().find("bubble_03"), std::string::npos);
        ++popped;
    }
    EXPECT_EQ(popped, 2);
}

}  // namespace
}  // namespace cw::test
