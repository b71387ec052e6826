#pragma once
#include "engine/display/display_object.h"

namespace cw {

// One side of the circle overlap test: an object, whose on-screen width is the circle's, standing at its own
// x and y or at a test position given instead.
struct HitCircle {
    HitCircle(const eng::DisplayObject* o) : object(o), at(o ? eng::Vec2{o->x, o->y} : eng::Vec2{}) {}
    HitCircle(const eng::DisplayObject* o, eng::Vec2 testPosition) : object(o), at(testPosition) {}
    const eng::DisplayObject* object;
    eng::Vec2 at;
};
// The circle overlap test of every tool: true when the distance is strictly less than the sum of the half
// on-screen widths; false when either object is missing.
bool hasCollidedCircle(const HitCircle& a, const HitCircle& b);
// A tool circle's overlap-test position: its screen position, shifted right by dx.
eng::Vec2 testPosition(const eng::DisplayObject& circle, float dx = 0);
// Lowers an opacity, never below 0 (tiny remainders of repeated steps count as 0).
float lowered(float alpha, float by);

}  // namespace cw
