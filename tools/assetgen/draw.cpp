/*
 * Supplies the drawing toolkit for generated images: colour arithmetic, cairo path builders,
 * outlined fills, ready-made shapes, fitted text and per-pixel noise fields, plus a table that
 * maps image paths to painters. The path builders only append to the current path, and a fill
 * helper then paints and consumes it, so a shape needed twice must be built twice. Painters have
 * to be registered before findPainter can return them. Besides that table, the state kept between
 * calls is the text face, which is separate for each thread.
 */
#include "tools/assetgen/words.h"
#include "tools/assetgen/draw.h"
#include "tools/assetgen/shaped_text.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

namespace assetgen {

const RGB kInk = {0.18, 0.14, 0.25};

// Reads 0xRRGGBB and ignores the top byte: 0xc9def0 gives r = 201 / 255, about 0.79.
RGB hex(uint32_t v) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0}; }
// Linear blend, with t = 0 giving a and t = 1 giving b. t is not clamped, so values outside 0 to 1
// overshoot the two colours.
RGB mix(RGB a, RGB b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
RGB lighter(RGB c, double t) { return mix(c, {1, 1, 1}, t); }
RGB darker(RGB c, double t) { return mix(c, {0, 0, 0}, t); }

// Keeping the map inside a function means it is constructed on first use, so registrations made
// during static initialisation of other files work in any order.
static std::map<std::string, Painter>& registry() {
    static std::map<std::string, Painter> r;
    return r;
}
// Registering a path again replaces its earlier painter.
void registerPainter(const std::string& path, Painter p) { registry()[path] = std::move(p); }
void registerInEveryLanguage(const std::string& stem, const Painter& p) {
    for (const auto& tag : imageLanguages()) registerPainter(stem + "_" + tag + ".png", p);
}

// The pointer refers to the map's own element. It stays valid while other paths are added, because
// map elements do not move; registering the same path again changes what it points to.
const Painter* findPainter(const std::string& path) {
    auto it = registry().find(path);
    return it == registry().end() ? nullptr : &it->second;
}

void setColor(cairo_t* cr, RGB c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// The radius is capped at half the shorter side so that the corner arcs cannot overlap: 40 by 20
// with r = 15 uses 10 and becomes a pill. cairo_arc draws the straight sides itself by joining
// each arc to the last.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

// xy holds x, y pairs; radius holds either one value for all corners or one per corner.
// Neighbouring points must differ, since the edge lengths are divisors. The radius is the distance
// from the corner at which rounding starts, not that of a true circle.
void roundedPoly(cairo_t* cr, const std::vector<double>& xy, const std::vector<double>& radius) {
    size_t n = xy.size() / 2;
    auto P = [&](size_t i) { return std::pair<double, double>{xy[2 * (i % n)], xy[2 * (i % n) + 1]}; };
    cairo_new_sub_path(cr);
    for (size_t i = 0; i < n; ++i) {
        auto [px, py] = P(i);
        // Adding n before subtracting 1 keeps the unsigned index from wrapping at i = 0; P then
        // reduces it modulo n.
        auto [ax, ay] = P(i + n - 1);
        auto [bx, by] = P(i + 1);
        double r = radius.size() == 1 ? radius[0] : radius[i];
        double la = std::hypot(ax - px, ay - py), lb = std::hypot(bx - px, by - py);
        // Half of each edge is the limit, so the roundings at both its ends can meet but not
        // cross: edges of 10 and 30 with r = 8 give d = 5.
        double d = std::min({r, la / 2, lb / 2});
        double x1 = px + (ax - px) / la * d, y1 = py + (ay - py) / la * d;
        double x2 = px + (bx - px) / lb * d, y2 = py + (by - py) / lb * d;
        if (i == 0)
            cairo_move_to(cr, x1, y1);
        else
            cairo_line_to(cr, x1, y1);
        // Handles 55% of the way to the corner make a right-angled corner come out close to a
        // quarter circle.
        const double k = 0.55;
        cairo_curve_to(cr, x1 + (px - x1) * k, y1 + (py - y1) * k, x2 + (px - x2) * k, y2 + (py - y2) * k, x2, y2);
    }
    cairo_close_path(cr);
}

void circlePath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // Restoring before anything is stroked keeps the pen round. The path survives the restore, as
    // it is not part of cairo's saved state. Neither radius may be 0, because the scale would not
    // be invertible.
    cairo_restore(cr);
}

// Vertices alternate between outer and inner radius, 180 / points degrees apart: 36 for five
// points. As y grows downwards, a rotation of -90 puts the first tip at the top.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotDeg) {
    std::vector<double> xy;
    for (int i = 0; i < points * 2; ++i) {
        double a = (rotDeg + i * 180.0 / points) * M_PI / 180;
        double r = i % 2 ? inner : outer;
        xy.push_back(cx + std::cos(a) * r);
        xy.push_back(cy + std::sin(a) * r);
    }
    std::vector<double> rad;
    // Tips are rounded more than notches: with outer = 100 the distances are 16 and 6.
    for (int i = 0; i < points * 2; ++i) rad.push_back(i % 2 ? outer * 0.06 : outer * 0.16);
    roundedPoly(cr, xy, rad);
}

// Strokes and consumes the current path. With no outline it returns leaving the path in place,
// which is why the callers clear it themselves in that case.
static void strokeInk(cairo_t* cr, double outline) {
    if (outline <= 0) return;
    setColor(cr, kInk);
    cairo_set_line_width(cr, outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void fillOutlined(cairo_t* cr, RGB c, double outline, double gradient) {
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y1, 0, y2);
    RGB top = lighter(c, gradient), bottom = darker(c, gradient * 0.6);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 0.55, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    if (outline > 0)
        strokeInk(cr, outline);
    else
        cairo_new_path(cr);
}

void fillFlatOutlined(cairo_t* cr, RGB c, double outline) {
    setColor(cr, c);
    cairo_fill_preserve(cr);
    if (outline > 0)
        strokeInk(cr, outline);
    else
        cairo_new_path(cr);
}

// Needs the shape as the current path, so rebuild it after a fill. The extents are read first
// because clipping consumes the path. For a shape 100 high the highlight ellipse runs from -12 to
// 48 below the top, and the clip trims what sticks out.
void gloss(cairo_t* cr, double alpha) {
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y1, 0, y1 + (y2 - y1) * 0.5);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    ellipsePath(cr, (x1 + x2) / 2, y1 + (y2 - y1) * 0.18, (x2 - x1) * 0.42, (y2 - y1) * 0.3);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void drawStar(cairo_t* cr, double cx, double cy, double r, RGB c, double outline) {
    starPath(cr, cx, cy, r, r * 0.5);
    fillOutlined(cr, c, outline, 0.45);
    // A star of 62% size, raised slightly, serves as a clip for a white sheen that fades to
    // nothing at the centre line.
    starPath(cr, cx, cy - r * 0.08, r * 0.62, r * 0.3);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - r, 0, cy);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void drawBubble(cairo_t* cr, double cx, double cy, double r, double alpha) {
    // The inner circle is shifted to the upper left, and opacity rises from 0.15 there to 0.9 at
    // the rim, so the background shows through the middle. alpha scales every layer of the bubble.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.85, 0.97, 1, 0.15 * alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.75, 0.6, 0.85, 1, 0.25 * alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.93, 0.75, 0.7, 1, 0.7 * alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.9, 0.95, 1, 0.9 * alpha);
    circlePath(cr, cx, cy, r);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // rainbow rim and highlights
    cairo_set_line_width(cr, r * 0.05);
    // With y pointing down, this arc lies along the bottom; the next one lies at the upper left.
    cairo_arc(cr, cx, cy, r * 0.95, 0.2 * M_PI, 0.8 * M_PI);
    cairo_set_source_rgba(cr, 1, 0.6, 0.9, 0.5 * alpha);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r * 0.95, 1.0 * M_PI, 1.3 * M_PI);
    cairo_set_source_rgba(cr, 0.6, 1, 0.8, 0.5 * alpha);
    cairo_stroke(cr);
    ellipsePath(cr, cx - r * 0.38, cy - r * 0.4, r * 0.22, r * 0.13);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9 * alpha);
    cairo_fill(cr);
    circlePath(cr, cx + r * 0.45, cy + r * 0.42, r * 0.07);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7 * alpha);
    cairo_fill(cr);
}

void drawCloud(cairo_t* cr, double x, double y, double w, double h, double outline) {
    auto path = [&] {
        ellipsePath(cr, x + w * 0.28, y + h * 0.62, w * 0.24, h * 0.34);
        ellipsePath(cr, x + w * 0.5, y + h * 0.42, w * 0.26, h * 0.38);
        ellipsePath(cr, x + w * 0.72, y + h * 0.6, w * 0.24, h * 0.33);
        roundedRect(cr, x + w * 0.06, y + h * 0.55, w * 0.88, h * 0.4, h * 0.2);
    };
    // The outline of all the overlapping lobes is stroked first and the white fill goes on top,
    // hiding the lines between lobes. Only the outer half of the stroke stays visible, hence the
    // doubled width. The path is built again because filling consumed it.
    path();
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    setColor(cr, hex(0xc9def0));
    cairo_set_line_width(cr, outline * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    path();
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 0.7, 0.97, 0.99, 1);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.84, 0.91, 0.98);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// s is a half-size: the tip sits 0.9 s below the centre and the notch 0.35 s above it, joined by
// two mirrored curves.
void drawHeart(cairo_t* cr, double cx, double cy, double s, RGB c, double outline) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.9);
    cairo_curve_to(cr, cx - s * 1.2, cy + s * 0.1, cx - s * 0.9, cy - s * 0.9, cx, cy - s * 0.35);
    cairo_curve_to(cr, cx + s * 0.9, cy - s * 0.9, cx + s * 1.2, cy + s * 0.1, cx, cy + s * 0.9);
    cairo_close_path(cr);
    fillOutlined(cr, c, outline, 0.4);
}

namespace {
thread_local const char* textFamily = "Comfortaa";
}

// Only the pointer is kept, so the string must outlive later drawText calls. The choice affects
// the calling thread alone.
void setTextFace(const char* family) { textFamily = family; }

// Centres the inked area of the text, not its baseline, on cx, cy. maxW only ever shrinks the
// text, is ignored when 0 or less, and does not count the outline, which adds its width on each
// side.
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, double size, RGB fill, double outline,
              double maxW, RGB outlineColor) {
    cairo_save(cr);
    cairo_select_font_face(cr, textFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    const bool shaped = needsShaping(text);
    std::vector<cairo_glyph_t> glyphs;
    cairo_text_extents_t ext;
    auto measure = [&] {
        if (shaped) {
            glyphs = shapeGlyphs(cr, text);
            cairo_glyph_extents(cr, glyphs.data(), int(glyphs.size()), &ext);
        } else {
            cairo_text_extents(cr, text.c_str(), &ext);
        }
    };
    measure();
    // Size 40 with a width of 300 and maxW = 200 becomes about 26.7. Measuring again is needed
    // because the extents and shaped glyph positions belong to the old size.
    if (maxW > 0 && ext.width > maxW) {
        size *= maxW / ext.width;
        cairo_set_font_size(cr, size);
        measure();
    }
    // The bearings lead from the text origin to the ink: for cx = 200, width 100 and bearing 4, x0
    // is 146 and the ink spans 150 to 250.
    const double x0 = cx - ext.width / 2 - ext.x_bearing, y0 = cy - ext.height / 2 - ext.y_bearing;
    if (shaped) {
        for (auto& g : glyphs) {
            g.x += x0;
            g.y += y0;
        }
        cairo_glyph_path(cr, glyphs.data(), int(glyphs.size()));
    } else {
        cairo_move_to(cr, x0, y0);
        cairo_text_path(cr, text.c_str());
    }
    if (outline > 0) {
        setColor(cr, outlineColor);
        cairo_set_line_width(cr, outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Calls fn once per output pixel, at the pixel's centre in drawing units, and then paints the
// result scaled back. With w = 10 and scale 2 there are 20 columns, the first sampled at x + 0.25.
void paintField(Ctx& c, double x, double y, double w, double h, const std::function<RGBA(double, double)>& fn) {
    int pw = std::max(1, (int)std::ceil(w * c.scale)), ph = std::max(1, (int)std::ceil(h * c.scale));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int j = 0; j < ph; ++j) {
        auto* row = reinterpret_cast<uint32_t*>(data + j * stride);
        for (int i = 0; i < pw; ++i) {
            RGBA v = fn(x + (i + 0.5) / c.scale, y + (j + 0.5) / c.scale);
            double a = std::clamp(v.a, 0.0, 1.0);
            // Cairo's ARGB32 wants colours premultiplied by alpha: full red at alpha 0.5 is stored
            // as 128 with alpha 128. Clamping first keeps a channel from exceeding alpha.
            auto ch = [&](double q) { return (uint32_t)std::lround(std::clamp(q, 0.0, 1.0) * a * 255); };
            row[i] = ((uint32_t)std::lround(a * 255) << 24) | (ch(v.r) << 16) | (ch(v.g) << 8) | ch(v.b);
        }
    }
    cairo_surface_mark_dirty(s);
    cairo_save(c.cr);
    cairo_translate(c.cr, x, y);
    cairo_scale(c.cr, 1.0 / c.scale, 1.0 / c.scale);
    cairo_set_source_surface(c.cr, s, 0, 0);
    cairo_paint(c.cr);
    cairo_restore(c.cr);
    cairo_surface_destroy(s);
}

// Repeatable hash of a grid point to 0 to 1, both ends included. The unsigned arithmetic wraps by
// definition, so negative coordinates work as well.
double hash01(int x, int y, int seed) {
    uint32_t h = (uint32_t)x * 374761393u + (uint32_t)y * 668265263u + (uint32_t)seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffff) / double(0xffffff);
}

double noise2(double x, double y, int seed, int period) {
    // floor rather than a plain cast keeps cells continuous below zero: x = -0.25 gives cell -1
    // and fx = 0.75.
    int xi = (int)std::floor(x), yi = (int)std::floor(y);
    double fx = x - xi, fy = y - yi;
    auto w = [&](int a, int b) {
        if (period > 0) {
            // The second modulo handles negatives: -1 with period 4 gives -1, then 3, so the
            // pattern tiles across zero.
            a = ((a % period) + period) % period;
            b = ((b % period) + period) % period;
        }
        return hash01(a, b, seed);
    };
    // Smoothing the fractions flattens the slope at grid points, which hides the cell edges. The
    // blend below returns a corner's value exactly at that corner.
    double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    double a = w(xi, yi), b = w(xi + 1, yi), c = w(xi, yi + 1), d = w(xi + 1, yi + 1);
    return a + (b - a) * sx + (c - a) * sy + (a - b - c + d) * sx * sy;
}

// Adds layers of doubling frequency and halving strength, then divides by their total (0.875 for
// three) to stay within 0 to 1. At least one octave is needed, or this divides 0 by 0.
double fbm(double x, double y, int seed, int octaves, int period) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * noise2(x, y, seed + o * 17, period);
        norm += amp;
        x *= 2;
        y *= 2;
        // The period doubles along with the coordinates, so each layer still repeats over the
        // original distance: period 4 becomes 8 in coordinates twice as large.
        if (period > 0) period *= 2;
        amp *= 0.5;
    }
    return sum / norm;
}

}  // namespace assetgen
