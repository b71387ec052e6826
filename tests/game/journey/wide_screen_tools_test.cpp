// The jet on screens of every shape: its stream aimed at each dirt splat where the child sees it washes
// the splat off, so all five stars of its meter can be earned on a wide phone as on the 3:2 screen.
#include <gtest/gtest.h>

#include "wash_rig.h"

namespace cw::test {
namespace {

struct Screen {
    int w, h;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.w << "x" << s.h; }

class JetOnScreen : public ::testing::TestWithParam<Screen> {};

TEST_P(JetOnScreen, EverySplatTheStreamIsAimedAtWashesOffAndLightsAStar) {
    WashRig w(1, GetParam().w, GetParam().h);
    ASSERT_TRUE(w.level);
    Level& level = *w.level;
    auto button = level.actionbuttons[5].lock();
    const eng::Vec2 b = button->localToContent(0, 0);
    ASSERT_GT(b.x, w.rig.game->layout.soX);
    ASSERT_LT(b.x, 480 - w.rig.game->layout.soX) << "button 6 is on screen";
    w.tap(b);
    w.runFor(400);
    ASSERT_EQ(level.selection.currenttool, 6);

    auto circle = level.al_gfx.tool6hitcircle.lock();
    float fx = 240, fy = 150;
    w.touch(eng::TouchPhase::Began, fx, fy);
    w.touch(eng::TouchPhase::Moved, fx + 2, fy);
    fx += 2;
    for (size_t i = 0; i < 5; ++i) {
        auto splat = level.rig.dirtsplats[i].lock();
        ASSERT_GT(splat->alpha, 0);
        // Glide the finger until the stream's impact point stands on the splat as the child sees it.
        const eng::Vec2 target = splat->localToContent(0, 0);
        for (int step = 0; step < 60; ++step) {
            const eng::Vec2 hit = circle->localToContent(0, 0);
            const float dx = target.x - hit.x, dy = target.y - hit.y;
            if (std::abs(dx) < 1 && std::abs(dy) < 1) break;
            fx += std::clamp(dx, -8.0f, 8.0f);
            fy += std::clamp(dy, -8.0f, 8.0f);
            w.touch(eng::TouchPhase::Moved, fx, fy);
        }
        for (int f = 0; f < 150 && splat->alpha > 0; ++f) {
            fx += (f % 2 ? 1.0f : -1.0f);
            w.touch(eng::TouchPhase::Moved, fx, fy);
        }
        EXPECT_LE(splat->alpha, 0) << "splat " << i + 1 << " at " << target.x << ", " << target.y;
        w.touch(eng::TouchPhase::Moved, fx, fy);  // the star comes in the next frame
    }
    w.touch(eng::TouchPhase::Ended, fx, fy);
    w.runFor(200);
    EXPECT_EQ(level.meters.toolstars[5].activestars, 5);
}

INSTANTIATE_TEST_SUITE_P(Shapes, JetOnScreen,
                         ::testing::Values(Screen{960, 640}, Screen{2400, 1080}, Screen{2000, 1200},
                                           Screen{1024, 768}),
                         [](const auto& i) { return std::to_string(i.param.w) + "x" + std::to_string(i.param.h); });

}  // namespace
}  // namespace cw::test
