#include <gtest/gtest.h>

#include "tests/engine/app/headless_app.h"

namespace eng {
namespace {

// The program's frame loop steps its one physics world after the stage, one fixed step a frame.
TEST(AppPhysics, TheFrameLoopStepsTheWorld) {
    test::HeadlessApp headless("app_physics");
    App& app = headless.app;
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

}  // namespace
}  // namespace eng
