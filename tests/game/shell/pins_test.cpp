#include "game/shell/pins.h"

#include <gtest/gtest.h>

#include "engine/display/group.h"
#include "engine/display/shapes.h"

namespace cw::test {
namespace {

// Menus and washes come and go many times between two changes of shape: their objects' rules must not
// pile up, and the objects still alive keep following the shape.
TEST(Pins, LiveObjectsFollowAndTheRulesOfGoneOnesDoNotPileUp) {
    Pins pins;
    float edge = 0;
    eng::Group root;
    auto keeper = root.make<eng::Rect>(10, 10);
    pins.pin(keeper, [&edge](eng::Rect& r) { r.x = edge + 5; });
    for (int visit = 0; visit < 500; ++visit) {
        auto scene = root.make<eng::Group>();
        for (int i = 0; i < 20; ++i) pins.pin(scene->make<eng::Rect>(1, 1), [&edge](eng::Rect& r) { r.x = edge; });
        scene->removeSelf();
    }
    EXPECT_LT(pins.size(), 200u);
    edge = -80;
    pins.apply();
    EXPECT_FLOAT_EQ(keeper->x, -75);
    EXPECT_EQ(pins.size(), 1u);
}

}  // namespace
}  // namespace cw::test
