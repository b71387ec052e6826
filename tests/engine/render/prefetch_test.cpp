// Pictures a scene will show are decoded and uploaded before they are first drawn, a few a frame; what a
// cover (the closed curtain) hides is not drawn; textures of live objects outlive a scene change.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/display/shapes.h"
#include "engine/render/image_names.h"
#include "tests/engine/render/render_fixture.h"

namespace {

using namespace eng;

// Counts what the renderer asks of the image source; prefetches can be held back as still decoding.
class CountingImages : public rt::MemoryImages {
public:
    // One entry per call, repeats included, so a test can tell one request from two. An entry in
    // asked means the renderer wanted the pixels themselves, while one in prefetched is only the
    // early notice.
    std::vector<std::string> asked, prefetched, cancelled;
    // A single switch for every name: while false, prefetchDone() reports all pictures as still
    // decoding. It starts true, so a test that does not touch it has its prefetches finished at
    // once.
    bool decoded = true;
    PixelsPtr texturePixels(const std::string& n) override {
        asked.push_back(n);
        return pixels(n);
    }
    void prefetch(const std::string& n) override { prefetched.push_back(n); }
    bool prefetchDone(const std::string&) const override { return decoded; }
    void cancelPrefetch(const std::string& n) override { cancelled.push_back(n); }
    size_t times(const std::vector<std::string>& v, const std::string& n) const {
        return static_cast<size_t>(std::count(v.begin(), v.end(), n));
    }
};

// Puts the counting source in place of the stage's image source, so each test can set what the
// renderer asked for against how many textures it holds.
class Prefetch : public rt::RenderFixture {
protected:
    void SetUp() override {
        open();
        stage.setImageSource(&counting);
        auto solid = [](int r, int g, int b, int a) {
            return [=](int, int) { return std::array<int, 4>{r, g, b, a}; };
        };
        counting.make("shown.png", 8, 8, solid(0, 0, 255, 255));
        counting.make("hidden.png", 8, 8, solid(0, 255, 0, 255));
        counting.make("clear.png", 8, 8, solid(255, 255, 0, 255));
        counting.make("cover.png", 48, 32, solid(255, 0, 0, 255));
        // The same as cover.png but for one fully transparent texel at (20, 10), so a difference
        // in how the two are treated can only come from that texel.
        counting.make("holed.png", 48, 32, [](int x, int y) {
            return std::array<int, 4>{255, 0, 0, x == 20 && y == 10 ? 0 : 255};
        });
    }
    // Draws one frame at time 0 and returns its counts by value, so a later draw does not alter
    // them.
    FrameStats drawStats() {
        renderer->drawFrame(stage, window->viewport(), 0);
        return renderer->lastStats();
    }
    CountingImages counting;
};

TEST_F(Prefetch, HiddenAndTransparentPicturesAreUploadedBeforeTheyShowAndShownOnesAreAskedFirst) {
    // The two pictures that do not show are added first and the shown one last. Finding shown.png
    // at the head of prefetched therefore proves an order by visibility, not by place in the tree.
    auto hidden = add<Image>("hidden.png", 8, 8);
    hidden->isVisible = false;
    auto clear = add<Image>("clear.png", 8, 8);
    clear->alpha = 0;
    add<Image>("shown.png", 8, 8)->x = 100;
    draw();
    ASSERT_EQ(counting.prefetched.size(), 3u);
    EXPECT_EQ(counting.prefetched[0], "shown.png");
    EXPECT_EQ(renderer->textureCount(), 3u);
    // Shown later: drawn from the texture made ahead, the source is not asked again.
    hidden->isVisible = true;
    clear->alpha = 1;
    draw();
    // One request each over both frames: the second frame drew all three from textures the first
    // had made.
    for (const char* n : {"shown.png", "hidden.png", "clear.png"}) EXPECT_EQ(counting.times(counting.asked, n), 1u) << n;
    EXPECT_EQ(counting.times(counting.prefetched, "hidden.png"), 1u);
}

TEST_F(Prefetch, UploadsKeepWithinAFramesBudgetAndWaitForTheirDecode) {
    // Forty different names, so no texture serves two objects, and all hidden, so drawing itself
    // never needs one: each upload counted here comes from prefetching.
    for (int i = 0; i < 40; ++i) {
        const std::string n = "big" + std::to_string(i) + ".png";
        counting.make(n, 512, 512, [](int x, int y) { return std::array<int, 4>{x & 255, y & 255, 0, 255}; });
        add<Image>(n, 8, 8)->isVisible = false;
    }
    counting.decoded = false;
    draw();
    EXPECT_EQ(renderer->textureCount(), 0u) << "nothing is uploaded before its pixels are decoded";
    counting.decoded = true;
    draw();
    const size_t first = renderer->textureCount();
    EXPECT_GE(first, 1u);
    EXPECT_LT(first, 40u) << "forty 512x512 uploads in one frame: no budget";
    // The limit of 200 frames ends the loop if uploads stall; the check after it then fails
    // instead of the test hanging.
    for (int i = 0; i < 200 && renderer->textureCount() < 40; ++i) draw();
    EXPECT_EQ(renderer->textureCount(), 40u);
}

TEST_F(Prefetch, WhatAnOpaqueCoverHidesIsNotDrawn) {
    // One cover laid over two objects; skips says whether those two may be left out of the frame.
    struct Case {
        const char* what;
        const char* image;
        float alpha, rotation, x, w, h, cornerX1;
        bool skips;
    };
    // The content is 480 by 320 with its centre at (240, 160). A 320 by 480 cover turned by 90
    // degrees spans 480 by 320 again and hides everything. At x = 239 the cover spans -1 to 479,
    // which leaves the last unit open.
    const Case cases[] = {
        {"opaque, over the whole screen", "cover.png", 1, 0, 240, 480, 320, 0, true},
        {"turned a quarter, still over it", "cover.png", 1, 90, 240, 320, 480, 0, true},
        {"a little transparent", "cover.png", 0.99f, 0, 240, 480, 320, 0, false},
        {"a transparent texel", "holed.png", 1, 0, 240, 480, 320, 0, false},
        {"one unit short of the right edge", "cover.png", 1, 0, 239, 480, 320, 0, false},
        {"a corner pulled in (curtain opening)", "cover.png", 1, 0, 240, 480, 320, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stage.root().removeAll();
        add<Image>("shown.png", 200, 200)->x = 240;
        add<Rect>(100, 100)->setFillColor(0, 1, 0);
        auto cover = add<Image>(c.image, c.w, c.h);
        cover->x = c.x;
        cover->y = 160;
        cover->alpha = c.alpha;
        cover->rotation = c.rotation;
        // Moves the top-left corner right by this much: with 12 the left edge slants and a thin
        // wedge of the screen is uncovered.
        cover->path.x1 = c.cornerX1;
        auto above = add<Rect>(10, 10);
        above->setFillColor(1, 1, 1);
        above->x = above->y = 5;
        drawStats();  // the first frame uploads the cover
        const FrameStats st = drawStats();
        // When the cover hides what is beneath, exactly two calls remain: the cover and the small
        // rectangle above it. In the other cases any count but two passes.
        EXPECT_EQ(st.drawCalls == 2, c.skips) << st.drawCalls << " draw calls";
        draw();
        EXPECT_RGB_NEAR(at(5, 5), 255, 255, 255, 2);  // what lies above a cover is drawn all the same
    }
}

TEST_F(Prefetch, ReleaseKeepsWhatLiveObjectsShowAndForgetsPrefetchesOfObjectsGone) {
    auto hidden = add<Image>("hidden.png", 8, 8);
    hidden->isVisible = false;
    auto gone = add<Image>("clear.png", 8, 8);
    draw();
    EXPECT_EQ(renderer->textureCount(), 2u);
    // The test still holds its pointer to the object, so what decides the texture's fate is being
    // in the tree, not being alive in memory.
    stage.root().remove(gone.get());
    // Held back before the next object is added, so its prefetch is still pending when the object
    // is removed.
    counting.decoded = false;
    auto waiting = add<Image>("shown.png", 8, 8);
    waiting->isVisible = false;
    for (int i = 0; i < 10; ++i) draw();  // a few new objects are looked through within a few frames
    stage.root().remove(waiting.get());
    renderer->releaseUnused();
    EXPECT_EQ(renderer->textureCount(), 1u) << "the hidden object's texture stays, the removed one's goes";
    // The whole list is compared: one cancel for the pending picture, and none for hidden.png or
    // clear.png, whose textures were already made.
    EXPECT_EQ(counting.cancelled, std::vector<std::string>{"shown.png"});
    hidden->isVisible = true;
    draw();
    EXPECT_EQ(counting.times(counting.asked, "hidden.png"), 1u);
}

}  // namespace

// Needs no window or renderer, as the names come from walking the tree alone.
TEST(PicturesOnCall, ForEachNameTellsShownKeptAndAsleep) {
    Stage stage;
    auto& root = stage.root();
    root.make<Image>("shown.png", 8, 8);
    auto hidden = root.make<Image>("hidden.png", 8, 8);
    hidden->isVisible = false;
    auto show = root.make<Group>();
    show->alpha = 0;
    show->setKeepsHiddenTextures(false);
    auto inner = show->make<Image>("inner.png", 8, 8);
    inner->setKeepsHiddenTextures(true);  // inside one that does not keep: asleep all the same
    // Sorted, so the expected lists do not depend on the order of the walk.
    auto names = [&](ImageNames which) {
        std::vector<std::string> v;
        forEachImageName(root, [&](const std::string& n) { v.push_back(n); }, which);
        std::sort(v.begin(), v.end());
        return v;
    };
    using V = std::vector<std::string>;
    // Kept takes in Shown and adds what is hidden but held; Asleep is the remainder. Here that is
    // two names kept and one asleep, three in all.
    EXPECT_EQ(names(ImageNames::Shown), V({"shown.png"}));
    EXPECT_EQ(names(ImageNames::Kept), V({"hidden.png", "shown.png"}));
    EXPECT_EQ(names(ImageNames::Asleep), V({"inner.png"}));
    show->alpha = 1;  // showing: kept whatever the choice
    EXPECT_EQ(names(ImageNames::Kept), V({"hidden.png", "inner.png", "shown.png"}));
    EXPECT_TRUE(names(ImageNames::Asleep).empty());
}

TEST_F(Prefetch, PicturesNotKeptHiddenComeWhenCalledAndGoOnceHiddenAgain) {
    counting.make("big.png", 64, 64, [](int, int) { return std::array<int, 4>{0, 0, 255, 255}; });
    add<Image>("shown.png", 8, 8);
    auto show = add<Group>();
    show->isVisible = false;
    show->setKeepsHiddenTextures(false);
    auto big = show->make<Image>("big.png", 64, 64);
    big->x = big->y = 100;
    show->make<Image>("shown.png", 8, 8);  // also kept by the object outside
    // Changes in what is kept are not acted on within one frame, so the checks on textures going
    // away first let 40 pass.
    auto drawFrames = [&](int n) {
        for (int i = 0; i < n; ++i) draw();
    };
    drawFrames(40);
    EXPECT_EQ(counting.times(counting.prefetched, "big.png"), 0u);
    EXPECT_EQ(renderer->textureCount(), 1u);

    // Called: asked for at once, ready within a few frames, drawn from the texture made ahead.
    show->setKeepsHiddenTextures(true);
    counting.decoded = false;
    EXPECT_FALSE(renderer->texturesReady(stage, *show));
    draw();
    EXPECT_FALSE(renderer->texturesReady(stage, *show)) << "ready before its pixels were decoded";
    counting.decoded = true;
    draw();
    EXPECT_TRUE(renderer->texturesReady(stage, *show));
    show->isVisible = true;
    draw();
    EXPECT_RGB_NEAR(at(100, 100), 0, 0, 255, 2);
    EXPECT_EQ(counting.times(counting.asked, "big.png"), 1u);

    // Let go while it shows: it stays until hidden, then goes; the picture the outside object shows stays.
    show->setKeepsHiddenTextures(false);
    drawFrames(40);
    EXPECT_EQ(renderer->textureCount(), 2u);
    show->isVisible = false;
    drawFrames(40);
    EXPECT_EQ(renderer->textureCount(), 1u);
    // True although big.png has no texture now: a picture that is asleep is not waited for.
    EXPECT_TRUE(renderer->texturesReady(stage, stage.root()));

    // Called again: back for the next time.
    show->setKeepsHiddenTextures(true);
    drawFrames(2);
    EXPECT_TRUE(renderer->texturesReady(stage, *show));
    EXPECT_EQ(renderer->textureCount(), 2u);
    // The second request shows the texture had really been freed and was made anew.
    EXPECT_EQ(counting.times(counting.asked, "big.png"), 2u);

    // Let go before its pixels came: the prefetch is dropped.
    show->setKeepsHiddenTextures(false);
    // Lets the existing texture go first; otherwise the next call would find it still there and no
    // prefetch would be pending to drop.
    drawFrames(40);
    counting.decoded = false;
    show->setKeepsHiddenTextures(true);
    draw();
    show->setKeepsHiddenTextures(false);
    drawFrames(40);
    EXPECT_GE(counting.times(counting.cancelled, "big.png"), 1u);
    // Decoding finishes after the cancel, and five more frames must not bring the dropped picture
    // in: only shown.png has a texture.
    counting.decoded = true;
    drawFrames(5);
    EXPECT_EQ(renderer->textureCount(), 1u);
}
