// Image sheets: the digit font, dirt splats, brush, alien bugs, butterfly, fish, confetti, badge icons.
#include <cmath>
#include <string>

#include "tools/assetgen/draw.h"
#include "tools/assetgen/icons.h"

namespace assetgen {
namespace {

// Calls fn with the context moved to the top-left corner of frame i (from 1), frames in content units.
template <class F>
void eachFrame(Ctx& c, int count, F fn) {
    // Frame sizes are kept in pixels, drawing happens in content units, so they are scaled by
    // width / pixelW. A 128-pixel frame on a sheet 1024 pixels and 512 units wide comes out 64
    // units wide. The cast to double keeps the fraction.
    const Entry& e = c.entry;
    double fw = e.frameW * double(e.width) / e.pixelW, fh = e.frameH * double(e.height) / e.pixelH;
    for (int i = 1; i <= count; ++i) {
        cairo_save(c.cr);
        // Frames run row by row from 1, hence the i - 1: with 8 columns, frame 10 lands in column
        // 1 of row 1, both counted from 0. The column count must not be zero, as it divides here.
        cairo_translate(c.cr, ((i - 1) % e.columns) * fw, ((i - 1) / e.columns) * fh);
        // The clip keeps a drawing that reaches past its frame out of its neighbours. Both clip
        // and shift end at the restore, so the next frame is again measured from the sheet's own
        // corner.
        cairo_rectangle(c.cr, 0, 0, fw, fh);
        cairo_clip(c.cr);
        fn(i, fw, fh);
        cairo_restore(c.cr);
    }
}

// Measures the ink first, then builds the outline centred in the frame, and last strokes and fills
// that one path.
void glyph(cairo_t* cr, const std::string& ch, double fw, double fh) {
    cairo_select_font_face(cr, "Comfortaa", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, fh * 0.86);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, ch.c_str(), &ext);
    // Squeezes a wide glyph to leave 2 units free on each side, but never stretches a narrow one:
    // ink 45 wide in a 40-unit frame gives 36 / 45 = 0.8.
    double sx = std::min(1.0, (fw - 4) / ext.width);
    cairo_save(cr);
    cairo_translate(cr, fw / 2, fh / 2);
    cairo_scale(cr, sx, 1);
    // Ink seldom begins at the pen position, so the bearing is taken off too. With width 20 and
    // bearing 2 the pen starts at -12 and the ink covers -10 to 10.
    cairo_move_to(cr, -ext.width / 2 - ext.x_bearing, -ext.height / 2 - ext.y_bearing);
    cairo_text_path(cr, ch.c_str());
    // Cairo's restore undoes the scale but keeps the path. The stroke below therefore has the same
    // thickness all round, even on a squeezed glyph.
    cairo_restore(cr);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 3.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The outline goes down before the fill, which then covers its inner half; about 1.6 of the
    // 3.2 units stay visible around the glyph.
    cairo_stroke_preserve(cr);
    // These coordinates are frame units again, because the shift to the centre has been undone.
    // Above 0.15 and below 0.85 of the height the end colours simply continue.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, fh * 0.15, 0, fh * 0.85);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.96, 0.55);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 1, 0.82, 0.2);
    cairo_pattern_add_color_stop_rgb(p, 1, 1, 0.55, 0.15);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void paintFont(Ctx& c) {
    eachFrame(c, 400, [&](int i, double fw, double fh) {
        // frames 1..10 hold 1..9 and 0, frames 21..23 hold A, B, C; the rest (space included) stay empty
        static const char* kMap[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
        static const char* kLetters[] = {"A", "B", "C"};
        if (i <= 10) glyph(c.cr, kMap[i - 1], fw, fh);
        if (i >= 21 && i <= 23) glyph(c.cr, kLetters[i - 21], fw, fh);
    });
}

// Channels run to 255 here, while the drawing calls take 0 to 1, so paintSplats divides them.
// There is one entry per frame: more frames need more colours.
const RGB kSplat[16] = {{255, 236, 23}, {181, 255, 23}, {23, 255, 110}, {23, 187, 255}, {67, 23, 255},
                        {209, 23, 255}, {255, 23, 176}, {255, 23, 45},  {255, 140, 23}, {23, 255, 220},
                        {140, 23, 255}, {255, 80, 120}, {120, 200, 60}, {60, 120, 255}, {255, 200, 60},
                        {230, 90, 255}};

void paintSplats(Ctx& c) {
    eachFrame(c, 16, [&](int i, double fw, double) {
        cairo_t* cr = c.cr;
        RGB col = {kSplat[i - 1].r / 255, kSplat[i - 1].g / 255, kSplat[i - 1].b / 255};
        double cx = fw / 2, cy = fw / 2;
        // Gives 9 to 13 spikes: frame 4 has 13, frame 5 is back at 9.
        int spikes = 9 + i % 5;
        std::vector<double> xy;
        for (int k = 0; k < spikes * 2; ++k) {
            // Even points are spike tips with a hashed radius, odd points the valleys at a fixed
            // 30. Adding i to the angle turns the shape by one radian per frame, so splats with
            // equal spike counts still differ.
            double a = k * M_PI / spikes + i, r = k % 2 ? 30 : 40 + 14 * hash01(k, i, 71);
            xy.push_back(cx + std::cos(a) * r);
            xy.push_back(cy + std::sin(a) * r);
        }
        roundedPoly(cr, xy, {8});
        fillOutlined(cr, col, 3.5, 0.35);
        for (int k = 0; k < 7; ++k) {
            // Seven drops at 0.9 radians apart span 5.4 of the circle's 6.28, so the last one does
            // not land on the first.
            double a = k * 0.9 + i, r = 50 + hash01(k, i, 72) * 8;
            circlePath(cr, cx + std::cos(a) * r, cy + std::sin(a) * r, 3 + hash01(k, i, 73) * 4);
            fillOutlined(cr, col, 2.5, 0.3);
        }
        ellipsePath(cr, cx - 12, cy - 14, 12, 7);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
        cairo_fill(cr);
    });
}

void paintBrush(Ctx& c) {
    eachFrame(c, 4, [&](int i, double fw, double fh) {
        cairo_t* cr = c.cr;
        // a tall roller brush: hub cap on top and bottom, bristle stripes that move when spinning
        roundedRect(cr, 10, 20, fw - 20, fh - 40, 30);
        fillOutlined(cr, hex(0x4fb3ff), 4, 0.3);
        cairo_save(cr);
        // The barrel's outline is laid down a second time as a clip, which trims the stripes to
        // its rounded ends.
        roundedRect(cr, 10, 20, fw - 20, fh - 40, 30);
        cairo_clip(cr);
        // The stripes move down 10 units per frame. They lie 20 apart in two alternating colours,
        // so the pattern repeats after 40 and the four frames show shifts of 0, 10, 20 and 30.
        double shift = i == 1 ? 0 : (i - 1) * 10.0;
        // Starting at -2 keeps the top covered: with the largest shift, 30, the first stripe sits
        // at 10, still above the barrel's edge at 20.
        for (int k = -2; k < 14; ++k) {
            double y = 20 + k * 20 + shift;
            cairo_move_to(cr, 8, y);
            // The bend is symmetric for a frame 128 units wide, since the control points are fixed
            // at 40 and 88.
            cairo_curve_to(cr, 40, y + 8, 88, y + 8, fw - 8, y);
            // For k = -1 the remainder is -1, which still counts as odd, so the colours alternate
            // across zero as well.
            setColor(cr, k % 2 ? hex(0x2a78d0) : hex(0x9ad7ff));
            cairo_set_line_width(cr, 7);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
        if (i > 1) {  // spray flicks off the spinning bristles
            for (int k = 0; k < 6; ++k) {
                double y = 40 + k * 34 + i * 6;
                cairo_move_to(cr, 4, y);
                cairo_line_to(cr, 0, y + 6);
                cairo_move_to(cr, fw - 4, y + 10);
                cairo_line_to(cr, fw, y + 16);
            }
            setColor(cr, {1, 1, 1}, 0.8);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
        // The caps come last because they hide the barrel's ends, overlapping them by 8 units at
        // top and bottom.
        roundedRect(cr, 30, 6, fw - 60, 22, 8);
        fillOutlined(cr, hex(0xd9e0e8), 3.5, 0.5);
        roundedRect(cr, 30, fh - 28, fw - 60, 22, 8);
        fillOutlined(cr, hex(0xd9e0e8), 3.5, 0.5);
    });
}

// Draws from back to front: legs and antennae, then the body over their roots, then the face.
// Kinds past 4 reuse a colour, but their body proportions differ: kind 0 is 14 by 16, kind 5 is 16
// by 14.
void bug(cairo_t* cr, int kind, int step, double fw) {
    const RGB cols[] = {hex(0x8be36b), hex(0xff7ab8), hex(0xa66bff), hex(0xffb13c), hex(0x4fd6ff)};
    RGB col = cols[kind % 5];
    // Eight steps make one full wave, so step 7 leads smoothly back to step 0.
    double cx = fw / 2, cy = fw / 2 + 4, wob = std::sin(step * M_PI / 4);
    // legs wiggle with the step, antennae bob
    for (int k = -1; k <= 1; ++k) {
        double a = k * 0.6 + wob * 0.25;
        cairo_move_to(cr, cx - 10, cy + k * 6);
        // The sine is added on the left and subtracted on the right, so the two sides step in
        // opposite directions.
        cairo_line_to(cr, cx - 22, cy + k * 8 + std::sin(a) * 5);
        cairo_move_to(cr, cx + 10, cy + k * 6);
        cairo_line_to(cr, cx + 22, cy + k * 8 - std::sin(a) * 5);
    }
    setColor(cr, kInk);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - 5, cy - 12);
    cairo_line_to(cr, cx - 9 - wob * 2, cy - 24);
    cairo_move_to(cr, cx + 5, cy - 12);
    cairo_line_to(cr, cx + 9 + wob * 2, cy - 24);
    cairo_stroke(cr);
    // The knobs repeat the sway used for the antenna ends above; change both together or they come
    // apart.
    circlePath(cr, cx - 9 - wob * 2, cy - 25, 3);
    circlePath(cr, cx + 9 + wob * 2, cy - 25, 3);
    fillFlatOutlined(cr, hex(0xffd23f), 1.5);
    ellipsePath(cr, cx, cy, 14 + (kind % 2) * 2, 16 - (kind % 3));
    fillOutlined(cr, col, 2.5, 0.4);
    for (int e = -1; e <= 1; e += 2) {
        circlePath(cr, cx + e * 5, cy - 5, 4.5);
        fillFlatOutlined(cr, {1, 1, 1}, 1.5);
        circlePath(cr, cx + e * 5 + wob, cy - 5, 2);
        setColor(cr, kInk);
        cairo_fill(cr);
    }
    // With y pointing down, these angles trace the lower part of the circle, a smile. It takes its
    // ink colour from the pupils just filled.
    cairo_arc(cr, cx, cy + 3, 5, 0.15 * M_PI, 0.85 * M_PI);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
}

void paintBugs(Ctx& c) {
    // One kind per run of eight frames: frame 10 is kind 1, step 1.
    eachFrame(c, 64, [&](int i, double fw, double) { bug(c.cr, (i - 1) / 8, (i - 1) % 8, fw); });
}

void paintButterfly(Ctx& c) {
    eachFrame(c, 5, [&](int i, double fw, double fh) {
        cairo_t* cr = c.cr;
        // Drawn to fill its frame: the scenes show it at a fifth to a third of the frame's size.
        // Frame 1 rests with open wings, 2..5 close them step by step.
        const double open[] = {1.0, 0.75, 0.5, 0.25, 0.1};
        // Lengths are given for a frame 96 units wide and scaled by u, so the picture grows with
        // its frame.
        const double o = open[i - 1], u = fw / 96, cx = fw / 2, cy = fh / 2;
        for (int s = -1; s <= 1; s += 2) {
            // Offset and width shrink together as the wing closes, and the added 3 keeps it from
            // vanishing: half-width 24 when open, about 5 at 0.1.
            ellipsePath(cr, cx + s * 22 * o * u, cy - 12 * u, (21 * o + 3) * u, 26 * u);
            fillOutlined(cr, hex(0xff9a3c), 4 * u, 0.4);
            circlePath(cr, cx + s * 26 * o * u, cy - 18 * u, (7 * o + 1) * u);
            fillOutlined(cr, hex(0xfff3c0), 2.5 * u, 0.2);
            ellipsePath(cr, cx + s * 16 * o * u, cy + 18 * u, (15 * o + 2) * u, 16 * u);
            fillOutlined(cr, hex(0xffd23f), 4 * u, 0.4);
        }
        // The body is drawn over both wing pairs to cover their inner edges.
        ellipsePath(cr, cx, cy + 2 * u, 5 * u, 27 * u);
        fillFlatOutlined(cr, kInk, 0);
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(cr, cx + s * 2 * u, cy - 24 * u);
            cairo_curve_to(cr, cx + s * 6 * u, cy - 36 * u, cx + s * 12 * u, cy - 40 * u, cx + s * 16 * u, cy - 42 * u);
            setColor(cr, kInk);
            cairo_set_line_width(cr, 3 * u);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            // The tips reach 45.5 u above the centre, so a frame much flatter than it is wide
            // would have them clipped.
            circlePath(cr, cx + s * 16 * u, cy - 42 * u, 3.5 * u);
            cairo_fill(cr);
        }
    });
}

void fish(cairo_t* cr, int kind, int step, double fw) {
    RGB body = kind == 0 ? hex(0xff9a3c) : hex(0x4fd6ff), fin = kind == 0 ? hex(0xffd23f) : hex(0xa66bff);
    double cx = fw / 2, cy = fw / 2, tail = std::sin(step * M_PI / 3) * 6;
    // facing left: head on the left, tail swishing on the right
    cairo_move_to(cr, cx + 14, cy);
    // Only the two rear corners move with the tail; its root stays put and is later hidden under
    // the body, which reaches 4 units past it.
    cairo_line_to(cr, cx + 28, cy - 11 + tail);
    cairo_line_to(cr, cx + 28, cy + 11 + tail);
    cairo_close_path(cr);
    fillOutlined(cr, fin, 2.5, 0.3);
    ellipsePath(cr, cx - 2, cy, 20, 14 - kind * 2);
    fillOutlined(cr, body, 2.5, 0.45);
    cairo_move_to(cr, cx - 2, cy - 12);
    // The fin's outline is left open at its base; filling joins the ends by a straight line.
    cairo_curve_to(cr, cx + 4, cy - 22, cx + 12, cy - 18, cx + 10, cy - 9);
    fillOutlined(cr, fin, 2, 0.3);
    circlePath(cr, cx - 12, cy - 3, 4);
    fillFlatOutlined(cr, {1, 1, 1}, 1.5);
    circlePath(cr, cx - 13, cy - 3, 2);
    setColor(cr, kInk);
    cairo_fill(cr);
    cairo_move_to(cr, cx + 2, cy - 8);
    cairo_curve_to(cr, cx + 6, cy - 2, cx + 6, cy + 2, cx + 2, cy + 8);
    setColor(cr, darker(body, 0.2));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void paintFish(Ctx& c) {
    eachFrame(c, 8, [&](int i, double fw, double) { fish(c.cr, (i - 1) / 4, (i - 1) % 4, fw); });
}

void paintConfetti(Ctx& c) {
    eachFrame(c, 8, [&](int i, double fw, double fh) {
        cairo_t* cr = c.cr;
        // one piece tumbling: it turns and its width shrinks as it flips; white so the tint colours it
        cairo_translate(cr, fw / 2, fh / 2);
        cairo_rotate(cr, i * M_PI / 8);
        // Runs through 0.71, 0 and 0.71 to 1 over frames 1 to 4. The width follows from 8 to 40
        // units, as the fixed 0.2 leaves a sliver when the piece is edge-on.
        double flip = std::fabs(std::cos(i * M_PI / 4));
        roundedRect(cr, -20 * (0.2 + 0.8 * flip), -9, 40 * (0.2 + 0.8 * flip), 18, 4);
        fillOutlined(cr, {1, 1, 1}, 2, 0.15);
    });
}

void paintIcons(Ctx& c) {
    eachFrame(c, 25, [&](int i, double fw, double fh) {
        cairo_t* cr = c.cr;
        const RGB bg[] = {hex(0x4fb3ff), hex(0xff9a3c), hex(0x4cc552), hex(0xa66bff), hex(0xff7ab8)};
        roundedRect(cr, 2, 2, fw - 4, fh - 4, 10);
        // Frames count from 1, so frame 1 takes the second colour and frame 5 wraps to the first.
        fillOutlined(cr, bg[i % 5], 2.5, 0.4);
        if (i <= 15)
            drawToolIcon(cr, i, fw / 2, fh / 2, fw * 0.8);
        else
            drawStar(cr, fw / 2, fh / 2 + 1, fw * 0.3, hex(0xffd23f), 2);
    });
}

}  // namespace

// The painters fix their frame counts in code, while frame size and columns come from the sheet's
// entry. Both must describe the same layout, or frames land outside the image or on the wrong
// cell.
void registerSheetPainters() {
    registerPainter("BitmapFont/font_1.png", paintFont);
    registerPainter("images/washingobjects/dirtsplatsheet.png", paintSplats);
    registerPainter("images/tools/action_tool_4_sprite.png", paintBrush);
    registerPainter("images/tools/action_5_bugs.png", paintBugs);
    registerPainter("images/mainmenu/butterfly.png", paintButterfly);
    registerPainter("images/tools/effects/fishies.png", paintFish);
    registerPainter("images/tools/effects/konfettisheet@2x.png", paintConfetti);
    registerPainter("werbung/werbeiconsheet.png", paintIcons);
}

}  // namespace assetgen
