#include <cmath>
#include <set>
#include <vector>

#include "tests/game/menu/menu_fixture.h"

namespace cw::test {
namespace {

// A window shape: its pixels, and a name for the test's output.
struct Shape {
    const char* name;
    int w, h;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name << " " << s.w << "x" << s.h; }
constexpr Shape kShapes[] = {{"ThreeTwo", 960, 640}, {"TwentyNine", 2400, 1080}, {"FourThree", 1024, 768},
                             {"Tall", 900, 1000}};

class AmbienceAtShape : public MenuTest, public ::testing::WithParamInterface<Shape> {
protected:
    void bootShape() { boot("0\n", GetParam().w, GetParam().h); }
    float left() const { return game->layout.soX; }
    float right() const { return game->layout.W - game->layout.soX; }
    float top() const { return game->layout.soY; }
    float bottom() const { return game->layout.H - game->layout.soY; }
};

// Bubbles rise and come back from the bottom edge without end; a respawned bubble starts its whole
// motion at its new place (a sway left running would drag it back, and bubble by bubble off the screen).
TEST_P(AmbienceAtShape, BubblesRespawnInTheMiddleOfTheBottomEdgeAndGlideFromThere) {
    bootShape();
    auto* m = menu();
    std::vector<float> lastX(5), lastY(5);
    int respawns = 0;
    std::vector<int> together(25, 0);
    int longest = 0;
    for (int f = 0; f < 60 * 240; ++f) {
        frame();
        for (size_t k = 0; k < m->data.bubblegroups.size(); ++k) {
            auto b = m->data.bubblegroups[k].lock();
            ASSERT_TRUE(b);
            const bool fresh = lastY[k] == 0;
            if (!fresh && b->y > lastY[k] + 100) {
                // Back at the bottom edge, at a new place in the middle of the screen.
                ++respawns;
                EXPECT_NEAR(b->y, bottom() + 64, 1);
                EXPECT_GE(b->x, 480 * 0.3f - 4);  // the sway may have taken its first step
                EXPECT_LE(b->x, 480 * 0.7f + 4);
            } else if (!fresh) {
                // Between respawns it glides: no jump back to where an old sway would have it.
                ASSERT_LT(std::fabs(b->x - lastX[k]), 6.0f) << "bubble " << k + 1 << " at " << engine.clock.nowMs();
            }
            lastX[k] = b->x;
            lastY[k] = b->y;
        }
        for (size_t i = 0; i < m->data.bubblegroups.size(); ++i)
            for (size_t j = i + 1; j < m->data.bubblegroups.size(); ++j) {
                auto a = m->data.bubblegroups[i].lock(), c = m->data.bubblegroups[j].lock();
                int& run = together[i * 5 + j];
                run = std::hypot(a->x - c->x, a->y - c->y) < 16 && a->y < bottom() + 60 ? run + 1 : 0;
                longest = std::max(longest, run);
            }
    }
    EXPECT_EQ(m->data.bubblegroups.size(), 5u);
    EXPECT_GT(respawns, 60);
    // Two bubbles that come back in the same whole second share their new place (the dice were re-seeded
    // alike), but their sways part them again: no pair rides on top of each other for long.
    EXPECT_LT(longest, 3 * 60);  // about every 8.5 s for each of five bubbles
}

// Clouds cross the whole screen, whatever its shape, one way and back, at a steady speed and height.
TEST_P(AmbienceAtShape, CloudsDriftFromJustOutsideOneEdgeToJustOutsideTheOther) {
    bootShape();
    auto* m = menu();
    struct Cloud {
        const char* name;
        float width;
        bool startsRight;
    };
    constexpr Cloud kClouds[] = {{"cloud1", 147, true}, {"cloud2", 121, true}, {"cloud3", 196, false},
                                 {"cloud4", 201, false}};
    for (const auto& c : kClouds) {
        auto* cloud = m->data.group(c.name);
        ASSERT_TRUE(cloud) << c.name;
        const float y = cloud->y;
        EXPECT_GE(y, 320 * 0.2f + top()) << c.name;
        EXPECT_LE(y, 320 * 0.45f + top()) << c.name;
        // Just set off from outside its first edge.
        if (c.startsRight) EXPECT_LT(cloud->x, left() - c.width + 40) << c.name;
        else EXPECT_GT(cloud->x, right() + c.width - 40) << c.name;
    }
    // Each whole leg, from one turn to the next: its direction and its time.
    std::vector<std::vector<std::pair<bool, double>>> legs(4);
    std::vector<float> lastX(4), speed(4, 0);
    std::vector<double> turnedAt(4, -1);
    for (size_t i = 0; i < 4; ++i) lastX[i] = m->data.group(kClouds[i].name)->x;
    while (engine.clock.nowMs() < 2 * 78000 + 2 * 89000) {
        frame();
        for (size_t i = 0; i < 4; ++i) {
            const auto& c = kClouds[i];
            auto* cloud = m->data.group(c.name);
            const float outLeft = left() - c.width, outRight = right() + c.width;
            ASSERT_GE(cloud->x, outLeft - 0.01f) << c.name;
            ASSERT_LE(cloud->x, outRight + 0.01f) << c.name;
            const float dx = cloud->x - lastX[i];
            const bool atEnd = cloud->x == outLeft || cloud->x == outRight;
            if (atEnd && dx != 0) {
                if (turnedAt[i] >= 0) legs[i].push_back({dx > 0, engine.clock.nowMs() - turnedAt[i]});
                turnedAt[i] = engine.clock.nowMs();
                speed[i] = 0;
            } else if (dx != 0 && speed[i] != 0) {
                EXPECT_NEAR(std::fabs(dx), speed[i], 0.01f) << c.name << ": linear";
            } else if (dx != 0) {
                speed[i] = std::fabs(dx);
            }
            lastX[i] = cloud->x;
        }
    }
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_GE(legs[i].size(), 2u) << kClouds[i].name;
        bool toRight = !kClouds[i].startsRight;  // the first whole leg is the way back
        for (auto [right, ms] : legs[i]) {
            EXPECT_EQ(right, toRight) << kClouds[i].name << ": the legs alternate";
            if (right) {
                EXPECT_GE(ms, 30000 - 20) << kClouds[i].name;
                EXPECT_LE(ms, 78000 + 20) << kClouds[i].name;
            } else {
                EXPECT_GE(ms, 32000 - 20) << kClouds[i].name;
                EXPECT_LE(ms, 89000 + 20) << kClouds[i].name;
            }
            toRight = !toRight;
        }
    }
}

// Sixteen stars twinkle again and again, each at a new place anywhere across the top of the screen.
TEST_P(AmbienceAtShape, SkyStarsTwinkleWithoutEndAcrossTheTopOfTheScreen) {
    bootShape();
    auto* m = menu();
    auto& stars = m->data.var.skystars;
    ASSERT_EQ(stars.size(), 16u);
    std::vector<int> peaks(16, 0);
    std::vector<bool> lit(16, false);
    float minX = 1e9f, maxX = -1e9f;
    const float lowest = 320 * 0.3f - top();
    for (int f = 0; f < 60 * 90; ++f) {
        frame();
        for (size_t i = 0; i < 16; ++i) {
            auto s = stars[i].lock();
            ASSERT_TRUE(s);
            ASSERT_GE(s->xScale, 0.05f - 1e-4f);
            ASSERT_LE(s->xScale, 0.1f + 1e-4f);
            if (s->alpha > 0) {
                ASSERT_GE(s->x, left());
                ASSERT_LE(s->x, right());
                ASSERT_GE(s->y, top());
                ASSERT_LE(s->y, lowest);
                minX = std::min(minX, s->x);
                maxX = std::max(maxX, s->x);
            }
            if (!lit[i] && s->alpha > 0.99f) ++peaks[i];
            lit[i] = s->alpha > 0.99f;
        }
    }
    // A twinkle lasts at most about 6.7 s, so in 90 s every star has shone many times.
    for (size_t i = 0; i < 16; ++i) EXPECT_GE(peaks[i], 10) << "star " << i + 1;
    EXPECT_LT(minX, left() + 0.15f * (right() - left()));
    EXPECT_GT(maxX, right() - 0.15f * (right() - left()));
}

// Each butterfly hops from landing point to landing point: it flies facing its way with its wings
// beating and sits with them folded on one of the twelve points.
TEST_P(AmbienceAtShape, ButterfliesFlyFacingTheirWayAndLandOnTheirPoints) {
    bootShape();
    auto* m = menu();
    constexpr float kGoals[12][2] = {{50, 237},  {109, 227}, {119, 230}, {110, 236}, {104, 277}, {111, 283},
                                     {175, 245}, {256, 288}, {340, 234}, {390, 265}, {430, 230}, {472, 245}};
    auto onGoal = [&](const eng::DisplayObject& b, float dx, float dy) {
        for (auto& g : kGoals)
            if (std::fabs(b.x - (g[0] + dx)) < 0.01f && std::fabs(b.y - (g[1] + dy)) < 0.01f) return true;
        return false;
    };
    // butterfly1 starts on one of the first six points, butterfly2 on one of the last six.
    auto startsOn = [&](const char* name, int from) {
        auto b = m->data.get(name);
        for (int i = from; i < from + 6; ++i)
            if (b->x == kGoals[i][0] && b->y == kGoals[i][1]) return true;
        return false;
    };
    EXPECT_TRUE(startsOn("butterfly1", 0));
    EXPECT_TRUE(startsOn("butterfly2", 6));
    for (int n = 1; n <= 2; ++n) {
        auto b = m->data.get<eng::Sprite>("butterfly" + std::to_string(n));
        ASSERT_TRUE(b);
        const float dx = n == 2 ? 2 : 0, dy = n == 2 ? -2 : 0, s = n == 1 ? 0.2f : 0.3f;
        std::set<std::pair<int, int>> landings;
        int flights = 0;
        float lastX = b->x;
        bool flying = false;
        for (int f = 0; f < 60 * 150; ++f) {
            frame();
            const float step = b->x - lastX;
            if (step != 0 && b->sequence() == "sit") {
                // The flight ended this frame: it sits down on a landing point.
                ASSERT_TRUE(onGoal(*b, dx, dy)) << "butterfly" << n << " at " << b->x << ", " << b->y;
                landings.insert({static_cast<int>(b->x), static_cast<int>(b->y)});
                flying = false;
            } else if (step != 0) {
                if (!flying) ++flights;
                flying = true;
                ASSERT_EQ(b->sequence(), "fly");
                ASSERT_FLOAT_EQ(b->xScale, step > 0 ? s : -s) << "faces its way";
                ASSERT_FLOAT_EQ(std::fabs(b->yScale), s);
            }
            lastX = b->x;
        }
        EXPECT_GE(flights, 10) << "butterfly" << n;
        EXPECT_GE(landings.size(), 5u) << "butterfly" << n;
    }
    EXPECT_FLOAT_EQ(m->data.get<eng::Sprite>("butterfly1")->tint.g, 0.7f);
}


// One whole menu visit on its own engine, for comparing runs inside one test.
struct MenuRun : MenuTest {
    void TestBody() override {}
    explicit MenuRun(uint64_t seed) { engine.random.reseed(seed); }
    ~MenuRun() override { TearDown(); }
    using MenuTest::boot;
    using MenuTest::menu;
    using MenuTest::run;
    // What the menu's dice are about to give: the next draws of a copy of the shared stream.
    std::vector<int> nextDraws() {
        eng::Random peek = engine.random;
        std::vector<int> v;
        for (int i = 0; i < 4; ++i) v.push_back(peek.between(1, 1000000));
        return v;
    }
};

// The menu re-seeds its dice from the clock. A seeded run must still follow its seed: the same seed
// repeats the run, and different seeds give different games after the re-seeds too.
TEST(SeededMenu, TheSameSeedRepeatsTheRunAndOtherSeedsGiveOtherGames) {
    std::set<std::vector<int>> seen;
    std::vector<int> first;
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        MenuRun r(seed);
        r.boot();
        r.run(30000);
        auto draws = r.nextDraws();
        if (seed == 1) first = draws;
        seen.insert(draws);
    }
    MenuRun again(1);
    again.boot();
    again.run(30000);
    EXPECT_EQ(again.nextDraws(), first);
    EXPECT_EQ(seen.size(), 8u);
}

INSTANTIATE_TEST_SUITE_P(Shapes, AmbienceAtShape, ::testing::ValuesIn(kShapes),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace cw::test
