/*
 * Computes the local boxes of shapes from size, anchor and stroke, and maps property names to the
 * float fields behind them. Rectangles and images get their box from corners(), so a distorted
 * quad is still enclosed.
 */
#include "engine/display/shapes.h"

#include <algorithm>

namespace eng {

// Each offset is added to its own corner of the anchored box: width 100 at anchorX 0.5 runs from
// -50 to 50, and path.x1 = 5 moves only the top-left to -45.
void Shape::corners(Vec2 out[4]) const {
    const float x0 = -anchorX * width, y0 = -anchorY * height;
    const float x1 = x0 + width, y1 = y0 + height;
    out[0] = {x0 + path.x1, y0 + path.y1};
    out[1] = {x0 + path.x2, y1 + path.y2};
    out[2] = {x1 + path.x3, y1 + path.y3};
    out[3] = {x1 + path.x4, y0 + path.y4};
}

Bounds Shape::localBounds() const {
    Bounds b;
    if (kind() == Kind::Rect || kind() == Kind::Image) {
        Vec2 c[4];
        corners(c);
        for (auto& p : c) b.add(p.x, p.y);
    } else {
        b.add(-anchorX * width, -anchorY * height);
        b.add((1 - anchorX) * width, (1 - anchorY) * height);
    }
    // Half the stroke lies outside the edge, so a stroke of 4 widens -50..50 to -52..52.
    if (strokeWidth > 0 && !b.empty()) {
        float h = strokeWidth / 2;
        b = {b.xMin - h, b.yMin - h, b.xMax + h, b.yMax + h};
    }
    return b;
}

// The radius alone sets the size here. Radius 10 at anchorX 0 puts cx at 10, so the box runs from
// 0 to 20.
Bounds Circle::localBounds() const {
    float s = strokeWidth > 0 ? strokeWidth / 2 : 0;
    const float r = radius + s;
    // A circle is centred on its origin when anchored in the middle, like every shape.
    const float cx = (0.5f - anchorX) * 2 * radius, cy = (0.5f - anchorY) * 2 * radius;
    return {cx - r, cy - r, cx + r, cy + r};
}

float* Shape::property(std::string_view n) {
    if (n == "width") return &width;
    if (n == "height") return &height;
    if (n == "path.x1") return &path.x1;
    if (n == "path.y1") return &path.y1;
    if (n == "path.x2") return &path.x2;
    if (n == "path.y2") return &path.y2;
    if (n == "path.x3") return &path.x3;
    if (n == "path.y3") return &path.y3;
    if (n == "path.x4") return &path.x4;
    if (n == "path.y4") return &path.y4;
    if (n == "fill.x") return &fill.x;
    if (n == "fill.y") return &fill.y;
    if (n == "fill.scaleX") return &fill.scaleX;
    if (n == "fill.scaleY") return &fill.scaleY;
    if (n == "fill.rotation") return &fill.rotation;
    if (n == "fill.r") return &fill.color.r;
    if (n == "fill.g") return &fill.color.g;
    if (n == "fill.b") return &fill.color.b;
    if (n == "fill.a") return &fill.color.a;
    return DisplayObject::property(n);
}

}  // namespace eng
