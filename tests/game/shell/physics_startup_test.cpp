/*
 * Checks that start-up takes the physics world from the services, keeps it on the game and runs it
 * at 60 units a metre with a gravity of 6 along y, and that a game given none still starts and
 * runs frames.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
#include "tests/game/shell/shell_rig.h"

namespace cw::test {
namespace {

TEST(StartUp, StartsThePhysicsWorld) {
    ShellRig rig;
    rig.registerWithProbes();
    eng::PhysicsWorld world;
    rig.game->services.physics = &world;
    rig.game->start();
    EXPECT_EQ(rig.game->physics, &world);
    EXPECT_TRUE(world.isRunning());
    EXPECT_FLOAT_EQ(world.unitsPerMetre(), 60);
    EXPECT_FLOAT_EQ(world.gravity().x, 0);
    EXPECT_FLOAT_EQ(world.gravity().y, 6);
}

TEST(StartUp, GoesOnWithoutAPhysicsWorld) {
    ShellRig rig;
    rig.registerWithProbes();
    rig.game->start();
    EXPECT_EQ(rig.game->physics, nullptr);
    rig.runFrames(5);
}

}  // namespace
}  // namespace cw::test
