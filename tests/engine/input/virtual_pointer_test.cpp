#include "engine/input/virtual_pointer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {
using namespace eng;

struct Touch {
    TouchPhase phase;
    float x, y;
};

struct PointerRig {
    std::vector<Touch> touches;
    VirtualPointer p{[this](TouchPhase ph, float x, float y) { touches.push_back({ph, x, y}); }};
    Bounds screen;
    PointerRig() {
        screen.add(0, 0);
        screen.add(480, 320);
    }
    // Frames of 1000/60 ms, as the engine steps them.
    void frames(int n) {
        for (int i = 0; i < n; ++i) p.update(1000.0 / 60, screen);
    }
    std::vector<TouchPhase> phases() const {
        std::vector<TouchPhase> out;
        for (auto& t : touches) out.push_back(t.phase);
        return out;
    }
};

TEST(VirtualPointer, HiddenUntilAKeyAndTheFirstPressOnlyShowsIt) {
    PointerRig r;
    EXPECT_FALSE(r.p.visible());
    EXPECT_FALSE(r.p.key("F1", "down"));  // not one of its keys: left to others
    EXPECT_FALSE(r.p.visible());
    EXPECT_TRUE(r.p.key("Space", "down"));
    EXPECT_TRUE(r.p.visible());
    EXPECT_TRUE(r.p.key("Space", "up"));
    EXPECT_TRUE(r.touches.empty()) << "a press where the child could not see the pointer touched";
    // Now seen, a press is a tap where it stands.
    r.p.key("Return", "down");
    r.p.key("Return", "up");
    ASSERT_EQ(r.phases(), (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
    EXPECT_EQ(r.touches[0].x, 240);
    EXPECT_EQ(r.touches[0].y, 160);
}

TEST(VirtualPointer, HeldKeysAccelerateAcrossTheScreenInAboutASecondWhileATapAimsFinely) {
    PointerRig r;
    r.p.realPointerUsed(0, 160);  // start at the left edge
    r.p.key("Right", "down");
    int frames = 0;
    while (r.p.x() < 480 && frames < 600) {
        r.frames(1);
        ++frames;
    }
    const double seconds = frames / 60.0;
    EXPECT_GT(seconds, 0.75);
    EXPECT_LT(seconds, 1.2);
    EXPECT_EQ(r.p.x(), 480) << "kept inside the screen";
    r.p.key("Right", "up");
    // A window made narrower brings the finger standing at its edge back into view.
    r.screen = {0, 0, 400, 320};
    r.frames(1);
    EXPECT_EQ(r.p.x(), 400);

    // A quick tap of a key, three frames, moves a few units only: small buttons can be aimed at.
    const float x0 = r.p.x();
    r.p.key("A", "down");
    r.frames(3);
    r.p.key("A", "up");
    r.frames(10);
    EXPECT_GT(x0 - r.p.x(), 0.5f);
    EXPECT_LT(x0 - r.p.x(), 5.0f);

    // Diagonals go at the same speed as straight lines.
    r.p.realPointerUsed(100, 100);
    r.p.key("Down", "down");
    r.frames(6);
    r.p.key("Down", "up");
    const float straight = r.p.y() - 100;
    r.p.realPointerUsed(100, 100);
    r.p.key("Down", "down");
    r.p.key("D", "down");
    r.frames(6);
    EXPECT_NEAR(r.p.x() - 100, r.p.y() - 100, 1e-4);
    EXPECT_NEAR(std::hypot(r.p.x() - 100, r.p.y() - 100), straight, 1e-3);
}

TEST(VirtualPointer, MovingWhileDownDragsAndItLiftsOnlyWhenTheLastButtonLetsGo) {
    PointerRig r;
    r.p.key("Up", "down");  // shows it
    r.p.key("Up", "up");
    const float y0 = r.p.y();
    r.p.key("Space", "down");
    r.p.padButton(0, "a", true);  // the controller's A joins in
    r.p.padButton(0, "dpup", true);
    r.frames(10);
    r.p.key("Space", "up");
    r.frames(10);
    ASSERT_TRUE(r.p.isDown());
    r.p.padButton(0, "a", false);
    r.p.padButton(0, "dpup", false);
    ASSERT_GE(r.touches.size(), 4u);
    EXPECT_EQ(r.touches.front().phase, TouchPhase::Began);
    EXPECT_EQ(r.touches.front().y, y0);
    EXPECT_EQ(r.touches.back().phase, TouchPhase::Ended);
    EXPECT_LT(r.touches.back().y, y0);
    EXPECT_EQ(r.touches.back().y, r.p.y());
    for (size_t i = 1; i + 1 < r.touches.size(); ++i) EXPECT_EQ(r.touches[i].phase, TouchPhase::Moved);
}

TEST(VirtualPointer, AControllerPulledOutMidDragLiftsTheFingerAndStopsIt) {
    PointerRig r;
    r.p.padStick(3, 0.9f, 0);  // the stick shows it
    r.p.padStick(3, 0, 0);
    r.p.padButton(3, "a", true);
    r.p.padButton(3, "dpright", true);
    r.p.padStick(3, 0, 1);
    r.frames(5);
    r.p.padRemoved(3);
    ASSERT_EQ(r.touches.back().phase, TouchPhase::Ended);
    EXPECT_FALSE(r.p.isDown());
    const float x = r.p.x(), y = r.p.y();
    const size_t n = r.touches.size();
    r.frames(30);
    EXPECT_EQ(r.p.x(), x);
    EXPECT_EQ(r.p.y(), y);
    EXPECT_EQ(r.touches.size(), n);
    // Its buttons' releases never come; a new press elsewhere works as usual.
    r.p.padButton(4, "a", true);
    r.p.padButton(4, "a", false);
    EXPECT_EQ(r.touches.size(), n + 2);
}

TEST(VirtualPointer, ARealMouseOrFingerLiftsAndHidesItAndItComesBackWhereTheMouseWas) {
    PointerRig r;
    r.p.key("Left", "down");
    r.p.key("Space", "down");
    r.p.key("Space", "up");
    r.p.key("Space", "down");
    r.frames(3);
    r.p.realPointerUsed(400, 50);
    EXPECT_FALSE(r.p.visible());
    ASSERT_EQ(r.touches.back().phase, TouchPhase::Ended);
    const size_t n = r.touches.size();
    r.frames(30);  // Left is still held on the keyboard: the hidden pointer does not wander
    r.p.key("Space", "up");
    r.p.key("Left", "up");
    EXPECT_EQ(r.touches.size(), n);
    EXPECT_EQ(r.p.x(), 400);
    EXPECT_EQ(r.p.y(), 50);
    r.p.key("Down", "down");
    EXPECT_TRUE(r.p.visible());
}

TEST(VirtualPointer, TheStickCreepsWhenTiltedALittleAndRestsInsideItsDeadZone) {
    PointerRig r;
    r.p.padStick(0, 0.15f, 0.1f);  // a stick at rest
    r.frames(30);
    EXPECT_FALSE(r.p.visible());
    EXPECT_EQ(r.p.x(), 240);
    r.p.padStick(0, 0.4f, 0);
    r.frames(30);
    const float slow = r.p.x() - 240;
    r.p.realPointerUsed(240, 160);
    r.p.padStick(0, 1, 0);
    r.frames(30);
    const float fast = r.p.x() - 240;
    EXPECT_GT(slow, 0);
    EXPECT_LT(slow, fast / 3);
    // Let go of everything (the window lost the focus): a held finger lifts.
    r.p.key("Space", "down");
    r.p.releaseAll();
    r.frames(10);
    EXPECT_FALSE(r.p.isDown());
}

}  // namespace
