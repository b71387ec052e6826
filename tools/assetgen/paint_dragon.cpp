// The dragon of special action 11: the parts its skeleton moves (body, head, jaw, eye, wing, tail), each
// drawn in its own box with the joint where the skeleton expects it. Drawn in the export's units (the
// skeleton shows them at 0.3), so outlines stay as thick as the rest of the game's art.
#include <cmath>
#include <string>

#include "tools/assetgen/draw.h"

namespace assetgen {
namespace {

const std::string D = "examples/dragon/images/";
const RGB kScale = hex(0x5cc25a), kBelly = hex(0xffd66b), kHorn = hex(0xfff1c9), kWing = hex(0xff8a5c);
constexpr double kLine = 6;

// Scales the context so that (0,0)-(w,h) are the part's units in the export.
void units(Ctx& c, double w, double h) { cairo_scale(c.cr, c.w / w, c.h / h); }

void paintBody(Ctx& c) {
    cairo_t* cr = c.cr;
    units(c, 300, 160);
    // Spikes along the back first, so the body covers their roots.
    for (int i = 0; i < 4; ++i) {
        double x = 90 + i * 45;
        cairo_move_to(cr, x - 16, 40);
        cairo_line_to(cr, x, 6);
        cairo_line_to(cr, x + 16, 40);
        cairo_close_path(cr);
        fillOutlined(cr, kWing, kLine * 0.7);
    }
    ellipsePath(cr, 150, 88, 138, 62);
    fillOutlined(cr, kScale, kLine);
    ellipsePath(cr, 160, 112, 100, 32);
    fillFlatOutlined(cr, kBelly, kLine * 0.6);
    for (int i = 0; i < 5; ++i) {  // belly stripes
        cairo_move_to(cr, 90 + i * 30, 92);
        cairo_line_to(cr, 90 + i * 30, 134);
    }
    setColor(cr, darker(kBelly, 0.25));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (double x : {105.0, 205.0}) {  // little legs tucked in
        ellipsePath(cr, x, 140, 22, 14);
        fillOutlined(cr, darker(kScale, 0.1), kLine * 0.7);
    }
    ellipsePath(cr, 150, 88, 138, 62);
    gloss(cr, 0.3);
}

void paintHead(Ctx& c) {
    cairo_t* cr = c.cr;
    units(c, 160, 110);
    // Horns behind the head.
    for (double x : {40.0, 70.0}) {
        cairo_move_to(cr, x - 10, 40);
        cairo_curve_to(cr, x - 14, 18, x - 22, 8, x - 30, 4);
        cairo_curve_to(cr, x - 8, 10, x + 6, 22, x + 10, 40);
        cairo_close_path(cr);
        fillOutlined(cr, kHorn, kLine * 0.7);
    }
    // Skull and snout; the mouth line is the bottom edge at y = 100 (the jaw joint).
    cairo_move_to(cr, 8, 100);
    cairo_curve_to(cr, 0, 60, 20, 28, 70, 28);
    cairo_curve_to(cr, 110, 28, 120, 52, 140, 58);
    cairo_curve_to(cr, 160, 64, 158, 100, 140, 100);
    cairo_close_path(cr);
    fillOutlined(cr, kScale, kLine);
    for (double x : {128.0, 144.0}) {  // nostrils
        ellipsePath(cr, x, 70, 4, 3);
        setColor(cr, kInk);
        cairo_fill(cr);
    }
    // Cheek blush.
    ellipsePath(cr, 60, 84, 14, 8);
    setColor(cr, hex(0xff7d8a), 0.55);
    cairo_fill(cr);
    // A tooth over the mouth line.
    cairo_move_to(cr, 112, 98);
    cairo_line_to(cr, 118, 108);
    cairo_line_to(cr, 124, 98);
    cairo_close_path(cr);
    fillFlatOutlined(cr, hex(0xffffff), 2);
}

void paintJaw(Ctx& c) {
    cairo_t* cr = c.cr;
    units(c, 120, 40);
    cairo_move_to(cr, 4, 6);
    cairo_line_to(cr, 114, 6);
    cairo_curve_to(cr, 118, 24, 100, 36, 70, 36);
    cairo_curve_to(cr, 30, 36, 8, 28, 4, 6);
    cairo_close_path(cr);
    fillOutlined(cr, kBelly, kLine * 0.8);
    cairo_move_to(cr, 10, 9);
    cairo_line_to(cr, 108, 9);
    setColor(cr, hex(0xd0455a));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

void paintEye(Ctx& c, bool closed) {
    cairo_t* cr = c.cr;
    units(c, 40, 40);
    if (closed) {
        cairo_move_to(cr, 6, 20);
        cairo_curve_to(cr, 14, 30, 26, 30, 34, 20);
        setColor(cr, kInk);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        return;
    }
    circlePath(cr, 20, 20, 16);
    fillFlatOutlined(cr, hex(0xffffff), 3.5);
    circlePath(cr, 23, 21, 8);
    setColor(cr, hex(0x2b1d3a));
    cairo_fill(cr);
    circlePath(cr, 26, 17, 3);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
}

void paintWing(Ctx& c) {
    cairo_t* cr = c.cr;
    units(c, 240, 200);
    // Joint at the bottom centre; the membrane fans out above it between three fingers.
    const double tips[][2] = {{20, 70}, {90, 10}, {200, 6}, {232, 60}};
    cairo_move_to(cr, 120, 196);
    cairo_line_to(cr, tips[0][0], tips[0][1]);
    for (int i = 1; i < 4; ++i) {
        double mx = (tips[i - 1][0] + tips[i][0]) / 2, my = (tips[i - 1][1] + tips[i][1]) / 2 + 30;
        cairo_curve_to(cr, mx, my, mx, my, tips[i][0], tips[i][1]);
    }
    cairo_close_path(cr);
    fillOutlined(cr, kWing, kLine);
    for (auto& t : tips) {
        cairo_move_to(cr, 120, 194);
        cairo_line_to(cr, t[0], t[1]);
    }
    setColor(cr, darker(kWing, 0.3));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

void paintTail(Ctx& c) {
    cairo_t* cr = c.cr;
    units(c, 260, 100);
    // Root at the right (x 240, y 50), tapering left to an arrow-shaped tip.
    cairo_move_to(cr, 250, 22);
    cairo_curve_to(cr, 170, 20, 110, 70, 40, 52);
    cairo_line_to(cr, 40, 60);
    cairo_curve_to(cr, 110, 90, 180, 80, 250, 80);
    cairo_close_path(cr);
    fillOutlined(cr, kScale, kLine);
    cairo_move_to(cr, 44, 56);
    cairo_line_to(cr, 14, 30);
    cairo_line_to(cr, 4, 64);
    cairo_line_to(cr, 30, 80);
    cairo_close_path(cr);
    fillOutlined(cr, kWing, kLine * 0.8);
}

}  // namespace

void registerDragonPainters() {
    registerPainter(D + "body.png", paintBody);
    registerPainter(D + "head.png", paintHead);
    registerPainter(D + "jaw.png", paintJaw);
    registerPainter(D + "eye.png", [](Ctx& c) { paintEye(c, false); });
    registerPainter(D + "eye_closed.png", [](Ctx& c) { paintEye(c, true); });
    registerPainter(D + "wing.png", paintWing);
    registerPainter(D + "tail.png", paintTail);
}

}  // namespace assetgen
