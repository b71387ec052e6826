// The drive-out as a child hears and sees it: each car honks twice, its engine starts while the old one
// fades, the car leaves by the right edge of whatever screen it is on, and the music fades at the end.
#include <gtest/gtest.h>

#include "wash_rig.h"

namespace cw::test {
namespace {

struct DriveOutCase {
    int car;
    int pixelW, pixelH;
};

class DriveOut : public ::testing::TestWithParam<DriveOutCase> {};

TEST_P(DriveOut, TwoHonksTheEngineAndTheFadesComeOnTimeAndTheCarLeavesTheScreen) {
    const auto c = GetParam();
    WashRig w(c.car, c.pixelW, c.pixelH);
    auto& rig = w.rig;
    ASSERT_TRUE(w.level);
    Level& level = *w.level;
    ASSERT_EQ(rig.game->buttonsactive, 1);
    for (int tool = 1; tool <= 9; ++tool)
        for (int k = 0; k < 5; ++k) level.meters.awardstar(tool);
    level.meters.awardstar(10);
    rig.runFor(1000);
    auto button = level.al_gfx.moveoutbutton.lock();
    ASSERT_FLOAT_EQ(button->alpha, 1);

    rig.trace.clear();
    const eng::Vec2 at = button->localToContent(0, 0);
    rig.engine.queueTouch(1, eng::TouchPhase::Began, at.x, at.y);
    rig.engine.step();
    rig.engine.queueTouch(1, eng::TouchPhase::Ended, at.x, at.y);
    rig.engine.step();
    const double tap = rig.engine.clock.nowMs();
    auto car = level.al_groups.objgroup.lock();
    ASSERT_TRUE(car);
    const float right = rig.game->layout.W - rig.game->layout.soX;
    rig.runFor(3000);

    // Times from the tap's frame; one frame of slack.
    auto near = [&](const nlohmann::json& e, double ms) { return std::abs(e["t"].get<double>() - tap - ms) <= 20; };
    std::vector<double> horns, engines;
    for (const auto& e : rig.events("sound.play")) {
        if (e["channel"] == 26) horns.push_back(e["t"].get<double>() - tap);
        if (e["channel"] == 25) engines.push_back(e["t"].get<double>() - tap);
    }
    ASSERT_EQ(horns.size(), 2u) << "car " << c.car << ": the horn honks twice (the first must end in time)";
    EXPECT_NEAR(horns[0], 220 + 300, 20);
    EXPECT_NEAR(horns[1], 220 + 600, 20);
    ASSERT_EQ(engines.size(), 1u);
    EXPECT_NEAR(engines[0], 220 + 500, 20);
    bool engineFade = false, musicFade = false;
    for (const auto& e : rig.events("channel.volume")) {
        if (e["channel"] == 25 && e["volume"] == 0 && e["fade"] == 2000 && near(e, 220)) engineFade = true;
        if (e["channel"] == 2 && e["volume"] == 0 && e["fade"] == 1200 && near(e, 220 + 2500)) musicFade = true;
    }
    EXPECT_TRUE(engineFade) << "the engine fades out from when the button has gone";
    EXPECT_TRUE(musicFade) << "the music fades when the car has arrived";
    // Arrived: wholly past the right edge of the screen (the car is far under 480 units wide).
    EXPECT_GE(car->x, 240 + (right - rig.game->layout.soX) - 1);
    EXPECT_TRUE(rig.game->ls->closing());
}

INSTANTIATE_TEST_SUITE_P(Cars, DriveOut,
                         ::testing::Values(DriveOutCase{1, 960, 640}, DriveOutCase{2, 960, 640},
                                           DriveOutCase{5, 960, 640}, DriveOutCase{9, 960, 640},
                                           DriveOutCase{12, 960, 640}, DriveOutCase{3, 2400, 1080},
                                           DriveOutCase{7, 1024, 768}),
                         [](const auto& i) {
                             return "car" + std::to_string(i.param.car) + "_" + std::to_string(i.param.pixelW) +
                                    "x" + std::to_string(i.param.pixelH);
                         });

}  // namespace
}  // namespace cw::test
