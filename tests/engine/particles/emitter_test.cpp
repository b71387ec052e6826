/*
 * Steps emitters through simulated time and compares the quads they would draw with positions,
 * sizes and colours worked out by hand. Definitions start from ParticlesRig::still() and change
 * only the keys under test, so a particle's state follows from its age and a few numbers. Where
 * one exact particle matters, oneFrameBurst() and emitOneFrame() leave just the newborn of the
 * first frame, and run() then ages them. The other tests count particles to check birth rate, pool
 * limit and the playing, paused and stopped states.
 */
#include <cmath>

#include "tests/engine/particles/particles_rig.h"

namespace eng::test {
namespace {

constexpr double kFrame = 1000.0 / 60.0;

// A pool this large emits several identical particles on the very first frame; stopping then leaves
// exactly those to watch.
nlohmann::json oneFrameBurst(double lifeSec) {
    auto j = ParticlesRig::still();
    // Births per second are pool size over life: with a life of 5 seconds that is 120 a second, or
    // two in the first frame.
    j["maxParticles"] = 600;
    j["particleLifespan"] = lifeSec;
    return j;
}
// The frame that creates particles does not age them, so a run() after this starts from age zero.
// The order matters: stopping before the advance would leave nothing to watch.
void emitOneFrame(Emitter& e) {
    e.advance(kFrame);
    e.stop();
    ASSERT_GT(e.particleCount(), 0u);
}

TEST(Emitter, EmitsAtPoolSizeOverLifeAndNeverOverfillsThePool) {
    ParticlesRig rig;
    auto j = ParticlesRig::still();
    j["maxParticles"] = 30;
    j["particleLifespan"] = 2.0;  // 15 a second
    auto e = rig.emitter(j);
    run(*e, 1000);
    EXPECT_NEAR(static_cast<double>(e->particleCount()), 15, 1);
    size_t most = 0;
    for (int frame = 0; frame < 300; ++frame) {
        e->advance(kFrame);
        most = std::max(most, e->particleCount());
    }
    // At 15 a second and 2 seconds of life the count climbs to 30 and stays there. Tracking the
    // highest count over five more seconds shows that the pool fills up and is not exceeded.
    EXPECT_EQ(most, 30u);
    EXPECT_GE(e->particleCount(), 28u);  // births keep pace with deaths
}

TEST(Emitter, AbsoluteParticlesStayWhereTheyWereEmitted) {
    ParticlesRig rig;
    auto parent = rig.root->make<Group>();
    parent->x = 1000;  // the parent's own offset is the renderer's business, not the particles'
    auto e = newEmitter(*parent, ParticlesRig::def(ParticlesRig::still()), rig.random);
    ASSERT_TRUE(e->absolutePosition);  // the game's usual case is the default
    e->x = 100;
    e->y = 50;
    run(*e, 200);
    const size_t early = e->particleCount();
    ASSERT_GT(early, 0u);
    e->x = 300;
    e->y = 80;
    run(*e, 200);
    size_t atOld = 0, atNew = 0;
    for (const auto& q : quads(*e)) {
        if (q.x == 100 && q.y == 50) ++atOld;
        else if (q.x == 300 && q.y == 80) ++atNew;
        else ADD_FAILURE() << "particle at " << q.x << ", " << q.y;
    }
    // This holds only while both runs together, 400 ms, are shorter than a particle's life;
    // otherwise early ones would be gone.
    EXPECT_EQ(atOld, early);
    EXPECT_GT(atNew, 0u);
}

TEST(Emitter, RelativeParticlesMoveTurnAndScaleWithTheEmitter) {
    ParticlesRig rig;
    auto j = ParticlesRig::still();
    j["speed"] = 60;  // along +x
    auto e = rig.emitter(j);
    e->absolutePosition = false;
    e->x = 100;
    e->y = 50;
    run(*e, 500);
    auto before = quads(*e);
    e->x = 300;
    e->rotation = 90;
    e->xScale = e->yScale = 2;
    // Nothing is advanced between the two snapshots, so each difference comes from the emitter's
    // own position, rotation and scale. A particle 30 along +x moves from (130, 50) to (300, 110).
    auto after = quads(*e);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        const float dx = before[i].x - 100;  // distance travelled along +x
        EXPECT_NEAR(after[i].x, 300, 1e-3);
        EXPECT_NEAR(after[i].y, 50 + 2 * dx, 1e-3);  // turned to +y, doubled
        EXPECT_FLOAT_EQ(after[i].size, 2 * before[i].size);
        EXPECT_FLOAT_EQ(after[i].rotation, before[i].rotation + 90);
    }
}

TEST(Emitter, GravityModeFollowsAngleSpeedAndGravity) {
    struct Case {
        const char* label;
        double angle;
        bool flipped;
        float dirX, dirY;
    };
    for (const Case& c : {Case{"0 points right", 0, false, 1, 0}, Case{"90 points down", 90, false, 0, 1},
                          Case{"flipped: 90 points up", 90, true, 0, -1}, Case{"180 points left", 180, false, -1, 0}}) {
        SCOPED_TRACE(c.label);
        ParticlesRig rig;
        auto j = oneFrameBurst(5.0);
        j["speed"] = 100;
        j["angle"] = c.angle;
        j["yCoordFlipped"] = c.flipped ? 1 : 0;
        auto e = rig.emitter(j);
        emitOneFrame(*e);
        run(*e, 1000);
        auto q = quads(*e);
        // One second at speed 100 covers 100 units along the expected direction, so 90 degrees
        // ends near (0, 100), or (0, -100) when flipped.
        EXPECT_NEAR(q[0].x, 100 * c.dirX, 0.5);
        EXPECT_NEAR(q[0].y, 100 * c.dirY, 0.5);
    }
    // Gravity accelerates: v += g dt, p += v dt.
    ParticlesRig rig;
    auto j = oneFrameBurst(5.0);
    j["gravityy"] = 60;
    auto e = rig.emitter(j);
    emitOneFrame(*e);
    run(*e, 1000);
    const double dt = kFrame / 1000, n = 60;
    // Velocity is updated before position, so frame k moves the particle by 60 * k * dt * dt. Over
    // 60 frames that sums to 60 / 3600 * 1830 = 30.5, where the continuous formula gives 30. The
    // tight tolerance therefore fixes the order of the two updates and the frame length.
    EXPECT_NEAR(quads(*e)[0].y, 60 * dt * dt * n * (n + 1) / 2, 0.01);
}

TEST(Emitter, RadialAndTangentialAccelerationBendThePath) {
    ParticlesRig rig;
    auto j = oneFrameBurst(5.0);
    j["speed"] = 50;
    j["radialAcceleration"] = 100;  // pushes outwards, here along +x
    auto radial = rig.emitter(j);
    j["radialAcceleration"] = 0;
    j["tangentialAcceleration"] = 100;  // perpendicular: (-ry, rx) of +x is +y
    auto tangential = rig.emitter(j);
    emitOneFrame(*radial);
    emitOneFrame(*tangential);
    run(*radial, 500);
    run(*tangential, 500);
    // Speed alone would reach 25 in half a second; the extra 5 can only come from the outward
    // push.
    EXPECT_GT(quads(*radial)[0].x, 0.5 * 50 + 5);
    EXPECT_NEAR(quads(*radial)[0].y, 0, 1e-3);
    EXPECT_GT(quads(*tangential)[0].y, 5);
}

TEST(Emitter, RadialModeOrbitsFromTheStartRadiusToTheEndRadius) {
    ParticlesRig rig;
    auto j = oneFrameBurst(2.0);
    j["emitterType"] = 1;
    j["angle"] = 0;
    j["maxRadius"] = 40;
    j["minRadius"] = 20;
    j["rotatePerSecond"] = 90;
    auto e = rig.emitter(j);
    emitOneFrame(*e);
    auto q = quads(*e);
    EXPECT_NEAR(q[0].x, -40, 1e-3);  // p = origin + (-cos a, -sin a) * radius
    EXPECT_NEAR(q[0].y, 0, 1e-3);
    run(*e, 1000);  // a quarter turn, half way to the end radius
    q = quads(*e);
    // After one of two seconds the angle is 90 and the radius 30, half way from 40 to 20, so the
    // formula above gives (0, -30).
    EXPECT_NEAR(q[0].x, 0, 0.5);
    EXPECT_NEAR(q[0].y, -30, 0.5);
}

TEST(Emitter, SizeRotationAndColourMoveFromStartToFinishOverTheLife) {
    ParticlesRig rig;
    auto j = oneFrameBurst(1.0);
    j["startParticleSize"] = 10;
    j["finishParticleSize"] = 30;
    j["rotationStart"] = 0;
    j["rotationEnd"] = 180;
    j["startColorRed"] = 1;
    j["finishColorRed"] = 0;
    j["startColorAlpha"] = 1;
    j["finishColorAlpha"] = 0;
    j["startColorVarianceBlue"] = 5;  // huge variance still lands inside 0..1
    auto e = rig.emitter(j);
    emitOneFrame(*e);
    run(*e, 500);
    auto q = quads(*e);
    // Half of the one-second life has passed, so each value is half way: size 10 + 20 * 0.5 = 20,
    // rotation 90, red and alpha 0.5.
    EXPECT_NEAR(q[0].size, 20, 0.2);
    EXPECT_NEAR(q[0].rotation, 90, 1);
    EXPECT_NEAR(q[0].color.r, 0.5, 0.01);
    EXPECT_NEAR(q[0].color.a, 0.5, 0.01);
    EXPECT_GE(q[0].color.b, 0);
    EXPECT_LE(q[0].color.b, 1);
}

TEST(Emitter, StartColourSetInCodeColoursTheParticlesEmittedAfterIt) {
    ParticlesRig rig;
    auto j = ParticlesRig::still();
    j["maxParticles"] = 120;  // two a frame
    auto e = rig.emitter(j);
    run(*e, 100);
    const size_t whiteOnes = e->particleCount();
    e->setStartColor(0.2f, 0.4f, 0.6f);
    e->advance(kFrame);  // the newborn are not aged yet
    size_t tinted = 0;
    for (const auto& q : quads(*e)) {
        if (q.color.r == 1.0f) continue;
        EXPECT_NEAR(q.color.r, 0.2, 1e-4);
        EXPECT_NEAR(q.color.g, 0.4, 1e-4);
        EXPECT_NEAR(q.color.b, 0.6, 1e-4);
        ++tinted;
    }
    // Each particle is either white from before the change or tinted after it, so the new colour
    // must not reach those already alive.
    EXPECT_EQ(tinted + whiteOnes, e->particleCount());
    EXPECT_GT(tinted, 0u);
}

TEST(Emitter, StopPauseAndStartFollowTheStates) {
    ParticlesRig rig;
    auto e = rig.emitter(ParticlesRig::still());
    EXPECT_STREQ(e->stateName(), "playing");
    run(*e, 500);
    auto frozen = quads(*e);

    e->pause();
    EXPECT_STREQ(e->stateName(), "paused");
    run(*e, 3000);  // nothing ages and nothing is born
    // Had the particles aged during these three seconds they would have died, and had births gone
    // on there would be more.
    EXPECT_EQ(quads(*e).size(), frozen.size());

    e->start();
    EXPECT_STREQ(e->stateName(), "playing");
    run(*e, 100);
    EXPECT_GT(e->particleCount(), frozen.size());

    e->stop();
    EXPECT_STREQ(e->stateName(), "stopped");
    EXPECT_FALSE(e->emitting());
    const size_t live = e->particleCount();
    run(*e, 700);  // live ones finish their life, no new ones
    EXPECT_LT(e->particleCount(), live);
    EXPECT_GT(e->particleCount(), 0u);
    // By now 1300 ms have passed since stop(), long enough for the last one born to die.
    run(*e, 600);
    EXPECT_EQ(e->particleCount(), 0u);
}

TEST(Emitter, FiniteDurationStopsByItselfAndStartBurstsAgain) {
    ParticlesRig rig;
    auto j = ParticlesRig::still();
    j["duration"] = 0.1;
    j["maxParticles"] = 100;
    j["particleLifespan"] = 0.5;  // 200 a second: a burst of about 20
    auto e = rig.emitter(j);
    run(*e, 200);
    EXPECT_STREQ(e->stateName(), "stopped");
    EXPECT_NEAR(static_cast<double>(e->particleCount()), 20, 4);
    // The last births come at about 100 ms and live 500 ms, so at 700 ms all are gone.
    run(*e, 500);
    EXPECT_EQ(e->particleCount(), 0u);
    e->start();
    EXPECT_STREQ(e->stateName(), "playing");
    run(*e, 200);
    EXPECT_STREQ(e->stateName(), "stopped");
    EXPECT_NEAR(static_cast<double>(e->particleCount()), 20, 4);
}

TEST(Emitter, SameSeedSameParticles) {
    auto j = ParticlesRig::still();
    // Without variance the seed would make no difference, and c could not be told from a.
    j["speedVariance"] = 40;
    j["angleVariance"] = 180;
    auto def = ParticlesRig::def(j);
    Emitter a(def, 99), b(def, 99), c(def, 100);
    run(a, 300);
    run(b, 300);
    run(c, 300);
    auto qa = quads(a), qb = quads(b), qc = quads(c);
    ASSERT_EQ(qa.size(), qb.size());
    for (size_t i = 0; i < qa.size(); ++i) EXPECT_EQ(qa[i].x, qb[i].x);
    EXPECT_NE(qa[0].x, qc[0].x);
}

}  // namespace
}  // namespace eng::test
