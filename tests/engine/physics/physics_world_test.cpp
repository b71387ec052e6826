#include <algorithm>

#include "tests/engine/physics/physics_rig.h"

namespace eng::test {
namespace {

TEST(PhysicsWorld, StartTakesScaleAndGravity) {
    PhysicsWorld world;
    EXPECT_FALSE(world.isRunning());
    world.start(60, 0, 6);
    EXPECT_TRUE(world.isRunning());
    EXPECT_FLOAT_EQ(world.unitsPerMetre(), 60);
    EXPECT_FLOAT_EQ(world.gravity().y, 6);
    EXPECT_FLOAT_EQ(world.toMetres(90), 1.5f);
    EXPECT_FLOAT_EQ(world.toUnits(0.5f), 30);
    world.stop();
    EXPECT_FALSE(world.isRunning());
}

// 6 m/s^2 at 60 units a metre: 0.5 * 6 * 60 * t^2 units in t seconds. The step integrates velocity first,
// which runs ahead by at most 0.5 * g * h * t, less than one step's worth of speed.
TEST(PhysicsWorld, BodiesFallByGravityInContentUnits) {
    for (int steps : {15, 30, 60, 90}) {
        SCOPED_TRACE(steps);
        PhysicsRig rig;
        auto c = rig.ball(100, 10, 4);
        BodyId id = rig.world.addCircle(*c, 4, {.type = BodyType::Dynamic});
        rig.steps(steps);
        const double t = steps / 60.0, g = 6 * 60;
        const double expected = 10 + 0.5 * g * t * t;
        EXPECT_NEAR(c->y, expected, g * (1 / 60.0) * t);
        EXPECT_GT(c->y, expected - 1e-3);
        EXPECT_NEAR(c->x, 100, 1e-4);
        EXPECT_NEAR(rig.world.velocity(id).y, g * t, 1e-2);
        EXPECT_FLOAT_EQ(rig.world.position(id).y, c->y);
    }
}

TEST(PhysicsWorld, SidewaysGravityAndAMovedParentAreHonoured) {
    PhysicsWorld world;
    world.start(30, -2, 0);
    auto root = std::make_shared<Group>();
    auto layer = root->make<Group>();
    layer->x = 50;
    layer->y = 20;
    auto c = layer->make<Circle>(3);
    c->x = 10;
    c->y = 10;
    BodyId id = world.addCircle(*c, 3, {.type = BodyType::Dynamic});
    EXPECT_FLOAT_EQ(world.position(id).x, 60);  // content position, not the local one
    for (int i = 0; i < 60; ++i) world.update(PhysicsWorld::kStepMs);
    // One second at -2 m/s^2 and 30 units a metre: about 30 units to the left, in the layer's space.
    EXPECT_NEAR(c->x, 10 - 30, 1.5);
    EXPECT_NEAR(c->y, 10, 1e-4);
    EXPECT_NEAR(world.position(id).x, c->x + 50, 1e-3);
}

TEST(PhysicsWorld, DoesNothingWhileStopped) {
    PhysicsWorld world;
    auto root = std::make_shared<Group>();
    auto c = root->make<Circle>(4);
    c->y = 10;
    BodyId id = world.addCircle(*c, 4, {.type = BodyType::Dynamic, .vx = 30});
    for (int i = 0; i < 30; ++i) world.update(PhysicsWorld::kStepMs);  // never started
    EXPECT_EQ(world.steps(), 0u);
    EXPECT_FLOAT_EQ(c->y, 10);
    EXPECT_FLOAT_EQ(c->x, 0);

    world.start(60, 0, 6);
    for (int i = 0; i < 30; ++i) world.update(PhysicsWorld::kStepMs);
    world.stop();
    const float x = c->x, y = c->y;
    for (int i = 0; i < 30; ++i) world.update(PhysicsWorld::kStepMs);
    EXPECT_EQ(world.steps(), 30u);
    EXPECT_FLOAT_EQ(c->x, x);
    EXPECT_FLOAT_EQ(c->y, y);
    // A restart goes on from where it stood, speed and all.
    world.start(60, 0, 6);
    world.update(PhysicsWorld::kStepMs);
    EXPECT_GT(c->y, y);
    EXPECT_GT(world.velocity(id).x, 29);
}

TEST(PhysicsWorld, StepsAreFixedWhateverTheFrameTime) {
    struct Case {
        std::vector<double> framesMs;
        uint64_t steps;
    };
    const Case cases[] = {
        {{1000.0 / 60}, 1},
        {std::vector<double>(60, 1000.0 / 60), 60},  // the scripted runner's frames, rounding and all
        {{8.4, 8.4}, 1},
        {{8, 8, 8, 8}, 1},
        {{50}, 3},
        {{25, 25}, 3},
        {{100}, 6},   // the longest frame the clock gives
        {{1000}, 8},  // a stall catches up only so far
        {{0, 0, 0}, 0},
    };
    for (const Case& k : cases) {
        PhysicsWorld world;
        world.start(60, 0, 6);
        for (double ms : k.framesMs) world.update(ms);
        EXPECT_EQ(world.steps(), k.steps) << k.framesMs.size() << " frames from " << k.framesMs[0] << " ms";
    }
}

// A small pile: balls dropped on a floor and on each other, with bounce and friction.
std::vector<Vec2> runPile(int steps) {
    PhysicsRig rig;
    auto floor = rig.rect(240, 300, 400, 20);
    rig.world.addBox(*floor, 400, 20, {.friction = 0.5f, .bounce = 0.3f});
    std::vector<std::shared_ptr<Circle>> balls;
    for (int i = 0; i < 12; ++i) {
        balls.push_back(rig.ball(200 + 7.3f * i, 50 - 11.0f * i, 5));
        rig.world.addCircle(*balls.back(), 5, {.type = BodyType::Dynamic, .bounce = 0.4f, .vx = 3.0f * (i % 3)});
    }
    rig.steps(steps);
    std::vector<Vec2> out;
    for (auto& b : balls) out.push_back({b->x, b->y});
    return out;
}

TEST(PhysicsWorld, SameStartSameStepsSamePositions) {
    auto a = runPile(240), b = runPile(240);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].x, b[i].x) << i;
        EXPECT_EQ(a[i].y, b[i].y) << i;
    }
    // And the pile did something: every ball has come down onto the floor's top at y = 290.
    for (const Vec2& p : a) EXPECT_LT(p.y, 290);
    for (const Vec2& p : a) EXPECT_GT(p.y, 200);
}

TEST(PhysicsWorld, StaticBodiesStopAFallingBall) {
    struct Case {
        const char* what;
        std::function<void(PhysicsRig&)> make;
        float restY;  // where a ball of radius 5 dropped at x = 240 comes to rest
    };
    const Case cases[] = {
        {"box",
         [](PhysicsRig& r) {
             auto floor = r.rect(240, 200, 300, 20);
             r.world.addBox(*floor, 300, 20, {.friction = 0.5f});
         },
         185},
        {"circle",
         [](PhysicsRig& r) {
             auto catcher = r.ball(240, 200, 24);
             r.world.addCircle(*catcher, 24, {.friction = 0.5f});
         },
         171},
        {"outline",
         [](PhysicsRig& r) {
             auto cup = r.rect(240, 200, 100, 40);
             r.world.addOutline(*cup, {{-50, -20}, {50, -20}, {50, 20}, {-50, 20}}, {.friction = 0.5f});
         },
         175},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PhysicsRig rig;
        k.make(rig);
        auto ball = rig.ball(240, 20, 5);
        BodyId id = rig.world.addCircle(*ball, 5, {.type = BodyType::Dynamic, .friction = 0.5f});
        rig.steps(240);
        EXPECT_NEAR(ball->y, k.restY, 0.5);
        EXPECT_NEAR(ball->x, 240, 0.5);
        EXPECT_NEAR(rig.world.velocity(id).y, 0, 1);
    }
}

// A floor hears each ball that lands on it once, where it lands, after the step; resting there is not
// a new touch, and a listener may take the ball away at once. Its listener goes with the floor.
TEST(PhysicsWorld, ABodyHearsWhatBeginsToTouchIt) {
    PhysicsRig rig;
    auto floor = rig.rect(240, 200, 300, 20);
    const BodyId floorId = rig.world.addBox(*floor, 300, 20);
    auto wall = rig.rect(40, 100, 10, 300);
    rig.world.addBox(*wall, 10, 300);
    auto a = rig.ball(150, 100, 5);
    auto b = rig.ball(300, 40, 5);
    const BodyId aId = rig.world.addCircle(*a, 5, {.type = BodyType::Dynamic});
    const BodyId bId = rig.world.addCircle(*b, 5, {.type = BodyType::Dynamic});
    std::vector<std::pair<BodyId, Vec2>> heard;
    rig.world.setContactListener(floorId, [&](const PhysicsWorld::Contact& c) {
        heard.push_back({c.other, c.point});
        EXPECT_TRUE(rig.world.object(c.other)) << "told with the other's object still there";
        if (c.other == bId) rig.world.removeBody(bId);
    });
    rig.steps(180);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].first, aId);  // from lower down, it lands first
    EXPECT_NEAR(heard[0].second.x, 150, 1);
    EXPECT_NEAR(heard[0].second.y, 190, 1);
    EXPECT_EQ(heard[1].first, bId);
    EXPECT_FALSE(rig.world.hasBody(bId));
    EXPECT_EQ(rig.world.object(aId), a);
    rig.world.removeBody(floorId);
    auto c = rig.ball(160, 150, 5);
    rig.world.addCircle(*c, 5, {.type = BodyType::Dynamic});
    rig.steps(120);
    EXPECT_EQ(heard.size(), 2u) << "a removed body hears nothing";
}

TEST(PhysicsWorld, OutlinesPushOutwardsOnly) {
    // Either winding: a ball dropped on top stays there, one poured from inside falls out at the bottom.
    const std::vector<Vec2> square = {{-50, -20}, {50, -20}, {50, 20}, {-50, 20}};
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        PhysicsRig rig;
        auto can = rig.rect(240, 200, 100, 40);
        std::vector<Vec2> pts = square;
        if (reversed) std::reverse(pts.begin(), pts.end());
        rig.world.addOutline(*can, pts);
        auto above = rig.ball(240, 150, 5);
        auto inside = rig.ball(240, 200, 5);
        rig.world.addCircle(*above, 5, {.type = BodyType::Dynamic});
        rig.world.addCircle(*inside, 5, {.type = BodyType::Dynamic});
        rig.steps(90);
        EXPECT_NEAR(above->y, 175, 0.5);
        EXPECT_GT(inside->y, 240);
    }
}

TEST(PhysicsWorld, BouncyStaticBodiesThrowBallsBack) {
    PhysicsRig rig;
    auto floor = rig.rect(240, 200, 300, 20);
    rig.world.addBox(*floor, 300, 20, {.bounce = 0.5f});
    auto ball = rig.ball(240, 100, 5);
    BodyId id = rig.world.addCircle(*ball, 5, {.type = BodyType::Dynamic, .bounce = 0.5f});
    float lowest = 0, highestAfter = 1e9f;
    bool wentUp = false;
    for (int i = 0; i < 120; ++i) {
        rig.steps(1);
        lowest = std::max(lowest, ball->y);
        if (rig.world.velocity(id).y < -1) wentUp = true;
        if (wentUp) highestAfter = std::min(highestAfter, ball->y);
    }
    EXPECT_TRUE(wentUp);
    EXPECT_LT(lowest, 190.5f);
    // Half the speed back: about a quarter of the 85-unit drop.
    EXPECT_NEAR(highestAfter, 185 - 85 / 4.0, 6);
}

TEST(PhysicsWorld, StaticBodiesFollowTheirObjects) {
    PhysicsRig rig;
    auto floor = rig.rect(240, 200, 300, 20);
    BodyId floorId = rig.world.addBox(*floor, 300, 20);
    auto ball = rig.ball(240, 170, 5);
    rig.world.addCircle(*ball, 5, {.type = BodyType::Dynamic});
    rig.steps(60);
    ASSERT_NEAR(ball->y, 185, 0.5);

    // Raised a little every frame (as a transition would), the floor lifts the ball with it.
    for (int i = 0; i < 60; ++i) {
        floor->y -= 1;
        rig.steps(1);
    }
    rig.steps(30);
    EXPECT_NEAR(rig.world.position(floorId).y, 140, 1e-3);
    EXPECT_NEAR(ball->y, 125, 0.5);

    // Turned, the floor becomes a slope and the ball rolls off to the low side.
    floor->rotation = 20;
    rig.steps(60);
    EXPECT_NEAR(rig.world.rotation(floorId), 20, 1e-3);
    EXPECT_GT(ball->x, 260);

    // A long jump puts the body there at once.
    floor->y = 10;
    floor->rotation = 0;
    rig.steps(1);
    EXPECT_NEAR(rig.world.position(floorId).y, 10, 1e-3);
}

TEST(PhysicsWorld, MovingADynamicObjectMovesItsBody) {
    PhysicsRig rig;
    auto ball = rig.ball(100, 100, 5);
    BodyId id = rig.world.addCircle(*ball, 5, {.type = BodyType::Dynamic});
    rig.steps(10);
    ball->x = 300;
    ball->y = 0;
    rig.steps(1);
    EXPECT_NEAR(rig.world.position(id).x, 300, 1e-3);
    EXPECT_NEAR(ball->y, rig.world.position(id).y, 1e-4);
    EXPECT_LT(ball->y, 5);
}

TEST(PhysicsWorld, ARemovedObjectFreesItsBodyAtTheNextStep) {
    PhysicsRig rig;
    auto floor = rig.rect(240, 200, 300, 20);
    BodyId floorId = rig.world.addBox(*floor, 300, 20);
    std::weak_ptr<Circle> gone;
    BodyId goneId;
    {
        auto ball = rig.ball(100, 100, 5);
        goneId = rig.world.addCircle(*ball, 5, {.type = BodyType::Dynamic});
        gone = ball;
    }
    auto resting = rig.ball(240, 170, 5);
    BodyId restingId = rig.world.addCircle(*resting, 5, {.type = BodyType::Dynamic});
    rig.steps(60);
    ASSERT_EQ(rig.world.bodyCount(), 3u);

    // The ball goes, and nothing keeps it alive: its object is freed before its body.
    gone.lock()->removeSelf();
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(rig.world.hasBody(goneId));
    rig.steps(1);
    EXPECT_FALSE(rig.world.hasBody(goneId));
    EXPECT_EQ(rig.world.bodyCount(), 2u);
    EXPECT_FLOAT_EQ(rig.world.position(goneId).x, 0);
    rig.world.setVelocity(goneId, 10, 10);  // a stale id does nothing

    // The floor goes while the other ball rests on it: the ball falls again.
    floor->removeSelf();
    rig.steps(30);
    EXPECT_FALSE(rig.world.hasBody(floorId));
    EXPECT_GT(resting->y, 200);
    EXPECT_TRUE(rig.world.hasBody(restingId));

    // Emptying the whole tree at once, as a scene's teardown does.
    rig.root->removeAll();
    rig.steps(1);
    EXPECT_EQ(rig.world.bodyCount(), 0u);
}

TEST(PhysicsWorld, RemoveBodyLeavesTheObject) {
    PhysicsRig rig;
    auto ball = rig.ball(100, 100, 5);
    BodyId id = rig.world.addCircle(*ball, 5, {.type = BodyType::Dynamic});
    rig.world.removeBody(id);
    rig.world.removeBody(id);
    rig.steps(10);
    EXPECT_FALSE(rig.world.hasBody(id));
    EXPECT_FLOAT_EQ(ball->y, 100);
}

TEST(PhysicsWorld, DegenerateOutlinesMakeNoBody) {
    PhysicsRig rig;
    auto obj = rig.rect(0, 0, 10, 10);
    EXPECT_FALSE(rig.world.addOutline(*obj, {}));
    EXPECT_FALSE(rig.world.addOutline(*obj, {{0, 0}, {10, 0}}));
    // Points closer than Box2D allows collapse into one.
    EXPECT_FALSE(rig.world.addOutline(*obj, {{0, 0}, {0.1f, 0}, {0.1f, 0.1f}, {0, 0.1f}}));
    EXPECT_TRUE(rig.world.addOutline(*obj, {{0, 0}, {0.1f, 0}, {10, 0}, {10, 10}, {0, 10}}));
    EXPECT_EQ(rig.world.bodyCount(), 1u);
}

}  // namespace
}  // namespace eng::test
