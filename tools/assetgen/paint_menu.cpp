// Menu scenery, buttons, settings panel, how-to screen and the promotion badge.
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "tools/assetgen/words.h"
#include "tools/assetgen/cars.h"
#include "tools/assetgen/draw.h"
#include "tools/assetgen/icons.h"

namespace assetgen {
namespace {

// Both prefixes end in a slash because the file names below are appended to them as they stand.
const std::string M = "images/mainmenu/";
const std::string S = "images/settings/";

// Covers the whole canvas with opaque colour. The middle stop sits at 0.7, so the blue pales
// slowly over the upper 70 percent and the last 30 percent is a near-white haze at the horizon.
void paintSky(Ctx& c) {
    cairo_t* cr = c.cr;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, c.h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.36, 0.7, 0.98);
    cairo_pattern_add_color_stop_rgb(p, 0.7, 0.68, 0.87, 1.0);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.86, 0.95, 1.0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    // Cairo's context holds its own reference to a source pattern, so ours can be dropped here;
    // without this call each painted image would leak one.
    cairo_pattern_destroy(p);
}

// Paints from back to front in fixed 570 by 360 coordinates: far hills, trees, near hill, path,
// flowers. Later shapes cover the earlier ones, so the order of the blocks is the depth of the
// scene.
void paintLandscape(Ctx& c) {
    cairo_t* cr = c.cr;
    // far hills, near hills with flowers and trees, and a path: the sky shows above
    cairo_move_to(cr, 0, 215);
    cairo_curve_to(cr, 90, 170, 180, 175, 260, 200);
    cairo_curve_to(cr, 340, 170, 470, 160, 570, 200);
    cairo_line_to(cr, 570, 360);
    cairo_line_to(cr, 0, 360);
    cairo_close_path(cr);
    fillOutlined(cr, hex(0xa6e07a), 3, 0.2);
    for (int k = 0; k < 4; ++k) {
        // Odd trees shift 30 right and 12 up to break the even spacing: k = 1 gives x = 40 + 150 +
        // 30 = 220 and y = 193, while k = 2 gives 340 and 205.
        double x = 40 + k * 150 + (k % 2) * 30, y = 205 - (k % 2) * 12;
        roundedRect(cr, x - 5, y - 4, 10, 30, 4);
        fillOutlined(cr, hex(0xb07a46), 2.5);
        // The crown comes after the trunk to hide its top: it reaches down to y + 4, while the
        // trunk starts at y - 4.
        circlePath(cr, x, y - 18, 22);
        fillOutlined(cr, hex(0x4cc552), 3, 0.35);
    }
    cairo_move_to(cr, 0, 262);
    cairo_curve_to(cr, 140, 225, 300, 250, 420, 238);
    cairo_curve_to(cr, 500, 232, 540, 240, 570, 236);
    cairo_line_to(cr, 570, 360);
    cairo_line_to(cr, 0, 360);
    cairo_close_path(cr);
    fillOutlined(cr, hex(0x7fd65a), 3, 0.25);
    cairo_move_to(cr, 180, 360);
    cairo_curve_to(cr, 250, 300, 330, 290, 390, 250);
    cairo_line_to(cr, 410, 252);
    cairo_curve_to(cr, 380, 300, 330, 330, 320, 360);
    cairo_close_path(cr);
    fillOutlined(cr, hex(0xf3dca0), 2.5, 0.2);
    RGB petals[] = {hex(0xff7ab8), hex(0xffd23f), hex(0xffffff), hex(0xa66bff)};
    for (int k = 0; k < 26; ++k) {
        double x = hash01(k, 1, 5) * 560 + 5, y = 270 + hash01(k, 2, 5) * 80;
        // Flowers whose centre falls in this box round the path are dropped, so fewer than 26 may
        // appear. A centre at (300, 300) is skipped, one at (300, 340) is drawn. The test looks at
        // the centre alone, so petals may still reach up to 7 units into the box.
        if (x > 170 && x < 420 && y < 330 && y > 260) continue;
        for (int p = 0; p < 5; ++p) {
            // 1.2566 is a fifth of a full turn in radians, which spaces the five petals evenly.
            // The orange disc follows them to cover the middle where they meet.
            circlePath(cr, x + std::cos(p * 1.2566) * 4, y + std::sin(p * 1.2566) * 4, 3);
            setColor(cr, petals[k % 4]);
            cairo_fill(cr);
        }
        circlePath(cr, x, y, 2.2);
        setColor(cr, hex(0xff9a3c));
        cairo_fill(cr);
    }
}

// Every measure derives from r, a fifth of the canvas's shorter side, so the sun and its face
// scale with the image. On a 200-unit square r is 40 and the glow runs from 40 out to 100, where
// it is fully clear and so shows no cut at the canvas edge.
void paintSun(Ctx& c) {
    cairo_t* cr = c.cr;
    double cx = c.w / 2, cy = c.h / 2, r = std::min(c.w, c.h) * 0.2;
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r, cx, cy, std::min(c.w, c.h) / 2);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.93, 0.5, 0.7);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.93, 0.5, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    circlePath(cr, cx, cy, r);
    fillOutlined(cr, hex(0xffd23f), r * 0.06, 0.45);
    // a friendly face
    circlePath(cr, cx - r * 0.32, cy - r * 0.1, r * 0.1);
    circlePath(cr, cx + r * 0.32, cy - r * 0.1, r * 0.1);
    setColor(cr, kInk);
    cairo_fill(cr);
    // Cairo's y axis points down and angles grow from the right towards the bottom, so 0.2 to 0.8
    // pi passes through the lowest point and gives a smile. Negative angles would turn it into a
    // frown.
    cairo_arc(cr, cx, cy + r * 0.1, r * 0.4, 0.2 * M_PI, 0.8 * M_PI);
    cairo_set_line_width(cr, r * 0.07);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    circlePath(cr, cx - r * 0.55, cy + r * 0.25, r * 0.12);
    circlePath(cr, cx + r * 0.55, cy + r * 0.25, r * 0.12);
    setColor(cr, hex(0xff9a8a), 0.7);
    cairo_fill(cr);
}

// Collects 16 wedges in one path and fills them together, so one gradient centred on the canvas
// fades them all alike.
void paintSunRays(Ctx& c) {
    cairo_t* cr = c.cr;
    double cx = c.w / 2, cy = c.h / 2;
    for (int k = 0; k < 16; ++k) {
        // Wedges stand 22.5 degrees apart and each is 2 * da, about 16.4 degrees, wide, which
        // leaves gaps of about 6 degrees. A da of pi / 16 or more would close them into a full
        // disc.
        double a = k * M_PI / 8, da = M_PI / 22;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a - da) * 320, cy + std::sin(a - da) * 320);
        cairo_line_to(cr, cx + std::cos(a + da) * 320, cy + std::sin(a + da) * 320);
        cairo_close_path(cr);
    }
    // The fade ends at 300, short of the wedges' 320, so their straight outer ends fall where the
    // colour is already clear and stay invisible.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 40, cx, cy, 300);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.6, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.95, 0.6, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void paintDot(Ctx& c, bool on) {
    circlePath(c.cr, 8, 8, 6.5);
    fillOutlined(c.cr, on ? hex(0xffd23f) : hex(0xdfe6ee), 1.8, 0.4);
}

void paintArrowButton(Ctx& c, bool right) {
    cairo_t* cr = c.cr;
    if (!right) {
        // Maps x to c.w - x, so the button drawn for the right points left. The shift must come
        // before the flip, or the drawing would land off the canvas. The disc keeps its place only
        // if it is centred, which 48.5 is on a canvas 97 wide.
        cairo_translate(cr, c.w, 0);
        cairo_scale(cr, -1, 1);
    }
    circlePath(cr, 48.5, 48.5, 40);
    fillOutlined(cr, hex(0xff9a3c), 4, 0.45);
    drawArrow(cr, 26, 48.5, 74, 18, {1, 1, 1});
    // The disc is laid as a path again because the earlier fill used it up. The gloss comes last
    // so that it lies over the arrow as well.
    circlePath(cr, 48.5, 48.5, 40);
    gloss(cr, 0.35);
}

void paintArrowMask(Ctx& c) {
    // 42 is the button's radius of 40 plus the outer half of its 4-unit outline, so the mask takes
    // in the ink too. Keep the two in step. The shape is symmetric, so both buttons can share it.
    circlePath(c.cr, c.w / 2, c.h / 2, 42);
    cairo_set_source_rgb(c.cr, 1, 1, 1);
    cairo_fill(c.cr);
}

void paintLevelMask(Ctx& c) {
    // The 4-unit inset keeps the mask's white off the canvas edge all round.
    roundedRect(c.cr, 4, 4, c.w - 8, c.h - 8, 22);
    cairo_set_source_rgb(c.cr, 1, 1, 1);
    cairo_fill(c.cr);
}

void paintGear(Ctx& c) {
    cairo_t* cr = c.cr;
    std::vector<double> xy;
    for (int k = 0; k < 32; ++k) {
        // Integer division puts the points in pairs of equal radius, which gives the teeth flat
        // tops: k = 0 and 1 lie at 15, 2 and 3 at 11, 4 and 5 at 15 again. The 32 points make 8
        // teeth.
        double a = k * M_PI / 16, r = (k / 2) % 2 ? 11 : 15;
        xy.push_back(16 + std::cos(a) * r);
        xy.push_back(16 + std::sin(a) * r);
    }
    roundedPoly(cr, xy, {1.5});
    circlePath(cr, 16, 16, 5);
    // The inner circle is part of the same path as the gear's edge; with the even-odd rule it
    // becomes a hole that shows the background. The rule has to be set before the fill.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillOutlined(cr, hex(0x9aa7b8), 2, 0.45);
}

// The outline grows with the disc: it is a tenth of r wide and half of it lies outside, so the
// button takes up 1.05 * r. Callers have to leave room for that.
void roundButton(cairo_t* cr, double cx, double cy, double r, RGB c) {
    circlePath(cr, cx, cy, r);
    fillOutlined(cr, c, r * 0.1, 0.45);
}

// The panel and its title strip stretch with c.w, while the note stays a fixed size and 30 units
// from the side where reading starts.
void paintPopup(Ctx& c) {
    cairo_t* cr = c.cr;
    roundedRect(cr, 6, 6, c.w - 12, c.h - 12, 28);
    fillOutlined(cr, hex(0xfff6e0), 5, 0.15);
    roundedRect(cr, 30, 16, c.w - 60, 44, 20);
    fillOutlined(cr, hex(0x4fb3ff), 4, 0.35);
    drawText(cr, say(c.lang, "Settings"), c.w / 2, 38, 24, {1, 1, 1}, 3, c.w - 90);
    // music note for the sound row, star for the reset row; on the right where the rows read from the right
    cairo_save(cr);
    // (the note itself keeps its shape: its stem stays on the right of its head)
    cairo_translate(cr, rightToLeft(c.lang) ? c.w - 30 - 20 : 30, 92);
    // The note is drawn from its own origin in a box about 20 wide, so a change of side moves just
    // the origin. With c.w = 300 it goes from 30 to 250 and the box ends at 270, again 30 from the
    // edge.
    circlePath(cr, 8, 26, 8);
    fillOutlined(cr, hex(0xa66bff), 2.5);
    roundedRect(cr, 13, 0, 5, 27, 2);
    fillOutlined(cr, hex(0xa66bff), 2.5);
    cairo_restore(cr);
}

void paintSoundButton(Ctx& c, bool on) {
    cairo_t* cr = c.cr;
    roundButton(cr, 32, 32, 29, on ? hex(0x4cc552) : hex(0xff6b6b));
    // a loudspeaker with waves (on) or a cross (off)
    roundedPoly(cr, {14, 24, 22, 24, 32, 14, 32, 42, 22, 34, 14, 34}, {2});
    fillOutlined(cr, {1, 1, 1}, 2.5, 0);
    // The colour is set again because outlining the loudspeaker changed the source.
    setColor(cr, {1, 1, 1});
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (on) {
        cairo_arc(cr, 32, 28, 8, -0.9, 0.9);
        // The first wave is stroked before the second is begun: cairo_arc joins on to an open
        // path, so one shared stroke would draw a line between the two arcs.
        cairo_stroke(cr);
        cairo_arc(cr, 32, 28, 14, -0.9, 0.9);
        cairo_stroke(cr);
    } else {
        cairo_move_to(cr, 38, 22);
        cairo_line_to(cr, 48, 34);
        // A move starts a new piece of the path, so here one stroke serves both bars of the cross.
        cairo_move_to(cr, 48, 22);
        cairo_line_to(cr, 38, 34);
        cairo_stroke(cr);
    }
    const std::string word = say(c.lang, on ? "ON" : "OFF");
    drawText(cr, word, 32, 51, 11, {1, 1, 1}, 2, 40);
}

// Expects text already in the image's language. The stars and the zero use the same upper band, so
// a caller should set at most one of the two flags.
void paintWideButton(Ctx& c, RGB col, const std::string& text, bool stars, bool zero) {
    cairo_t* cr = c.cr;
    roundedRect(cr, 4, 6, 120, 52, 24);
    fillOutlined(cr, col, 4, 0.4);
    if (stars)
        for (int k = 0; k < 3; ++k) drawStar(cr, 28 + k * 14, 22, 8, hex(0xffd23f), 1.8);
    if (zero) {
        drawStar(cr, 26, 22, 10, hex(0xffd23f), 2);
        drawText(cr, "0", 46, 23, 16, {1, 1, 1}, 2.5);
    }
    drawText(cr, text, 64, 43, 15, {1, 1, 1}, 2.5, 108);
}

void paintCross(Ctx& c, RGB col) {
    cairo_t* cr = c.cr;
    double s = c.w;
    // The margin of 2 has to hold the outer half of the outline, which it does up to a canvas 84
    // wide: there r is 40 and the rim ends at 42. All sizes come from the width, so the canvas
    // should be square.
    roundButton(cr, s / 2, s / 2, s / 2 - 2, col);
    setColor(cr, {1, 1, 1});
    cairo_set_line_width(cr, s * 0.12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, s * 0.33, s * 0.33);
    cairo_line_to(cr, s * 0.67, s * 0.67);
    cairo_move_to(cr, s * 0.67, s * 0.33);
    cairo_line_to(cr, s * 0.33, s * 0.67);
    cairo_stroke(cr);
}

void paintSelection(Ctx& c) {
    cairo_t* cr = c.cr;
    // a dashed ring that spins; drawn with multiply, so it darkens gently
    for (int k = 0; k < 12; ++k) {
        // Dashes start every 30 degrees and span 20. The 10 degrees between them are about 9.8
        // units at radius 56, and the round caps reach 5 units into that from either side, so a
        // wider line needs shorter dashes.
        cairo_arc(cr, 64, 64, 56, k * M_PI / 6, k * M_PI / 6 + M_PI / 9);
        setColor(cr, hex(0xff9a3c));
        cairo_set_line_width(cr, 10);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

void paintReward(Ctx& c) {
    cairo_t* cr = c.cr;
    roundedRect(cr, 3, 8, 42, 32, 8);
    fillOutlined(cr, hex(0xa66bff), 3, 0.4);
    cairo_move_to(cr, 19, 16);
    cairo_line_to(cr, 33, 24);
    cairo_line_to(cr, 19, 32);
    cairo_close_path(cr);
    fillFlatOutlined(cr, {1, 1, 1}, 0);
    drawStar(cr, 38, 10, 9, hex(0xffd23f), 2);
    drawText(cr, "+5", 12, 42, 10, hex(0xffd23f), 2);
}

void paintHowTo(Ctx& c) {
    roundButton(c.cr, 16, 16, 14, hex(0x4fb3ff));
    drawText(c.cr, "?", 16, 16, 20, {1, 1, 1}, 2);
}

void paintHelpScreen(Ctx& c) {
    cairo_t* cr = c.cr;
    // A translucent dark blue covers the whole canvas first, so the scene behind stays visible but
    // dimmed round the panel.
    cairo_set_source_rgba(cr, 0.1, 0.15, 0.3, 0.75);
    cairo_paint(cr);
    roundedRect(cr, 60, 40, 450, 280, 30);
    fillOutlined(cr, hex(0xfff6e0), 5, 0.1);
    drawText(cr, say(c.lang, "How to play"), 285, 68, 26, hex(0xff9a3c), 3, 300);
    // three steps: tap a car, pick a tool, rub the car clean; read from the right in Arabic, so the first
    // step stands rightmost and the numbers sit on the boxes' right corners.
    const bool rtl = rightToLeft(c.lang);
    // The columns stand at 140, 285 and 430, with 285 the middle of a 570-wide screen. Right to
    // left, step 0 gets 430 and step 2 gets 140. Boxes, captions and pictures all take their x
    // from here, so they move together.
    auto stepX = [rtl](int k) { return 140.0 + (rtl ? 2 - k : k) * 145; };
    const double corner = rtl ? 52 : -52;
    const char* en[] = {"Tap a car", "Pick a tool", "Rub it clean!"};
    for (int k = 0; k < 3; ++k) {
        double x = stepX(k);
        roundedRect(cr, x - 60, 100, 120, 130, 20);
        fillOutlined(cr, hex(0xe3f4ff), 3.5, 0.2);
        circlePath(cr, x + corner, 106, 16);
        fillOutlined(cr, hex(0xffd23f), 3, 0.4);
        drawText(cr, std::to_string(k + 1), x + corner, 106, 18, {1, 1, 1}, 2.5);
        drawText(cr, say(c.lang, en[k]), x, 255, 15, kInk, 0, 130);
    }
    // A car as it stands on the carousel, centred at (cx, cy) and w units wide.
    auto car = [&c, cr](int n, double cx, double cy, double w) {
        // The car is laid out on a 512 by 256 canvas. For w = 104 k is about 0.203, the car is 52
        // high, and one centred at y = 160 starts at 134.
        const double k = w / 512;
        cairo_save(cr);
        cairo_translate(cr, cx - 256 * k, cy - 128 * k);
        cairo_scale(cr, k, k);
        // The inner context draws through the same cairo handle, so the save and restore round it
        // keep the shrink from reaching the hand and tools drawn later. Its scale is multiplied by
        // k to match the shrunken units. The values are given by position and must follow the
        // order of the fields in Ctx.
        Ctx inner{cr, 512, 256, c.scale * k, c.entry, c.de, c.lang};
        drawWholeCar(inner, n, c.de);
        cairo_restore(cr);
    };
    // 1: a finger taps a car; 2: the tool bar; 3: the sponge on the car, and it sparkles.
    const double one = stepX(0), two = stepX(1), three = stepX(2);
    // Offsets are from each step's own column, so the pictures change places for right-to-left
    // languages but are not mirrored themselves. In each column the hand or sponge follows the car
    // so that it lies on top.
    car(1, one, 160, 104);
    drawHand(cr, one + 10, 172, 46, false);
    drawToolIcon(cr, 1, two, 150, 50);
    drawToolIcon(cr, 2, two - 30, 200, 34);
    drawToolIcon(cr, 9, two + 30, 200, 34);
    car(3, three, 176, 104);
    drawToolIcon(cr, 1, three + 16, 146, 44);
    for (auto [sx, sy, r] : {std::tuple{-38.0, 134.0, 7.0}, {44.0, 196.0, 6.0}, {-30.0, 204.0, 5.0}})
        drawStar(cr, three + sx, sy, r, {1, 1, 1}, 1.5);
    for (int k = 0; k < 5; ++k) drawStar(cr, 220 + k * 32, 290, 12, hex(0xffd23f), 2.5);
}

void paintHelpArrow(Ctx& c) { drawArrow(c.cr, 6, 16, 60, 11, hex(0xff5a7a)); }

void paintTapArrow(Ctx& c) {
    cairo_t* cr = c.cr;
    // a curved arrow that points down-right onto the tile
    cairo_move_to(cr, 14, 20);
    cairo_curve_to(cr, 60, 4, 96, 30, 90, 70);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 20);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // The same curve is stroked twice, 20 wide in ink and then 13 wide in yellow, which leaves 3.5
    // units of ink as an outline on each side. Change both curves together.
    cairo_move_to(cr, 14, 20);
    cairo_curve_to(cr, 60, 4, 96, 30, 90, 70);
    setColor(cr, hex(0xffd23f));
    cairo_set_line_width(cr, 13);
    cairo_stroke(cr);
    // The head goes on last and covers the round end of the shaft at (90, 70).
    cairo_move_to(cr, 70, 66);
    cairo_line_to(cr, 110, 62);
    cairo_line_to(cr, 90, 94);
    cairo_close_path(cr);
    fillOutlined(cr, hex(0xffd23f), 4, 0.3);
}

// The game's badge code puts the 48-unit icon sprite at a fixed spot of each badge: (140, 127) of the big one
// (shown at 0.6, so the icon covers 80 of its units) and (29, 57) of the small one. The window and the label
// are drawn around that spot.
void paintBadge(Ctx& c, bool big) {
    cairo_t* cr = c.cr;
    if (big) {
        roundedRect(cr, 4, 4, c.w - 8, c.h - 8, 26);
        fillOutlined(cr, hex(0xa66bff), 5, 0.35);
        drawText(cr, say(c.lang, "New game!"), c.w / 2, 30, 24, hex(0xffd23f), 3, c.w - 30);
        // The window is 100 wide round the 80 units the icon covers, which leaves a 10-unit margin
        // on every side.
        roundedRect(cr, 140 - 50, 127 - 50, 100, 100, 20);
        fillOutlined(cr, {1, 1, 1}, 4, 0.1);
        drawStar(cr, 46, 92, 17, hex(0xffd23f), 2.5);
        drawStar(cr, 40, 150, 12, hex(0xffd23f), 2.5);
        drawStar(cr, 70, 126, 9, hex(0xffd23f), 2);
    } else {
        roundedRect(cr, 3, 3, c.w - 6, c.h - 6, 16);
        fillOutlined(cr, hex(0x4fb3ff), 3.5, 0.35);
        drawText(cr, say(c.lang, "More"), c.w / 2, 17, 14, {1, 1, 1}, 2, c.w - 12);
        // Here the icon is 48 units and the window 52, a margin of 2. The window ends at x = 55
        // and the nearer star starts at 57, so there is little room to enlarge either.
        roundedRect(cr, 29 - 26, 57 - 26, 52, 52, 10);
        fillOutlined(cr, {1, 1, 1}, 2.5, 0.1);
        drawStar(cr, 63, 44, 6, hex(0xffd23f), 1.5);
        drawStar(cr, 64, 70, 4, hex(0xffd23f), 1.2);
    }
}

}  // namespace

// Ties each output path to the function that paints it. Painters that need more than the context
// are wrapped in lambdas which fix the extra arguments.
void registerMenuPainters() {
    registerPainter(M + "menusky.jpg", paintSky);
    registerPainter(M + "menubackground.png", paintLandscape);
    registerPainter(M + "sun2.png", paintSun);
    // The plain file, the German one, then one for each other language.
    std::vector<std::string> suffixes = {"", "_de"};
    // The list has to be complete before the two loops below that register one file per suffix.
    for (const auto& tag : imageLanguages()) suffixes.push_back("_" + tag);
    registerPainter(M + "sun.png", paintSunRays);
    const int clouds[][2] = {{147, 62}, {196, 78}, {121, 56}, {201, 68}};
    // The four clouds share one painter, which fits the shape to the canvas with a small margin;
    // what sets them apart is the size each context brings.
    for (int k = 0; k < 4; ++k)
        registerPainter(M + "cloud" + std::to_string(k + 1) + ".png",
                        [](Ctx& c) { drawCloud(c.cr, 4, 3, c.w - 8, c.h - 6, 2.5); });
    (void)clouds;
    registerPainter(M + "slidepoint_off.png", [](Ctx& c) { paintDot(c, false); });
    registerPainter(M + "slidepoint_on.png", [](Ctx& c) { paintDot(c, true); });
    registerPainter(M + "btn_left.png", [](Ctx& c) { paintArrowButton(c, false); });
    registerPainter(M + "btn_right.png", [](Ctx& c) { paintArrowButton(c, true); });
    registerPainter(M + "mask_btn_left.png", paintArrowMask);
    registerPainter(M + "mask_btn_right.png", paintArrowMask);
    registerPainter(M + "levelmask.png", paintLevelMask);
    registerPainter(M + "helparrow.png", paintHelpArrow);
    registerPainter(M + "taparrow.png", paintTapArrow);
    registerPainter(M + "btn_settings.png", paintGear);
    // The suffix serves just to name the file. The painters take the language from c.lang when
    // they run, so the same function can be registered under every suffix.
    for (const std::string& suffix : suffixes) {
        registerPainter(S + "popup" + suffix + ".png", paintPopup);
        registerPainter(S + "soundon" + suffix + ".png", [](Ctx& c) { paintSoundButton(c, true); });
        registerPainter(S + "soundoff" + suffix + ".png", [](Ctx& c) { paintSoundButton(c, false); });
        registerPainter(S + "rate" + suffix + ".png",
                        [](Ctx& c) { paintWideButton(c, hex(0xff9a3c), say(c.lang, "Rate"), true, false); });
        registerPainter(S + "setstartozero" + suffix + ".png", [](Ctx& c) {
            paintWideButton(c, hex(0x4fb3ff), say(c.lang, "Reset"), false, true);
        });
    }
    registerPainter(S + "selection2.png", paintSelection);
    registerPainter(S + "cancel.png", [](Ctx& c) { paintCross(c, hex(0xff6b6b)); });
    registerPainter("images/rewardedVideoButton.png", paintReward);
    registerPainter(M + "helpscreens/howtobutton.png", paintHowTo);
    registerPainter(M + "helpscreens/closebutton.png", [](Ctx& c) { paintCross(c, hex(0xff6b6b)); });
    registerPainter(M + "helpscreens/helpscreen_en.png", paintHelpScreen);
    registerPainter(M + "helpscreens/helpscreen_de.png", paintHelpScreen);
    // Takes the path without suffix or extension. The help screen has its own English file and no
    // plain one, so it does not go through the suffix list.
    registerInEveryLanguage(M + "helpscreens/helpscreen", paintHelpScreen);
    for (const std::string& suffix : suffixes) {
        registerPainter("werbung/werbeimg2" + suffix + ".png", [](Ctx& c) { paintBadge(c, true); });
        registerPainter("werbung/werbeimg" + suffix + ".png", [](Ctx& c) { paintBadge(c, false); });
    }
}

}  // namespace assetgen
