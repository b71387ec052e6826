// The play scene's frame, tool bar, buttons and the tools in hand.
#include <cmath>
#include <string>

#include "tools/assetgen/words.h"
#include "tools/assetgen/draw.h"
#include "tools/assetgen/icons.h"

namespace assetgen {
namespace {

const std::string L = "images/levels_gfx/";

void paintButton(Ctx& c, int n) {
    cairo_t* cr = c.cr;
    bool special = n > 10;
    RGB face = special ? hex(0xffe7a3) : hex(0xe3f4ff);
    // The level puts five meter stars across the face at 26 below the centre (59.5 to 70.5 here), over
    // the pale band; the bar's window ends at 72, so the band runs the face's full width down to there.
    auto facePath = [cr] { roundedRect(cr, 3, 3, 58, 72, 10); };
    facePath();
    fillOutlined(cr, face, 0, 0.35);
    // Round the icon the face is mostly clear, so the selection glow behind the button in hand shines
    // through; towards the rim it is solid again.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_pattern_t* clear = cairo_pattern_create_radial(32, 30, 15, 32, 30, 27);
    cairo_pattern_add_color_stop_rgba(clear, 0, 0, 0, 0, 0.75);
    cairo_pattern_add_color_stop_rgba(clear, 1, 0, 0, 0, 0);
    cairo_set_source(cr, clear);
    cairo_arc(cr, 32, 30, 27, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(clear);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_save(cr);
    facePath();
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 57.5, 64, 30);
    setColor(cr, special ? hex(0xf2b84a) : hex(0xb9dcf5), 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
    facePath();
    setColor(cr, kInk);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    drawToolIcon(cr, n, 32, 31, 44);
    if (special) {  // the price in stars
        static const int price[] = {30, 20, 15, 10, 5};
        drawStar(cr, 20, 65, 7, hex(0xffd23f), 1.5);
        drawText(cr, std::to_string(price[n - 11]), 40, 65, 12, {1, 1, 1}, 2);
    }
}

void paintGround(Ctx& c) {
    cairo_t* cr = c.cr;
    // hills behind, then the wash-yard floor the car stands on
    cairo_move_to(cr, 0, 230);
    cairo_curve_to(cr, 120, 190, 220, 215, 300, 205);
    cairo_curve_to(cr, 400, 195, 500, 200, 570, 215);
    cairo_line_to(cr, 570, 360);
    cairo_line_to(cr, 0, 360);
    cairo_close_path(cr);
    fillOutlined(cr, hex(0x8ad35f), 3, 0.25);
    roundedRect(cr, -20, 250, 610, 130, 20);
    fillOutlined(cr, hex(0xcfd8e3), 3, 0.15);
    for (int k = 0; k < 12; ++k) {
        roundedRect(cr, 10 + k * 50, 262, 30, 6, 3);
        setColor(cr, {1, 1, 1}, 0.7);
        cairo_fill(cr);
    }
    for (int k = 0; k < 10; ++k) {
        double x = 20 + k * 58, y = 222 + std::sin(k * 1.7) * 8;
        circlePath(cr, x, y, 4);
        setColor(cr, k % 2 ? hex(0xffd23f) : hex(0xff7ab8));
        cairo_fill(cr);
    }
}

void paintBack(Ctx& c) {
    cairo_t* cr = c.cr;
    roundedRect(cr, 3, 3, c.w - 6, c.h - 6, 14);
    fillOutlined(cr, hex(0xff9a3c), 3, 0.4);
    drawArrow(cr, 50, 24, 14, 12, {1, 1, 1});
}

void paintTab(Ctx& c) {
    cairo_t* cr = c.cr;
    cairo_move_to(cr, 2, 21);
    cairo_curve_to(cr, 8, 2, 12, 2, 20, 2);
    cairo_line_to(cr, 44, 2);
    cairo_curve_to(cr, 52, 2, 56, 2, 62, 21);
    cairo_close_path(cr);
    fillOutlined(cr, hex(0x4fb3ff), 2.5, 0.35);
}

void paintTabArrow(Ctx& c, bool up) {
    cairo_t* cr = c.cr;
    double y1 = up ? 15 : 6, y2 = up ? 6 : 15;
    cairo_move_to(cr, 22, y1);
    cairo_line_to(cr, 32, y2);
    cairo_line_to(cr, 42, y1);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    setColor(cr, {1, 1, 1});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// The frame is 73 high round the 66-unit button window (3.5 to 69.5 here). Its rims stay thin so that the
// buttons show whole: the bottom rim, ink and all, keeps below the meter stars low on every button (which end
// above 68 here), and the side rims clear the first and last button's outer star. The bar stands on the screen's
// bottom edge, so the frame runs off it there without an outline.
const double kRimTop = 6.5, kRimBottom = 69.5, kRimSide = 7;

void paintFrame(Ctx& c, int part) {
    cairo_t* cr = c.cr;
    const double top = 1.5, bottom = c.h + 1.5;  // the bottom ink line lies off the canvas
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    cairo_clip(cr);
    cairo_new_path(cr);
    if (part == 1) {  // the middle: two straight rims, the pieces beside it close the ends
        cairo_rectangle(cr, -20, top, c.w + 40, bottom - top);
        cairo_rectangle(cr, -20, kRimTop, c.w + 40, kRimBottom - kRimTop);
    } else {  // the left end (the right one is drawn mirrored): rounded outside, a small bend inside
        const double x = 1.5, rt = 12, rb = 5, far = c.w + 20;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, far, top);
        cairo_arc_negative(cr, x + rt, top + rt, rt, -M_PI / 2, -M_PI);
        cairo_arc_negative(cr, x + rb, bottom - rb, rb, M_PI, M_PI / 2);
        cairo_line_to(cr, far, bottom);
        cairo_close_path(cr);
        roundedRect(cr, kRimSide, kRimTop, c.w + 40, kRimBottom - kRimTop, 4);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillOutlined(cr, hex(0x4fb3ff), 2.5, 0.3);
    cairo_restore(cr);
}

void paintToolInHand(Ctx& c, int n) {
    cairo_t* cr = c.cr;
    switch (n) {
        case 2: {  // shower: a pipe from the top down to the head at the lower end
            roundedRect(cr, 24, -10, 16, 460, 6);
            fillOutlined(cr, hex(0xc7d0da), 3, 0.5);
            drawToolIcon(cr, 2, 32, 470, 62);
            break;
        }
        case 6: {  // water jet lance: nozzle at the top, handle and hose below
            roundedRect(cr, 28, 10, 10, 300, 4);
            fillOutlined(cr, hex(0xd9e0e8), 3, 0.5);
            roundedRect(cr, 22, 0, 22, 22, 6);
            fillOutlined(cr, hex(0xff9a3c), 3);
            roundedRect(cr, 18, 300, 30, 70, 10);
            fillOutlined(cr, hex(0xffd23f), 3);
            roundedRect(cr, 26, 370, 14, 150, 6);
            fillOutlined(cr, hex(0x3a3a48), 3, 0.2);
            break;
        }
        default:
            drawToolIcon(cr, n, 32, 32, 62);
    }
}

void paintMagnifier(Ctx& c) {
    cairo_t* cr = c.cr;
    // rim and handle; the lens stays clear so the magnified car shows through
    cairo_move_to(cr, 84, 84);
    cairo_line_to(cr, 118, 118);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 22);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_move_to(cr, 84, 84);
    cairo_line_to(cr, 118, 118);
    setColor(cr, hex(0xc98a4b));
    cairo_set_line_width(cr, 15);
    cairo_stroke(cr);
    cairo_arc(cr, 64, 64, 40, 0, 2 * M_PI);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);
    cairo_arc(cr, 64, 64, 40, 0, 2 * M_PI);
    setColor(cr, hex(0xff9a3c));
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    cairo_arc(cr, 64, 64, 30, 1.1 * M_PI, 1.4 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

void paintMagnifierMask(Ctx& c) {
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 2, 2, c.w - 4, c.h - 4);  // masks keep a black border
    cairo_clip(cr);
    circlePath(cr, 64, 64, 47);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_move_to(cr, 84, 84);
    cairo_line_to(cr, 116, 116);
    cairo_set_line_width(cr, 22);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void paintMoveOut(Ctx& c) {
    cairo_t* cr = c.cr;
    circlePath(cr, 32, 32, 29);
    fillOutlined(cr, hex(0x4cc552), 3, 0.45);
    drawText(cr, say(c.lang, "GO!"), 30, 24, 17, {1, 1, 1}, 2.5, 44);
    drawArrow(cr, 16, 44, 50, 9, hex(0xffd23f));
}

void paintUfo(Ctx& c) {
    cairo_t* cr = c.cr;
    ellipsePath(cr, 89, 52, 38, 34);
    cairo_set_source_rgba(cr, 0.75, 0.92, 1, 0.85);
    cairo_fill_preserve(cr);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    circlePath(cr, 89, 52, 14);  // a little green pilot
    fillOutlined(cr, hex(0x8be36b), 3);
    circlePath(cr, 84, 49, 3);
    circlePath(cr, 94, 49, 3);
    setColor(cr, kInk);
    cairo_fill(cr);
    ellipsePath(cr, 89, 78, 84, 24);
    fillOutlined(cr, hex(0xc9d3de), 4, 0.5);
    for (int k = 0; k < 5; ++k) {
        circlePath(cr, 33 + k * 28, 80, 6);
        RGB cols[] = {hex(0xff5a5a), hex(0xffd23f), hex(0x4cc552), hex(0x4fb3ff), hex(0xff7ab8)};
        fillOutlined(cr, cols[k], 2.5, 0.5);
    }
    ellipsePath(cr, 89, 104, 30, 10);
    fillOutlined(cr, hex(0x8a96a6), 3);
}

}  // namespace

void registerLevelPainters() {
    for (int n = 1; n <= 15; ++n)
        registerPainter(L + "actionbuttons1/btn_action_" + std::to_string(n) + ".png", [n](Ctx& c) { paintButton(c, n); });
    registerPainter(L + "level_1/ground.png", paintGround);
    registerPainter(L + "level_1/backbutton.png", paintBack);
    auto star = [](Ctx& c) { drawStar(c.cr, c.w / 2, c.h / 2 + c.h * 0.03, c.w * 0.47, hex(0xffd23f), c.w * 0.07); };
    registerPainter("images/mainmenu/star_on.png", star);
    registerPainter(L + "level_1/star_on.png", star);
    registerPainter(L + "gui_bottom_tab.png", paintTab);
    registerPainter(L + "gui_bottom_tab_arrow_up.png", [](Ctx& c) { paintTabArrow(c, true); });
    registerPainter(L + "gui_bottom_tab_arrow_down.png", [](Ctx& c) { paintTabArrow(c, false); });
    registerPainter(L + "gui_bottom_left2.png", [](Ctx& c) { paintFrame(c, 0); });
    registerPainter(L + "gui_bottom_mid2.png", [](Ctx& c) { paintFrame(c, 1); });
    registerPainter(L + "gui_bottom_right2.png", [](Ctx& c) {
        cairo_translate(c.cr, c.w, 0);
        cairo_scale(c.cr, -1, 1);
        paintFrame(c, 0);
    });
    registerPainter("images/helphand2.png", [](Ctx& c) { drawHand(c.cr, 0.15 * 128, 0.85 * 128, 100, true); });
    registerPainter("images/helphand1.png", [](Ctx& c) { drawHand(c.cr, 0.15 * 128, 0.15 * 128, 100, false); });
    for (int n : {1, 2, 3, 6, 7, 8, 9, 10})
        registerPainter("images/tools/action_tool_" + std::to_string(n) + ".png", [n](Ctx& c) { paintToolInHand(c, n); });
    registerPainter("images/tools/action_tool_5.png", paintMagnifier);
    registerPainter("images/tools/action_tool_5_mask@2x.png", paintMagnifierMask);
    registerPainter(L + "moveoutbutton_en.png", paintMoveOut);
    registerPainter(L + "moveoutbutton_de.png", paintMoveOut);
    registerInEveryLanguage(L + "moveoutbutton", paintMoveOut);
    registerPainter(L + "ufo.png", paintUfo);
}

}  // namespace assetgen
