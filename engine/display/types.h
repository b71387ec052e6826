#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

// Axis-aligned box; empty when xMin > xMax.
struct Bounds {
    float xMin = 1, yMin = 1, xMax = 0, yMax = 0;
    bool empty() const { return xMin > xMax || yMin > yMax; }
    float width() const { return empty() ? 0 : xMax - xMin; }
    float height() const { return empty() ? 0 : yMax - yMin; }
    void add(float x, float y) {
        if (empty()) {
            xMin = xMax = x;
            yMin = yMax = y;
            return;
        }
        xMin = std::min(xMin, x);
        xMax = std::max(xMax, x);
        yMin = std::min(yMin, y);
        yMax = std::max(yMax, y);
    }
    void add(const Bounds& b) {
        if (b.empty()) return;
        add(b.xMin, b.yMin);
        add(b.xMax, b.yMax);
    }
    bool contains(float x, float y) const { return !empty() && x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
    bool intersects(const Bounds& o) const {
        return !empty() && !o.empty() && xMin <= o.xMax && o.xMin <= xMax && yMin <= o.yMax && o.yMin <= yMax;
    }
};

// 2D affine transform: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Mat2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    // this * o: apply o first, then this.
    Mat2D operator*(const Mat2D& o) const {
        return {a * o.a + c * o.b,         b * o.a + d * o.b,         a * o.c + c * o.d,
                b * o.c + d * o.d,         a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Mat2D inverse() const {
        float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
        float id = 1.0f / det;
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
    static Mat2D translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Mat2D scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Degrees, clockwise on a y-down screen.
    static Mat2D rotate(float deg) {
        float r = deg * 3.14159265358979f / 180.0f, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    Bounds map(const Bounds& in) const {
        Bounds out;
        if (in.empty()) return out;
        for (auto [x, y] : {std::pair{in.xMin, in.yMin}, {in.xMax, in.yMin}, {in.xMin, in.yMax}, {in.xMax, in.yMax}}) {
            Vec2 p = apply(x, y);
            out.add(p.x, p.y);
        }
        return out;
    }
};

enum class BlendMode { Normal, Add, Multiply, Screen };
// A particle emitter's blending: each factor scales the new colour (source) or what is already drawn
// (destination) before they are added.
enum class BlendFactor {
    Zero,
    One,
    SrcColor,
    OneMinusSrcColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstAlpha,
    OneMinusDstAlpha,
    DstColor,
    OneMinusDstColor,
};
enum class Wrap { Clamp, Repeat, MirroredRepeat };

// Decoded RGBA pixels (8 bits a channel, rows top to bottom), not premultiplied unless said so.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    uint64_t version = 0;  // bumped when the content changes (captures drawn again)
    bool premultiplied = false;  // colour already multiplied by alpha (pixels made for a texture)
    bool opaque = false;         // known to have no pixel with alpha below 255 (false: not known)
    uint8_t alphaAt(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3];
    }
    uint8_t redAt(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return rgba[(static_cast<size_t>(y) * width + x) * 4];
    }
};
using PixelsPtr = std::shared_ptr<const Pixels>;

// What fills a shape: a solid colour or an image (which the colour tints).
// For image fills, x and y shift the texture (in fractions of the shape), scale and rotation transform it,
// and the wrap modes decide what shows beyond the image's edge.
struct Paint {
    enum class Kind { None, Solid, Image };
    Kind kind = Kind::Solid;
    Color color;
    std::string image;   // the game's asset name
    PixelsPtr pixels;    // or pixels made at run time (captures)
    float x = 0, y = 0;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
    Wrap wrapX = Wrap::Clamp, wrapY = Wrap::Clamp;

    static Paint solid(Color c) {
        Paint p;
        p.color = c;
        return p;
    }
    static Paint imageFill(std::string name) {
        Paint p;
        p.kind = Kind::Image;
        p.image = std::move(name);
        return p;
    }
};

enum class FilterKind { None, Greyscale, Wobble };
struct Filter {
    FilterKind kind = FilterKind::None;
    // wobble: wave height in texels of the image the object draws, counted at the image's content size (a
    // 256 by 256 fill image moves by 10 of its 256 texels at 10), whatever the screen's or file's resolution
    float amplitude = 0;
};

// Offsets of the four corners of an image or rectangle from their undistorted places:
// 1 top-left, 2 bottom-left, 3 bottom-right, 4 top-right.
struct CornerOffsets {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
    bool any() const { return x1 || y1 || x2 || y2 || x3 || y3 || x4 || y4; }
};

// An image mask: white shows, black hides. Centred on the object's origin, shifted by (x, y).
struct Mask {
    std::string image;
    float x = 0, y = 0;
    float xScale = 1, yScale = 1;
};

}  // namespace eng
