// Car files: bodies, masks, shadows, tires and their dirt, dirt and water layers, carousel tiles.
#include <cmath>
#include <string>

#include "tools/assetgen/words.h"
#include "tools/assetgen/cars.h"
#include "tools/assetgen/draw.h"

namespace assetgen {
namespace {

const std::string W = "images/washingobjects/";

// Mud colour field: dark brown with lighter clods and specks, alpha from a noise threshold.
RGBA mud(double u, double v, int seed, double density, double scale) {
    double n = fbm(u / scale, v / scale, seed, 5);
    double detail = noise2(u / 3.0, v / 3.0, seed + 9);
    // Noise below 1 - density is clear, and the alpha then climbs to full within 1/9: a density of
    // 0.4 starts at 0.6 and is solid from about 0.71. More density therefore means larger patches
    // as well as more of them.
    double a = std::clamp((n - (1 - density)) * 9, 0.0, 1.0);
    RGB base = mix(hex(0x6b4423), hex(0x9a6a3a), std::clamp((n - 0.5) * 3 + detail * 0.4, 0.0, 1.0));
    if (detail > 0.78) base = darker(base, 0.3);
    return {base.r, base.g, base.b, a * 0.96};
}

void paintMask(Ctx& c, int car) {
    cairo_t* cr = c.cr;
    // keep a black border of at least 4 pixels: the engine needs it round every mask
    cairo_rectangle(cr, 2, 2, c.w - 4, c.h - 4);
    cairo_clip(cr);
    // Body and tires are filled as one path. Under the even-odd rule the parts where they overlap
    // would turn into black holes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    carSilhouette(cr, car);
    for (int w = 1; w <= 2; ++w) {
        TireSpot t = carTire(car, w);
        circlePath(cr, t.x, t.y, t.radius);
    }
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    // the body's ink outline lies half outside its path: the mask must not shave it off
    carSilhouette(cr, car);
    // Half of the 6 units falls outside the path, so the mask grows by 3 all round. The clip above
    // still holds the border free.
    cairo_set_line_width(cr, 6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Cars that share a dirt layer number: the layer covers all their bodies (each car's mask trims it).
std::vector<int> carsWithDirt(int d) {
    // Layer 1 serves cars 1 and 2, layers 2 to 5 serve cars 3 to 6, and from 7 on the numbers
    // agree. There is no layer 6, as car 6 uses layer 5.
    if (d == 1) return {1, 2};
    if (d <= 5) return {d + 1};
    return {d};
}

void paintDirt(Ctx& c, int layer, int d) {
    cairo_t* cr = c.cr;
    std::vector<int> cars = carsWithDirt(d);
    // The mud is built in a group of its own, so that clearing the wheels below erases mud only
    // and not what the target already holds.
    cairo_push_group(cr);
    for (int car : cars) carSilhouette(cr, car);
    // cairo_clip uses the fill rule in force at the call, so it has to be set first.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr);
    // Differs for each layer and number, yet is the same on each run, so the files come out alike
    // every time.
    int seed = d * 31 + layer * 7;
    if (layer == 1) {
        // heavy mud thrown up from the road: thick at the bottom, patches higher up
        paintField(c, 0, 0, c.w, c.h, [&](double u, double v) {
            // 0 down to v = 90 and 1 from v = 210. Density goes from 0.38 to 0.78 with it, so the
            // noise needed for mud drops from 0.62 to 0.22.
            double low = std::clamp((v - 90) / 120, 0.0, 1.0);
            return mud(u, v, seed, 0.38 + 0.4 * low, 60);
        });
    } else {
        // splashes and drips: smaller spots everywhere
        paintField(c, 0, 0, c.w, c.h, [&](double u, double v) {
            RGBA m = mud(u, v, seed, 0.4, 24);
            m.r = m.r * 0.9 + 0.08;
            m.g = m.g * 0.9 + 0.06;
            return m;
        });
        for (int k = 0; k < 40; ++k) {
            double x = hash01(k, 1, seed) * 512, y = 30 + hash01(k, 2, seed) * 200, r = 2 + hash01(k, 3, seed) * 6;
            circlePath(cr, x, y, r);
            setColor(cr, hex(0x6b4423), 0.9);
            cairo_fill(cr);
        }
    }
    cairo_reset_clip(cr);
    for (int car : cars)
        for (int w = 1; w <= 2; ++w) {
            TireSpot t = carTire(car, w);
            // CLEAR empties the circle whatever the source colour is. Tires have dirt files of
            // their own, so body mud stays 6 units away from them.
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            circlePath(cr, t.x, t.y, t.radius + 6);
            cairo_fill(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        }
    // Popping also brings back the clip, fill rule and operator saved by the push, so the finished
    // mud is painted unclipped.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void paintShadow(Ctx& c, int s) {
    cairo_t* cr = c.cr;
    double rx = s == 2 ? 252 : s == 3 ? 236 : 246, ry = s == 2 ? 30 : s == 3 ? 22 : 24, cy = s == 3 ? 230 : 228;
    cairo_save(cr);
    cairo_translate(cr, 256, cy);
    // The gradient is a unit circle, and this scale stretches it into the ellipse. It must come
    // before cairo_set_source, which ties the pattern to the transform of that moment.
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.1, 0.08, 0.2, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 0.1, 0.08, 0.2, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.1, 0.08, 0.2, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void paintTireDirt(Ctx& c, int seed, double radius) {
    cairo_t* cr = c.cr;
    // cx is used for both axes, so the image has to be square.
    double cx = c.w / 2, r = radius + 1;  // the clip keeps 1 unit inside r
    cairo_save(cr);
    circlePath(cr, cx, cx, r - 1);
    cairo_clip(cr);
    paintField(c, 0, 0, c.w, c.h, [&](double u, double v) {
        double dx = u - cx, dy = v - cx, dist = std::hypot(dx, dy) / r;
        double n = fbm(u / 14, v / 14, seed * 13, 4);
        // caked in the tread, patchy over the rim, heaviest at the bottom
        double want = 0.25 + 0.45 * dist + 0.2 * (dy / r);
        // Dirt shows where n exceeds 0.9 - want: above 0.65 at the hub, 0.4 at the top of the
        // tread and 0 at the bottom, where it is therefore almost unbroken.
        double a = std::clamp((n + want - 0.9) * 8, 0.0, 1.0);
        RGB col = mix(hex(0x5e3b1e), hex(0x946638), std::clamp(n * 1.5 - 0.3, 0.0, 1.0));
        return RGBA{col.r, col.g, col.b, a};
    });
    cairo_restore(cr);
}

void paintWater1(Ctx& c) {
    cairo_t* cr = c.cr;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, c.h);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.55, 0.82, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.3, 0.65, 0.95, 0.45);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // running streaks and shine
    for (int k = 0; k < 26; ++k) {
        // The second hash argument differs for each property, so position, width and brightness
        // vary independently, and the fixed third one repeats the same picture on each run.
        double x = hash01(k, 5, 3) * 512, w = 3 + hash01(k, 6, 3) * 8;
        cairo_move_to(cr, x, 0);
        cairo_curve_to(cr, x + 6, c.h * 0.3, x - 6, c.h * 0.6, x + 3, c.h);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.25 + 0.25 * hash01(k, 7, 3));
        cairo_set_line_width(cr, w);
        cairo_stroke(cr);
    }
    for (int k = 0; k < 30; ++k) {
        double x = hash01(k, 8, 3) * 512, y = hash01(k, 9, 3) * 256;
        drawBubble(cr, x, y, 3 + hash01(k, 10, 3) * 5, 0.8);
    }
}

void paintWater2(Ctx& c) {
    cairo_t* cr = c.cr;
    for (int k = 0; k < 140; ++k) {
        double x = hash01(k, 1, 77) * 500 + 6, y = hash01(k, 2, 77) * 244 + 6, r = 2.5 + hash01(k, 3, 77) * 5;
        // a drop: a little round body with a pointed top, a dark edge and a bright dot
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x, y - r * 1.9);
        cairo_curve_to(cr, x + r * 0.4, y - r * 1.1, x + r, y - r * 0.6, x + r, y);
        // With y pointing down, the arc from 0 to pi runs through the bottom, joining the right
        // side to the left one.
        cairo_arc(cr, x, y, r, 0, M_PI);
        cairo_curve_to(cr, x - r, y - r * 0.6, x - r * 0.4, y - r * 1.1, x, y - r * 1.9);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.55, 0.85, 1, 0.55);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.15, 0.4, 0.7, 0.6);
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
        circlePath(cr, x - r * 0.35, y - r * 0.2, r * 0.28);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_fill(cr);
    }
}

void skyCard(cairo_t* cr, double w, double h, RGB top, RGB bottom) {
    // The outline is 6 wide and centred on this edge, so it reaches from 1 to 7 units inside the
    // image and is not cut off.
    roundedRect(cr, 4, 4, w - 8, h - 8, 22);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 6);
    setColor(cr, kInk);
    cairo_stroke(cr);
}

void paintTile(Ctx& c, int n) {
    cairo_t* cr = c.cr;
    const RGB tops[] = {hex(0xbfe8ff), hex(0xd7f0ff), hex(0xc9f5e5), hex(0xfff2b8), hex(0xe6d9ff), hex(0xffe0ef),
                        hex(0xffe3c7), hex(0xd6e4ff), hex(0xdaf7c8), hex(0xffd9d4), hex(0xffe9f3), hex(0xe4ebf2)};
    // There are twelve colours, so tile 13 wraps round to the first.
    skyCard(cr, c.w, c.h, lighter(tops[(n - 1) % 12], 0.3), tops[(n - 1) % 12]);
    cairo_save(cr);
    // Follows the inner edge of the card's outline: inset 4 + 3 = 7, radius 22 - 3 = 19. The
    // ground drawn next cannot cover the ink.
    roundedRect(cr, 7, 7, c.w - 14, c.h - 14, 19);
    cairo_clip(cr);
    ellipsePath(cr, c.w / 2, c.h + 40, c.w * 0.75, 80);
    fillOutlined(cr, hex(0x7fd65a), 0, 0.2);
    cairo_restore(cr);
    if (n == 13) {  // the rating tile
        for (int k = 0; k < 5; ++k) drawStar(cr, 48 + k * 40, 78 + (k % 2 ? -8 : 8), 20, hex(0xffd23f), 3);
        drawHeart(cr, c.w / 2, 126, 14, hex(0xff5a7a), 3);
        drawText(cr, say(c.lang, "Rate us!"), c.w / 2, 34, 26, {1, 1, 1}, 3.5, 220);
        return;
    }
    cairo_save(cr);
    // Centres the 512-unit car drawing across the tile and puts its lower edge at y = 164: the
    // offset is 51.36, and 256 * 0.44 adds 112.64.
    cairo_translate(cr, c.w / 2 - 256 * 0.44, 176 - 256 * 0.44 - 12);
    cairo_scale(cr, 0.44, 0.44);
    // The scale is multiplied too, so that painters reading it still get the true pixels per unit
    // inside the shrunken car.
    Ctx inner{cr, 512, 256, c.scale * 0.44, c.entry, c.de, c.lang};
    drawWholeCar(inner, n, c.de);
    cairo_restore(cr);
    // a small number badge in the corner helps counting cars
    circlePath(cr, 30, 30, 16);
    fillOutlined(cr, hex(0xffd23f), 3, 0.4);
    drawText(cr, std::to_string(n), 30, 30, 17, {1, 1, 1}, 2.5);
}

}  // namespace

void registerCarPainters() {
    for (int n = 1; n <= 12; ++n) {
        std::string s = std::to_string(n);
        registerPainter(W + "object_mainbody_" + s + ".png", [n](Ctx& c) { drawCarBody(c, n, false); });
        if (n == 2 || n == 10) {
            registerPainter(W + "object_mainbody_" + s + "_de.png", [n](Ctx& c) { drawCarBody(c, n, true); });
            registerInEveryLanguage(W + "object_mainbody_" + s, [n](Ctx& c) { drawCarBody(c, n, false); });
        }
        registerPainter(W + "object_mask_" + s + ".png", [n](Ctx& c) { paintMask(c, n); });
        for (int w = 1; w <= 2; ++w) {
            std::string base = W + "object_tire_" + s + "_" + std::to_string(w);
            // Captured by value below, because the painters run long after this loop has ended.
            TireSpot t = carTire(n, w);
            registerPainter(base + ".png", [n, t](Ctx& c) { drawTire(c.cr, c.w / 2, c.h / 2, t.radius, n); });
            // Gives each wheel its own pattern: car 1 gets seeds 3 and 4, car 2 gets 5 and 6.
            registerPainter(base + "_dirt.png", [n, w, t](Ctx& c) { paintTireDirt(c, n * 2 + w, t.dirtRadius); });
        }
    }
    // Must match carsWithDirt(), which explains the gap at 6.
    for (int d : {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12})
        for (int layer = 1; layer <= 2; ++layer)
            registerPainter(W + "D_dirt_layer_" + std::to_string(layer) + "_" + std::to_string(d) + ".png",
                            [layer, d](Ctx& c) { paintDirt(c, layer, d); });
    for (int s = 1; s <= 3; ++s)
        registerPainter(W + "object_shadow_" + std::to_string(s) + ".png", [s](Ctx& c) { paintShadow(c, s); });
    registerPainter(W + "W_water_layer_1.png", paintWater1);
    registerPainter(W + "W_water_layer_2.png", paintWater2);
    for (int i = 1; i <= 13; ++i) {
        std::string base = "images/mainmenu/lvlimg_" + std::to_string(i);
        registerPainter(base + ".png", [i](Ctx& c) { paintTile(c, i); });
        if (i == 2 || i == 10 || i == 13) {
            // The same painter serves each language, since paintTile takes language and German
            // flag from the context that renderImage fills from the path.
            registerPainter(base + "_de.png", [i](Ctx& c) { paintTile(c, i); });
            registerInEveryLanguage(base, [i](Ctx& c) { paintTile(c, i); });
        }
    }
}

}  // namespace assetgen
