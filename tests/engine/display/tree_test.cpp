/*
 * Checks the display tree: child order, lifetime, coordinate conversion, sprite playback and
 * capture, with no window or renderer. Objects are made through their parent, which keeps them
 * alive, while Ref and the liveness token only observe them. Time is passed in by hand through
 * update() and step(), so animations run at once.
 */
#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "engine/core/timers.h"
#include "engine/core/transitions.h"
#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/display/sprite.h"
#include "engine/display/stage.h"
#include "engine/display/tween.h"

namespace {
using namespace eng;

TEST(DisplayTree, InsertOrderFrontBackAndMovingBetweenGroups) {
    auto root = std::make_shared<Group>();
    auto a = root->make<Rect>(10, 10);
    auto b = root->make<Rect>(10, 10);
    auto c = std::make_shared<Rect>(10, 10);
    root->insertAt(0, c);
    // The order is now c, a, b. Index 0 is the back and the last index the front, so toFront()
    // below gives c, b, a.
    EXPECT_EQ(root->indexOf(c.get()), 0);
    EXPECT_EQ(root->indexOf(b.get()), 2);
    a->toFront();
    EXPECT_EQ(root->child(2), a.get());
    a->toBack();
    EXPECT_EQ(root->child(0), a.get());
    auto other = root->make<Group>();
    other->insert(b);  // moves it
    EXPECT_EQ(b->parent(), other.get());
    EXPECT_EQ(root->indexOf(b.get()), -1);
}

TEST(DisplayTree, RefsReadNullOnceRemovedAndUseThrowsInsteadOfCrashing) {
    auto root = std::make_shared<Group>();
    auto g = root->make<Group>();
    Ref<Rect> child = g->make<Rect>(5, 5);
    Ref<Group> group = g;
    // Drops the test's own pointer, leaving the tree as the owner; otherwise the group would
    // outlive removeSelf() and the Refs would stay set.
    g.reset();
    ASSERT_TRUE(child);
    group->removeSelf();
    EXPECT_FALSE(group);
    EXPECT_FALSE(child);  // children of a removed group are gone too
    EXPECT_THROW(child->x = 1, std::runtime_error);
}

TEST(DisplayTree, TransformsAnchorsAndConversions) {
    auto root = std::make_shared<Group>();
    auto g = root->make<Group>();
    g->x = 100;
    g->y = 50;
    g->xScale = g->yScale = 2;
    auto r = g->make<Rect>(20, 10);
    r->anchorX = 0;
    r->anchorY = 0;
    r->x = 5;
    Bounds b = r->contentBounds();
    // Parent position plus scaled local position: 100 + 2 * 5 = 110, and 2 * 20 further is 150.
    // Converting back, (130 - 100) / 2 - 5 = 10.
    EXPECT_FLOAT_EQ(b.xMin, 110);
    EXPECT_FLOAT_EQ(b.xMax, 150);
    EXPECT_FLOAT_EQ(b.yMax, 70);
    Vec2 l = r->contentToLocal(130, 60);
    EXPECT_NEAR(l.x, 10, 1e-4);
    EXPECT_NEAR(l.y, 5, 1e-4);
    EXPECT_FLOAT_EQ(r->contentWidth(), 40);

    // A group anchored by its children's bounds puts their centre on its position.
    auto ag = root->make<Group>();
    auto k = ag->make<Rect>(40, 20);
    // Spans 80 to 120 in the group, so anchoring by the children must shift it by -100 to centre
    // it on x 0.
    k->x = 100;
    ag->anchorChildren = true;
    ag->x = 0;
    Bounds kb = k->contentBounds();
    EXPECT_NEAR((kb.xMin + kb.xMax) / 2, 0, 1e-4);
}

TEST(DisplayTree, TransitionsAndTimersOnARemovedObjectEndWithNoCallback) {
    ErrorSink errors;
    Timers timers(&errors);
    Transitions transitions(&errors);
    auto root = std::make_shared<Group>();
    auto r = root->make<Rect>(10, 10);
    int callbacks = 0;
    transitionTo(transitions, *r, {{"x", 100}, {"path.x1", 5}},
                 {.timeMs = 500, .onComplete = [&] { ++callbacks; }, .onCancel = [&] { ++callbacks; }});
    timers.performWithDelay(200, [&] { ++callbacks; }, 1, r->liveness());
    double t = 0;
    for (int i = 0; i < 5; ++i) transitions.update(t += 16);
    EXPECT_GT(r->x, 0);
    r->removeSelf();
    // Releases the last owner. The loop then runs to 1040 ms, past both the timer's 200 and the
    // transition's 500.
    r.reset();
    for (int i = 0; i < 60; ++i) {
        t += 16;
        timers.update(t);
        transitions.update(t);
    }
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(transitions.activeCount(), 0u);
    EXPECT_EQ(timers.activeCount(), 0u);
    EXPECT_THROW(transitionTo(transitions, *root, {{"noSuchProperty", 1}}, {}), std::invalid_argument);
}

TEST(Sprites, SequencesRangesListsLoopCountAndSetFrame) {
    auto sheet = ImageSheet::grid("sheet.png", 32, 32, 128, 8);
    // Frames count from 1, and 128 / 32 gives 4 columns, so frame 6 is the second column of the
    // second row.
    EXPECT_FLOAT_EQ(sheet->frameRect(6).xMin, 32);
    EXPECT_FLOAT_EQ(sheet->frameRect(6).yMin, 32);
    Sprite s(sheet, {{.name = "run", .start = 2, .count = 4, .timeMs = 400, .loopCount = 2},
                     {.name = "blink", .frames = {8, 1, 8}, .timeMs = 300}});
    std::vector<std::string> phases;
    s.onSprite = [&](const std::string& p) { phases.push_back(p); };
    s.play();
    EXPECT_EQ(s.sheetFrame(), 2);
    // 400 ms over 4 frames is 100 ms each, so 250 ms shows the third, sheet frame 4. Two loops end
    // at 800 ms, which the next step passes.
    s.step(250);
    EXPECT_EQ(s.sheetFrame(), 4);
    s.step(1000);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(phases.front(), "began");
    EXPECT_EQ(phases.back(), "ended");
    s.setSequence("blink");
    s.setFrame(2);
    EXPECT_EQ(s.sheetFrame(), 1);
    // Playing goes on from the frame just set: 100 ms later comes the third entry, 8. A restart
    // would show 1.
    s.play();
    s.step(100);
    EXPECT_EQ(s.sheetFrame(), 8);
}

TEST(Stage, CaptureWithoutARendererGivesAnImageOfTheGroupsSizeOverIt) {
    Stage stage;
    auto g = stage.root().make<Group>();
    g->x = 100;
    auto r = g->make<Rect>(60, 30);
    auto img = stage.capture(*g);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->fill.pixels->width, 60);
    EXPECT_EQ(img->fill.pixels->height, 30);
    // The rect is centred on the group's x of 100, so its left edge is 100 - 30 = 70.
    EXPECT_NEAR(img->contentBounds().xMin, 70, 1e-4);
    EXPECT_EQ(img->parent(), &stage.root());
}

}  // namespace
