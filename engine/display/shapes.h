#pragma once
#include <cstdint>
#include <string>

#include "engine/display/display_object.h"

namespace eng {

// A filled shape: rectangles, rounded rectangles, circles and images (an image is a rectangle with an
// image fill). Width and height are content units; the box is anchored by anchorX/anchorY.
class Shape : public DisplayObject {
public:
    Paint fill;
    float strokeWidth = 0;
    // Quad distortion of the four corners (rectangles and images only).
    CornerOffsets path;
    float width = 0, height = 0;
    // The renderer's note of the texture the image fill drew with last, so a frame skips the look-up by name.
    struct TextureMemo {
        const void* texture = nullptr;
        uint64_t epoch = 0;
    };
    mutable TextureMemo textureMemo;
    // Last: a crowd's draw reads it only of shapes that have a stroke.
    Color strokeColor{0, 0, 0, 1};

    void setFillColor(float r, float g, float b, float a = 1) {
        fill.color = {r, g, b, a};
        if (fill.kind == Paint::Kind::None) fill.kind = Paint::Kind::Solid;
    }
    Bounds localBounds() const override;
    float* property(std::string_view name) override;
    // The four corners in local space after the corner offsets: top-left, bottom-left, bottom-right, top-right.
    void corners(Vec2 out[4]) const;

protected:
    Shape(Kind k, float w, float h) : DisplayObject(k), width(w), height(h) {}
};

class Rect : public Shape {
public:
    Rect(float w, float h) : Shape(Kind::Rect, w, h) {}
};

class RoundedRect : public Shape {
public:
    RoundedRect(float w, float h, float r) : Shape(Kind::RoundedRect, w, h), cornerRadius(r) {}
    float cornerRadius;
};

class Circle : public Shape {
public:
    explicit Circle(float r) : Shape(Kind::Circle, 2 * r, 2 * r), radius(r) {}
    float radius;
    Bounds localBounds() const override;
};

// An image file shown at a given content size. Its fill colour tints it.
class Image : public Shape {
public:
    Image(std::string name, float w, float h) : Shape(Kind::Image, w, h) {
        fill = Paint::imageFill(std::move(name));
    }
    // An image made of pixels at run time (a capture).
    Image(PixelsPtr pixels, float w, float h) : Shape(Kind::Image, w, h) {
        fill.kind = Paint::Kind::Image;
        fill.pixels = std::move(pixels);
    }
    const std::string& file() const { return fill.image; }
};

}  // namespace eng
