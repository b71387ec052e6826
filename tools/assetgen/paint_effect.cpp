// Effect images: foam, algae, oil, soot, water textures, balloons, splashes, stars.
#include <cmath>
#include <string>

#include "tools/assetgen/draw.h"

namespace assetgen {
namespace {

const std::string E = "images/tools/effects/";

void paintFoam(Ctx& c) {
    cairo_t* cr = c.cr;
    const double b[][3] = {{32, 36, 18}, {18, 30, 12}, {46, 30, 13}, {26, 20, 11}, {40, 18, 12}, {22, 44, 10}, {44, 46, 11}};
    for (auto& q : b) {
        circlePath(cr, q[0], q[1], q[2] + 1.5);
        setColor(cr, hex(0xb9d7f0));
        cairo_fill(cr);
    }
    for (auto& q : b) {
        cairo_pattern_t* p = cairo_pattern_create_radial(q[0] - q[2] * 0.3, q[1] - q[2] * 0.3, 1, q[0], q[1], q[2]);
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.88, 0.94, 1);
        cairo_set_source(cr, p);
        circlePath(cr, q[0], q[1], q[2]);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    for (int k = 0; k < 6; ++k) drawBubble(cr, 14 + k * 7, 16 + (k % 3) * 14, 3 + (k % 2) * 2, 0.9);
}

// Big textures shown inside the car's mask: full coverage with gaps so the body still shows.
void paintAlgae(Ctx& c) {
    paintField(c, 0, 0, c.w, c.h, [](double u, double v) {
        double n = fbm(u / 40, v / 40, 301, 5), s = noise2(u / 6, v / 18, 302);
        double a = std::clamp((n - 0.42) * 6, 0.0, 1.0) * (0.75 + 0.25 * s);
        RGB col = mix(hex(0x2e8b3a), hex(0x9bd64a), std::clamp(s * 1.3 - 0.2, 0.0, 1.0));
        return RGBA{col.r, col.g, col.b, a * 0.92};
    });
}

void paintOil(Ctx& c) {
    cairo_t* cr = c.cr;
    paintField(c, 0, 0, c.w, c.h, [](double u, double v) {
        double n = fbm(u / 50, v / 30, 401, 4);
        // runs of oil stretched downwards, thinning towards the bottom
        double drip = fbm(u / 10, v / 90, 402, 3);
        double a = std::clamp((n - 0.45) * 6 + (drip - 0.55) * 8 * (1 - v / 400), 0.0, 1.0);
        double sheen = std::pow(std::max(0.0, std::sin((u + v) * 0.05 + n * 8)), 6);
        RGB col = mix(hex(0x1c1726), hex(0x6a4c8f), sheen * 0.6);
        return RGBA{col.r, col.g, col.b, a * 0.95};
    });
    for (int k = 0; k < 25; ++k) {
        double x = hash01(k, 1, 9) * 570, y = hash01(k, 2, 9) * 330;
        ellipsePath(cr, x, y, 3, 2);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
        cairo_fill(cr);
    }
}

void paintSoot(Ctx& c) {
    paintField(c, 0, 0, c.w, c.h, [](double u, double v) {
        double n = fbm(u / 45, v / 45, 501, 5), fine = noise2(u / 2.5, v / 2.5, 502);
        double a = std::clamp((n - 0.38) * 4, 0.0, 1.0) * (0.8 + 0.2 * fine);
        RGB col = mix(hex(0x1e1a1c), hex(0x4a4246), fine);
        return RGBA{col.r, col.g, col.b, a * 0.9};
    });
}

// Tiles across and mirrored down: x uses a periodic noise, y is left to the mirror.
void paintWaterFill(Ctx& c, int seed, RGB deep, RGB light) {
    paintField(c, 0, 0, c.w, c.h, [&](double u, double v) {
        double n = fbm(u / 32, v / 32, seed, 4, 8);
        double caustic = std::pow(1 - std::fabs(2 * n - 1), 6);
        RGB col = mix(deep, light, std::clamp(caustic * 1.4, 0.0, 1.0));
        return RGBA{col.r, col.g, col.b, 0.55 + 0.45 * caustic};
    });
}

void paintAquarium(Ctx& c) {
    cairo_t* cr = c.cr;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, c.h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.62, 0.86, 1.0);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.35, 0.62, 0.9);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // a wavy surface line and light rays, kept pale: the overlay multiplies
    cairo_move_to(cr, 0, 14);
    for (int x = 0; x <= 570; x += 30) cairo_curve_to(cr, x + 10, 4, x + 20, 24, x + 30, 14);
    cairo_line_to(cr, 570, 0);
    cairo_line_to(cr, 0, 0);
    cairo_close_path(cr);
    setColor(cr, hex(0xd6f1ff));
    cairo_fill(cr);
    for (int k = 0; k < 6; ++k) {
        double x = 40 + k * 95;
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 40, 0);
        cairo_line_to(cr, x - 20, 360);
        cairo_line_to(cr, x - 70, 360);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
        cairo_fill(cr);
    }
    for (int k = 0; k < 9; ++k) {  // sea grass along the bottom
        double x = 20 + k * 65;
        cairo_move_to(cr, x, 360);
        cairo_curve_to(cr, x - 15, 320, x + 15, 300, x, 270);
        cairo_curve_to(cr, x + 20, 300, x + 5, 330, x + 16, 360);
        cairo_close_path(cr);
        fillOutlined(cr, hex(0x7fd68a), 2.5, 0.3);
    }
}

void paintBalloon(Ctx& c) {
    cairo_t* cr = c.cr;
    // white so the game's tint gives each balloon its colour
    cairo_move_to(cr, 24.5, 50);
    cairo_curve_to(cr, 20, 56, 29, 58, 24.5, 63);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    ellipsePath(cr, 24.5, 25, 21, 24);
    fillOutlined(cr, {1, 1, 1}, 2.5, 0.15);
    cairo_move_to(cr, 20, 50);
    cairo_line_to(cr, 29, 50);
    cairo_line_to(cr, 24.5, 45);
    cairo_close_path(cr);
    fillFlatOutlined(cr, {0.92, 0.92, 0.92}, 2);
    ellipsePath(cr, 16, 15, 5, 8);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
}

void paintSplash(Ctx& c, int k) {
    cairo_t* cr = c.cr;
    // a paint splat in light grey (the game tints it): a blob, spikes and flung drops
    int spikes = 7 + k * 2;
    cairo_new_sub_path(cr);
    for (int i = 0; i <= spikes * 2; ++i) {
        double a = i * M_PI / spikes + k;
        double r = (i % 2 ? 17 : 23 + 6 * hash01(i, k, 61));
        double x = 32 + std::cos(a) * r, y = 32 + std::sin(a) * r;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, {0.95, 0.95, 0.95});
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) {
        double a = i * 1.1 + k, r = 27 + hash01(i, k, 62) * 3;
        circlePath(cr, 32 + std::cos(a) * r, 32 + std::sin(a) * r, 2 + hash01(i, k, 63) * 2.5);
        cairo_fill(cr);
    }
    ellipsePath(cr, 25, 24, 7, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
}

// The can hangs from its middle and only its lower half reaches into the screen, so it is drawn there: a
// A squat red oil can with a long spout on each side. The game hangs the image's centre above the screen
// and swings it, so the can sits in the image's bottom band, the part that shows; each spout reaches up
// and out so that, tipped its way, it lies along the screen's top edge and pours from above every roof.
// One solid shape with a clean edge: the game traces it into a physics body.
void paintOilCan(Ctx& c) {
    cairo_t* cr = c.cr;
    for (int s = -1; s <= 1; s += 2) {  // the spouts, tapering from the body's shoulders to their tips
        // dark steel, so it stands out against the pale sky it lies along
        cairo_move_to(cr, 64 + s * 34, 103);
        cairo_line_to(cr, 64 + s * 63.2, 53.4);
        cairo_line_to(cr, 64 + s * 56.8, 48.6);
        cairo_line_to(cr, 64 + s * 22, 93);
        cairo_close_path(cr);
        fillOutlined(cr, hex(0x5c6672), 3, 0.45);
        circlePath(cr, 64 + s * 60, 51, 3.2);  // the mouth, wet with oil
        fillFlatOutlined(cr, hex(0x1a1418), 0);
    }
    roundedRect(cr, 52, 82, 24, 14, 5);  // the cap
    fillOutlined(cr, hex(0x6d7886), 3, 0.3);
    roundedRect(cr, 30, 90, 68, 36, 11);  // the body
    fillOutlined(cr, hex(0xe8432e), 3.5, 0.35);
    roundedRect(cr, 44, 101, 40, 21, 6);  // the label with its oil drop
    fillOutlined(cr, hex(0xffd23f), 2.5);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 64, 104);
    cairo_curve_to(cr, 69, 110, 70, 113, 64, 119);
    cairo_curve_to(cr, 58, 113, 59, 110, 64, 104);
    fillFlatOutlined(cr, kInk, 0);
    // metal shine along the top of the body
    roundedRect(cr, 40, 94, 48, 4, 2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
}

void paintTwinkle(Ctx& c) {
    cairo_t* cr = c.cr;
    // soft glow with a four-point sparkle; drawn additively
    cairo_pattern_t* p = cairo_pattern_create_radial(32, 32, 0, 32, 32, 30);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.9, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 0.3, 1, 0.95, 0.7, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.9, 0.6, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    starPath(cr, 32, 32, 30, 4, 4, -90);
    cairo_set_source_rgba(cr, 1, 1, 0.95, 0.95);
    cairo_fill(cr);
}

}  // namespace

void registerEffectPainters() {
    registerPainter(E + "effect_1.png", paintFoam);
    registerPainter(E + "algen.png", paintAlgae);
    registerPainter(E + "oildirt.png", paintOil);
    registerPainter(E + "dragondirt1.png", paintSoot);
    registerPainter(E + "water-fill.png", [](Ctx& c) { paintWaterFill(c, 601, hex(0x4aa8e8), hex(0xe8f8ff)); });
    registerPainter(E + "water-fill2.png", [](Ctx& c) { paintWaterFill(c, 602, hex(0x7cc4f0), hex(0xffffff)); });
    // Added twice over the deep blue splash background: dark enough that the added bubbles still show.
    registerPainter("images/TW_logo/water-fill.png", [](Ctx& c) { paintWaterFill(c, 603, hex(0x0c3466), hex(0x2c78b8)); });
    registerPainter("images/TW_logo/water-fill2.png", [](Ctx& c) { paintWaterFill(c, 604, hex(0x0a2e5c), hex(0x3384c8)); });
    registerPainter(E + "aquariumoverlay.png", paintAquarium);
    registerPainter(E + "balloon.png", paintBalloon);
    for (int k = 1; k <= 3; ++k)
        registerPainter(E + "balloonsplash_" + std::to_string(k) + ".png", [k](Ctx& c) { paintSplash(c, k); });
    registerPainter("images/tools/oilemitter.png", paintOilCan);
    registerPainter("particle2.png", [](Ctx& c) {
        // an oil bead: dark, with a bright glint so the stream looks wet and glossy; the game tints it
        // only lightly, so the glint stays
        circlePath(c.cr, 4, 4, 3.8);
        cairo_pattern_t* p = cairo_pattern_create_radial(3, 3, 0.3, 4, 4, 3.8);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.5, 0.55);
        cairo_pattern_add_color_stop_rgb(p, 0.5, 0.2, 0.16, 0.2);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.08, 0.06, 0.08);
        cairo_set_source(c.cr, p);
        cairo_fill(c.cr);
        cairo_pattern_destroy(p);
        circlePath(c.cr, 2.8, 2.6, 0.9);
        cairo_set_source_rgba(c.cr, 1, 1, 1, 0.9);
        cairo_fill(c.cr);
    });
    registerPainter("images/p_star.png", paintTwinkle);
    registerPainter("images/mainmenu/star1.png", [](Ctx& c) { drawStar(c.cr, 32, 34, 29, hex(0xffd23f), 3.5); });
    registerPainter("images/mainmenu/bubble.png", [](Ctx& c) { drawBubble(c.cr, 64, 64, 61); });
}

}  // namespace assetgen
