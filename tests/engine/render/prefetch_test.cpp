// Pictures a scene will show are decoded and uploaded before they are first drawn, a few a frame; what a
// cover (the closed curtain) hides is not drawn; textures of live objects outlive a scene change.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/display/shapes.h"
#include "tests/engine/render/render_fixture.h"

namespace {

using namespace eng;

// Counts what the renderer asks of the image source; prefetches can be held back as still decoding.
class CountingImages : public rt::MemoryImages {
public:
    // Each list keeps call order and repeats: asked holds the requests for pixels, the other two
    // the early decodes started and given up.
    std::vector<std::string> asked, prefetched, cancelled;
    // One switch for all pictures: while it is false, every prefetch looks unfinished.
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

class Prefetch : public rt::RenderFixture {
protected:
    void SetUp() override {
        open();
        // From here on the stage takes its pictures from the counting source, so a test sees each
        // request the renderer makes.
        stage.setImageSource(&counting);
        auto solid = [](int r, int g, int b, int a) {
            return [=](int, int) { return std::array<int, 4>{r, g, b, a}; };
        };
        counting.make("shown.png", 8, 8, solid(0, 0, 255, 255));
        counting.make("hidden.png", 8, 8, solid(0, 255, 0, 255));
        counting.make("clear.png", 8, 8, solid(255, 255, 0, 255));
        counting.make("cover.png", 48, 32, solid(255, 0, 0, 255));
        // A single transparent texel, at 20, 10, in a picture of 48 by 32: enough that it must not
        // be treated as opaque.
        counting.make("holed.png", 48, 32, [](int x, int y) {
            return std::array<int, 4>{255, 0, 0, x == 20 && y == 10 ? 0 : 255};
        });
    }
    FrameStats drawStats() {
        renderer->drawFrame(stage, window->viewport(), 0);
        return renderer->lastStats();
    }
    CountingImages counting;
};

// The visible picture is added last yet must be prefetched first. The other two cannot be seen,
// one by its flag and one by its alpha, and still have textures after the same frame.
TEST_F(Prefetch, HiddenAndTransparentPicturesAreUploadedBeforeTheyShowAndShownOnesAreAskedFirst) {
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
    // One request each over both frames shows that the second frame drew from textures already
    // there.
    for (const char* n : {"shown.png", "hidden.png", "clear.png"}) EXPECT_EQ(counting.times(counting.asked, n), 1u) << n;
    EXPECT_EQ(counting.times(counting.prefetched, "hidden.png"), 1u);
}

TEST_F(Prefetch, UploadsKeepWithinAFramesBudgetAndWaitForTheirDecode) {
    // Forty pictures of 262144 texels each, all hidden, so a texture can only come from
    // prefetching and not from drawing.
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
    // Stops after 200 more frames, so uploads that stall fail the check below instead of looping
    // for ever.
    for (int i = 0; i < 200 && renderer->textureCount() < 40; ++i) draw();
    EXPECT_EQ(renderer->textureCount(), 40u);
}

TEST_F(Prefetch, WhatAnOpaqueCoverHidesIsNotDrawn) {
    struct Case {
        const char* what;
        const char* image;
        float alpha, rotation, x, w, h, cornerX1;
        bool skips;
    };
    // Positions are centres: a width of 480 at x 240 spans 0 to 480, but at 239 it spans -1 to 479
    // and leaves a strip open on the right. Turned by 90 degrees, 320 by 480 fills 480 by 320
    // again.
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
        cover->path.x1 = c.cornerX1;
        auto above = add<Rect>(10, 10);
        above->setFillColor(1, 1, 1);
        above->x = above->y = 5;
        drawStats();  // the first frame uploads the cover
        const FrameStats st = drawStats();
        // Four objects are on the stage, two of them under the cover. With those skipped, two draw
        // calls remain, the cover and the small square above it; a case that must not skip needs
        // some other count.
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
    // The test still holds a pointer to this object, so it is leaving the stage, not being
    // destroyed, that lets its texture go.
    stage.root().remove(gone.get());
    // Decodes stay unfinished from here on, so shown.png is prefetched but never gets a texture.
    counting.decoded = false;
    auto waiting = add<Image>("shown.png", 8, 8);
    waiting->isVisible = false;
    for (int i = 0; i < 10; ++i) draw();  // a few new objects are looked through within a few frames
    stage.root().remove(waiting.get());
    // Two textures exist at this point, hidden.png and clear.png, and one prefetch is pending. The
    // call must free clear.png and cancel shown.png, since neither has an object on the stage any
    // more.
    renderer->releaseUnused();
    EXPECT_EQ(renderer->textureCount(), 1u) << "the hidden object's texture stays, the removed one's goes";
    EXPECT_EQ(counting.cancelled, std::vector<std::string>{"shown.png"});
    hidden->isVisible = true;
    draw();
    // Still the one request from the first frame: the texture that was kept is what gets drawn
    // now.
    EXPECT_EQ(counting.times(counting.asked, "hidden.png"), 1u);
}

}  // namespace
