#include "tests/engine/physics/physics_rig.h"

namespace eng::test {
namespace {

struct Droplets {
    PhysicsRig rig;
    std::shared_ptr<Group> layer = rig.root->make<Group>();
    std::vector<ParticleSpawn> spawned;
    ParticleSystem oil{rig.world, {.radius = 3}, [this](const ParticleSpawn& s) {
                           spawned.push_back(s);
                           auto c = layer->make<Circle>(4);
                           c->setFillColor(s.color.r, s.color.g, s.color.b, s.color.a);
                           return c;
                       }};
};

TEST(ParticleSystem, AGroupFillsItsBox) {
    struct Case {
        float halfW, halfH;
        int count, expected;
    };
    // Radius 3: one particle per 6 units across.
    const Case cases[] = {{8, 8, 0, 4}, {7, 7, 0, 4}, {12, 6, 0, 8}, {1, 1, 0, 1}, {8, 8, 5, 5}, {8, 2, 3, 3}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.halfW << " by " << k.halfH << ", count " << k.count);
        Droplets d;
        auto ids = d.oil.createGroup({.x = 240, .y = 0, .halfWidth = k.halfW, .halfHeight = k.halfH,
                                      .count = k.count, .color = {0.05f, 0, 0, 0.75f}});
        ASSERT_EQ(static_cast<int>(ids.size()), k.expected);
        EXPECT_EQ(d.layer->numChildren(), ids.size());
        for (const ParticleSpawn& s : d.spawned) {
            EXPECT_LE(std::fabs(s.x - 240), k.halfW + 1e-4f);
            EXPECT_LE(std::fabs(s.y), k.halfH + 1e-4f);
            EXPECT_FLOAT_EQ(s.radius, 3);
            EXPECT_FLOAT_EQ(s.color.a, 0.75f);
        }
        for (BodyId id : ids) EXPECT_TRUE(d.rig.world.hasBody(id));
    }
}

TEST(ParticleSystem, DropletsStartWithTheirVelocityAndFall) {
    Droplets d;
    d.layer->x = 100;  // the droplets' group is moved: spawn places are content positions all the same
    auto ids = d.oil.createGroup({.x = 240, .y = 0, .halfWidth = 8, .halfHeight = 8, .vx = 60, .vy = 0});
    ASSERT_EQ(ids.size(), 4u);
    auto* first = d.layer->child(0);
    EXPECT_NEAR(first->x + 100, d.spawned[0].x, 1e-4);
    d.rig.steps(60);
    for (size_t i = 0; i < ids.size(); ++i) {
        Vec2 p = d.rig.world.position(ids[i]);
        // One second: 60 units sideways, about 180 down (the four touch, so a little spread).
        EXPECT_NEAR(p.x - d.spawned[i].x, 60, 3);
        EXPECT_NEAR(p.y - d.spawned[i].y, 180, 6);
        EXPECT_NEAR(d.layer->child(i)->x + 100, p.x, 1e-3);
    }
}

TEST(ParticleSystem, DropletsBounceOffACatcherAndGoWithTheirObjects) {
    Droplets d;
    auto catcher = d.rig.ball(240, 100, 24);
    catcher->alpha = 0;  // invisible, but it still catches
    d.rig.world.addCircle(*catcher, 24, {.friction = 0.5f, .bounce = 0.5f});
    for (int round = 0; round < 10; ++round) {
        d.oil.createGroup({.x = 236, .y = 0, .halfWidth = 6, .halfHeight = 6});
        d.rig.steps(6);
    }
    EXPECT_EQ(d.oil.liveCount(), 40u);
    d.rig.steps(120);
    // None went through the catcher: all came down beside it.
    for (size_t i = 0; i < d.layer->numChildren(); ++i) {
        DisplayObject* drop = d.layer->child(i);
        EXPECT_GT(std::hypot(drop->x - 240, drop->y - 100), 24 + 3 - 1.0f);
        EXPECT_GT(drop->y, 100);
    }
    // The level's teardown removes the droplets' objects; their bodies follow.
    while (d.layer->numChildren() > 10) d.layer->child(0)->removeSelf();
    d.rig.steps(1);
    EXPECT_EQ(d.oil.liveCount(), 10u);
    EXPECT_EQ(d.rig.world.bodyCount(), 11u);
}

TEST(ParticleSystem, NoObjectNoParticle) {
    PhysicsRig rig;
    int asked = 0;
    ParticleSystem none(rig.world, {}, [&](const ParticleSpawn&) {
        ++asked;
        return std::shared_ptr<DisplayObject>();
    });
    EXPECT_TRUE(none.createGroup({.halfWidth = 8, .halfHeight = 8}).empty());
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(rig.world.bodyCount(), 0u);

    // An object the factory does not keep anywhere is gone at once, and so is its body at the next step.
    ParticleSystem loose(rig.world, {}, [](const ParticleSpawn&) { return std::make_shared<Circle>(3.0f); });
    EXPECT_EQ(loose.createGroup({.count = 3}).size(), 3u);
    rig.steps(1);
    EXPECT_EQ(loose.liveCount(), 0u);
}

TEST(ParticleSystem, ParticlesThatIgnoreEachOtherKeepTheirSpacing) {
    PhysicsRig rig;
    auto root = rig.root;
    auto make = [&](const ParticleSpawn&) { return root->make<Circle>(3.0f); };
    // Three particles 2 units apart in a row, much closer than their size.
    ParticleSystem ghosts(rig.world, {.radius = 3, .touchEachOther = false}, make);
    ParticleSystem liquid(rig.world, {.radius = 3}, make);
    auto still = ghosts.createGroup({.x = 100, .halfWidth = 3, .count = 3});
    auto wet = liquid.createGroup({.x = 300, .halfWidth = 3, .count = 3});
    rig.steps(30);
    auto spread = [&](const std::vector<BodyId>& ids) {
        return rig.world.position(ids[2]).x - rig.world.position(ids[0]).x;
    };
    EXPECT_NEAR(spread(still), 4, 1e-3);
    EXPECT_GT(spread(wet), 10);
}

TEST(ParticleSystem, ParticlesThatLeaveTheAreaBelowOrBesideItAreTakenOut) {
    Droplets d;
    Bounds area{0, 0, 480, 320};
    d.oil.setArea([&] { return area; });
    // Thrown left, thrown right, dropped straight down, and one well above the top, all falling.
    auto left = d.oil.createGroup({.x = 20, .y = 300, .count = 1, .vx = -600});
    auto right = d.oil.createGroup({.x = 460, .y = 300, .count = 1, .vx = 600});
    auto down = d.oil.createGroup({.x = 240, .y = 300, .count = 1});
    auto high = d.oil.createGroup({.x = 100, .y = -300, .count = 1});
    d.rig.steps(30);
    EXPECT_FALSE(d.rig.world.hasBody(left[0]));
    EXPECT_FALSE(d.rig.world.hasBody(right[0]));
    EXPECT_FALSE(d.rig.world.hasBody(down[0]));
    EXPECT_TRUE(d.rig.world.hasBody(high[0])) << "the top is open";
    EXPECT_EQ(d.layer->numChildren(), 1u) << "the objects leave the tree with their bodies";
    EXPECT_EQ(d.oil.liveCount(), 1u);

    // The area is asked at every step: a taller screen keeps a droplet a shorter one had let go.
    area.yMax = 2000;
    d.rig.steps(90);
    ASSERT_TRUE(d.rig.world.hasBody(high[0]));
    EXPECT_GT(d.rig.world.position(high[0]).y, 320);
    area.yMax = 320;
    d.rig.steps(1);
    EXPECT_EQ(d.rig.world.bodyCount(), 0u);
}

// The look is told each particle's velocity after every step, until the particle is gone.
TEST(ParticleSystem, TheLookFollowsEachParticlesVelocity) {
    PhysicsRig rig;
    ParticleSystem ps(rig.world, {.radius = 3}, [&](const ParticleSpawn& s) { return rig.ball(s.x, s.y, s.radius); });
    std::map<DisplayObject*, Vec2> seen;
    ps.setLook([&](DisplayObject& o, Vec2 v) { seen[&o] = v; });
    ps.setArea([] { return Bounds{0, 0, 480, 320}; });
    ps.createGroup({.x = 100, .y = 20, .halfWidth = 3, .halfHeight = 3, .vx = 60});
    rig.steps(30);
    ASSERT_EQ(seen.size(), 1u);
    const Vec2 v = seen.begin()->second;
    EXPECT_NEAR(v.x, 60, 1);
    EXPECT_NEAR(v.y, 6 * 60 * 0.5f, 7);
    seen.clear();
    rig.steps(120);  // fallen out below
    EXPECT_EQ(ps.liveCount(), 0u);
    seen.clear();
    rig.steps(1);
    EXPECT_TRUE(seen.empty());
}

TEST(ParticleSystem, ClearTakesEveryParticleOutAndLeavesOtherBodies) {
    Droplets d;
    auto catcher = d.rig.ball(240, 100, 24);
    d.rig.world.addCircle(*catcher, 24);
    for (int i = 0; i < 5; ++i) d.oil.createGroup({.x = 240, .y = 0, .halfWidth = 8, .halfHeight = 8});
    d.rig.steps(20);
    ASSERT_EQ(d.rig.world.bodyCount(), 21u);
    d.oil.clear();
    EXPECT_EQ(d.rig.world.bodyCount(), 1u);
    EXPECT_EQ(d.layer->numChildren(), 0u);
    EXPECT_EQ(d.oil.liveCount(), 0u);
    // The system goes on emitting after a clear.
    EXPECT_EQ(d.oil.createGroup({.count = 2}).size(), 2u);
}

TEST(ParticleSystem, AnAreaOutlivesNoSystem) {
    PhysicsRig rig;
    {
        ParticleSystem oil(rig.world, {}, [&](const ParticleSpawn&) { return rig.root->make<Circle>(3.0f); });
        oil.setArea([] { return Bounds{0, 0, 480, 320}; });
        oil.createGroup({.count = 3});
    }
    // The step listener went with the system: stepping calls nothing that is gone.
    rig.steps(5);
    EXPECT_EQ(rig.world.bodyCount(), 3u);
}

}  // namespace
}  // namespace eng::test
