/*
 * Draws twelve side-view cars as vector art in a 512 by 256 image, front to the right. Each car is
 * a CarDef, a polygon plus callbacks for extra parts and details, built once and looked up by def.
 * Bodies are drawn through bodyFrame, which narrows them about x 256, while tires keep the
 * unsqueezed positions that carTire derives from the table. drawWholeCar paints the tires first,
 * then drawCarBody lays the body over them with holes cut where the wheels show. Car numbers run
 * from 1 to 12 throughout and are used as indexes without a check.
 */
#include "tools/assetgen/words.h"
#include "tools/assetgen/cars.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace assetgen {
namespace {

// Width of the body's ink line. It is stroked centred on the path, so 2.5 units fall outside the
// polygon.
const double kOutline = 5;

// One car's art in unsqueezed image units. The callbacks are stored here and run only when a path
// is needed or the car is drawn.
struct CarDef {
    // color fills the body; accent is the hub colour that drawTire uses.
    RGB color, accent;
    // Flat x, y pairs, starting at the rear and running over the roof to the front; the closing
    // edge is the underside.
    std::vector<double> outline;
    // One corner radius for each point of outline, in the same order, so adding a point means
    // adding a radius: car 1 has 18 numbers and 9 radii.
    std::vector<double> radius;
    std::function<void(cairo_t*)> extra;  // more silhouette (roof lights, ladders, wings), painted behind the body
    // Painted after the body's fill, under the squeezed matrix and clipped to the silhouette, so
    // parts may overhang the outline and are trimmed.
    std::function<void(Ctx&, bool)> details;
};

// Tire sizes and positions of the car table (relative to the body's centre).
const double kTires[12][6] = {{112, 98, -130, 70, 140, 70},  {112, 98, -132, 70, 128, 70}, {116, 112, -128, 68, 124, 68},
                              {102, 98, -122, 76, 134, 76},  {112, 98, -132, 76, 134, 76}, {106, 98, -139, 76, 150, 76},
                              {112, 114, -122, 70, 114, 70}, {114, 112, -122, 70, 108, 70}, {138, 136, -18, 58, 170, 74},
                              {112, 102, -132, 76, 134, 76}, {113, 112, -132, 74, 130, 74}, {113, 112, -132, 74, 130, 74}};

// A window pane with a sky gradient and a slanted glint. The gradient is fitted to the path's own
// top and bottom, so it covers its full range on a pane of any height.
void glass(cairo_t* cr, const std::vector<double>& xy, double r = 10) {
    roundedPoly(cr, xy, {r});
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y1, 0, y2);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.78, 0.93, 1.0);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.45, 0.7, 0.92);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference once the pattern is its source, so this only gives up
    // ours.
    cairo_pattern_destroy(p);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_set_line_width(cr, 9);
    // The glint leans from a quarter of the width at the bottom to just over half at the top. It
    // runs 10 units past both edges so that the clip, not the line's ends, finishes it.
    cairo_move_to(cr, x1 + (x2 - x1) * 0.25, y2 + 10);
    cairo_line_to(cr, x1 + (x2 - x1) * 0.55, y1 - 10);
    cairo_stroke(cr);
    cairo_restore(cr);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void lamp(cairo_t* cr, double x, double y, double rx, double ry, RGB c) {
    ellipsePath(cr, x, y, rx, ry);
    fillOutlined(cr, c, 3, 0.5);
    ellipsePath(cr, x - rx * 0.3, y - ry * 0.3, rx * 0.35, ry * 0.3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
}

// A radius of half the height makes both ends semicircles: a bumper 18 high gets a radius of 9. On
// car 1 the rear one starts at x 10, left of the body, and the clip in drawCarBody cuts it off
// there.
void bumper(cairo_t* cr, double x, double y, double w, double h) {
    roundedRect(cr, x, y, w, h, h / 2);
    fillOutlined(cr, hex(0xb8c2cc), 4, 0.4);
}

void line(cairo_t* cr, double x1, double y1, double x2, double y2, double w = 3) {
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    setColor(cr, kInk, 0.7);
    cairo_set_line_width(cr, w);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void handle(cairo_t* cr, double x, double y) {
    roundedRect(cr, x, y, 22, 7, 3.5);
    fillOutlined(cr, hex(0xdde3ea), 2.5);
}

void band(cairo_t* cr, int car, double y, double h, RGB c);

// Declared early because the detail callbacks in makeDef use it. They may do so only because they
// run after the table is complete; a call made directly from makeDef would enter the static's
// initialisation again, which is undefined.
const CarDef& def(int n);

// Builds one car's description without drawing anything. Within each details callback the order is
// the stacking order, later shapes covering earlier ones.
CarDef makeDef(int n) {
    CarDef d;
    switch (n) {
        case 1:  // sky-blue compact
            d.color = hex(0x4fb3ff);
            d.accent = hex(0xffd23f);
            d.outline = {22, 204, 18, 136, 66, 114, 124, 42, 318, 38, 392, 110, 478, 124, 496, 160, 494, 204};
            d.radius = {12, 30, 40, 50, 40, 40, 40, 24, 12};
            d.details = [](Ctx& c, bool) {
                cairo_t* cr = c.cr;
                glass(cr, {132, 110, 156, 58, 238, 55, 238, 110});
                glass(cr, {254, 110, 254, 55, 312, 55, 372, 110});
                line(cr, 246, 60, 246, 196);
                handle(cr, 200, 124);
                handle(cr, 290, 124);
                lamp(cr, 484, 140, 10, 12, hex(0xfff3a0));
                roundedRect(cr, 16, 134, 14, 26, 6);
                fillOutlined(cr, hex(0xff5a5a), 3);
                bumper(cr, 10, 180, 40, 18);
                bumper(cr, 462, 180, 40, 18);
            };
            break;
        case 2:  // police car
            d.color = hex(0xf4f7fb);
            d.accent = hex(0x2f6fe0);
            d.outline = {18, 204, 16, 140, 78, 120, 140, 42, 330, 40, 392, 112, 486, 124, 498, 162, 496, 204};
            d.radius = {12, 30, 30, 46, 40, 36, 36, 24, 12};
            // The light bar spans y 24 to 54 and the roof here is near y 41, so about 17 units
            // show and the body hides the rest.
            d.extra = [](cairo_t* cr) { roundedRect(cr, 206, 24, 68, 30, 8); };
            d.details = [](Ctx& c, bool) {
                cairo_t* cr = c.cr;
                band(cr, 2, 130, 44, hex(0x2f6fe0));
                glass(cr, {150, 112, 172, 62, 240, 60, 240, 112});
                glass(cr, {256, 112, 256, 58, 320, 58, 374, 112});
                line(cr, 248, 64, 248, 196);
                // The word's y of 152 is the middle of the band, 130 + 44 / 2. It is looked up by
                // language, so the art differs between languages.
                drawText(cr, say(c.lang, "POLICE"), 250, 152, 34, {1, 1, 1}, 3.5, 220);
                lamp(cr, 486, 142, 10, 12, hex(0xfff3a0));
                roundedRect(cr, 12, 136, 14, 26, 6);
                fillOutlined(cr, hex(0xff5a5a), 3);
                bumper(cr, 8, 184, 40, 18);
                bumper(cr, 462, 184, 40, 18);
            };
            break;
        case 3:  // turquoise off-road jeep with a spare wheel
            d.color = hex(0x22c7b0);
            d.accent = hex(0xff8a3d);
            d.outline = {20, 200, 20, 108, 46, 98, 96, 32, 344, 30, 374, 100, 482, 104, 500, 134, 500, 200};
            d.radius = {10, 14, 20, 14, 14, 16, 20, 16, 10};
            // The spare wheel spans x 6 to 74 and the body starts at 20, so 14 units of it stick
            // out at the back.
            d.extra = [](cairo_t* cr) { circlePath(cr, 40, 150, 34); };
            d.details = [](Ctx& c, bool) {
                cairo_t* cr = c.cr;
                glass(cr, {112, 98, 126, 46, 214, 46, 214, 98}, 6);
                glass(cr, {230, 98, 230, 46, 332, 46, 358, 98}, 6);
                line(cr, 222, 50, 222, 192);
                handle(cr, 180, 112);
                handle(cr, 280, 112);
                roundedRect(cr, 360, 118, 110, 12, 6);
                fillOutlined(cr, darker(hex(0x22c7b0), 0.2), 2.5);
                lamp(cr, 488, 124, 10, 12, hex(0xfff3a0));
                bumper(cr, 448, 178, 56, 20);
            };
            break;
        case 4:  // yellow coupe with a spoiler
            d.color = hex(0xffd23f);
            d.accent = hex(0xe8432e);
            d.outline = {16, 206, 16, 150, 60, 132, 122, 50, 170, 34, 336, 34, 386, 104, 472, 132, 502, 166, 502, 206};
            d.radius = {12, 24, 30, 40, 40, 40, 40, 40, 20, 12};
            // The wing and its strut overlap by 4 units, y 120 to 124, so they join without a gap.
            // The strut's foot at 144 runs in behind the body.
            d.extra = [](cairo_t* cr) {
                roundedRect(cr, 10, 110, 64, 14, 6);
                roundedRect(cr, 34, 120, 12, 24, 3);
            };
            d.details = [](Ctx& c, bool) {
                cairo_t* cr = c.cr;
                glass(cr, {132, 124, 170, 52, 244, 50, 244, 124}, 12);
                glass(cr, {260, 124, 260, 50, 330, 50, 372, 124}, 12);
                line(cr, 252, 52, 252, 200);
                // Drawn after the door line, so the stripe covers it; on car 2 the order is the
                // other way round and the line crosses the band.
                band(cr, 4, 150, 12, hex(0xe8432e));
                handle(cr, 280, 134);
                lamp(cr, 490, 160, 10, 9, hex(0xfff3a0));
                roundedRect(cr, 12, 152, 12, 18, 5);
                fillOutlined(cr, hex(0xff5a5a), 3);
            };
            break;
        case 5:  // purple beetle
            d.color = hex(0xa66bff);
            d.accent = hex(0xffe066);
            d.outline = {20, 206, 24, 162, 56, 126, 122, 38, 346, 36, 436, 120, 492, 150, 498, 206};
            d.radius = {12, 30, 60, 80, 90, 50, 30, 12};
            d.details = [](Ctx& c, bool) {
                cairo_t* cr = c.cr;
                glass(cr, {112, 118, 160, 62, 246, 56, 246, 118}, 20);
                glass(cr, {262, 118, 262, 56, 336, 60, 394, 118}, 20);
                line(cr, 254, 60, 254, 200);
                handle(cr, 290, 132);
                drawHeart(cr, 176, 158, 16, hex(0xff7ab8), 3);
                lamp(cr, 478, 146, 12, 14, hex(0xfff3a0));
                roundedRect(cr, 22, 150, 14, 22, 6);
                fillOutlined(cr, hex(0xff5a5a), 3);
                bumper(cr, 12, 190, 40, 16);
                bumper(cr, 462, 190, 42, 16);
            };
            break;
        case 6:  // pink convertible, its canvas hood up
            d.color = hex(0xff7ab8);
            d.accent = hex(0xfff0f7);
            d.outline = {12, 206, 14, 150, 44, 128, 118, 126, 150, 36, 336, 34, 376, 128, 482, 134, 504, 162, 504, 206};
            d.radius = {12, 20, 16, 20, 30, 24, 10, 30, 20, 12};
            d.details = [](Ctx& c, bool) {
                cairo_t* cr = c.cr;
                // the hood: cream canvas with its folds, over the windows
                cairo_save(cr);
                // Clipping to the body's own outline lets a plain rectangle take the roof's shape.
                // The trim strip added below at y 130 hides the rectangle's lower edge.
                roundedPoly(cr, def(6).outline, def(6).radius);
                cairo_clip(cr);
                cairo_rectangle(cr, 100, 0, 300, 130);
                setColor(cr, hex(0xfff0f7));
                cairo_fill(cr);
                for (double x : {196.0, 250.0, 304.0}) line(cr, x, 34, x, 70, 3);
                cairo_restore(cr);
                glass(cr, {152, 122, 170, 72, 244, 72, 244, 122}, 10);
                glass(cr, {258, 122, 258, 72, 332, 72, 356, 122}, 10);
                roundedRect(cr, 60, 130, 410, 10, 5);
                fillOutlined(cr, hex(0xfff0f7), 3);
                line(cr, 270, 142, 270, 196);
                handle(cr, 300, 152);
                drawStar(cr, 180, 168, 16, hex(0xfff07a), 3);
                lamp(cr, 492, 152, 10, 10, hex(0xfff3a0));
                roundedRect(cr, 10, 150, 12, 22, 5);
                fillOutlined(cr, hex(0xff5a5a), 3);
                bumper(cr, 6, 190, 40, 16);
                bumper(cr, 468, 190, 40, 16);
            };
            break;
        case 7:  // orange camper van, two-tone
            d.color = hex(0xff9a3c);
            d.accent = hex(0xffffff);
            d.outline = {14, 200, 14, 40, 40, 20, 400, 18, 456, 60, 500, 128, 500, 200};
            d.radius = {12, 30, 30, 40, 50, 24, 12};
            d.details = [](Ctx& c, bool) {
                cairo_t* cr = c.cr;
                cairo_save(cr);
                // The upper colour is a rectangle down to y 112 cut by the outline. The dividing
                // line is drawn under the same clip, so it stops at the body's sides.
                roundedPoly(cr, def(7).outline, def(7).radius);
                cairo_clip(cr);
                cairo_rectangle(cr, 0, 0, 512, 112);
                setColor(cr, hex(0xfff6e8));
                cairo_fill(cr);
                line(cr, 0, 112, 512, 112, 4);
                cairo_restore(cr);
                glass(cr, {40, 40, 130, 40, 130, 96, 40, 96}, 10);
                glass(cr, {148, 40, 238, 40, 238, 96, 148, 96}, 10);
                glass(cr, {256, 40, 346, 40, 346, 96, 256, 96}, 10);
                glass(cr, {366, 36, 414, 36, 470, 96, 366, 96}, 12);
                drawHeart(cr, 200, 150, 14, hex(0xff5fa2), 3);
                drawStar(cr, 250, 152, 14, hex(0xfff07a), 3);
                drawHeart(cr, 300, 150, 14, hex(0x61c9ff), 3);
                lamp(cr, 488, 146, 10, 12, hex(0xfff3a0));
                bumper(cr, 6, 182, 40, 18);
                bumper(cr, 462, 182, 44, 18);
            };
            break;
        case 8:  // navy box truck
            d.color = hex(0x3d6bd8);
            d.accent = hex(0xffd23f);
            d.outline = {10, 206, 10, 20, 340, 20, 344, 64, 432, 66, 500, 128, 502, 206};
            d.radius = {10, 14, 14, 8, 30, 24, 10};
            d.details = [](Ctx& c, bool) {
                cairo_t* cr = c.cr;
                roundedRect(cr, 24, 34, 302, 134, 14);
                fillOutlined(cr, hex(0xf2f6ff), 4);
                drawBubble(cr, 110, 96, 40);
                drawBubble(cr, 190, 80, 28);
                drawBubble(cr, 250, 110, 34);
                drawStar(cr, 160, 130, 18, hex(0xffd23f), 3);
                glass(cr, {360, 78, 424, 78, 472, 124, 360, 124}, 10);
                line(cr, 352, 72, 352, 190);
                handle(cr, 380, 136);
                lamp(cr, 490, 150, 9, 12, hex(0xfff3a0));
                bumper(cr, 456, 180, 50, 18);
            };
            break;
        case 9:  // green tractor: big wheel in the middle, small one at the front
            d.color = hex(0x4cc552);
            d.accent = hex(0xffd23f);
            // The underside rises to a notch at x 238, which is the big wheel's centre (256 - 18).
            // Its peak at y 112 is near the top of the dark well around that wheel, so the body
            // arches over the wheel.
            d.outline = {150, 170, 160, 30, 356, 30, 366, 110, 470, 112, 500, 140, 500, 200, 420, 208, 310, 206, 238, 112, 170, 180};
            d.radius = {10, 14, 14, 10, 20, 20, 12, 20, 14, 60, 10};
            // The exhaust's foot and the lower part of the roof slab lie behind the body, which is
            // painted over them.
            d.extra = [](cairo_t* cr) {
                roundedRect(cr, 410, 44, 16, 72, 6);
                roundedRect(cr, 146, 20, 222, 18, 8);
            };
            d.details = [](Ctx& c, bool) {
                cairo_t* cr = c.cr;
                glass(cr, {178, 46, 340, 46, 346, 104, 178, 104}, 8);
                roundedRect(cr, 360, 126, 110, 10, 5);
                fillOutlined(cr, darker(hex(0x4cc552), 0.2), 2.5);
                for (int k = 0; k < 3; ++k) line(cr, 376 + k * 28, 146, 376 + k * 28, 172, 4);
                lamp(cr, 488, 132, 8, 10, hex(0xfff3a0));
            };
            break;
        case 10:  // red fire engine with a ladder
            d.color = hex(0xf0433a);
            d.accent = hex(0xf4f4f4);
            d.outline = {10, 206, 10, 70, 330, 70, 350, 30, 450, 30, 500, 112, 502, 206};
            d.radius = {10, 14, 8, 14, 24, 30, 10};
            d.extra = [](cairo_t* cr) {
                roundedRect(cr, 30, 46, 300, 18, 6);
                roundedRect(cr, 390, 20, 34, 14, 6);
            };
            d.details = [](Ctx& c, bool) {
                cairo_t* cr = c.cr;
                // Nine rungs from x 44 to 316, inside the ladder shape that extra adds. They can
                // be drawn above the roof because the detail clip includes the extra parts.
                for (int k = 0; k < 9; ++k) line(cr, 44 + k * 34, 48, 44 + k * 34, 62, 4);
                band(cr, 10, 168, 12, hex(0xf4f4f4));
                roundedRect(cr, 28, 86, 290, 70, 12);
                fillOutlined(cr, darker(hex(0xf0433a), 0.12), 3.5, 0.1);
                // 173 and 121 are the centre of the panel above: 28 + 290 / 2 and 86 + 70 / 2.
                drawText(cr, say(c.lang, "FIRE"), 173, 121, 40, hex(0xfff3a0), 3.5, 264);
                glass(cr, {366, 46, 440, 46, 482, 110, 366, 110}, 10);
                line(cr, 356, 46, 356, 196);
                handle(cr, 380, 124);
                lamp(cr, 490, 140, 9, 12, hex(0xfff3a0));
                bumper(cr, 456, 186, 50, 18);
            };
            break;
        case 11:  // ice-cream van with a cone on the roof
            d.color = hex(0xffc2dc);
            d.accent = hex(0x8fd9ff);
            d.outline = {10, 204, 10, 64, 34, 42, 380, 42, 466, 100, 500, 142, 500, 204};
            d.radius = {12, 30, 20, 30, 40, 20, 12};
            // Both shapes reach down to y 46, 4 units below the roof's edge, so the body covers
            // their base.
            d.extra = [](cairo_t* cr) {
                cairo_new_sub_path(cr);
                cairo_move_to(cr, 176, 46);
                cairo_line_to(cr, 224, 46);
                cairo_line_to(cr, 200, 22);
                cairo_close_path(cr);
                circlePath(cr, 200, 33, 13);
            };
            d.details = [](Ctx& c, bool) {
                cairo_t* cr = c.cr;
                glass(cr, {40, 62, 250, 62, 250, 118, 40, 118}, 10);
                roundedRect(cr, 34, 112, 222, 12, 5);
                fillOutlined(cr, hex(0x8fd9ff), 3);
                // Cones at x 80, 150 and 220. The scoop comes second so that it covers the cone's
                // flat top, and k also picks its colour, so the loop must not outrun flav.
                for (int k = 0; k < 3; ++k) {
                    double x = 80 + k * 70;
                    cairo_move_to(cr, x - 14, 150);
                    cairo_line_to(cr, x + 14, 150);
                    cairo_line_to(cr, x, 184);
                    cairo_close_path(cr);
                    fillOutlined(cr, hex(0xf2b866), 3);
                    circlePath(cr, x, 144, 14);
                    RGB flav[] = {hex(0xfff6e0), hex(0x9b6a4a), hex(0xaef0c0)};
                    fillOutlined(cr, flav[k], 3);
                }
                glass(cr, {300, 62, 384, 62, 448, 118, 300, 118}, 10);
                line(cr, 290, 60, 290, 196);
                lamp(cr, 488, 150, 9, 12, hex(0xfff3a0));
                bumper(cr, 456, 184, 50, 18);
                bumper(cr, 4, 184, 40, 18);
            };
            break;
        // Takes any number without a case of its own; def only asks for 12.
        default:  // 12: silver race car with flames and a rear wing
            d.color = hex(0xc9d3de);
            d.accent = hex(0xff5a3c);
            d.outline = {10, 204, 12, 138, 64, 128, 122, 112, 148, 38, 200, 30, 330, 32, 378, 104, 470, 142, 504, 178, 504, 204};
            d.radius = {12, 20, 20, 20, 30, 30, 30, 30, 40, 20, 12};
            d.extra = [](cairo_t* cr) {
                roundedRect(cr, 6, 88, 70, 16, 6);
                roundedRect(cr, 34, 100, 12, 34, 3);
            };
            d.details = [](Ctx& c, bool) {
                cairo_t* cr = c.cr;
                // flames along the side
                cairo_new_sub_path(cr);
                cairo_move_to(cr, 330, 150);
                // Each curve ends where the next begins, 28 units on and at y 136, which makes
                // five joined tongues ending at x 470. The line and curve after the loop bring the
                // path back along the bottom to its start.
                for (int k = 0; k < 5; ++k) {
                    double x = 330 + k * 28;
                    cairo_curve_to(cr, x + 10, 122, x + 20, 150, x + 28, 136);
                }
                cairo_line_to(cr, 480, 176);
                cairo_curve_to(cr, 420, 186, 360, 180, 330, 150);
                cairo_close_path(cr);
                fillOutlined(cr, hex(0xff8a3d), 3, 0.4);
                glass(cr, {150, 112, 178, 48, 326, 46, 362, 112}, 22);
                circlePath(cr, 258, 92, 26);
                fillOutlined(cr, hex(0xffd23f), 4, 0.5);
                glass(cr, {238, 84, 284, 84, 284, 98, 238, 98}, 6);
                circlePath(cr, 150, 160, 24);
                fillOutlined(cr, {1, 1, 1}, 3.5);
                drawStar(cr, 150, 160, 15, hex(0xff5a3c), 2.5);
                lamp(cr, 492, 170, 8, 8, hex(0xfff3a0));
            };
            break;
    }
    return d;
}

// Builds all twelve on the first call and keeps them for the life of the program. The vector does
// not change afterwards, so the returned references stay valid. n must be 1 to 12.
const CarDef& def(int n) {
    static std::vector<CarDef> defs = [] {
        std::vector<CarDef> v;
        for (int i = 1; i <= 12; ++i) v.push_back(makeDef(i));
        return v;
    }();
    return defs[n - 1];
}

// A stripe across the whole body at height y, clipped to the body.
void band(cairo_t* cr, int car, double y, double h, RGB c) {
    // Uses the unsqueezed outline, so it expects a caller that has already applied bodyFrame, as
    // drawCarBody does before running the details.
    cairo_save(cr);
    roundedPoly(cr, def(car).outline, def(car).radius);
    cairo_clip(cr);
    // The full image width, so the stroke's left and right sides fall outside the body and are
    // clipped, leaving ink only along the top and bottom of the stripe.
    cairo_rectangle(cr, 0, y, 512, h);
    setColor(cr, c);
    cairo_fill_preserve(cr);
    setColor(cr, kInk, 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Adds the body and its extra parts to the path in unsqueezed units, for measuring or clipping.
// Where the matrix is already squeezed, use this one; carSilhouette would narrow the shape twice.
void rawSilhouette(cairo_t* cr, int car) {
    const CarDef& d = def(car);
    roundedPoly(cr, d.outline, d.radius);
    if (d.extra) d.extra(cr);
}

// The level stands the body image's centre at the middle of a 480-wide screen, so the image is 16 units
// wider than the screen on each side. Each body is drawn narrowed about its centre, the tires staying
// where the car table puts them, until its ink (with the mask's rim) ends 8 units inside the screen.
double bodySqueeze(int car) {
    static const std::vector<double> squeeze = [] {
        std::vector<double> v;
        // Nothing is painted on this surface; it exists only because cairo needs a context to
        // build and measure a path.
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 4, 4);
        cairo_t* cr = cairo_create(s);
        for (int n = 1; n <= 12; ++n) {
            cairo_new_path(cr);
            rawSilhouette(cr, n);
            double x1, y1, x2, y2;
            // Path extents leave out line width, which is why the reach below allows for the rim
            // separately.
            cairo_path_extents(cr, &x1, &y1, &x2, &y2);
            const double reach = 256 - 16 - 8 - 3;  // half the screen, its margin, the mask's rim
            // The side that reaches furthest decides, and 1.0 prevents widening. Car 10 starts at
            // x 10, 246 from the centre, so it gets 229 / 246, about 0.93, and its edge lands at x
            // 27. The division relies on every car having ink on both sides of x 256.
            v.push_back(std::min({1.0, reach / (256 - x1), reach / (x2 - 256)}));
        }
        cairo_destroy(cr);
        cairo_surface_destroy(s);
        return v;
    }();
    return squeeze[size_t(car - 1)];
}

// Maps x to 256 + (x - 256) * squeeze and leaves y alone. It changes the current matrix, so
// callers wrap it in a save and restore.
void bodyFrame(cairo_t* cr, int car) {
    cairo_translate(cr, 256, 0);
    cairo_scale(cr, bodySqueeze(car), 1);
    cairo_translate(cr, -256, 0);
}

}  // namespace

// Gives a tire's place and size in image units, without the body's squeeze. A which of 1 is the
// rear tire; any other value gives the front one.
TireSpot carTire(int car, int which) {
    const double* t = kTires[car - 1];
    // second tire: same size unless the table gives another (the tractor's small front wheel)
    double size = which == 1 || car != 9 ? t[0] : 106, dirt = which == 1 || car != 9 ? t[1] : 104;
    // The table's offsets count from the image's centre, (256, 128).
    double x = 256 + (which == 1 ? t[2] : t[4]), y = 128 + (which == 1 ? t[3] : t[5]);
    // Several cars' tires stand lower than the mask reaches; a tire drawn whole but smaller inside its
    // image looks better than one with a flat bottom. Half a unit spare keeps the antialiased edge in.
    const double floor = 256 - 2 - 0.5;
    // Car 5's tires are 112 across at y 204, which leaves 253.5 - 204 = 49.5 below the centre, so
    // the radius drops from 56 to 49.5. The centre does not move.
    double radius = std::min(size / 2, floor - y);
    // the dirt stays on the tire, inside its outer ink line
    double dirtRadius = std::min((dirt / 2 - 1) * radius / (size / 2), radius - 1.5);
    return {x, y, size, dirt, radius, dirtRadius};
}

void carSilhouette(cairo_t* cr, int car) {
    // the path keeps the squeeze after the matrix is restored
    cairo_save(cr);
    // Needs a matrix that is not squeezed yet. Callers get a path only and choose whether to clip
    // or fill it.
    bodyFrame(cr, car);
    rawSilhouette(cr, car);
    cairo_restore(cr);
}

void drawTire(cairo_t* cr, double cx, double cy, double radius, int car) {
    // r is drawn in by half the 3-unit outline, so the ink's outer edge falls exactly on radius.
    // The other parts are fractions of r and scale with the tire.
    double size = 2 * radius, r = radius - 1.5;
    circlePath(cr, cx, cy, r);
    fillOutlined(cr, hex(0x3a3a48), 3, 0.2);
    // tread blocks round the rim
    int blocks = int(size / 6);
    // One short radial line for each block, all gathered in one path and stroked together. A
    // radius of 55.5 gives 18 blocks, 20 degrees apart; below a radius of 3 there are none and the
    // loop, with its division, is skipped.
    for (int k = 0; k < blocks; ++k) {
        double a = k * 2 * M_PI / blocks;
        cairo_move_to(cr, cx + std::cos(a) * r * 0.86, cy + std::sin(a) * r * 0.86);
        cairo_line_to(cr, cx + std::cos(a) * (r - 1.5), cy + std::sin(a) * (r - 1.5));
    }
    cairo_set_source_rgb(cr, 0.14, 0.14, 0.2);
    cairo_set_line_width(cr, size * 0.04);
    cairo_stroke(cr);
    circlePath(cr, cx, cy, r * 0.6);
    fillOutlined(cr, hex(0xd9e0e8), 3, 0.5);
    circlePath(cr, cx, cy, r * 0.28);
    fillOutlined(cr, def(car).accent, 2.5, 0.5);
    // Five bolts, the first at the top since y grows downwards. Their ring at 0.44 is midway
    // between the hub's edge at 0.28 and the rim disc's at 0.6.
    for (int k = 0; k < 5; ++k) {
        double a = -M_PI / 2 + k * 2 * M_PI / 5;
        circlePath(cr, cx + std::cos(a) * r * 0.44, cy + std::sin(a) * r * 0.44, r * 0.055);
        setColor(cr, hex(0x7d8794));
        cairo_fill(cr);
    }
    ellipsePath(cr, cx - r * 0.2, cy - r * 0.25, r * 0.18, r * 0.1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_fill(cr);
}

void drawCarBody(Ctx& c, int car, bool de) {
    cairo_t* cr = c.cr;
    const CarDef& d = def(car);
    // The body is built on a layer of its own, so clearing the wheel holes later erases only the
    // body and not the tires or background already on the target.
    cairo_push_group(cr);
    cairo_save(cr);
    bodyFrame(cr, car);
    if (d.extra) {
        d.extra(cr);
        RGB extraColor = car == 2 ? hex(0x3a8dff) : car == 10 ? hex(0xd9dde3) : car == 9 ? hex(0xffd23f) : darker(d.color, 0.05);
        fillOutlined(cr, extraColor, kOutline, 0.4);
    }
    // Painted over the extra parts, which hides whatever of them lies inside the body.
    roundedPoly(cr, d.outline, d.radius);
    fillOutlined(cr, d.color, kOutline, 0.3);
    // details stay inside the outline, so the mask made from it shows all of the body
    cairo_save(cr);
    // The unsqueezed version, because bodyFrame is still in force here.
    rawSilhouette(cr, car);
    cairo_clip(cr);
    if (d.details) d.details(c, de);
    roundedPoly(cr, d.outline, d.radius);
    gloss(cr, 0.3);
    cairo_restore(cr);
    // The details and gloss can cover the inner half of the ink line, so it is stroked again once
    // their clip is gone.
    roundedPoly(cr, d.outline, d.radius);
    setColor(cr, kInk);
    cairo_set_line_width(cr, kOutline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
    // wheel wells: the tires behind show through, ringed by a dark well
    for (int w = 1; w <= 2; ++w) {
        // The squeeze was undone by the restore above, so the wells are true circles at the same
        // spots where drawWholeCar puts the tires.
        TireSpot t = carTire(car, w);
        double r = t.radius;
        cairo_save(cr);
        // Keeps the dark ring on the car, so none of it shows below the body's lower edge.
        carSilhouette(cr, car);
        cairo_clip(cr);
        circlePath(cr, t.x, t.y, r + 7);
        setColor(cr, kInk);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        // Cutting at r - 1 inside a disc of r + 7 leaves a ring 8 wide whose inner unit overlaps
        // the tire's edge, so no background shows between them. The cut is not clipped and removes
        // any detail that reaches into the wheel.
        circlePath(cr, t.x, t.y, r - 1);
        cairo_fill(cr);
        // Back to normal painting, or the next wheel's dark disc would erase instead of fill.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    // Ends the layer and paints it over the target, with the wheel holes still transparent.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

// Draws the tires before the body, so that they show through its holes and the well's inner edge
// lies over their rims. Both steps take their positions from carTire, which keeps holes and tires
// aligned.
void drawWholeCar(Ctx& c, int car, bool de) {
    for (int w = 1; w <= 2; ++w) {
        TireSpot t = carTire(car, w);
        drawTire(c.cr, t.x, t.y, t.radius, car);
    }
    drawCarBody(c, car, de);
}

}  // namespace assetgen
