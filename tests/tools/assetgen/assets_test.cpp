// Checks the built assets against the manifest: every file the game loads exists, decodes and has the
// size it is drawn at; masks fit the engine and match their cars; sounds decode at their lengths.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "game/level/car_table.h"

namespace {

const std::string kAssets = CARWASH_ASSET_DIR;

// Read once and kept: loops below iterate over it by reference.
const nlohmann::json& manifest() {
    static const nlohmann::json doc = [] {
        std::ifstream in(std::string(CARWASH_SOURCE_DIR) + "/tools/assetgen/manifest.json");
        return nlohmann::json::parse(in);
    }();
    return doc;
}

std::string twin(const std::string& p) {
    auto dot = p.rfind('.');
    return p.substr(0, dot) + "@2x" + p.substr(dot);
}

struct Surface {
    SDL_Surface* s = nullptr;
    explicit Surface(const std::string& rel) {
        SDL_Surface* raw = IMG_Load((kAssets + "/" + rel).c_str());
        if (raw) {
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Surface() { SDL_FreeSurface(s); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    int w() const { return s->w; }
    int h() const { return s->h; }
    const uint8_t* px(int x, int y) const { return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4; }
    uint8_t alpha(int x, int y) const { return px(x, y)[3]; }
    uint8_t red(int x, int y) const { return px(x, y)[0]; }
};

std::string magic(const std::string& rel, size_t n) {
    std::ifstream in(kAssets + "/" + rel, std::ios::binary);
    std::string m(n, '\0');
    in.read(m.data(), n);
    return m;
}

std::vector<nlohmann::json> rows(const std::string& kind) {
    std::vector<nlohmann::json> out;
    for (const auto& a : manifest()["assets"])
        if (kind.empty() || a["kind"] == kind) out.push_back(a);
    return out;
}

TEST(AssetManifest, NamesEachFileOnceWithItsSizeAndNumberedFamiliesComplete) {
    std::set<std::string> paths;
    for (const auto& a : manifest()["assets"]) {
        std::string p = a["path"];
        EXPECT_TRUE(paths.insert(p).second) << "listed twice: " << p;
        std::string ext = p.substr(p.rfind('.') + 1);
        EXPECT_EQ(a["format"], ext) << p;
    }
    auto has = [&](const std::string& p) { return paths.count(p) == 1; };
    for (int n = 1; n <= 12; ++n) {
        const std::string s = std::to_string(n);
        const std::vector<std::string> family = {"object_mainbody_" + s, "object_mask_" + s,
                                                 "object_tire_" + s + "_1", "object_tire_" + s + "_2",
                                                 "object_tire_" + s + "_1_dirt", "object_tire_" + s + "_2_dirt"};
        for (const std::string& f : family) EXPECT_TRUE(has("images/washingobjects/" + f + ".png")) << f;
    }
    for (int n : {2, 10}) EXPECT_TRUE(has("images/washingobjects/object_mainbody_" + std::to_string(n) + "_de.png"));
    for (int n = 1; n <= 13; ++n) EXPECT_TRUE(has("images/mainmenu/lvlimg_" + std::to_string(n) + ".png"));
    for (int n : {2, 10, 13}) EXPECT_TRUE(has("images/mainmenu/lvlimg_" + std::to_string(n) + "_de.png"));
    for (int n = 1; n <= 15; ++n)
        EXPECT_TRUE(has("images/levels_gfx/actionbuttons1/btn_action_" + std::to_string(n) + ".png"));
    // the dirt-layer numbers of the car table (6 is never used)
    for (int d : {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12})
        for (int l : {1, 2})
            EXPECT_TRUE(has("images/washingobjects/D_dirt_layer_" + std::to_string(l) + "_" + std::to_string(d) + ".png"));
    for (int e = 1; e <= 3; ++e) {
        EXPECT_TRUE(has("sounds/Orlin/cars/engine_" + std::to_string(e) + ".mp3"));
        EXPECT_TRUE(has("sounds/Orlin/cars/horn_" + std::to_string(e) + ".mp3"));
    }
    for (int k = 1; k <= 14; ++k)
        if (k != 9) {
            EXPECT_TRUE(has("sounds/Orlin/action" + std::to_string(k) + ".mp3")) << k;
        }
}

TEST(AssetFiles, EveryImageDecodesAtItsPixelSizeWithItsTwin) {
    for (const auto& a : manifest()["assets"]) {
        if (a["kind"] == "sound" || a["kind"] == "music") continue;
        std::string p = a["path"];
        int pw = a.contains("pixels") ? a["pixels"][0].get<int>() : a["width"].get<int>();
        int ph = a.contains("pixels") ? a["pixels"][1].get<int>() : a["height"].get<int>();
        // the loader may check the format, not only the name
        if (a["format"] == "jpg") {
            EXPECT_EQ(magic(p, 2), "\xFF\xD8") << p;
        } else {
            EXPECT_EQ(magic(p, 4), "\x89PNG") << p;
        }
        Surface img(p);
        ASSERT_NE(img.s, nullptr) << p << ": " << IMG_GetError();
        EXPECT_EQ(img.w(), pw) << p;
        EXPECT_EQ(img.h(), ph) << p;
        if (a.value("twin2x", false)) {
            Surface big(twin(p));
            ASSERT_NE(big.s, nullptr) << twin(p);
            EXPECT_EQ(big.w(), 2 * pw) << twin(p);
            EXPECT_EQ(big.h(), 2 * ph) << twin(p);
        }
    }
}

TEST(AssetFiles, SheetsHaveExactlyTheirFrameGrid) {
    for (const auto& a : rows("sheet")) {
        const auto& f = a["frames"];
        int pw = a["pixels"][0], ph = a["pixels"][1];
        EXPECT_EQ(pw, f["width"].get<int>() * f["columns"].get<int>()) << a["path"];
        EXPECT_EQ(ph, f["height"].get<int>() * f["rows"].get<int>()) << a["path"];
        EXPECT_GE(f["columns"].get<int>() * f["rows"].get<int>(), f["count"].get<int>()) << a["path"];
    }
}

// Alpha coverage of one frame of a sheet, 0..1.
double frameInk(const Surface& s, int fx, int fy, int fw, int fh) {
    long on = 0;
    for (int y = fy; y < fy + fh; ++y)
        for (int x = fx; x < fx + fw; ++x) on += s.alpha(x, y) > 128;
    return double(on) / (fw * fh);
}

TEST(AssetFiles, DigitFontHoldsItsCharactersInTheirFrames) {
    Surface font("BitmapFont/font_1.png");
    ASSERT_NE(font.s, nullptr);
    ASSERT_EQ(font.w(), 640);
    ASSERT_EQ(font.h(), 960);
    std::set<int> drawn = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 21, 22, 23};
    for (int frame = 1; frame <= 400; ++frame) {
        int fx = ((frame - 1) % 20) * 32, fy = ((frame - 1) / 20) * 48;
        double ink = frameInk(font, fx, fy, 32, 48);
        if (drawn.count(frame)) {
            EXPECT_GT(ink, 0.12) << "frame " << frame << " should hold a bold character";
        } else {
            EXPECT_EQ(ink, 0.0) << "frame " << frame << " (space and unmapped frames) should be empty";
        }
    }
    // distinct digits: no two digit frames are the same picture
    for (int a = 1; a <= 10; ++a)
        for (int b = a + 1; b <= 10; ++b) {
            long diff = 0;
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 32; ++x) diff += font.alpha((a - 1) * 32 + x, y) != font.alpha((b - 1) * 32 + x, y);
            EXPECT_GT(diff, 60) << "frames " << a << " and " << b;
        }
}

// The scenes show the butterfly at 0.2 to 0.3 of its frame: each frame's drawing must fill most of the frame
// (wings open or closing), so that it still reads as a butterfly at 20 units and more.
TEST(AssetFiles, ButterflyFramesAreDrawnLargeEnoughToRead) {
    Surface sheet("images/mainmenu/butterfly.png");
    ASSERT_NE(sheet.s, nullptr);
    const int frame = sheet.h();
    ASSERT_EQ(sheet.w(), 5 * frame);
    EXPECT_GE(frame * 0.2, 19) << "a frame shown at a fifth must be about 20 units";
    for (int f = 0; f < 5; ++f) {
        int top = frame, bottom = -1;
        for (int y = 0; y < frame; ++y)
            for (int x = f * frame; x < (f + 1) * frame; ++x)
                if (sheet.alpha(x, y) > 128) top = std::min(top, y), bottom = std::max(bottom, y);
        EXPECT_GE(bottom - top, frame * 3 / 4) << "frame " << f + 1;
    }
    EXPECT_GT(frameInk(sheet, 0, 0, frame, frame), 0.3) << "frame 1 rests with its wings open";
}

TEST(AssetFiles, MasksSuitTheEngine) {
    for (const auto& a : rows("mask")) {
        std::string p = a["path"];
        Surface m(p);
        ASSERT_NE(m.s, nullptr) << p;
        EXPECT_EQ(m.w() % 4, 0) << p;
        EXPECT_EQ(m.h() % 4, 0) << p;
        long white = 0;
        for (int y = 0; y < m.h(); ++y)
            for (int x = 0; x < m.w(); ++x) {
                bool border = x < 3 || y < 3 || x >= m.w() - 3 || y >= m.h() - 3;
                if (border) {
                    ASSERT_EQ(m.red(x, y), 0) << p << " border at " << x << "," << y;
                }
                white += m.red(x, y) > 128;
            }
        EXPECT_GT(white, long(m.w()) * m.h() / 5) << p << " shows almost nothing";
    }
}

// The bar's frame (73 high, its centre on the buttons' centres) over the tool buttons, whose five meter stars
// (11 units each) sit 26 below a button's centre and start 4.5 units in from its edge; the first button's edge
// lies 4 units inside the left frame (the last one's, scrolled fully, as far inside the right one). The middle
// piece must stay clear along the whole star row, the end pieces where their outer star lies.
TEST(BarArt, FrameLeavesTheMeterStarsWholeAndStillFramesTheBar) {
    const double starTop = 36.5 + 26 - 5.5, starBottom = starTop + 11, starLeft = 4 + 4.5;
    Surface star(twin("images/levels_gfx/level_1/star_on.png"));
    ASSERT_NE(star.s, nullptr);
    struct Piece {
        const char* name;
        double starX;  // left edge of the outer star, or < 0: stars pass anywhere
    };
    for (Piece p : {Piece{"gui_bottom_left2", starLeft}, Piece{"gui_bottom_mid2", -1},
                    Piece{"gui_bottom_right2", 20 - starLeft - 11}}) {
        Surface f(twin(std::string("images/levels_gfx/") + p.name + ".png"));  // 2 pixels a unit
        ASSERT_NE(f.s, nullptr) << p.name;
        ASSERT_EQ(f.h(), 146) << p.name;
        long covering = 0, rimTop = 0, rimBottom = 0;
        for (int x = 0; x < f.w(); ++x)
            for (int y = 0; y < f.h(); ++y) {
                double u = (x + 0.5) / 2, v = (y + 0.5) / 2;
                bool opaque = f.alpha(x, y) > 8;
                rimTop += opaque && v < 3.5;
                rimBottom += opaque && v > 69.5;
                if (!opaque || v < starTop || v > starBottom) continue;
                if (p.starX < 0) {
                    ++covering;
                } else {
                    int sx = int(std::floor(2 * (u - p.starX))), sy = int(std::floor(2 * (v - starTop)));
                    covering += sx >= 0 && sy >= 0 && sx < star.w() && sy < star.h() && star.alpha(sx, sy) > 8;
                }
            }
        EXPECT_EQ(covering, 0) << p.name << ": the frame hides part of the meter stars";
        // a rim runs along the whole top and bottom of every piece
        EXPECT_GT(rimTop, f.w() * 3) << p.name;
        EXPECT_GT(rimBottom, f.w() * 5) << p.name;
    }
}

// The curtain's touch shield is a few pixels stretched over the whole screen: that looks like a full-size
// picture only while every pixel of both twins is the same all but clear white.
TEST(ShellArt, TouchShieldIsOneColourSoItCanBeStretched) {
    for (const std::string rel : {"loadingscreen/loading_gfx/overlay.png", "loadingscreen/loading_gfx/overlay@2x.png"}) {
        Surface s(rel);
        ASSERT_NE(s.s, nullptr) << rel;
        int odd = 0;
        for (int y = 0; y < s.h(); ++y)
            for (int x = 0; x < s.w(); ++x) {
                const uint8_t* p = s.px(x, y);
                odd += p[0] != 255 || p[1] != 255 || p[2] != 255 || p[3] != 2;
            }
        EXPECT_EQ(odd, 0) << rel;
    }
}

// The splash centres the logo artwork (824 by 512, one pixel a unit) on the screen, which is 320 high and as
// wide as its shape makes it. All of the logo (porthole, name, the line under it, the stars) must lie on
// screen at each shape, 4 units clear of the edges; the plain frame round it may run off.
TEST(SplashArt, LogoAndTaglineStandOnScreenAtEveryShape) {
    Surface logo("images/TW_logo/TW_overlay.png");
    ASSERT_NE(logo.s, nullptr);
    ASSERT_EQ(logo.w(), 824);
    int xMin = logo.w(), xMax = -1, yMin = logo.h(), yMax = -1;
    for (int y = 0; y < logo.h(); ++y) {
        // the frame's own colour at this row: a gradient from pale cream to warm cream
        double t = (y + 0.5) / logo.h(), fr = 255, fg = 255 * (0.98 - 0.08 * t), fb = 255 * (0.9 - 0.15 * t);
        for (int x = 0; x < logo.w(); ++x) {
            const uint8_t* p = logo.px(x, y);
            bool ink = p[3] > 128 && std::fabs(p[0] - fr) + std::fabs(p[1] - fg) + std::fabs(p[2] - fb) > 40;
            bool hole = p[3] < 128;  // the porthole the water shows through
            if (ink || hole) xMin = std::min(xMin, x), xMax = std::max(xMax, x), yMin = std::min(yMin, y), yMax = std::max(yMax, y);
        }
    }
    ASSERT_GE(xMax, 0) << "no logo drawn";
    struct Shape {
        const char* name;
        double aspect;
    };
    for (Shape sh : {Shape{"3:2", 1.5}, Shape{"16:9", 16.0 / 9}, Shape{"20:9", 20.0 / 9}}) {
        const double H = 320, W = H * sh.aspect, margin = 4;
        double left = W / 2 + xMin - 412, right = W / 2 + xMax + 1 - 412, top = H / 2 + yMin - 256,
               bottom = H / 2 + yMax + 1 - 256;
        EXPECT_GE(left, margin) << sh.name;
        EXPECT_LE(right, W - margin) << sh.name;
        EXPECT_GE(top, margin) << sh.name;
        EXPECT_LE(bottom, H - margin) << sh.name << ": the logo's bottom (the line under the name) is cut off";
    }
}

// Dirt number and tire table of each car, as the level builds it.
const int kDirtOf[12] = {1, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12};

TEST(CarArt, MaskAndDirtFollowTheBodyOutline) {
    for (int n = 1; n <= 12; ++n) {
        std::string s = std::to_string(n), w = "images/washingobjects/";
        Surface body(w + "object_mainbody_" + s + ".png"), mask(w + "object_mask_" + s + ".png");
        // cars 1 and 2 share dirt layer 1: it may reach into either car's silhouette
        Surface other(w + "object_mask_" + std::to_string(n == 1 ? 2 : n == 2 ? 1 : n) + ".png");
        Surface d1(w + "D_dirt_layer_1_" + std::to_string(kDirtOf[n - 1]) + ".png");
        Surface d2(w + "D_dirt_layer_2_" + std::to_string(kDirtOf[n - 1]) + ".png");
        ASSERT_TRUE(body.s && mask.s && other.s && d1.s && d2.s) << n;
        // mask pixels at twice the body's resolution
        auto visible = [&](int x, int y) { return mask.red(2 * x + 1, 2 * y + 1) > 128; };
        auto eitherVisible = [&](int x, int y) { return visible(x, y) || other.red(2 * x + 1, 2 * y + 1) > 128; };
        long bodyPx = 0, bodyHidden = 0, dirtPx = 0, dirtOutside = 0;
        for (int y = 2; y < 254; ++y)
            for (int x = 2; x < 510; ++x) {
                if (body.alpha(x, y) > 200) {
                    ++bodyPx;
                    bodyHidden += !visible(x, y);
                }
                for (const Surface* d : {&d1, &d2})
                    if (d->alpha(x, y) > 30) {
                        ++dirtPx;
                        dirtOutside += !eitherVisible(x, y);
                    }
            }
        EXPECT_GT(bodyPx, 512 * 256 / 4) << "car " << n;
        // the outline is antialiased differently in the two files: allow a hair of edge
        EXPECT_LT(double(bodyHidden) / bodyPx, 0.01) << "car " << n << ": body drawn outside its mask";
        EXPECT_LT(double(dirtOutside) / dirtPx, 0.01) << "car " << n << ": dirt outside the silhouette";
        EXPECT_GT(dirtPx, bodyPx / 4) << "car " << n << ": too little dirt to wash";
    }
}

// Each tire and its dirt put where the level puts them: the car's mask must show the whole tire (a low tire
// used to lose its bottom), and the wheel well must meet the tire (no see-through ring between them).
TEST(CarArt, TiresShowWholeThroughTheMaskAndFillTheirWells) {
    for (int n = 1; n <= 12; ++n) {
        const cw::CarInfo car = cw::graphicslevelinfos(n);
        std::string s = std::to_string(n), w = "images/washingobjects/";
        Surface body(w + "object_mainbody_" + s + ".png"), mask(w + "object_mask_" + s + ".png");
        ASSERT_TRUE(body.s && mask.s) << n;
        auto opaque = [](const Surface& img, double u, double v, int minAlpha) {  // u, v in the image's units
            int x = int(std::floor(u * img.w())), y = int(std::floor(v * img.h()));
            return x >= 0 && y >= 0 && x < img.w() && y < img.h() && img.alpha(x, y) >= minAlpha;
        };
        for (int k = 1; k <= 2; ++k) {
            float size = k == 1 ? car.tire1W : car.tire2W, dirtSize = k == 1 ? car.tire1DirtW : car.tire2DirtW;
            // centre in body-image units (the body is centred on the car group's origin)
            double cx = car.bodyW / 2 + (k == 1 ? car.tire1X : car.tire2X);
            double cy = car.bodyH / 2 + (k == 1 ? car.tire1Y : car.tire2Y);
            std::string base = w + "object_tire_" + s + "_" + std::to_string(k);
            Surface tire(base + ".png"), dirt(base + "_dirt.png");
            ASSERT_TRUE(tire.s && dirt.s) << base;
            long tirePx = 0, cut = 0, gap = 0, dirtPx = 0, dirtOff = 0;
            for (int y = 0; y < tire.h(); ++y)
                for (int x = 0; x < tire.w(); ++x) {
                    double u = cx - size / 2 + (x + 0.5) * size / tire.w(), v = cy - size / 2 + (y + 0.5) * size / tire.h();
                    int mx = int(std::floor(2 * u)), my = int(std::floor(2 * v));
                    bool shown = mx >= 0 && my >= 0 && mx < mask.w() && my < mask.h() && mask.red(mx, my) > 128;
                    bool onTire = tire.alpha(x, y) > 200;
                    tirePx += onTire;
                    // fully covered pixels only: the antialiased rim is sampled differently at the two sizes
                    cut += tire.alpha(x, y) == 255 && !shown;
                    // within the mask something must cover every point near the wheel
                    bool covered = tire.alpha(x, y) > 60 || opaque(body, u / car.bodyW, v / car.bodyH, 60);
                    gap += shown && !covered;
                    double du = (u - cx) / dirtSize + 0.5, dv = (v - cy) / dirtSize + 0.5;
                    if (opaque(dirt, du, dv, 100)) {
                        ++dirtPx;
                        dirtOff += !onTire;
                    }
                }
            EXPECT_GT(tirePx, size * size / 2) << base;
            EXPECT_EQ(cut, 0) << base << ": tire pixels outside the car's mask";
            EXPECT_LE(gap, tirePx / 200) << base << ": the scene shows between tire and body";
            EXPECT_GT(dirtPx, tirePx / 5) << base << ": too little dirt to wash";
            EXPECT_LE(dirtOff, dirtPx / 200) << base << ": tire dirt beyond the tire";
        }
    }
}

// The car stands with its centre at (W / 2, 0.37 H) of a 480 by 320 screen (3:2), its mask at half the mask
// image's pixels. Everything the mask shows (body, roof, tires) must lie on screen with a margin: 8 units at
// the sides, 4 at the top.
TEST(CarArt, EveryCarStandsWhollyOnScreenAtThreeByTwo) {
    const double W = 480, H = 320, cx = W / 2, cy = 0.37 * H, side = 8, top = 4;
    for (int n = 1; n <= 12; ++n) {
        Surface mask("images/washingobjects/object_mask_" + std::to_string(n) + ".png");
        ASSERT_NE(mask.s, nullptr) << n;
        double xMin = 1e9, xMax = -1e9, yMin = 1e9;
        for (int y = 0; y < mask.h(); ++y)
            for (int x = 0; x < mask.w(); ++x)
                if (mask.red(x, y) > 128) {
                    double sx = cx + x / 2.0 - mask.w() / 4.0, sy = cy + y / 2.0 - mask.h() / 4.0;
                    xMin = std::min(xMin, sx), xMax = std::max(xMax, sx + 0.5), yMin = std::min(yMin, sy);
                }
        EXPECT_GE(xMin, side) << "car " << n << ": its back is cut off";
        EXPECT_LE(xMax, W - side) << "car " << n << ": its front is cut off";
        EXPECT_GE(yMin, top) << "car " << n << ": its roof is cut off";
    }
}

// The jet washes splats off the car: each splat's centre, in every layout, must be on the car and not in the sky.
TEST(CarArt, EverySplatOfEveryLayoutLiesOnTheCar) {
    for (int n = 1; n <= 12; ++n) {
        Surface mask("images/washingobjects/object_mask_" + std::to_string(n) + ".png");
        ASSERT_NE(mask.s, nullptr) << n;
        for (int layout = 1; layout <= cw::kSplatLayoutCount; ++layout)
            for (int k = 1; k <= cw::kSplatsPerCar; ++k) {
                cw::SplatSpot p = cw::splatSpot(layout, k);
                int x = int(std::floor(mask.w() / 2.0 + 2 * p.x)), y = int(std::floor(mask.h() / 2.0 + 2 * p.y));
                // its centre and the points 3 units round it: not merely grazing the outline
                bool inside = true;
                for (int dy = -6; dy <= 6 && inside; dy += 6)
                    for (int dx = -6; dx <= 6 && inside; dx += 6) inside = mask.red(x + dx, y + dy) > 128;
                EXPECT_TRUE(inside) << "car " << n << " layout " << layout << " splat " << k << " at " << p.x << "," << p.y;
            }
    }
}

TEST(CarArt, TwelveDistinctCarsAndGermanWordsOnTwoAndTen) {
    std::vector<std::unique_ptr<Surface>> bodies;
    for (int n = 1; n <= 12; ++n)
        bodies.push_back(std::make_unique<Surface>("images/washingobjects/object_mainbody_" + std::to_string(n) + ".png"));
    auto differ = [](const Surface& a, const Surface& b) {
        long d = 0;
        for (int y = 0; y < a.h(); y += 2)
            for (int x = 0; x < a.w(); x += 2) {
                const uint8_t *p = a.px(x, y), *q = b.px(x, y);
                d += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60 ||
                     std::abs(p[3] - q[3]) > 100;
            }
        return double(d) / (a.w() / 2 * a.h() / 2);
    };
    for (int a = 0; a < 12; ++a)
        for (int b = a + 1; b < 12; ++b) EXPECT_GT(differ(*bodies[a], *bodies[b]), 0.08) << a + 1 << " vs " << b + 1;
    for (std::string f : {"images/washingobjects/object_mainbody_2", "images/washingobjects/object_mainbody_10",
                          "images/mainmenu/lvlimg_2", "images/mainmenu/lvlimg_13", "images/settings/popup",
                          "images/settings/rate", "images/mainmenu/helpscreens/helpscreen"}) {
        std::string en = f.find("helpscreen") != std::string::npos ? f + "_en.png" : f + ".png";
        Surface e(en), g(f + "_de.png");
        ASSERT_TRUE(e.s && g.s) << f;
        double d = differ(e, g);
        EXPECT_GT(d, 0.002) << f << ": German variant shows the same words";
        EXPECT_LT(d, 0.3) << f << ": German variant is another picture";
    }
}

TEST(FontSetting, RatingPopupFontMapsToAnInstalledFaceWithGermanLetters) {
    std::ifstream in(std::string(CARWASH_SOURCE_DIR) + "/assets/settings/fonts.json");
    ASSERT_TRUE(in) << "assets/settings/fonts.json";
    auto doc = nlohmann::json::parse(in);
    std::string file = doc["fonts"]["Arciform"]["file"];
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* f = TTF_OpenFont(file.c_str(), 18);
    ASSERT_NE(f, nullptr) << file << " (install " << doc["fonts"]["Arciform"]["package"] << ")";
    for (Uint16 ch : {u'J', u'a', u'N', u'e', u'i', u'n', u'Y', u's', u'o', u'?', u'!', u'\u00e4', u'\u00f6',
                      u'\u00fc', u'\u00df', u'\u00c4'})
        EXPECT_TRUE(TTF_GlyphIsProvided(f, ch)) << "glyph " << ch;
    TTF_CloseFont(f);
    TTF_Quit();
}

class Audio : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
};

TEST_F(Audio, EverySoundDecodesAtAFittingLength) {
    for (const auto& a : manifest()["assets"]) {
        if (a["kind"] != "sound" && a["kind"] != "music") continue;
        std::string p = a["path"];
        if (a["format"] == "wav") {
            EXPECT_EQ(magic(p, 4), "RIFF") << p;
        } else {
            EXPECT_TRUE(magic(p, 3) == "ID3" || (uint8_t)magic(p, 1)[0] == 0xFF) << p;
        }
        Mix_Chunk* c = Mix_LoadWAV((kAssets + "/" + p).c_str());
        ASSERT_NE(c, nullptr) << p << ": " << Mix_GetError();
        double secs = c->alen / 4.0 / 44100;
        EXPECT_GE(secs, a["seconds"][0].get<double>()) << p;
        EXPECT_LE(secs, a["seconds"][1].get<double>()) << p;
        // not silent and not clipped hard
        const int16_t* s = reinterpret_cast<const int16_t*>(c->abuf);
        int peak = 0;
        for (Uint32 i = 0; i < c->alen / 2; ++i) peak = std::max(peak, std::abs(int(s[i])));
        EXPECT_GT(peak, 3000) << p;
        EXPECT_LT(peak, 32000) << p;
        Mix_FreeChunk(c);
    }
}

TEST_F(Audio, CurtainSwishAndJingleLastAsLongAsTheirScenes) {
    auto length = [](const std::string& rel) {
        Mix_Chunk* c = Mix_LoadWAV((kAssets + "/" + rel).c_str());
        double s = c ? c->alen / 4.0 / 44100 : 0;
        Mix_FreeChunk(c);
        return s;
    };
    EXPECT_NEAR(length("sounds/Orlin/transition_02.mp3"), 1.6, 0.2);
    EXPECT_NEAR(length("sounds/Audiologo.mp3"), 3.0, 0.4);
}

// Decoded as the game decodes: SDL_mixer at 44.1 kHz, 16-bit stereo.
struct Decoded {
    std::vector<float> l, r;
    double seconds() const { return l.size() / 44100.0; }
};
Decoded decode(const std::string& rel) {
    Decoded d;
    Mix_Chunk* c = Mix_LoadWAV((kAssets + "/" + rel).c_str());
    if (!c) return d;
    const int16_t* s = reinterpret_cast<const int16_t*>(c->abuf);
    for (Uint32 i = 0; i + 1 < c->alen / 2; i += 2) {
        d.l.push_back(s[i] / 32768.0f);
        d.r.push_back(s[i + 1] / 32768.0f);
    }
    Mix_FreeChunk(c);
    return d;
}
double dB(double v) { return 20 * std::log10(std::max(v, 1e-9)); }

// Loudness as heard: the RMS over the 50 ms windows that are within 20 dB of the loudest one, so a short
// click and a long hiss compare by what sounds, not by their silent tails.
double loudnessDb(const Decoded& d) {
    const size_t win = 2205;
    std::vector<double> power;
    for (size_t at = 0; at < d.l.size(); at += win) {
        size_t end = std::min(d.l.size(), at + win);
        double sum = 0;
        for (size_t i = at; i < end; ++i) sum += 0.5 * (double(d.l[i]) * d.l[i] + double(d.r[i]) * d.r[i]);
        power.push_back(sum / double(end - at));
    }
    double loudest = *std::max_element(power.begin(), power.end()), sum = 0;
    int n = 0;
    for (double p : power)
        if (p >= loudest / 100) sum += p, ++n;
    return 10 * std::log10(std::max(sum / n, 1e-18));
}

// The targets the generator mixes to; the music sits under the effects so they read over it.
constexpr double kEffectLoudnessDb = -16, kMusicLoudnessDb = -20, kPeakCeilingDb = -1;

TEST_F(Audio, EffectsShareOneLoudnessMusicSitsUnderItAndNothingClips) {
    for (const auto& a : manifest()["assets"]) {
        if (a["kind"] != "sound" && a["kind"] != "music") continue;
        std::string p = a["path"];
        Decoded d = decode(p);
        ASSERT_FALSE(d.l.empty()) << p;
        double peak = 0;
        for (size_t i = 0; i < d.l.size(); ++i) peak = std::max({peak, double(std::fabs(d.l[i])), double(std::fabs(d.r[i]))});
        double target = a["kind"] == "music" ? kMusicLoudnessDb : kEffectLoudnessDb;
        EXPECT_NEAR(loudnessDb(d), target, 2) << p;
        EXPECT_LE(dB(peak), kPeakCeilingDb + 0.05) << p;
        if (a.value("loop", false)) {
            EXPECT_NEAR(d.l.front(), d.l.back(), 0.01) << p << ": the loop clicks at its seam (left)";
            EXPECT_NEAR(d.r.front(), d.r.back(), 0.01) << p << ": the loop clicks at its seam (right)";
        }
    }
}

// Sounds the game plays again on the same channel after a fixed time: a sound still playing then makes the
// replay find the channel busy, and the replay is dropped. The car honks twice, 300 ms apart, on channel 26.
TEST_F(Audio, SoundsReplayedOnTheirChannelHaveEndedBeforeTheReplay) {
    struct Replay {
        std::string path;
        double afterMs;
    };
    std::vector<Replay> replays;
    for (int n = 1; n <= 3; ++n) replays.push_back({"sounds/Orlin/cars/horn_" + std::to_string(n) + ".mp3", 300});
    for (const Replay& r : replays) {
        Decoded d = decode(r.path);
        ASSERT_FALSE(d.l.empty()) << r.path;
        // a frame of the game's loop (17 ms) of slack: the timers fire on frames
        EXPECT_LT(d.seconds() * 1000, r.afterMs - 17) << r.path;
    }
    // every car's horn is one of these
    for (int n = 1; n <= 12; ++n) {
        int horn = cw::carsound(n).horn;
        EXPECT_TRUE(horn >= 1 && horn <= 3) << "car " << n;
    }
}

// A loop's end must flow into its start: the jump from the last sample to the first is no bigger than
// the music's ordinary sample-to-sample steps.
TEST_F(Audio, MusicLoopsJoinWithoutAClick) {
    for (std::string p : {"sounds/Orlin/MainTheme.mp3", "sounds/Orlin/LevelTheme.mp3"}) {
        Mix_Chunk* c = Mix_LoadWAV((kAssets + "/" + p).c_str());
        ASSERT_NE(c, nullptr) << p;
        const int16_t* s = reinterpret_cast<const int16_t*>(c->abuf);
        size_t frames = c->alen / 4;
        for (int ch = 0; ch < 2; ++ch) {
            double sum = 0;
            int worst = 0;
            for (size_t i = 1; i < frames; ++i) {
                int d = std::abs(s[2 * i + ch] - s[2 * (i - 1) + ch]);
                sum += d;
                worst = std::max(worst, d);
            }
            double mean = sum / (frames - 1);
            int seam = std::abs(s[ch] - s[2 * (frames - 1) + ch]);
            EXPECT_LT(seam, std::max(6 * mean, 200.0)) << p << " channel " << ch << " (worst step " << worst << ")";
        }
        Mix_FreeChunk(c);
    }
}

}  // namespace
