// Splash and curtain: the cover, the logo artwork, the theatre curtain and the touch shield.
#include <cmath>

#include "tools/assetgen/draw.h"
#include "tools/assetgen/icons.h"

namespace assetgen {
namespace {

void paintCover(Ctx& c) {
    cairo_t* cr = c.cr;
    cairo_set_source_rgb(cr, 0.957, 1, 1);  // the start-up background colour
    cairo_paint(cr);
    for (int k = 0; k < 40; ++k) {
        double x = hash01(k, 1, 3) * c.w, y = hash01(k, 2, 3) * c.h;
        circlePath(cr, x, y, 6 + hash01(k, 3, 3) * 16);
        cairo_set_source_rgba(cr, 0.6, 0.85, 1, 0.25);
        cairo_fill(cr);
    }
}

void paintTwBackground(Ctx& c) {
    cairo_t* cr = c.cr;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, c.h);
    // deep water: the two water layers and the bubbles are added on top, so it leaves them room to shine
    cairo_pattern_add_color_stop_rgb(p, 0, 0.03, 0.16, 0.36);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.01, 0.07, 0.22);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// The splash shows the artwork's middle 320 units of height on every screen shape (centred, as wide as the
// screen is): the porthole, the name and the line under it all stay inside that band.
constexpr double kLogoBand = 320;

void paintLogo(Ctx& c) {
    cairo_t* cr = c.cr;
    // a frame round a porthole: water and bubbles show through the hole in the middle
    const double cx = c.w / 2, top = c.h / 2 - kLogoBand / 2;
    const double holeY = top + 128, hole = 86;
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    circlePath(cr, cx, holeY, hole);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, c.h);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.98, 0.9);
    cairo_pattern_add_color_stop_rgb(p, 1, 1, 0.9, 0.75);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_arc(cr, cx, holeY, hole, 0, 2 * M_PI);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 16);
    cairo_stroke(cr);
    cairo_arc(cr, cx, holeY, hole, 0, 2 * M_PI);
    setColor(cr, hex(0xff9a3c));
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    for (int k = 0; k < 8; ++k) {
        double a = k * M_PI / 4;
        circlePath(cr, cx + std::cos(a) * hole, holeY + std::sin(a) * hole, 5.5);
        fillOutlined(cr, hex(0xd9e0e8), 2.5, 0.5);
    }
    drawText(cr, "Tiny Wheels", cx, top + 252, 36, hex(0x4fb3ff), 5, 300);
    drawText(cr, "games for little hands", cx, top + 288, 17, hex(0xff9a3c), 3, 300);
    drawStar(cr, cx - 140, holeY - 50, 22, hex(0xffd23f), 4);
    drawStar(cr, cx + 140, holeY - 50, 22, hex(0xffd23f), 4);
    drawStar(cr, cx - 160, holeY + 60, 14, hex(0xff7ab8), 3);
    drawStar(cr, cx + 160, holeY + 60, 14, hex(0xa66bff), 3);
}

void paintCurtain(Ctx& c) {
    cairo_t* cr = c.cr;
    // red velvet folds: bright ridges and dark valleys across, a gold fringe along the bottom
    paintField(c, 0, 0, c.w, c.h, [&](double u, double v) {
        double fold = std::sin(u / c.w * 2 * M_PI * 9 + 0.6 * std::sin(v / 90));
        double shade = 0.55 + 0.45 * fold;
        double top = 1 - 0.25 * std::exp(-v / 40);
        RGB col = mix(hex(0x5e0f1c), hex(0xe0303f), shade * top);
        return RGBA{col.r, col.g, col.b, 1};
    });
    cairo_rectangle(cr, 0, 0, c.w, 26);
    fillFlatOutlined(cr, hex(0xb31f2e), 0);
    for (int k = 0; k < 12; ++k) {
        cairo_arc(cr, 24 + k * 48, 20, 24, 0, M_PI);
        setColor(cr, hex(0xc92a38));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, c.h - 30, c.w, 30);
    setColor(cr, hex(0xf2b84a));
    cairo_fill(cr);
    for (int k = 0; k < 57; ++k) {
        cairo_move_to(cr, k * 10 + 2, c.h - 30);
        cairo_line_to(cr, k * 10 + 5, c.h - 4);
        cairo_line_to(cr, k * 10 + 8, c.h - 30);
        setColor(cr, hex(0xffd86b));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, c.h - 34, c.w, 6);
    setColor(cr, hex(0xb8862e));
    cairo_fill(cr);
}

}  // namespace

// The finger of keys and controllers: a white glove with a red cuff, so it is never taken for the hint
// hand; the fingertip is the point it touches, 16 and 6 units from the top-left corner. A white rim keeps it
// seen over dark scenes and dimmed dialogs.
void paintPointer(Ctx& c) {
    cairo_t* cr = c.cr;
    cairo_save(cr);
    cairo_push_group(cr);
    drawHand(cr, 16, 6, 52, false, hex(0xffffff), hex(0xff5a4a));
    cairo_pattern_t* hand = cairo_pop_group(cr);
    // the rim: the hand's own shape, spread by drawing it a few times around its place in white
    for (int k = 0; k < 12; ++k) {
        const double a = k * M_PI / 6;
        cairo_save(cr);
        cairo_translate(cr, 2.2 * std::cos(a), 2.2 * std::sin(a));
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_mask(cr, hand);
        cairo_restore(cr);
    }
    cairo_set_source(cr, hand);
    cairo_paint(cr);
    cairo_pattern_destroy(hand);
    cairo_restore(cr);
}

void registerShellPainters() {
    registerPainter("images/pointer.png", paintPointer);
    registerPainter("images/TW_logo/schieber.png", paintCover);
    registerPainter("images/TW_logo/background.png", paintTwBackground);
    registerPainter("images/TW_logo/TW_overlay.png", paintLogo);
    registerPainter("loadingscreen/loading_gfx/curtain.jpg", paintCurtain);
    // the touch shield: all but invisible, it only has to take the touches; one colour, so a few pixels
    // stretched over the screen look the same as a full-screen picture and cost no memory
    registerPainter("loadingscreen/loading_gfx/overlay.png", [](Ctx& c) {
        cairo_set_source_rgba(c.cr, 1, 1, 1, 2.0 / 255);
        cairo_paint(c.cr);
    });
}

}  // namespace assetgen
