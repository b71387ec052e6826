/*
 * Builds small pictures out of layered cairo shapes: a part is laid down as a path, then filled
 * and outlined, and later parts hide the joins of earlier ones, so the painting order is part of
 * the design. The icons and the hand are laid out on a fixed grid around the origin, then placed
 * and sized by the context's transform, which is saved and restored around them. The arrow works
 * directly in the caller's coordinates. Two local helpers supply the drops and outlined sticks
 * that several icons reuse.
 */
#include "tools/assetgen/icons.h"

#include <cmath>

namespace assetgen {
namespace {

// The round part is centred on (x, y) and the tip stands 1.8 r above it, so with r = 6 at y = 24
// the drop runs from 13.2 down to 30, outline not counted.
void drop(cairo_t* cr, double x, double y, double r, RGB c, double ol) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x, y - r * 1.8);
    cairo_curve_to(cr, x + r * 0.5, y - r, x + r, y - r * 0.5, x + r, y);
    // With y pointing down, angles 0 to pi sweep through the bottom from the right side to the
    // left, where the second curve picks up.
    cairo_arc(cr, x, y, r, 0, M_PI);
    cairo_curve_to(cr, x - r, y - r * 0.5, x - r * 0.5, y - r, x, y - r * 1.8);
    cairo_close_path(cr);
    fillOutlined(cr, c, ol, 0.45);
}

// Strokes the line twice, first in ink at w + 2 ol and then in colour at w, which leaves a rim of
// ol all round, ends included. The round cap is not put back, so a caller that wants another cap
// must save the context or set it again.
void rod(cairo_t* cr, double x1, double y1, double x2, double y2, double w, RGB c, double ol) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    setColor(cr, kInk);
    cairo_set_line_width(cr, w + ol * 2);
    cairo_stroke(cr);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    setColor(cr, c);
    cairo_set_line_width(cr, w);
    cairo_stroke(cr);
}

}  // namespace

void drawArrow(cairo_t* cr, double x1, double y, double x2, double t, RGB c) {
    // dir flips the head for a leftward arrow. From x1 = 0 to x2 = 100 with t = 10 the head is 16
    // long, so the shaft ends at 84; the shaft is 10 thick and the head 22 high. The arrow must be
    // longer than 1.6 t to have any shaft.
    double dir = x2 > x1 ? 1 : -1, head = t * 1.6;
    std::vector<double> xy = {x1, y - t / 2, x2 - dir * head, y - t / 2, x2 - dir * head, y - t * 1.1, x2, y,
                              x2 - dir * head, y + t * 1.1, x2 - dir * head, y + t / 2, x1, y + t / 2};
    roundedPoly(cr, xy, {t * 0.25});
    fillOutlined(cr, c, t * 0.22, 0.4);
}

void drawHand(cairo_t* cr, double tipX, double tipY, double s, bool down, RGB skin, RGB cuff) {
    cairo_save(cr);
    cairo_translate(cr, tipX, tipY);
    // Mirrors instead of turning, so the palm moves above the tip but stays on the right. Coming
    // after the translate, it leaves the fingertip at the given point.
    if (down) cairo_scale(cr, 1, -1);
    cairo_scale(cr, s / 100, s / 100);
    // pointing finger from the tip (0, 0) with the palm below-right
    roundedRect(cr, -9, -4, 18, 50, 9);
    fillOutlined(cr, skin, 4, 0.2);
    // The palm hides the lower end of the finger, the three folded fingers go over the palm, and
    // the cuff, painted last, covers the palm's bottom edge.
    roundedPoly(cr, {-8, 34, 46, 30, 56, 64, 40, 92, 0, 92, -12, 60}, {14});
    fillOutlined(cr, skin, 4, 0.2);
    for (int k = 0; k < 3; ++k) {
        roundedRect(cr, 8 + k * 14, 28, 14, 26, 7);
        fillOutlined(cr, skin, 3.5, 0.2);
    }
    roundedRect(cr, -4, 84, 50, 16, 5);
    fillOutlined(cr, cuff, 4, 0.3);
    cairo_restore(cr);
}

// Icons are designed in a 64-unit square, -32 to 32 both ways, and scaled to s: at s = 128 one
// unit becomes two of the caller's. A number without a case of its own gets the confetti.
void drawToolIcon(cairo_t* cr, int tool, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s / 64, s / 64);
    const double ol = 2.5;
    switch (tool) {
        case 1:  // sponge with foam
            roundedRect(cr, -22, -6, 44, 26, 8);
            fillOutlined(cr, hex(0xffd23f), ol, 0.4);
            for (int k = 0; k < 4; ++k) {
                circlePath(cr, -14 + k * 9, 6 + (k % 2) * 5, 2.5);
                setColor(cr, hex(0xd9a520));
                cairo_fill(cr);
            }
            for (int k = 0; k < 4; ++k) {
                // The foam at x = -15, -5, 5, 15 alternates between y = -10 with radius 8 and y =
                // -14 with radius 7. Painted after the body, it breaks up the sponge's straight
                // top edge.
                circlePath(cr, -15 + k * 10, -10 - (k % 2) * 4, 8 - (k % 2));
                fillOutlined(cr, {1, 1, 1}, ol, 0.05);
            }
            break;
        case 2:  // shower head with drops
            rod(cr, 6, -28, 6, -14, 6, hex(0xc7d0da), ol);
            cairo_move_to(cr, -18, 0);
            cairo_curve_to(cr, -14, -18, 26, -18, 30, 0);
            cairo_close_path(cr);
            fillOutlined(cr, hex(0xd9e0e8), ol, 0.5);
            for (int k = 0; k < 4; ++k) drop(cr, -10 + k * 10, 14 + (k % 2) * 8, 4, hex(0x61c9ff), 1.8);
            break;
        case 3:  // tire brush
            rod(cr, 8, -8, 26, -26, 7, hex(0xc98a4b), ol);
            roundedRect(cr, -26, -8, 36, 16, 6);
            fillOutlined(cr, hex(0xff6b6b), ol);
            for (int k = 0; k < 6; ++k) rod(cr, -22 + k * 6, 10, -22 + k * 6, 22, 2.5, hex(0xfff3a0), 1);
            break;
        case 4:  // roller brush
            rod(cr, 0, -30, 0, 30, 4, hex(0x444455), ol);
            roundedRect(cr, -16, -22, 32, 44, 10);
            fillOutlined(cr, hex(0x4fb3ff), ol);
            for (int k = 0; k < 5; ++k) {
                // Each move_to starts a separate slanted line; the five gather in one path and are
                // stroked together after the loop.
                cairo_move_to(cr, -14, -16 + k * 8);
                cairo_line_to(cr, 14, -12 + k * 8);
            }
            setColor(cr, hex(0x2a78d0));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            break;
        case 5:  // magnifier
            rod(cr, 8, 8, 24, 24, 8, hex(0xc98a4b), ol);
            circlePath(cr, -6, -6, 17);
            fillOutlined(cr, hex(0xc7ecff), ol);
            // fillOutlined keeps no path, so the circle is laid again for the orange rim. At width
            // 5 the rim spans radii 14.5 to 19.5.
            cairo_arc(cr, -6, -6, 17, 0, 2 * M_PI);
            setColor(cr, hex(0xff9a3c));
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
            ellipsePath(cr, -12, -12, 5, 3);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
            cairo_fill(cr);
            break;
        case 6:  // water jet
            cairo_move_to(cr, -6, -10);
            cairo_curve_to(cr, -18, -20, -22, -24, -30, -30);
            setColor(cr, hex(0x61c9ff));
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
            // Painted after the water so that its rounded end covers the start of the jet.
            rod(cr, -4, -8, 14, 14, 6, hex(0xd9e0e8), ol);
            roundedRect(cr, 8, 8, 14, 22, 5);
            fillOutlined(cr, hex(0xffd23f), ol);
            break;
        case 7:  // dropper with a drop
            roundedRect(cr, -8, -28, 16, 14, 6);
            fillOutlined(cr, hex(0xff6b6b), ol);
            roundedRect(cr, -5, -16, 10, 28, 3);
            fillOutlined(cr, hex(0xdff4ff), ol);
            drop(cr, 0, 24, 6, hex(0x61c9ff), ol);
            break;
        case 8:  // magic wand
            rod(cr, -6, -6, 22, 22, 5, hex(0x6b4fd8), ol);
            drawStar(cr, -12, -12, 15, hex(0xffd23f), ol);
            for (int k = 0; k < 3; ++k) {
                circlePath(cr, 4 + k * 8, -22 + k * 4, 2);
                setColor(cr, hex(0xfff3a0));
                cairo_fill(cr);
            }
            break;
        case 9:  // hair dryer pointing left
            roundedRect(cr, 4, 2, 12, 26, 5);
            fillOutlined(cr, hex(0xff7ab8), ol);
            roundedRect(cr, -22, -12, 24, 16, 6);
            fillOutlined(cr, hex(0xff7ab8), ol);
            // The disc goes over the inner ends of the handle and the nozzle, so the three
            // outlined parts read as one body.
            circlePath(cr, 10, -4, 14);
            fillOutlined(cr, hex(0xff7ab8), ol, 0.4);
            circlePath(cr, 10, -4, 6);
            fillOutlined(cr, hex(0xffe0ef), 2);
            for (int k = 0; k < 3; ++k) {
                cairo_move_to(cr, -26, -10 + k * 6);
                cairo_line_to(cr, -32, -10 + k * 6);
            }
            setColor(cr, hex(0x61c9ff));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            break;
        case 10: {  // glow stick
            rod(cr, -4, -4, 20, 20, 7, hex(0x2fbf9a), ol);
            // Fades from opaque at the centre to fully transparent at radius 22, the same radius
            // as the circle filled with it, so the glow ends without a visible edge.
            cairo_pattern_t* p = cairo_pattern_create_radial(-10, -10, 0, -10, -10, 22);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.8, 1);
            cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.95, 0.5, 0);
            cairo_set_source(cr, p);
            circlePath(cr, -10, -10, 22);
            cairo_fill(cr);
            // The context holds its own reference to the pattern, so this gives up only the local
            // one.
            cairo_pattern_destroy(p);
            circlePath(cr, -10, -10, 9);
            fillOutlined(cr, hex(0xfff3a0), ol, 0.5);
            break;
        }
        case 11: {  // dragon head breathing fire
            // The flame's path is left open at x = 6, where the head painted next covers it.
            cairo_move_to(cr, 6, -2);
            cairo_curve_to(cr, 16, -14, 30, -6, 30, 0);
            cairo_curve_to(cr, 30, 8, 16, 14, 6, 4);
            fillOutlined(cr, hex(0xff8a3d), 2, 0.5);
            roundedPoly(cr, {-26, -14, -4, -20, 10, -8, 8, 10, -20, 14, -28, 0}, {8});
            fillOutlined(cr, hex(0x4cc552), ol);
            circlePath(cr, -10, -8, 4);
            fillFlatOutlined(cr, {1, 1, 1}, 1.5);
            circlePath(cr, -9, -8, 1.8);
            setColor(cr, kInk);
            cairo_fill(cr);
            starPath(cr, -16, -20, 6, 3, 3, -90);
            fillOutlined(cr, hex(0xffd23f), 1.5);
            break;
        }
        case 12:  // balloons
            for (int k = 0; k < 3; ++k) {
                // The middle balloon sits at (0, -16), six units above its neighbours at (-14,
                // -10) and (14, -10).
                double x = -14 + k * 14, y = -10 + (k == 1 ? -6 : 0);
                cairo_move_to(cr, x, y + 14);
                cairo_curve_to(cr, x - 3, y + 22, x + 3, y + 26, x, y + 32);
                setColor(cr, kInk);
                cairo_set_line_width(cr, 1.5);
                cairo_stroke(cr);
                RGB cols[] = {hex(0xff5a5a), hex(0xffd23f), hex(0x4fb3ff)};
                ellipsePath(cr, x, y, 10, 13);
                fillOutlined(cr, cols[k], ol, 0.5);
            }
            break;
        case 13:  // fish
            // The tail's point at x = 18 lies inside the body, which reaches x = 20 and is painted
            // over it.
            cairo_move_to(cr, 18, 0);
            cairo_line_to(cr, 30, -10);
            cairo_line_to(cr, 30, 10);
            cairo_close_path(cr);
            fillOutlined(cr, hex(0xff9a3c), ol);
            ellipsePath(cr, -2, 0, 22, 14);
            fillOutlined(cr, hex(0xff9a3c), ol, 0.45);
            circlePath(cr, -12, -3, 3.5);
            fillFlatOutlined(cr, {1, 1, 1}, 1.5);
            drawBubble(cr, -22, -22, 6);
            drawBubble(cr, -10, -26, 4);
            break;
        case 14:  // oil can
            roundedRect(cr, -18, -6, 30, 28, 6);
            fillOutlined(cr, hex(0x8a96a6), ol);
            cairo_move_to(cr, -16, -4);
            cairo_line_to(cr, -30, -22);
            setColor(cr, kInk);
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
            drop(cr, -28, -10, 3.5, hex(0x2d2340), 1.2);
            // With y pointing down, pi to 2 pi is the upper half of the circle, which makes an
            // arched handle.
            cairo_arc(cr, -3, -10, 10, M_PI, 2 * M_PI);
            setColor(cr, kInk);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            break;
        default: {  // 15: confetti
            RGB cols[] = {hex(0xff5a5a), hex(0xffd23f), hex(0x4cc552), hex(0x4fb3ff), hex(0xa66bff), hex(0xff7ab8)};
            for (int k = 0; k < 12; ++k) {
                // The angle advances by 2.4 radians, about 137.5 degrees, per piece while the
                // radius cycles through 6, 12, 18 and 24, which scatters the pieces. Piece 5 has a
                // = 12 and r = 12, so it lands near (10.1, -6.4). The inner save and restore keep
                // one piece's turn from adding to the next.
                double a = k * 2.4, r = 6 + (k % 4) * 6;
                cairo_save(cr);
                cairo_translate(cr, std::cos(a) * r, std::sin(a) * r);
                cairo_rotate(cr, a);
                roundedRect(cr, -4, -2.5, 8, 5, 1.5);
                fillOutlined(cr, cols[k % 6], 1.2);
                cairo_restore(cr);
            }
            drawStar(cr, 0, 0, 8, hex(0xffd23f), 1.5);
            break;
        }
    }
    cairo_restore(cr);
}

}  // namespace assetgen
