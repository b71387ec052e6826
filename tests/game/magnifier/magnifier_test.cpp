// The magnifier: its snapshot, the bugs hidden in it, the chatter and the meter the bugs fill.
#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "engine/media/media.h"
#include "game/level/magnifier/magnifier.h"
#include "tests/game/level/level_fixture.h"

namespace cw::test {
namespace {

struct MagnifierTest : LevelFixture {
    // The real art, so that the car's mask cuts what the capture takes.
    eng::Media media{eng::AssetPaths({CARWASH_ASSET_DIR})};
    // A car that has driven in, input open, the foam tool in hand.
    void ready() {
        engine.stage.setImageSource(&media);
        build();
        runFor(4200);
        ASSERT_EQ(buttonsactive, 1);
    }
    eng::Group& glass() { return *level->toolgroups[4].lock(); }
    Magnifier& mag() { return *level->magnifier; }
    eng::Sprite& bug(size_t i) { return *mag().alienbugs[i].sprite.lock(); }
    const Magnifier::Bug& home(size_t i) { return mag().alienbugs[i]; }
    void select(int n) {
        level->selection.selecttool(n, level->selection.currenttool, 0);
        runFor(300);
    }
    eng::Vec2 screen(const eng::DisplayObject& o) { return o.localToContent(0, 0); }
    // Where the glass must stand for bug i's home point to lie in the middle of the lens.
    eng::Vec2 glassOver(size_t i) {
        const float bx = home(i).originalX, by = home(i).originalY;
        return {240 + (bx - Magnifier::kFinderX) / 2, 160 + (by - Magnifier::kFinderY) / 2};
    }
    void moveGlass(eng::Vec2 g) {
        glass().x = g.x;
        glass().y = g.y;
        runFor(20);
    }
    int stars() const { return level->meters.toolstars[4].activestars; }
};

TEST_F(MagnifierTest, BeforeTheFirstPickNoBugShowsAndTheGlassIsBuiltHidden) {
    ready();
    EXPECT_FALSE(glass().isVisible);
    EXPECT_FLOAT_EQ(glass().alpha, 0);
    ASSERT_TRUE(glass().mask);
    EXPECT_EQ(glass().mask->image, "images/tools/action_tool_5_mask@2x.png");
    EXPECT_FLOAT_EQ(glass().mask->xScale, 0.5f);
    EXPECT_FALSE(mag().lupenscreenshot.lock()->isVisible);
    EXPECT_FALSE(mag().screenshotimg.lock());
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_FALSE(bug(i).isVisible);
        EXPECT_FALSE(static_cast<bool>(bug(i).onTouch)) << "nothing to tap before the glass finds it";
    }
    // The glass's pieces, back to front.
    auto kids = glass().children();
    ASSERT_EQ(kids.size(), 4u);
    EXPECT_EQ(kids[0]->name, "bgimg");
    EXPECT_EQ(kids[1]->name, "lupenscreenshot");
    EXPECT_EQ(kids[2]->name, "glascircle");
    EXPECT_EQ(kids[3]->name, "images/tools/action_tool_5.png");
}

TEST_F(MagnifierTest, PickTakesADoubledSnapshotWithoutShimmerAndHidesFiveBugsAroundIt) {
    ready();
    // Record what the capture sees: the shimmer must be hidden right then, and shown again after.
    int captures = 0;
    bool shimmerSeen = false;
    engine.stage.setCaptureHook([&](eng::DisplayObject&, const eng::Bounds&) {
        ++captures;
        shimmerSeen = level->al_gfx.water1.lock()->isVisible || level->al_gfx.water2.lock()->isVisible;
        return eng::PixelsPtr{};
    });
    level->al_gfx.water1.lock()->isVisible = true;
    level->al_gfx.water2.lock()->isVisible = true;
    const eng::Vec2 foam{level->toolgroups[0].lock()->x, level->toolgroups[0].lock()->y};
    auto car = level->al_groups.objgroup.lock();
    // The capture covers what of the car can show: the masked silhouette, not the hidden layers around it.
    const eng::Bounds carBox = engine.stage.visibleBounds(*car);
    EXPECT_NEAR(carBox.width(), 512, 1);
    EXPECT_NEAR(carBox.height(), 256, 1);
    select(5);
    EXPECT_EQ(captures, 1);
    EXPECT_FALSE(shimmerSeen);
    EXPECT_TRUE(level->al_gfx.water1.lock()->isVisible);
    EXPECT_TRUE(level->al_gfx.water2.lock()->isVisible);

    auto shot = mag().screenshotimg.lock();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->parent(), mag().lupenscreenshot.lock().get());
    EXPECT_FLOAT_EQ(shot->xScale, 2);
    EXPECT_FLOAT_EQ(shot->yScale, 2);
    // Placed so that, doubled and lifted by 32, the lens shows the car point right under it (below); the
    // bugs' home points lie around that place.
    const float cx = (carBox.xMin + carBox.xMax) / 2, cy = (carBox.yMin + carBox.yMax) / 2;
    const float sx = 2 * cx - Magnifier::kLensX - 480, sy = 2 * cy - Magnifier::kLensY - 320 + 32;
    EXPECT_NEAR(shot->x, sx, 0.01);
    EXPECT_NEAR(shot->y, sy - 32, 0.01);
    // The glass shows up where the foam stood.
    EXPECT_FLOAT_EQ(glass().x, foam.x);
    EXPECT_FLOAT_EQ(glass().y, foam.y);

    std::set<std::string> kinds;
    auto pic = mag().lupenscreenshot.lock();
    for (size_t i = 0; i < 5; ++i) {
        auto& b = bug(i);
        EXPECT_TRUE(b.isVisible);
        EXPECT_EQ(b.parent(), pic.get());
        EXPECT_EQ(b.name, "bug");
        EXPECT_TRUE(b.isPlaying());
        const double hx = home(i).originalX, hy = home(i).originalY;
        EXPECT_EQ(hx, std::floor(hx));
        EXPECT_EQ(hy, std::floor(hy));
        EXPECT_LE(std::abs(hx - std::trunc(sx)), 256) << i;
        EXPECT_LE(std::abs(hy - std::trunc(sy)), 128) << i;
        kinds.insert(b.sequence());
        // The bugs lie in front of the picture.
        EXPECT_GT(pic->indexOf(&b), pic->indexOf(shot.get()));
    }
    for (auto& k : kinds) EXPECT_TRUE(k.size() == 4 && k.rfind("bug", 0) == 0 && k[3] >= '1' && k[3] <= '5') << k;
}

TEST_F(MagnifierTest, TheLensShowsThePartOfTheCarUnderItAtTwiceTheSize) {
    ready();
    auto car = level->al_groups.objgroup.lock();
    const eng::Bounds carBox = engine.stage.visibleBounds(*car);
    const eng::Vec2 c{(carBox.xMin + carBox.xMax) / 2, (carBox.yMin + carBox.yMax) / 2};
    select(5);
    auto shot = mag().screenshotimg.lock();
    for (eng::Vec2 g : {eng::Vec2{240, 160}, {150, 120}, {330, 200}, {260, 90}}) {
        moveGlass(g);
        const eng::Vec2 lens{g.x + Magnifier::kLensX, g.y + Magnifier::kLensY};
        // The picture's point under the lens, as a point of the car (the capture maps 1:1 around c).
        const eng::Vec2 local = shot->contentToLocal(lens.x, lens.y);
        EXPECT_NEAR(c.x + local.x, lens.x, 0.05) << g.x << "," << g.y;
        EXPECT_NEAR(c.y + local.y, lens.y, 0.05) << g.x << "," << g.y;
        // Twice the size: two units of screen are one unit of car.
        const eng::Vec2 next = shot->contentToLocal(lens.x + 2, lens.y);
        EXPECT_NEAR(next.x - local.x, 1, 1e-3);
    }
}

TEST_F(MagnifierTest, BugsWanderWithinSixteenOfTheirHome) {
    ready();
    select(5);
    double far = 0;
    for (int t = 0; t < 200; ++t) {
        runFor(50);
        for (size_t i = 0; i < 5; ++i) {
            far = std::max({far, double(std::abs(bug(i).x - home(i).originalX)),
                            double(std::abs(bug(i).y - home(i).originalY))});
        }
    }
    EXPECT_GT(far, 1) << "the bugs crawl";
    EXPECT_LE(far, 16.0001);
}

TEST_F(MagnifierTest, ThePictureSlidesTwiceTheGlassMoveTheOtherWay) {
    ready();
    select(5);
    struct Case {
        float gx, gy, px, py;
    };
    for (const Case& c : {Case{240, 160, 0, 0}, Case{250, 160, -20, 0}, Case{100, 300, 280, -280},
                          Case{480, 0, -480, 320}}) {
        moveGlass({c.gx, c.gy});
        auto pic = mag().lupenscreenshot.lock();
        EXPECT_FLOAT_EQ(pic->x, c.px) << c.gx << "," << c.gy;
        EXPECT_FLOAT_EQ(pic->y, c.py) << c.gx << "," << c.gy;
    }
    // Another tool in hand: the picture stays put.
    select(1);
    level->toolgroups[4].lock()->x = 0;
    runFor(20);
    EXPECT_FLOAT_EQ(mag().lupenscreenshot.lock()->x, -480);
}

TEST_F(MagnifierTest, ChatterOverABugAtOnceThenAtMostEveryThreePointTwoSeconds) {
    ready();
    select(5);
    // Far from every bug: silence (once a chatter of the glass's first place has cooled down).
    moveGlass({-2000, -2000});
    runFor(3300);
    EXPECT_FALSE(mag().aliencheck);
    // Over bug 1: at once, the finder's screen point and the bug's overlap.
    moveGlass(glassOver(0));
    EXPECT_LT(std::hypot(screen(*mag().glascircle.lock()).x - screen(bug(0)).x,
                         screen(*mag().glascircle.lock()).y - screen(bug(0)).y),
              42);
    EXPECT_TRUE(mag().aliencheck);
    runFor(3100);
    EXPECT_TRUE(mag().aliencheck) << "still cooling down";
    runFor(150);
    EXPECT_TRUE(mag().aliencheck) << "cooled down and, still over the bug, chattering again";
    moveGlass({-2000, -2000});
    runFor(3300);
    EXPECT_FALSE(mag().aliencheck);
}

TEST_F(MagnifierTest, EachTappedBugPuffsAwayAndLightsTheNextStarFiveAtMost) {
    ready();
    select(5);
    // Random homes may overlap; here each bug stands apart, so every tap meets the bug it aims at.
    engine.transitions.cancelTag("alienbug");
    for (size_t i = 0; i < 5; ++i) {
        auto& b = bug(i);
        b.x = -200 + 100 * float(i);
        b.y = 0;
        mag().alienbugs[i].originalX = b.x;
        mag().alienbugs[i].originalY = b.y;
    }
    for (size_t i = 0; i < 5; ++i) {
        moveGlass(glassOver(i));
        const eng::Vec2 p = screen(bug(i));
        tap(p.x, p.y);
        EXPECT_EQ(stars(), int(i) + 1) << "bug " << i;
        EXPECT_EQ(mag().fiveactives, int(i) + 2);
        // A second tap on the fading bug counts nothing.
        runFor(150);
        tap(p.x, p.y);
        EXPECT_EQ(stars(), int(i) + 1) << "bug " << i << " tapped twice";
        runFor(300);
        EXPECT_FALSE(bug(i).isVisible);
        EXPECT_FLOAT_EQ(bug(i).alpha, 0);
        EXPECT_NEAR(bug(i).xScale, 1.2, 1e-5);
    }
    EXPECT_EQ(written.size(), 5u);  // one save per star
    EXPECT_EQ(level->meters.starcountnumbertopright, starcounter + 5);
    // The star rule itself: no sixth star, however many removals.
    mag().removethisbug(bug(0));
    EXPECT_EQ(stars(), 5);
    EXPECT_EQ(written.size(), 5u);
}

TEST_F(MagnifierTest, ATapWhileTheGlassIsInUseIsNoTapOnABug) {
    ready();
    select(5);
    moveGlass(glassOver(0));
    level->selection.toolinuse = true;
    const eng::Vec2 p = screen(bug(0));
    tap(p.x, p.y);
    EXPECT_EQ(stars(), 0);
    EXPECT_TRUE(bug(0).isVisible);
}

TEST_F(MagnifierTest, PickingAgainTakesAFreshSnapshotWithTheRemainingBugsAtHome) {
    ready();
    select(5);
    auto first = mag().screenshotimg.lock();
    moveGlass(glassOver(2));
    const eng::Vec2 p = screen(bug(2));
    tap(p.x, p.y);
    runFor(500);
    std::array<eng::Vec2, 5> homes;
    for (size_t i = 0; i < 5; ++i) homes[i] = {home(i).originalX, home(i).originalY};

    // Tapping the glass already in hand brings it to the centre and takes no snapshot.
    moveGlass({100, 100});
    select(5);
    EXPECT_FLOAT_EQ(glass().x, 240);
    EXPECT_FLOAT_EQ(glass().y, 160);
    EXPECT_EQ(mag().screenshotimg.lock(), first);

    select(1);
    select(5);
    auto second = mag().screenshotimg.lock();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->isRemoved());
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(home(i).originalX, homes[i].x) << i;
        EXPECT_EQ(home(i).originalY, homes[i].y) << i;
        EXPECT_EQ(bug(i).isVisible, i != 2) << "a found bug stays found";
    }
}

TEST_F(MagnifierTest, ASecondSnapshotWithinTenMsTakesNone) {
    ready();
    auto car = level->al_groups.objgroup.lock();
    mag().createLupenScreenshot(*car);
    auto first = mag().screenshotimg.lock();
    mag().createLupenScreenshot(*car);
    EXPECT_EQ(mag().screenshotimg.lock(), first);
    runFor(20);
    mag().createLupenScreenshot(*car);
    EXPECT_NE(mag().screenshotimg.lock(), first);
}

}  // namespace
}  // namespace cw::test
