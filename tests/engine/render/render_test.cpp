#include <cmath>

#include "engine/display/particle_source.h"
#include "engine/display/sprite.h"
#include "engine/display/text.h"
#include "render_fixture.h"

using namespace eng;
using rt::RenderFixture;

namespace {
std::array<uint8_t, 4> rgba(int r, int g, int b, int a = 255) {
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), static_cast<uint8_t>(a)};
}

std::shared_ptr<Rect> solidRect(Group& g, float x, float y, float w, float h, Color c) {
    auto r = g.make<Rect>(w, h);
    r->x = x;
    r->y = y;
    r->fill = Paint::solid(c);
    return r;
}
}  // namespace

TEST_F(RenderFixture, MaskedGroupShowsOnlyInsideTheMask) {
    // Mask 100 by 100: white disc-free square in its left half, black in its right half.
    images.make("mask", 100, 100, [](int x, int) { return x < 50 ? rgba(255, 255, 255) : rgba(0, 0, 0); });
    auto g = add<Group>();
    g->x = 240;
    g->y = 160;
    solidRect(*g, 0, 0, 300, 300, {1, 0, 0, 1});
    g->setMask("mask");
    draw();
    EXPECT_RGB_NEAR(at(215, 160), 255, 0, 0, 2);  // white part of the mask
    EXPECT_RGB_NEAR(at(265, 160), 0, 0, 0, 2);    // black part
    EXPECT_RGB_NEAR(at(150, 160), 0, 0, 0, 2);    // beyond the mask's edge, inside the rect
    EXPECT_RGB_NEAR(at(215, 100), 0, 0, 0, 2);

    // Moved and scaled by the mask's own x, y and scale.
    g->mask->x = 50;
    g->mask->xScale = 2;
    draw();
    EXPECT_RGB_NEAR(at(215, 160), 255, 0, 0, 2);  // left half now spans 240-50..240+50
    EXPECT_RGB_NEAR(at(285, 160), 255, 0, 0, 2);
    EXPECT_RGB_NEAR(at(300, 160), 0, 0, 0, 2);
}

TEST_F(RenderFixture, BlendModesChangeThePixelsBeneath) {
    solidRect(stage.root(), 240, 160, 480, 320, {0.5f, 0.5f, 0.5f, 1});
    images.make("quarter", 8, 8, [](int, int) { return rgba(64, 128, 255); });
    struct Case {
        BlendMode mode;
        rt::Rgb expect;
    };
    // Beneath 128: add 64/128/255 -> 192/255/255; multiply -> 32/64/128; screen 1-(1-a)(1-b).
    for (Case c : {Case{BlendMode::Add, {192, 255, 255}}, Case{BlendMode::Multiply, {32, 64, 128}},
                   Case{BlendMode::Screen, {160, 192, 255}}, Case{BlendMode::Normal, {64, 128, 255}}}) {
        auto img = add<Image>("quarter", 100, 100);
        img->x = 240;
        img->y = 160;
        img->blendMode = c.mode;
        draw();
        SCOPED_TRACE(static_cast<int>(c.mode));
        EXPECT_RGB_NEAR(at(240, 160), c.expect.r, c.expect.g, c.expect.b, 3);
        EXPECT_RGB_NEAR(at(20, 20), 128, 128, 128, 2);  // beside it the background is untouched
        img->removeSelf();
    }
}

TEST_F(RenderFixture, GreyscaleFilterGivesEqualChannels) {
    images.make("colourful", 16, 16, [](int x, int y) { return rgba(x * 16, 255 - y * 16, 90); });
    auto img = add<Image>("colourful", 200, 200);
    img->x = 240;
    img->y = 160;
    draw();
    rt::Rgb before = at(200, 130);
    ASSERT_NE(before.r, before.g);  // colourful without the filter
    img->filter.kind = FilterKind::Greyscale;
    draw();
    for (auto [x, y] : {std::pair{160, 80}, {240, 160}, {320, 240}, {200, 130}}) {
        rt::Rgb p = at(x, y);
        EXPECT_NEAR(p.r, p.g, 1) << x << "," << y;
        EXPECT_NEAR(p.g, p.b, 1) << x << "," << y;
        EXPECT_GT(p.r, 10);
    }
}

TEST_F(RenderFixture, RepeatedAndMirroredFillsRepeat) {
    // Left half red, right half blue.
    images.make("halves", 16, 16, [](int x, int) { return x < 8 ? rgba(255, 0, 0) : rgba(0, 0, 255); });
    auto r = add<Rect>(400, 40);
    r->x = 240;
    r->y = 160;
    r->fill = Paint::imageFill("halves");
    r->fill.scaleX = 0.25f;  // the image four times across
    auto colourAt = [&](float q) {
        rt::Rgb p = at(static_cast<int>(40 + q * 400), 160);
        return p.r > 200 && p.b < 50 ? 'R' : p.b > 200 && p.r < 50 ? 'B' : '?';
    };
    struct Case {
        Wrap wrap;
        const char* expect;  // colour at the middle of each eighth of the rect
    };
    // The fill scales about the rect's centre, so the middle of the rect is a seam between tiles.
    for (Case c : {Case{Wrap::Repeat, "BRBRBRBR"}, Case{Wrap::MirroredRepeat, "BBRRBBRR"}}) {
        r->fill.wrapX = c.wrap;
        draw();
        std::string got;
        for (int i = 0; i < 8; ++i) got += colourAt((i + 0.5f) / 8);
        EXPECT_EQ(got, c.expect) << static_cast<int>(c.wrap);
    }
    // Clamped, the edge colours stretch beyond the image.
    r->fill.wrapX = Wrap::Clamp;
    draw();
    EXPECT_EQ(colourAt(0.05f), 'R');
    EXPECT_EQ(colourAt(0.95f), 'B');
}

TEST_F(RenderFixture, MovedCornersCoverTheQuadrilateral) {
    images.make("white", 4, 4, [](int, int) { return rgba(255, 255, 255); });
    auto img = add<Image>("white", 100, 100);
    img->x = 200;
    img->y = 160;  // box 150..250 x 110..210
    img->path.x3 = 120;  // bottom-right corner pulled far right
    img->path.y4 = -60;  // top-right corner pulled up
    draw();
    auto lit = [&](int x, int y) { return at(x, y).r > 200; };
    EXPECT_TRUE(lit(160, 200));   // near the unmoved bottom-left corner
    EXPECT_TRUE(lit(340, 205));   // only inside the moved bottom-right corner's reach
    EXPECT_TRUE(lit(245, 70));    // only inside the raised top-right corner's reach
    EXPECT_FALSE(lit(160, 70));   // above the unmoved top-left corner
    EXPECT_FALSE(lit(360, 120));  // right of the quad's right edge
    EXPECT_FALSE(lit(140, 160));  // left of the left edge
}

TEST_F(RenderFixture, ClippingContainerCutsItsChildren) {
    auto box = add<Container>(100, 60);
    box->x = 240;
    box->y = 160;  // clip 190..290 x 130..190
    solidRect(*box, 0, 0, 400, 300, {0, 1, 0, 1});
    draw();
    EXPECT_RGB_NEAR(at(240, 160), 0, 255, 0, 2);
    EXPECT_RGB_NEAR(at(195, 135), 0, 255, 0, 2);
    EXPECT_RGB_NEAR(at(185, 160), 0, 0, 0, 2);
    EXPECT_RGB_NEAR(at(240, 195), 0, 0, 0, 2);
    EXPECT_RGB_NEAR(at(295, 160), 0, 0, 0, 2);
}

TEST_F(RenderFixture, WideWindowShowsMoreBackgroundAndNoBlack) {
    TearDown();
    open(1280, 720);  // 16:9: scale 2.25, content spans soX..480-soX across
    Viewport vp = window->viewport();
    ASSERT_EQ(vp.pixelW, 1280);
    EXPECT_LT(vp.soX(), -40);
    EXPECT_FLOAT_EQ(vp.soY(), 0);
    // A background larger than the content, as the game draws them; a marker at content x = 0.
    solidRect(stage.root(), 240, 160, 570, 360, {0.2f, 0.4f, 0.9f, 1});
    solidRect(stage.root(), 0, 160, 4, 320, {1, 1, 0, 1});
    draw();
    int black = 0;
    for (int y = 0; y < 720; y += 7)
        for (int x = 0; x < 1280; x += 7) {
            rt::Rgb p = at(x, y);
            if (p.r < 10 && p.g < 10 && p.b < 10) ++black;
        }
    EXPECT_EQ(black, 0);
    // Content x = 0 sits -soX * scale pixels in from the left edge: background shows to its left.
    int markerX = static_cast<int>(std::lround(-vp.soX() * vp.scale()));
    EXPECT_RGB_NEAR(at(markerX, 360), 255, 255, 0, 3);
    EXPECT_RGB_NEAR(at(markerX / 2, 360), 51, 102, 230, 3);
}

TEST_F(RenderFixture, ObjectsThatCannotShowCostNothing) {
    solidRect(stage.root(), 240, 160, 100, 100, {1, 1, 1, 1});
    draw();
    FrameStats one = renderer->lastStats();
    EXPECT_EQ(one.drawCalls, 1);
    EXPECT_NEAR(one.pixels, 100 * 100, 50);

    auto hidden = solidRect(stage.root(), 240, 160, 50, 50, {1, 0, 0, 1});
    hidden->isVisible = false;
    auto clear = solidRect(stage.root(), 240, 160, 50, 50, {1, 0, 0, 1});
    clear->alpha = 0;
    auto off = solidRect(stage.root(), 900, 160, 50, 50, {1, 0, 0, 1});
    auto box = add<Container>(40, 40);
    box->x = 40;
    box->y = 40;
    solidRect(*box, 200, 200, 30, 30, {1, 0, 0, 1});  // outside its container's box
    images.make("m", 20, 20, [](int, int) { return rgba(255, 255, 255); });
    auto masked = add<Group>();
    masked->setMask("m");
    masked->x = 400;
    masked->y = 60;
    solidRect(*masked, 100, 100, 30, 30, {1, 0, 0, 1});  // outside the mask's bounds
    auto faded = add<Group>();
    faded->alpha = 0;
    solidRect(*faded, 240, 160, 300, 300, {1, 0, 0, 1});
    draw();
    FrameStats after = renderer->lastStats();
    EXPECT_EQ(after.drawCalls, one.drawCalls);
    EXPECT_EQ(after.pixels, one.pixels);
    EXPECT_RGB_NEAR(at(240, 160), 255, 255, 255, 1);
}

TEST_F(RenderFixture, EqualTexturesBatchIntoOneCall) {
    images.make("a", 4, 4, [](int, int) { return rgba(255, 0, 0); });
    images.make("b", 4, 4, [](int, int) { return rgba(0, 0, 255); });
    for (int i = 0; i < 50; ++i) {
        auto img = add<Image>("a", 4, 4);
        img->x = 10.0f + static_cast<float>(i) * 5;
        img->y = 50;
    }
    draw();
    EXPECT_EQ(renderer->lastStats().drawCalls, 1);
    add<Image>("b", 4, 4)->x = 100;
    add<Image>("a", 4, 4)->x = 120;
    draw();
    EXPECT_EQ(renderer->lastStats().drawCalls, 3);  // a-run, b, a
}

TEST_F(RenderFixture, CaptureDrawsTheGroupIntoPixels) {
    draw();
    auto g = add<Group>();
    g->x = 100;
    g->y = 100;
    solidRect(*g, -20, 0, 40, 40, {1, 0, 0, 1});
    solidRect(*g, 20, 0, 40, 40, {0, 0, 1, 0.5f});
    auto img = stage.capture(*g);
    ASSERT_TRUE(img->fill.pixels);
    const Pixels& p = *img->fill.pixels;
    EXPECT_EQ(p.width, 80);
    EXPECT_EQ(p.height, 40);
    EXPECT_EQ(p.redAt(10, 20), 255);
    EXPECT_EQ(p.alphaAt(10, 20), 255);
    EXPECT_NEAR(p.alphaAt(70, 20), 128, 2);
    EXPECT_NEAR(p.rgba[(20 * 80 + 70) * 4 + 2], 255, 2);  // straight (not premultiplied) blue
    // The captured image stands over the group and draws the same.
    g->isVisible = false;
    draw();
    EXPECT_RGB_NEAR(at(70, 100), 255, 0, 0, 2);
    EXPECT_RGB_NEAR(at(130, 100), 0, 0, 128, 3);
}

TEST_F(RenderFixture, TextSpritesAndShapesDraw) {
    auto t = add<Text>("Hello", "", 40);
    t->x = 120;
    t->y = 60;
    t->color = {1, 1, 1, 1};
    Bounds tb = t->contentBounds();
    EXPECT_GT(tb.width(), 60);  // measured by the real font
    images.make("sheet", 20, 10, [](int x, int) { return x < 10 ? rgba(255, 0, 0) : rgba(0, 255, 0); });
    auto sp = add<Sprite>(ImageSheet::grid("sheet", 10, 10, 20, 2), std::vector<SpriteSequence>{});
    sp->x = 300;
    sp->y = 60;
    sp->xScale = sp->yScale = 4;
    auto c = add<Circle>(30.0f);
    c->x = 100;
    c->y = 220;
    c->fill = Paint::solid({0, 1, 1, 1});
    auto rr = add<RoundedRect>(100.0f, 60.0f, 20.0f);
    rr->x = 300;
    rr->y = 220;
    rr->fill = Paint::solid({1, 0, 1, 1});
    rr->strokeWidth = 4;
    rr->strokeColor = {1, 1, 0, 1};
    draw();
    int lit = 0;
    for (int y = static_cast<int>(tb.yMin); y < tb.yMax; ++y)
        for (int x = static_cast<int>(tb.xMin); x < tb.xMax; ++x) lit += at(x, y).r > 128;
    EXPECT_GT(lit, 200);
    EXPECT_RGB_NEAR(at(300, 60), 255, 0, 0, 2);  // frame 1 of the sheet
    sp->setFrame(2);
    draw();
    EXPECT_RGB_NEAR(at(300, 60), 0, 255, 0, 2);
    EXPECT_RGB_NEAR(at(100, 220), 0, 255, 255, 2);
    EXPECT_RGB_NEAR(at(100 + 27, 220 - 27), 0, 0, 0, 2);  // outside the disc, inside its box
    EXPECT_RGB_NEAR(at(300, 220), 255, 0, 255, 2);
    EXPECT_RGB_NEAR(at(300, 190), 255, 255, 0, 2);       // the stroke on the top edge
    EXPECT_RGB_NEAR(at(252, 192), 0, 0, 0, 2);           // rounded corner cut away
}

TEST_F(RenderFixture, MissingImageDrawsMagenta) {
    auto img = add<Image>("nowhere.png", 50, 50);
    img->x = 240;
    img->y = 160;
    draw();
    EXPECT_RGB_NEAR(at(240, 160), 255, 0, 255, 1);
}

TEST_F(RenderFixture, WobbleMovesTheImageWithTime) {
    images.make("stripes", 32, 32, [](int x, int) { return (x / 4) % 2 ? rgba(255, 255, 255) : rgba(0, 0, 0); });
    auto img = add<Image>("stripes", 256, 256);
    img->x = 240;
    img->y = 160;
    draw();
    auto plain = frame;
    img->filter.kind = FilterKind::Wobble;
    img->filter.amplitude = 1;
    renderer->drawFrame(stage, window->viewport(), 0);
    auto w0 = renderer->readFrame();
    renderer->drawFrame(stage, window->viewport(), 700);
    auto w1 = renderer->readFrame();
    EXPECT_NE(plain->rgba, w0->rgba);
    EXPECT_NE(w0->rgba, w1->rgba);  // animated
}

// The wobble's height is given in texels of the image drawn: the same height moves a coarse image's content
// four times as far on screen as that of an image with four times the texels, drawn at the same size.
TEST_F(RenderFixture, WobbleHeightIsInTexelsOfTheImageDrawn) {
    for (int texels : {32, 128}) {
        const std::string name = "halves" + std::to_string(texels);
        images.make(name, texels, texels, [texels](int x, int) { return x < texels / 2 ? rgba(255, 255, 255) : rgba(0, 0, 0); });
        auto img = add<Image>(name, 256, 256);
        img->x = 240;
        img->y = 160;
        img->filter = {FilterKind::Wobble, 2};
        draw();
        // the white-to-black edge sways left and right along the image's height
        int leftmost = 480, rightmost = 0;
        for (int y = 40; y < 280; y += 2) {
            int x = 150;
            while (x < 330 && at(x, y).r > 127) ++x;
            leftmost = std::min(leftmost, x), rightmost = std::max(rightmost, x);
        }
        const double expected = 2.0 * 2 / texels * 256;  // both ways, in screen pixels
        EXPECT_NEAR(rightmost - leftmost, expected, 3) << texels << " texels";
        img->removeSelf();
    }
}

namespace {
struct TwoParticles : DisplayObject, ParticleSource {
    TwoParticles() : DisplayObject(Kind::Emitter) {}
    std::string tex;
    const std::string& textureName() const override { return tex; }
    BlendFactor blendDst() const override { return BlendFactor::One; }  // additive
    void forEachParticle(const std::function<void(const ParticleQuad&)>& fn) const override {
        fn({100, 100, 20, 0, {1, 0, 0, 1}});
        fn({100, 100, 20, 45, {0, 0, 1, 1}});
    }
    Bounds localBounds() const override { return {}; }
};
}  // namespace

TEST_F(RenderFixture, EmitterParticlesDrawInTheParentSpace) {
    auto g = add<Group>();
    g->x = 100;
    auto e = g->make<TwoParticles>();
    e->x = 500;  // the emitter's own position does not move particles already emitted
    draw();
    EXPECT_RGB_NEAR(at(200, 100), 255, 0, 255, 2);  // both, added
    EXPECT_RGB_NEAR(at(200, 88), 0, 0, 255, 2);     // only the turned one reaches here
    EXPECT_EQ(renderer->lastStats().drawCalls, 1);
}

TEST_F(RenderFixture, SmallSquareImagesDrawTheSameAsPointsAsTheyWouldAsQuads) {
    // Left half red, right half blue: a point sprite must keep the texture's orientation and cover exactly
    // the image's box, also where the box crosses the window's edge.
    images.make("halves", 8, 8, [](int x, int) { return x < 4 ? rgba(255, 0, 0) : rgba(0, 0, 255); });
    auto a = add<Image>("halves", 16, 16);
    a->x = 100;
    a->y = 100;
    auto offCentre = add<Image>("halves", 16, 16);  // centre off the screen, its blue half partly on it
    offCentre->x = -3;
    offCentre->y = 150;
    auto edge = add<Image>("halves", 16, 16);  // centre on the screen, left part off it
    edge->x = 4;
    edge->y = 200;
    auto rotated = add<Image>("halves", 16, 16);  // rotated ones stay quads
    rotated->x = 300;
    rotated->y = 100;
    rotated->rotation = 180;
    draw();
    EXPECT_RGB_NEAR(at(94, 100), 255, 0, 0, 2);
    EXPECT_RGB_NEAR(at(105, 100), 0, 0, 255, 2);
    EXPECT_RGB_NEAR(at(100, 91), 0, 0, 0, 2);  // just outside the box
    EXPECT_RGB_NEAR(at(109, 100), 0, 0, 0, 2);
    EXPECT_RGB_NEAR(at(2, 150), 0, 0, 255, 2);
    EXPECT_RGB_NEAR(at(7, 150), 0, 0, 0, 2);
    EXPECT_RGB_NEAR(at(1, 200), 255, 0, 0, 2);
    EXPECT_RGB_NEAR(at(9, 200), 0, 0, 255, 2);
    EXPECT_RGB_NEAR(at(294, 100), 0, 0, 255, 2);
    EXPECT_RGB_NEAR(at(305, 100), 255, 0, 0, 2);
    // The three points in one call (the one over the edge too), the rotated quad in another.
    EXPECT_EQ(renderer->lastStats().drawCalls, 2);
}

TEST_F(RenderFixture, ShapesDrawTheImageTheyNameAfterItChanges) {
    images.make("red", 4, 4, [](int, int) { return rgba(255, 0, 0); });
    images.make("blue", 4, 4, [](int, int) { return rgba(0, 0, 255); });
    auto point = add<Image>("red", 16, 16);  // drawn as a point
    point->x = 100;
    point->y = 100;
    auto quad = add<Image>("red", 100, 100);  // drawn as a quad
    quad->x = 300;
    quad->y = 160;
    draw();
    EXPECT_RGB_NEAR(at(100, 100), 255, 0, 0, 2);
    EXPECT_RGB_NEAR(at(300, 160), 255, 0, 0, 2);
    point->fill.image = quad->fill.image = "blue";
    draw();
    EXPECT_RGB_NEAR(at(100, 100), 0, 0, 255, 2);
    EXPECT_RGB_NEAR(at(300, 160), 0, 0, 255, 2);
    // Red freed meanwhile and drawn again: uploaded anew, not a stale texture.
    renderer->releaseUnused();
    point->fill.image = "red";
    draw();
    EXPECT_RGB_NEAR(at(100, 100), 255, 0, 0, 2);
    EXPECT_RGB_NEAR(at(300, 160), 0, 0, 255, 2);
}

TEST_F(RenderFixture, NeighboursWithOneImageKeepTheirOwnBlendFilterAndClip) {
    // The same small image in a row, one of each pair inside a group that changes how it draws: the other
    // must draw plainly, whichever comes first.
    solidRect(stage.root(), 240, 160, 480, 320, {0.5f, 0.5f, 0.5f, 1});
    images.make("quarter", 8, 8, [](int, int) { return rgba(64, 128, 255); });
    enum class Change { Add, Grey, Clip };
    for (Change change : {Change::Add, Change::Grey, Change::Clip}) {
        for (bool groupFirst : {true, false}) {
            SCOPED_TRACE(static_cast<int>(change) * 2 + groupFirst);
            std::shared_ptr<Group> g = change == Change::Clip ? add<Container>(4, 4) : add<Group>();
            if (change == Change::Add) g->blendMode = BlendMode::Add;
            if (change == Change::Grey) g->filter.kind = FilterKind::Greyscale;
            auto inside = g->make<Image>("quarter", 16, 16);
            if (change == Change::Clip) inside->x = inside->y = 0;  // container at 0,0: only 2 by 2 shows
            auto plain = add<Image>("quarter", 16, 16);
            plain->x = 200;
            plain->y = 100;
            if (!groupFirst) g->toFront();
            if (change != Change::Clip) g->x = 100, g->y = 100;
            draw();
            EXPECT_RGB_NEAR(at(200, 100), 64, 128, 255, 3);
            EXPECT_RGB_NEAR(at(206, 106), 64, 128, 255, 3);
            if (change == Change::Add) EXPECT_RGB_NEAR(at(100, 100), 192, 255, 255, 3);
            if (change == Change::Grey) {
                rt::Rgb grey = at(100, 100);
                EXPECT_NEAR(grey.r, grey.b, 2);
            }
            g->removeSelf();
            plain->removeSelf();
        }
    }
}

TEST_F(RenderFixture, ManySmallSpritesAllDrawInAFewCalls) {
    // More than one run holds, one pixel each on pixels of their own: none is lost where a run ends, and
    // the runs stay long.
    images.make("dot", 4, 4, [](int, int) { return rgba(255, 255, 255); });
    constexpr int kSprites = 70000;
    for (int i = 0; i < kSprites; ++i) {
        auto img = add<Image>("dot", 1, 1);
        img->x = 0.5f + static_cast<float>(i % 480);
        img->y = 0.5f + static_cast<float>(i / 480);
    }
    draw();
    EXPECT_LE(renderer->lastStats().drawCalls, 8);
    int lit = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 480; ++x) lit += at(x, y).r > 200;
    EXPECT_EQ(lit, kSprites);
}

TEST_F(RenderFixture, PointsAndQuadsOfOneImageKeepTheirDrawOrderAndLooks) {
    // Small images drawn as points around a quad of the same picture, then points that differ from the
    // first only in colour, alpha, visibility or their group's scale: each keeps its own look, the quad
    // between them ends the first run of points, and the points after it start a new one.
    images.make("white", 4, 4, [](int, int) { return rgba(255, 255, 255); });
    auto plain = add<Image>("white", 16, 16);
    plain->x = 40;
    plain->y = 40;
    auto turned = add<Image>("white", 30, 30);  // a quad, over the next point's place
    turned->x = 120;
    turned->y = 40;
    turned->rotation = 45;
    auto under = add<Image>("white", 16, 16);  // drawn after the quad: a point again
    under->x = 120;
    under->y = 40;
    under->setFillColor(1, 0, 0);
    auto half = add<Image>("white", 16, 16);
    half->x = 200;
    half->y = 40;
    half->alpha = 0.5f;
    auto hidden = add<Image>("white", 16, 16);
    hidden->x = 280;
    hidden->y = 40;
    hidden->isVisible = false;
    auto faint = add<Image>("white", 16, 16);  // too faint to show at all
    faint->x = 360;
    faint->y = 40;
    faint->alpha = 0.001f;
    auto scaled = add<Group>();
    scaled->x = 40;
    scaled->y = 200;
    scaled->xScale = scaled->yScale = 2;
    auto inScaled = scaled->make<Image>("white", 8, 8);  // 16 pixels on the target
    inScaled->setFillColor(0, 1, 0);
    auto stroked = add<Image>("white", 16, 16);  // a stroke: the general path draws it
    stroked->x = 200;
    stroked->y = 200;
    stroked->strokeWidth = 2;
    stroked->strokeColor = {0, 0, 1, 1};
    draw();
    EXPECT_RGB_NEAR(at(40, 40), 255, 255, 255, 2);
    EXPECT_RGB_NEAR(at(49, 40), 0, 0, 0, 2);      // just outside the point's box
    EXPECT_RGB_NEAR(at(120, 40), 255, 0, 0, 2);   // the later point over the quad
    EXPECT_RGB_NEAR(at(120, 55), 255, 255, 255, 2);  // the quad's corner below it
    EXPECT_RGB_NEAR(at(200, 40), 128, 128, 128, 3);
    EXPECT_RGB_NEAR(at(280, 40), 0, 0, 0, 2);
    EXPECT_RGB_NEAR(at(360, 40), 0, 0, 0, 2);
    EXPECT_RGB_NEAR(at(33, 193), 0, 255, 0, 2);
    EXPECT_RGB_NEAR(at(47, 207), 0, 255, 0, 2);
    EXPECT_RGB_NEAR(at(49, 209), 0, 0, 0, 2);
    EXPECT_RGB_NEAR(at(200, 200), 255, 255, 255, 2);
    EXPECT_RGB_NEAR(at(200, 208), 0, 0, 255, 2);  // on the stroke
    // Points, the quad, points (tinted, faded, scaled and the stroked one's fill together), the stroke.
    EXPECT_EQ(renderer->lastStats().drawCalls, 4);
}
