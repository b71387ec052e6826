// The aquarium show: the water's rise and drain, the fish to touch away, the locks while the water is up.
#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "game/level/aquarium/aquarium.h"
#include "game/level/shows/shows.h"
#include "tests/game/level/level_fixture.h"

namespace cw::test {
namespace {

struct AquariumTest : LevelFixture {
    // A driven-in car with the first tool in hand; the aquarium found through its layers in the top group.
    void ready() {
        build();
        runFor(6500);
        ASSERT_EQ(buttonsactive, 1);
        ASSERT_TRUE(level->shows->show(13)->start);
    }
    eng::Group& above() { return *level->al_groups.aboveall.lock(); }
    eng::DisplayObject& child(const std::string& name) {
        for (auto& c : above().children())
            if (c->name == name) return *c;
        throw std::runtime_error("no " + name);
    }
    eng::Group& fish(int n) { return static_cast<eng::Group&>(child("fish" + std::to_string(n))); }
    // Fish n has been touched and darts away for good.
    bool fled(int n) const { return level->aquarium->fish[size_t(n - 1)].willberemoved; }
    eng::Sprite& fishSprite(int n) {
        for (auto& c : fish(n).children())
            if (auto s = std::dynamic_pointer_cast<eng::Sprite>(c)) return *s;
        throw std::runtime_error("no sprite");
    }
    eng::Emitter& bubbles(int n) {
        for (auto& c : fish(n).children())
            if (auto e = std::dynamic_pointer_cast<eng::Emitter>(c)) return *e;
        throw std::runtime_error("no emitter");
    }
    void start() {
        SpecialActionActive = true;  // the launch sets it before calling the show
        level->shows->show(13)->start();
    }
    void touch(float x, float y) {
        engine.queueTouch(7, eng::TouchPhase::Began, x, y);
        engine.step();
        engine.queueTouch(7, eng::TouchPhase::Ended, x, y);
        engine.step();
    }
    bool onScreen(int n) {
        eng::Vec2 p = fish(n).localToContent(0, 0);
        return p.x > 40 && p.x < 440;
    }
    // Touches each fish once it swims well inside the screen, in whatever order they come; returns when all
    // five have been touched (or the time is up).
    int touchAllFish(double limitMs = 60000) {
        int touched = 0;
        for (double t = 0; t < limitMs && touched < 5; t += 50) {
            runFor(50);
            for (int n = 1; n <= 5; ++n) {
                if (fled(n) || !onScreen(n)) continue;
                eng::Vec2 p = fish(n).localToContent(0, 0);
                touch(p.x, p.y);
                if (fled(n)) ++touched;
            }
        }
        return touched;
    }
};

TEST_F(AquariumTest, BuiltHiddenBelowTheScreenAndTheFishBobWithinTheWater) {
    ready();
    for (const char* n : {"fillwater", "fillwater1", "fillwater2"}) {
        auto& w = child(n);
        EXPECT_FALSE(w.isVisible) << n;
        EXPECT_FLOAT_EQ(w.alpha, 0) << n;
        EXPECT_FLOAT_EQ(w.x, 240) << n;
        EXPECT_FLOAT_EQ(w.y, 160 + 360) << n << " parked a whole height below the middle";
    }
    EXPECT_FLOAT_EQ(level->rig.dirtlayers[2].lock()->alpha, 0);
    // Bobbing runs from set-up on: heights stay inside the clamps, every fish moves up and down.
    std::map<int, std::pair<float, float>> range;
    for (int n = 1; n <= 5; ++n) {
        EXPECT_FALSE(fish(n).isVisible);
        range[n] = {fish(n).y, fish(n).y};
    }
    for (int k = 0; k < 400; ++k) {
        runFor(50);
        for (int n = 1; n <= 5; ++n) {
            range[n].first = std::min(range[n].first, fish(n).y);
            range[n].second = std::max(range[n].second, fish(n).y);
        }
    }
    for (int n = 1; n <= 5; ++n) {
        EXPECT_GT(range[n].second - range[n].first, 4) << "fish " << n;
        EXPECT_GE(range[n].first, -32 - 64) << "fish " << n;
        EXPECT_LE(range[n].second, 320 + 32 + 64) << "fish " << n;
    }
}

TEST_F(AquariumTest, WaterRisesAlgaeGrowAndFishSwimFacingTheirWay) {
    ready();
    start();
    EXPECT_TRUE(level->aquariumactive());
    EXPECT_FLOAT_EQ(child("fillwater1").alpha, 0.2f);
    EXPECT_FLOAT_EQ(child("fillwater2").alpha, 1);
    runFor(1000);
    EXPECT_FALSE(fish(1).isVisible) << "the fish come once the water is up";
    runFor(100);
    for (const char* n : {"fillwater", "fillwater1", "fillwater2"}) EXPECT_FLOAT_EQ(child(n).y, 160) << n;
    EXPECT_LT(level->rig.dirtlayers[2].lock()->alpha, 1);
    runFor(700);
    EXPECT_FLOAT_EQ(level->rig.dirtlayers[2].lock()->alpha, 1);

    // Layering back to front; the fills are not touchable.
    std::vector<std::string> order;
    for (auto& c : above().children()) order.push_back(c->name);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 8),
              (std::vector<std::string>{"fillwater", "fish5", "fish1", "fillwater2", "fish2", "fish3", "fish4",
                                        "fillwater1"}));
    EXPECT_FALSE(static_cast<bool>(child("fillwater1").onTouch));
    EXPECT_FALSE(static_cast<bool>(child("fillwater2").onTouch));

    // Sides: either fish 1 and 2 on the left and 3 to 5 on the right, or 4 and 5 left, 1 to 3 right.
    std::vector<int> left;
    for (int n = 1; n <= 5; ++n) {
        EXPECT_TRUE(fish(n).isVisible);
        EXPECT_TRUE(fishSprite(n).isPlaying());
        if (fish(n).x < 240) left.push_back(n);
    }
    EXPECT_TRUE(left == (std::vector<int>{1, 2}) || left == (std::vector<int>{4, 5})) << left.size();

    // A fish faces its way: drawn facing left, so a negative horizontal scale while swimming right.
    std::map<int, float> prev, prevScale;
    for (int n = 1; n <= 5; ++n) prev[n] = fish(n).x, prevScale[n] = fish(n).xScale;
    int checked = 0;
    for (int k = 0; k < 600; ++k) {
        runFor(60);
        for (int n = 1; n <= 5; ++n) {
            const float dx = fish(n).x - prev[n];
            const bool turned = fish(n).xScale != prevScale[n];
            prev[n] = fish(n).x;
            prevScale[n] = fish(n).xScale;
            if (turned) continue;  // the sample spans the end of one leg and the turn
            EXPECT_GE(fish(n).x, -64 - 1);
            EXPECT_LE(fish(n).x, 480 + 64 + 1);
            if (std::abs(dx) < 0.01f) continue;
            ++checked;
            EXPECT_EQ(dx > 0, fish(n).xScale < 0) << "fish " << n;
        }
    }
    EXPECT_GT(checked, 1000);
    EXPECT_TRUE(level->aquariumactive()) << "no time limit";
}

// The window turns tall (9:16) while the water rises and wide (21:9) while it stands: the show goes on and the
// water still covers the whole screen of the moment.
TEST_F(AquariumTest, TheWaterCoversEveryNewShapeWhileTheShowGoesOn) {
    ready();
    start();
    runFor(500);
    auto covers = [this](const std::string& n) {
        const eng::Bounds b = child(n).contentBounds();
        const float soX = level->h.soX, soY = level->h.soY;
        return b.xMin <= soX && b.xMax >= 480 - soX && b.yMin <= soY && b.yMax >= 320 - soY;
    };
    struct Shape {
        float soX, soY;
        double wait;
    };
    for (const Shape& s : {Shape{0, -266.67f, 700}, Shape{-133.33f, 0, 100}}) {
        SCOPED_TRACE(std::to_string(s.soX) + ", " + std::to_string(s.soY));
        level->h.soX = s.soX;
        level->h.soY = s.soY;
        level->relayout();
        runFor(s.wait);
        EXPECT_TRUE(level->aquariumactive());
        for (const char* n : {"fillwater", "fillwater1", "fillwater2"}) {
            EXPECT_FLOAT_EQ(child(n).y, 160) << n;
            EXPECT_TRUE(covers(n)) << n;
        }
    }
    int shown = 0;
    for (int n = 1; n <= 5; ++n) shown += fish(n).isVisible;
    EXPECT_EQ(shown, 5);
}

TEST_F(AquariumTest, EveryLegBringsOneBubbleBurstOfUnderTwoSeconds) {
    ready();
    start();
    runFor(1100);
    std::map<int, double> since;
    std::map<int, int> bursts;
    const double t0 = engine.clock.nowMs();
    while (engine.clock.nowMs() < t0 + 60000) {
        engine.step();
        const double t = engine.clock.nowMs();
        for (int n = 1; n <= 5; ++n) {
            const bool on = bubbles(n).emitting();
            if (on && !since.count(n)) since[n] = t;
            if (!on && since.count(n)) {
                const double len = t - since[n];
                EXPECT_GE(len, 800) << "fish " << n;
                EXPECT_LE(len, 1998 + 7) << "fish " << n;
                ++bursts[n];
                since.erase(n);
            }
        }
    }
    // Legs last 7 to 18 s (plus up to 2.5 s of waiting), one burst each.
    for (int n = 1; n <= 5; ++n) {
        EXPECT_GE(bursts[n], 2) << "fish " << n;
        EXPECT_LE(bursts[n], 9) << "fish " << n;
    }
}

TEST_F(AquariumTest, WhileTheWaterIsUpOnlyTheFishReactAndTheDrainWaitsForTheLastFlight) {
    ready();
    const int toolBefore = level->selection.currenttool;
    start();
    runFor(1200);
    // The car, a tool button and the back button do nothing under water.
    touch(240, 140);
    EXPECT_FALSE(level->selection.toolinuse);
    eng::Vec2 b = buttonAt(3);
    tap(b.x, b.y);
    EXPECT_EQ(level->selection.currenttool, toolBefore);
    auto back = level->gfx.btn_back.lock();
    eng::Vec2 bp = back->localToContent(32, 24);
    tap(bp.x, bp.y);
    EXPECT_TRUE(curtainTargets.empty());

    // Four fish touched away; the fifth is held back to watch the drain wait for its flight.
    int touched = 0;
    int last = 0;
    for (double t = 0; t < 60000 && touched < 5; t += 50) {
        runFor(50);
        for (int n = 1; n <= 5 && touched < 5; ++n) {
            if (fled(n) || !onScreen(n)) continue;
            eng::Vec2 p = fish(n).localToContent(0, 0);
            if (touched == 4) {
                // The last one: a turbo switch, then a second touch on the fleeing fish changes nothing.
                const std::string seq = fishSprite(n).sequence();
                touch(p.x, p.y);
                ASSERT_TRUE(fled(n));
                EXPECT_EQ(fishSprite(n).sequence(), seq == "swim1" ? "swim1_turbo" : "swim2_turbo");
                EXPECT_FLOAT_EQ(audio.getVolume(28), 0.3f);
                last = n;
                ++touched;
                break;
            }
            touch(p.x, p.y);
            if (fled(n)) ++touched;
        }
    }
    ASSERT_EQ(touched, 5);
    ASSERT_NE(last, 0);
    const float x0 = fish(last).x;
    const bool leftward = fish(last).xScale > 0;
    runFor(100);
    eng::Vec2 p = fish(last).localToContent(0, 0);
    if (p.x > 0 && p.x < 480) touch(p.x, p.y);
    runFor(100);
    EXPECT_EQ(fish(last).x < x0, leftward) << "still fleeing the way it faces";
    EXPECT_TRUE(level->aquariumactive());
    EXPECT_FLOAT_EQ(child("fillwater").y, 160) << "no drain before the last fish has left";

    // Flights take at most 1680 ms; the water waits until every fish has left, then 500 ms, then 1040 ms down.
    auto anyFleeing = [&] {
        for (int n = 1; n <= 5; ++n)
            if (fishSprite(n).isVisible) return true;
        return false;
    };
    const double touchedAt = engine.clock.nowMs();
    while (anyFleeing() && engine.clock.nowMs() < touchedAt + 2000) {
        EXPECT_FLOAT_EQ(child("fillwater").y, 160);
        engine.step();
    }
    ASSERT_FALSE(fishSprite(last).isVisible);
    runFor(480);
    EXPECT_FLOAT_EQ(child("fillwater").y, 160);
    EXPECT_TRUE(SpecialActionActive);
    runFor(1000);
    EXPECT_TRUE(level->aquariumactive()) << "until the overlay is down";
    runFor(80);
    for (const char* n : {"fillwater", "fillwater1", "fillwater2"}) {
        EXPECT_FLOAT_EQ(child(n).y, 160 + 360) << n;
        EXPECT_TRUE(child(n).isVisible) << n << " stays visible below the screen";
    }
    EXPECT_FALSE(SpecialActionActive);
    EXPECT_FALSE(level->aquariumactive());
    EXPECT_FLOAT_EQ(level->rig.dirtlayers[2].lock()->alpha, 1) << "the algae stay for the tools";

    // The level reacts again.
    tap(b.x, b.y);
    EXPECT_EQ(level->selection.currenttool, 3);
}

TEST_F(AquariumTest, ASecondShowStartsAfreshAndFadesTheAlgaeFromWhereTheyAre) {
    ready();
    start();
    runFor(1100);
    ASSERT_EQ(touchAllFish(), 5);
    runFor(4000);
    ASSERT_FALSE(level->aquariumactive());
    level->rig.dirtlayers[2].lock()->alpha = 0.4f;  // partly washed off
    start();
    runFor(1100 + 300);
    const float a = level->rig.dirtlayers[2].lock()->alpha;
    EXPECT_GT(a, 0.4f);
    EXPECT_LT(a, 1);
    for (int n = 1; n <= 5; ++n) {
        EXPECT_FALSE(fled(n));
        EXPECT_TRUE(fishSprite(n).isVisible);
        EXPECT_TRUE(fishSprite(n).sequence() == "swim1" || fishSprite(n).sequence() == "swim2");
    }
    ASSERT_EQ(touchAllFish(), 5);
    runFor(4000);
    EXPECT_FALSE(SpecialActionActive);
}

}  // namespace
}  // namespace cw::test
