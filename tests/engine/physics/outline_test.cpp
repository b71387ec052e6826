#include "tests/engine/physics/physics_rig.h"

namespace eng::test {
namespace {

double area(const std::vector<Vec2>& loop) {
    double a = 0;
    for (size_t k = 0; k < loop.size(); ++k) {
        const Vec2& p = loop[k];
        const Vec2& q = loop[(k + 1) % loop.size()];
        a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return std::fabs(a / 2);
}

TEST(TraceOutline, ADiscGivesACircle) {
    const float r = 40;
    PixelsPtr disc = discPixels(100, 100, 50, 50, r);
    for (int coarseness : {1, 2, 4}) {
        SCOPED_TRACE(coarseness);
        auto pts = traceOutline(*disc, {.coarseness = coarseness});
        ASSERT_GE(pts.size(), 12u);
        // Fewer points than the edge has texels: the staircase is simplified away.
        EXPECT_LT(pts.size(), 100u);
        for (const Vec2& p : pts) EXPECT_NEAR(std::hypot(p.x - 50, p.y - 50), r, 0.5f + 0.5f * coarseness);
        EXPECT_NEAR(area(pts), 3.14159 * r * r, 0.04 * 3.14159 * r * r);
    }
    // Coarser tracing, fewer points.
    EXPECT_GT(traceOutline(*disc, {.coarseness = 1}).size(), traceOutline(*disc, {.coarseness = 4}).size());
}

TEST(TraceOutline, TakesTheOuterEdgeOfTheBiggestShape) {
    // A ring (its hole must not win) beside a small dot (which must not win either).
    auto p = std::make_shared<Pixels>(*discPixels(120, 80, 40, 40, 30));
    auto hole = discPixels(120, 80, 40, 40, 15);
    auto dot = discPixels(120, 80, 100, 40, 8);
    auto px = std::const_pointer_cast<Pixels>(p);
    for (size_t i = 3; i < px->rgba.size(); i += 4) {
        px->rgba[i] = static_cast<uint8_t>(std::max<int>(px->rgba[i] - hole->rgba[i], dot->rgba[i]));
    }
    auto pts = traceOutline(*px);
    ASSERT_GE(pts.size(), 12u);
    for (const Vec2& q : pts) EXPECT_NEAR(std::hypot(q.x - 40, q.y - 40), 30, 1.0f);
}

TEST(TraceOutline, SquaresAndEmptyImages) {
    Pixels empty;
    empty.width = 10;
    empty.height = 10;
    empty.rgba.assign(400, 0);
    EXPECT_TRUE(traceOutline(empty).empty());
    EXPECT_TRUE(traceOutline(Pixels{}).empty());

    // A fully opaque image: its edge is the image's own border, four corners after simplifying.
    Pixels full = empty;
    for (size_t i = 3; i < full.rgba.size(); i += 4) full.rgba[i] = 255;
    auto pts = traceOutline(full);
    EXPECT_LE(pts.size(), 8u);
    // Simplifying may shift each side by up to its tolerance (half a texel).
    EXPECT_GT(area(pts), 100 - 40 * 0.5);
    for (const Vec2& q : pts) {
        EXPECT_GE(q.x, -0.01f);
        EXPECT_LE(q.x, 10.01f);
    }
}

TEST(TraceImageOutline, IsInTheImagesShownSizeAroundItsOrigin) {
    FakeImages images;
    // A "@2x" file: 128 texels for a 64-unit base image, the disc filling it to radius 56 texels.
    images.files["can.png"] = {discPixels(128, 128, 64, 64, 56), Vec2{64, 64}};
    Image can("can.png", 96, 96);
    auto pts = traceImageOutline(&images, can, {.coarseness = 2});
    ASSERT_GE(pts.size(), 12u);
    // 56 of 128 texels across 96 units: radius 42.
    for (const Vec2& p : pts) EXPECT_NEAR(std::hypot(p.x, p.y), 42, 1.8f);

    // An anchor at the top-left corner puts the disc's centre at (48, 48).
    can.anchorX = 0;
    can.anchorY = 0;
    for (const Vec2& p : traceImageOutline(&images, can)) EXPECT_NEAR(std::hypot(p.x - 48, p.y - 48), 42, 1.2f);

    Image missing("nothing.png", 10, 10);
    EXPECT_TRUE(traceImageOutline(&images, missing).empty());
    EXPECT_TRUE(traceImageOutline(nullptr, missing).empty());
}

TEST(TraceImageOutline, MakesABodyThatBallsBounceOff) {
    PhysicsRig rig;
    FakeImages images;
    images.files["rock.png"] = {discPixels(64, 64, 32, 32, 30), Vec2{64, 64}};
    auto rock = rig.root->make<Image>("rock.png", 64, 64);
    rock->x = 240;
    rock->y = 200;
    BodyId id = rig.world.addOutline(*rock, traceImageOutline(&images, *rock), {.friction = 0.5f, .bounce = 0.3f});
    ASSERT_TRUE(id);
    // Dropped a little off the top, a ball rolls off the rock's round side and falls past it.
    auto ball = rig.ball(250, 100, 3);
    rig.world.addCircle(*ball, 3, {.type = BodyType::Dynamic});
    float closest = 1e9f;
    for (int i = 0; i < 180; ++i) {
        rig.steps(1);
        closest = std::min(closest, std::hypot(ball->x - 240, ball->y - 200));
    }
    EXPECT_GT(closest, 30 + 3 - 1.5f);
    EXPECT_GT(ball->x, 280);
    EXPECT_GT(ball->y, 220);
}

}  // namespace
}  // namespace eng::test
