// The magnifier as a child meets it in the whole game: the glass hides while it is used down on the tool
// strip, the bugs in it never stop crawling, and a found bug goes up in a puff of smoke where it sat.
#include <gtest/gtest.h>

#include "engine/particles/emitter.h"
#include "game/level/magnifier/magnifier.h"
#include "wash_rig.h"

namespace cw::test {
namespace {

struct MagnifierLife : ::testing::TestWithParam<std::pair<int, int>> {
    std::unique_ptr<WashRig> w;
    void SetUp() override {
        w = std::make_unique<WashRig>(1, GetParam().first, GetParam().second);
        ASSERT_TRUE(w->level);
        w->level->selection.selecttool(5, w->level->selection.currenttool, 0);
        w->runFor(400);
        ASSERT_EQ(w->level->selection.currenttool, 5);
    }
    Level& level() { return *w->level; }
    eng::Group& glass() { return *level().toolgroups[4].lock(); }
    Magnifier& mag() { return *level().magnifier; }
};

TEST_P(MagnifierLife, TheGlassHidesWhileInUseBelowTheTopOfTheStripAndComesBackAboveIt) {
    const float edge = level().bottomgroup.lock()->contentBounds().yMin;
    struct Case {
        float yOn;
        bool shownWhileOn;
        float yOff;
        bool shownAfter;
    } cases[] = {{edge - 40, true, edge - 40, true},
                 {edge - 0.5f, true, edge + 10, true},  // hidden only when switched on below; stays as it was
                 {edge + 10, false, edge + 10, false},
                 {edge + 10, false, edge, true},
                 {edge + 10, false, edge - 60, true}};
    for (const auto& c : cases) {
        glass().isVisible = true;
        glass().y = c.yOn;
        level().switchtool("on", 5);
        EXPECT_EQ(glass().isVisible, c.shownWhileOn) << "on at " << c.yOn - edge << " from the edge";
        glass().y = c.yOff;
        level().switchtool("off", 5);
        EXPECT_EQ(glass().isVisible, c.shownAfter) << "off at " << c.yOff - edge << " from the edge";
    }
}

TEST_P(MagnifierLife, TheBugsKeepCrawlingAroundTheirHomes) {
    // Sampled every 1.5 s for 18 s: each time, every bug has moved in the last 100 ms.
    for (int sample = 0; sample < 12; ++sample) {
        w->runFor(1400);
        std::vector<eng::Vec2> before;
        for (auto& b : mag().alienbugs) before.push_back({b.sprite.lock()->x, b.sprite.lock()->y});
        w->runFor(100);
        for (size_t i = 0; i < mag().alienbugs.size(); ++i) {
            auto b = mag().alienbugs[i].sprite.lock();
            ASSERT_TRUE(b->isVisible);
            EXPECT_TRUE(b->x != before[i].x || b->y != before[i].y) << "bug " << i + 1 << " at sample " << sample;
            EXPECT_LE(std::abs(b->x - mag().alienbugs[i].originalX), 16.0001);
            EXPECT_LE(std::abs(b->y - mag().alienbugs[i].originalY), 16.0001);
        }
    }
}

TEST_P(MagnifierLife, AFoundBugGoesUpInAPuffOfSmokeWhereItSat) {
    auto view = level().stage.view.lock();
    auto puffs = [&] {
        std::vector<eng::Emitter*> out;
        for (auto& c : view->children())
            if (c->name == "wolke.json") out.push_back(static_cast<eng::Emitter*>(c.get()));
        return out;
    };
    ASSERT_TRUE(puffs().empty());
    auto bug = mag().alienbugs[2].sprite.lock();
    const eng::Vec2 at = bug->localToContent(0, 0);
    mag().removethisbug(*bug);
    auto p = puffs();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_TRUE(p[0]->emitting());
    EXPECT_TRUE(p[0]->absolutePosition);
    // In front of the car and the glass (the star it earns may fly above it).
    const int puffIndex = view->indexOf(p[0]);
    EXPECT_GT(puffIndex, view->indexOf(level().al_groups.objgroup.lock().get()));
    EXPECT_GT(puffIndex, view->indexOf(&glass()));
    const eng::Vec2 puffAt = p[0]->localToContent(0, 0);
    EXPECT_NEAR(puffAt.x, at.x, 0.01);
    EXPECT_NEAR(puffAt.y, at.y, 0.01);
    EXPECT_TRUE(w->rig.audio->isPlaying(29));
    w->runFor(1900);
    EXPECT_EQ(puffs().size(), 1u);
    w->runFor(200);
    EXPECT_TRUE(puffs().empty()) << "gone after 2 s";
}

INSTANTIATE_TEST_SUITE_P(Shapes, MagnifierLife,
                         ::testing::Values(std::pair{960, 640}, std::pair{2400, 1080}, std::pair{1024, 768}),
                         [](const auto& i) { return std::to_string(i.param.first) + "x" + std::to_string(i.param.second); });

}  // namespace
}  // namespace cw::test
