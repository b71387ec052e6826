// Textures uploaded a band of rows at a time hold what a whole upload holds; a running game's frames keep
// their uploads within budget, hold the very first picture until it can be drawn cheaply (but not for
// ever), leave nothing of their warm-up draws in the picture, and make ready under a cover what comes after.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/frame_phases.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/textures.h"
#include "tests/engine/render/render_fixture.h"

namespace {

using namespace eng;

// What a texture holds, read through a framebuffer (GL ES has no way to read a texture directly).
std::vector<uint8_t> readTexture(const gl::Texture& t) {
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.id, 0);
    std::vector<uint8_t> out(static_cast<size_t>(t.width) * t.height * 4);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    } else {
        out.clear();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    return out;
}

Pixels pattern(int w, int h, bool premultiplied, bool opaque) {
    Pixels p;
    p.width = w;
    p.height = h;
    p.premultiplied = premultiplied;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t a = opaque ? 255 : static_cast<uint8_t>((x * 7 + y * 3) & 255);
            const uint8_t r = static_cast<uint8_t>(x * 5 + y), g = static_cast<uint8_t>(y * 9), b = static_cast<uint8_t>(x ^ y);
            if (premultiplied) p.rgba.insert(p.rgba.end(), {static_cast<uint8_t>(r * a / 255), static_cast<uint8_t>(g * a / 255), static_cast<uint8_t>(b * a / 255), a});
            else p.rgba.insert(p.rgba.end(), {r, g, b, a});
        }
    p.opaque = premultiplied && opaque;
    return p;
}

class PacedUpload : public rt::RenderFixture {};

TEST_F(PacedUpload, ATextureUploadedInBandsHoldsWhatAWholeUploadHolds) {
    struct Case {
        const char* what;
        int w, h, band;
        bool premultiplied, opaque;
    };
    const Case cases[] = {
        {"straight alpha, bands of 7 rows (the last one short)", 37, 50, 7, false, false},
        {"premultiplied, bands of one row", 16, 9, 1, true, false},
        {"opaque, one band past the end", 20, 12, 64, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Pixels px = pattern(c.w, c.h, c.premultiplied, c.opaque);
        gl::Texture whole, banded;
        gl::TextureCache::upload(whole, px);
        gl::TextureCache::allocate(banded, c.w, c.h);
        bool opaque = true;
        for (int y = 0; y < c.h; y += c.band) opaque &= gl::TextureCache::uploadRows(banded, px, y, y + c.band);
        EXPECT_EQ(banded.width, c.w);
        EXPECT_EQ(banded.height, c.h);
        EXPECT_EQ(opaque, whole.opaque);
        EXPECT_EQ(opaque, c.opaque);
        const auto a = readTexture(whole), b = readTexture(banded);
        ASSERT_FALSE(a.empty());
        EXPECT_TRUE(a == b) << "the banded texture differs from the whole one";
        glDeleteTextures(1, &whole.id);
        glDeleteTextures(1, &banded.id);
    }
}

// Counts what the renderer asks of the image source; prefetches can be held back as still decoding.
class SlowImages : public rt::MemoryImages {
public:
    bool decoded = true;
    void prefetch(const std::string&) override {}
    bool prefetchDone(const std::string&) const override { return decoded; }
};

class Paced : public rt::RenderFixture {
protected:
    void SetUp() override {
        open();
        stage.setImageSource(&slow);
    }
    eng::PixelsPtr paced() {
        renderer->drawPacedFrame(stage, window->viewport(), 0);
        frame = renderer->readFrame();
        return frame;
    }
    SlowImages slow;
};

TEST_F(Paced, ALargePrefetchedTextureIsUploadedOverSeveralFramesAndThenDrawsWhole) {
    // Some 16 MB of pixels: far more than one frame's upload budget.
    slow.make("big.png", 2048, 2048, [](int x, int y) { return std::array<int, 4>{x & 255, y & 255, 128, 255}; });
    auto big = add<Image>("big.png", 480, 320);
    big->x = 240;
    big->y = 160;
    big->isVisible = false;  // waiting to be shown: uploaded from the prefetch, not by a draw
    renderer->setClearColor({0, 0, 0, 1});
    paced();
    EXPECT_EQ(renderer->textureCount(), 0u) << "the whole picture went up in one frame";
    int frames = 1;
    for (; frames < 200 && renderer->textureCount() == 0; ++frames) paced();
    EXPECT_EQ(renderer->textureCount(), 1u);
    big->isVisible = true;
    paced();
    // Texel (x, y) of the picture lies at pixel (x * 480 / 2048, y * 320 / 2048): rows from every band show.
    for (int y : {10, 150, 310}) {
        const int ty = y * 2048 / 320;
        SCOPED_TRACE(y);
        EXPECT_RGB_NEAR(at(100, y), (100 * 2048 / 480) & 255, ty & 255, 128, 12);
    }
}

TEST_F(Paced, TheFirstPictureWaitsForItsTextureButNotForEver) {
    struct Case {
        const char* what;
        int decodedAfter;  // frames; -1: never
        int shownBy;
    };
    const Case cases[] = {{"decoded after 5 frames", 5, 9}, {"never decoded", -1, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        renderer = std::make_unique<GlRenderer>(window.get());
        renderer->attach(stage, nullptr);
        renderer->setClearColor({0, 0, 1, 1});
        stage.root().removeAll();
        slow.make("first.png", 64, 64, [](int, int) { return std::array<int, 4>{255, 0, 0, 255}; });
        auto img = add<Image>("first.png", 480, 320);
        img->x = 240;
        img->y = 160;
        slow.decoded = false;
        int frames = 0;
        for (; frames < 100; ++frames) {
            if (frames == c.decodedAfter) slow.decoded = true;
            paced();
            if (at(240, 160).r > 128) break;
            SCOPED_TRACE(frames);
            EXPECT_RGB_NEAR(at(240, 160), 0, 0, 255, 2);
            // The first draws made meanwhile leave nothing behind.
            EXPECT_RGB_NEAR(at(0, 0), 0, 0, 255, 2);
        }
        EXPECT_EQ(at(240, 160).r, 255) << "the first picture waited for ever";
        if (c.decodedAfter >= 0) {
            EXPECT_GE(frames, c.decodedAfter) << "drawn before its picture was decoded";
        }
        EXPECT_LE(frames, c.shownBy);
        // Once shown, later frames do not hold the picture back for what is new.
        slow.make("later.png", 64, 64, [](int, int) { return std::array<int, 4>{0, 255, 0, 255}; });
        auto later = add<Image>("later.png", 100, 100);
        later->x = later->y = 60;
        paced();
        EXPECT_RGB_NEAR(at(60, 60), 0, 255, 0, 2);
    }
}

TEST_F(Paced, WhatACoverHidesIsPreparedWithoutAnyOfItShowing) {
    // A scene with filters, blends and a mask under an opaque cover, as a scene is built under the curtain.
    slow.make("fill.png", 64, 64, [](int x, int y) { return std::array<int, 4>{x * 4, y * 4, 200, 255}; });
    slow.make("mask.png", 32, 32, [](int x, int) { return std::array<int, 4>{x < 16 ? 255 : 0, 0, 0, 255}; });
    slow.make("cover.png", 48, 32, [](int, int) { return std::array<int, 4>{250, 250, 250, 255}; });
    auto cover = add<Image>("cover.png", 480, 320);
    cover->x = 240;
    cover->y = 160;
    renderer->setClearColor({0, 0, 0, 1});
    draw();  // the cover is up before the scene comes
    auto scene = std::make_shared<Group>();
    stage.root().insertAt(0, scene);
    auto water = scene->make<Rect>(300.0f, 200.0f);
    water->fill = Paint::imageFill("fill.png");
    water->fill.wrapX = Wrap::Repeat;
    water->filter = {FilterKind::Wobble, 4};
    water->blendMode = BlendMode::Add;
    water->x = 240;
    water->y = 160;
    auto masked = scene->make<Group>();
    masked->setMask("mask.png");
    masked->x = 100;
    masked->y = 100;
    auto inMask = masked->make<Image>("fill.png", 32.0f, 32.0f);
    inMask->alpha = 0.5f;
    auto grey = scene->make<Image>("fill.png", 40.0f, 40.0f);
    grey->filter = {FilterKind::Greyscale, 0};
    grey->x = grey->y = 20;  // the corner where warm-up draws go
    for (int i = 0; i < 30; ++i) {
        paced();
        SCOPED_TRACE(i);  // something showed through the cover
        EXPECT_RGB_NEAR(at(0, 0), 250, 250, 250, 1);
        EXPECT_RGB_NEAR(at(240, 160), 250, 250, 250, 1);
    }
    // The cover goes: the paced frame shows exactly what a whole draw shows.
    cover->isVisible = false;
    const auto pacedFrame = paced();
    const auto whole = draw();
    ASSERT_EQ(pacedFrame->rgba.size(), whole->rgba.size());
    EXPECT_TRUE(pacedFrame->rgba == whole->rgba) << "a paced frame differs from the whole picture";
}

TEST_F(Paced, WhatComesInAfterACoverGoesWasCompiledUnderIt) {
    // Each case brings in, once the cover is gone, something drawn with a program of its own (greyscale,
    // mask, tint, the tint of a fade): what shows then must not wait for a compile.
    struct Case {
        const char* what;
        std::function<std::function<void()>(Group&)> build;  // makes it under the cover; gives how it comes in
    };
    const Case cases[] = {
        {"an image beside the target that moves in",
         [](Group& g) {
             auto o = g.make<Image>("fill.png", 100.0f, 60.0f);
             o->filter = {FilterKind::Greyscale, 0};
             o->x = -300;
             o->y = 160;
             return [o] { o->x = 240; };
         }},
        {"a hidden masked group that is shown",
         [](Group& g) {
             auto m = g.make<Group>();
             m->setMask("mask.png");
             m->x = m->y = 160;
             m->make<Image>("fill.png", 32.0f, 32.0f);
             m->isVisible = false;
             return [m] { m->isVisible = true; };
         }},
        {"an image that fades in from transparent",
         [](Group& g) {
             auto o = g.make<Image>("fill.png", 100.0f, 60.0f);
             o->x = o->y = 160;
             o->alpha = 0;
             return [o] { o->alpha = 0.5f; };
         }},
        {"coloured text inside a container scrolled away",
         [](Group& g) {
             auto box = g.make<Container>(200.0f, 100.0f);
             box->x = 900;
             box->y = 160;
             auto t = box->make<Text>("Wash!", "", 30);
             t->color = {1, 0.2f, 0.2f, 1};
             return [box] { box->x = 240; };
         }},
    };
    slow.make("fill.png", 64, 64, [](int x, int y) { return std::array<int, 4>{x * 4, y * 4, 200, 255}; });
    slow.make("mask.png", 32, 32, [](int x, int) { return std::array<int, 4>{x < 16 ? 255 : 0, 0, 0, 255}; });
    slow.make("cover.png", 48, 32, [](int, int) { return std::array<int, 4>{250, 250, 250, 255}; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        renderer = std::make_unique<GlRenderer>(window.get());
        renderer->attach(stage, nullptr);
        stage.root().removeAll();
        auto cover = add<Image>("cover.png", 480, 320);
        cover->x = 240;
        cover->y = 160;
        for (int i = 0; i < 3; ++i) paced();  // the cover shows before the scene comes
        auto scene = std::make_shared<Group>();
        stage.root().insertAt(0, scene);
        auto comeIn = c.build(*scene);
        for (int i = 0; i < 30; ++i) paced();
        EXPECT_RGB_NEAR(at(240, 160), 250, 250, 250, 1);
        cover->isVisible = false;
        comeIn();
        enableFramePhases(true);
        takeFramePhases();
        const auto shown = paced();
        const int64_t compileUs = takeFramePhases()[static_cast<int>(FramePhase::Shader)];
        enableFramePhases(false);
        EXPECT_EQ(compileUs, 0) << "a program was compiled as it came in";
        const auto whole = draw();
        EXPECT_TRUE(shown->rgba == whole->rgba) << "a paced frame differs from the whole picture";
        size_t lit = 0;
        for (size_t i = 0; i < shown->rgba.size(); i += 4) lit += shown->rgba[i] + shown->rgba[i + 1] + shown->rgba[i + 2] > 0;
        EXPECT_GT(lit, 100u) << "what came in does not show";
    }
}

}  // namespace
