// A whole wash as a child plays it, through touches only: each of the ten tools is picked on the strip
// and used on the car until at least 46 meter stars are lit; the move-out button then drives the car out
// and the menu opens on it with the total the wash saved.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/level/magnifier/magnifier.h"
#include "wash_rig.h"

namespace cw::test {
namespace {

// Built with the rig's defaults: car 1 at 960x640, handed over 7000 ms after the car was asked
// for, when input is open. w.level stays null if the play scene did not come up, and the helpers
// below dereference it unchecked, so a test has to assert it before calling them.
struct WholeWash : ::testing::Test {
    WashRig w;
    Level& level() { return *w.level; }
    // Adds up the lit stars of every meter the level holds; the special buttons' meters never
    // light, so the sum is that of the ten tools.
    int lit() const {
        int n = 0;
        for (const auto& m : w.level->meters.toolstars) n += m.activestars;
        return n;
    }
    // Meters count from 1 as the tools do, while toolstars counts from 0: stars(5) reads
    // toolstars[4].
    int stars(int meter) const { return w.level->meters.toolstars[size_t(meter - 1)].activestars; }
    // A finger along the polyline through pts in ms, moving every frame.
    void path(double ms, std::vector<eng::Vec2> pts) {
        // at[i] is the distance along the line from the first point to point i. It lets the finger
        // keep one speed over segments of different length. The path needs at least two points,
        // since the loop reads at[1].
        std::vector<float> at{0};
        for (size_t i = 1; i < pts.size(); ++i)
            at.push_back(at.back() + std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y));
        w.touch(eng::TouchPhase::Began, pts[0].x, pts[0].y);
        const int frames = int(ms / (1000.0 / 60));
        size_t seg = 1;
        eng::Vec2 p = pts[0];
        for (int f = 1; f <= frames; ++f) {
            const float d = at.back() * float(f) / float(frames);
            while (seg + 1 < pts.size() && at[seg] < d) ++seg;
            // The scroll path in pick has lengths 0, 100, 250. Halfway d is 125, so seg is 2, k is
            // 25 / 150 and x is 300 - 25 = 275. Two equal points make a segment of length 0, where
            // k is set to 1 instead of dividing by zero.
            const float k = at[seg] == at[seg - 1] ? 1 : (d - at[seg - 1]) / (at[seg] - at[seg - 1]);
            p = {pts[seg - 1].x + (pts[seg].x - pts[seg - 1].x) * k, pts[seg - 1].y + (pts[seg].y - pts[seg - 1].y) * k};
            w.touch(eng::TouchPhase::Moved, p.x, p.y);
        }
        w.touch(eng::TouchPhase::Ended, p.x, p.y);
    }
    // Takes tool n from the strip, scrolling the strip first if its button is off screen.
    void pick(int n) {
        auto button = level().actionbuttons[size_t(n - 1)].lock();
        // The content is 480 wide, so a button centre beyond 470 is at the edge or past it. The
        // finger then drags the strip 250 to the left, and the button's place is read again
        // afterwards because it has moved.
        if (button->localToContent(0, 0).x > 470) {
            path(1100, {{400, 283.5f}, {300, 283.5f}, {150, 283.5f}});
            w.runFor(300);
        }
        w.tap(button->localToContent(0, 0));
        w.runFor(500);
        // A failed ASSERT leaves pick alone, not the test that called it; the star checks after it
        // still run.
        ASSERT_EQ(level().selection.currenttool, n);
    }
    static std::vector<eng::Vec2> rows() {  // back and forth over the whole body
        return {{150, 100}, {330, 100}, {330, 170}, {150, 170}, {150, 110}, {320, 110}, {320, 160}, {160, 160}, {200, 130}};
    }
    void magnifier() {
        auto& mag = *level().magnifier;
        auto glass = level().toolgroups[4].lock();
        const float stripTop = level().bottomgroup.lock()->contentBounds().yMin;
        for (auto& b : mag.alienbugs) {
            auto bug = b.sprite.lock();
            const float bx = b.originalX, by = b.originalY;
            // Solves bx = kFinderX + 2 * (g.x - 240) for the glass, and the same for y around 160:
            // one unit of glass travel covers two units of bug position. A bug 40 to the right of
            // kFinderX needs the glass at x = 260.
            const eng::Vec2 g{240 + (bx - Magnifier::kFinderX) / 2, 160 + (by - Magnifier::kFinderY) / 2};
            // Leaves out bugs for which the glass would have to stand on the strip or off the
            // sides, or its finder too near the top edge.
            if (g.y > stripTop - 4 || g.x < 0 || g.x > 480 || g.y + Magnifier::kFinderY < 30) continue;
            // Hold the glass and glide it until it stands at g, then lift the finger.
            const eng::Vec2 now = glass->localToContent(0, 0);
            w.touch(eng::TouchPhase::Began, now.x, now.y);
            // The glass's place is read anew each frame and the finger goes at most 6 units per
            // axis beyond it, so the glide corrects itself. It ends within half a unit of g or
            // after 120 frames.
            for (int f = 0; f < 120; ++f) {
                const eng::Vec2 at = glass->localToContent(0, 0);
                const float dx = std::clamp(g.x - at.x, -6.0f, 6.0f), dy = std::clamp(g.y - at.y, -6.0f, 6.0f);
                if (std::abs(g.x - at.x) < 0.5f && std::abs(g.y - at.y) < 0.5f) break;
                w.touch(eng::TouchPhase::Moved, now.x + (at.x - now.x) + dx, now.y + (at.y - now.y) + dy);
            }
            const eng::Vec2 held = glass->localToContent(0, 0);
            w.touch(eng::TouchPhase::Ended, held.x, held.y);
            w.runFor(300);
            w.tap(bug->localToContent(0, 0));
            w.runFor(600);
        }
    }
};

TEST_F(WholeWash, TenToolsThroughTouchesLightFortySixStarsAndTheCarDrivesOutToTheMenu) {
    ASSERT_TRUE(w.level);
    pick(1);
    path(7000, {{120, 100}, {360, 100}, {360, 180}, {120, 180}, {120, 120}, {340, 120}, {340, 160}, {140, 160}});
    path(7000, {{200, 140}, {300, 140}, {300, 110}, {180, 110}, {180, 170}, {320, 170}, {250, 130}, {150, 150}});
    EXPECT_EQ(stars(1), 5) << "foam";
    pick(2);
    path(13500, {{200, 90}, {300, 90}, {300, 100}, {180, 100}, {180, 90}, {320, 90}, {240, 95}});
    EXPECT_EQ(stars(2), 5) << "shower";
    pick(3);
    std::vector<eng::Vec2> front, rear;
    // Eighteen points round a small diamond centred on (110, 195) for the front tire; the rear one
    // is the same ring moved 270 to the right.
    for (int k = 0; k < 18; ++k) {
        const eng::Vec2 ring[] = {{98, 195}, {110, 185}, {122, 195}, {110, 205}};
        front.push_back(ring[k % 4]);
        rear.push_back({ring[k % 4].x + 270, ring[k % 4].y});
    }
    path(8000, front);
    path(8000, rear);
    EXPECT_EQ(stars(3), 5) << "tires";
    pick(4);
    std::vector<eng::Vec2> brush;
    for (int k = 0; k < 6; ++k)
        for (eng::Vec2 p : {eng::Vec2{140, 110}, {340, 110}, {340, 170}, {140, 170}}) brush.push_back(p);
    path(20500, brush);
    EXPECT_EQ(stars(4), 5) << "brush";
    pick(5);
    magnifier();
    EXPECT_GE(stars(5), 1) << "magnifier";
    pick(6);
    std::vector<eng::Vec2> jet;
    // Twelve rows, 20 apart, run left to right and right to left in turn. With the shift added,
    // the first goes from (209, 34) to (459, 34) and the second back from (459, 54).
    for (int k = 0, iy = 10; iy <= 230; ++k, iy += 20)
        for (float ix : k % 2 == 0 ? std::vector<float>{100, 350} : std::vector<float>{350, 100})
            jet.push_back({ix + 109, float(iy) + 24});
    path(26000, jet);
    EXPECT_EQ(stars(6), 5) << "jet";
    pick(7);
    path(15500, rows());
    EXPECT_EQ(stars(7), 5) << "drip";
    // The first entry spells out std::pair because plain braces give the loop no type to deduce.
    for (auto [tool, ms] : {std::pair{8, 24000.0}, {9, 19000.0}, {10, 14000.0}}) {
        pick(tool);
        path(ms, rows());
        EXPECT_EQ(stars(tool), 5) << "tool " << tool;
    }
    w.runFor(1000);
    // Nine tools with five stars make 45, and the one star asked of the magnifier makes 46, the
    // count at which the move-out button appears.
    ASSERT_GE(lit(), 46);
    auto moveout = level().al_gfx.moveoutbutton.lock();
    ASSERT_FLOAT_EQ(moveout->alpha, 1);
    // Read before the tap, because the menu replaces the scene that w.level came from.
    const int total = level().meters.starcountnumbertopright;
    w.tap(moveout->localToContent(0, 0));
    w.runFor(12000);
    EXPECT_EQ(w.rig.engine.scenes->currentName(), "mainmenu");
    const auto d = w.rig.game->dump();
    EXPECT_EQ(d["menu"]["currentSlide"], 1);
    EXPECT_EQ(d["state"]["starcounter"], total);
    EXPECT_EQ(d["starfile"], std::to_string(total) + "\n");
    EXPECT_EQ(w.rig.engine.errors.count(), 0);
}

}  // namespace
}  // namespace cw::test
