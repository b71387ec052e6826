#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/app/app.h"
#include "engine/core/log.h"

namespace eng {
namespace {

// The program's frame loop steps its one physics world after the stage, one fixed step a frame.
TEST(AppPhysics, TheFrameLoopStepsTheWorld) {
    auto dir = std::filesystem::temp_directory_path() / ("cw_app_physics_" + std::to_string(getpid()));
    log::setSink([](const std::string&) {});
    {
        Options o;
        o.script = "script";
        o.headless = true;
        o.assets = CARWASH_ASSET_DIR;
        o.dataDir = (dir / "data").string();
        o.seed = 1;
        App app(o);
        std::string error;
        ASSERT_TRUE(app.init(&error)) << error;
        ASSERT_TRUE(app.physics);
        auto ball = app.engine.stage.root().make<Circle>(3.0f);
        app.physics->addCircle(*ball, 3, {.type = BodyType::Dynamic});

        for (int i = 0; i < 10; ++i) app.engine.step();
        EXPECT_EQ(app.physics->steps(), 0u);  // nobody started it yet
        EXPECT_FLOAT_EQ(ball->y, 0);

        app.physics->start(60, 0, 6);
        for (int i = 0; i < 60; ++i) app.engine.step();
        EXPECT_EQ(app.physics->steps(), 60u);
        EXPECT_NEAR(ball->y, 180, 6);
    }
    log::setSink(nullptr);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace eng
