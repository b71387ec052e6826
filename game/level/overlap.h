#pragma once
#include "engine/display/display_object.h"

namespace cw {

// The circle overlap test of every tool: located by xPos/yPos fields if both exist, else by x and y; true
// when the distance is strictly less than the sum of the half on-screen widths.
bool hasCollidedCircle(const eng::DisplayObject* a, const eng::DisplayObject* b);
// Writes a tool circle's overlap-test position (xPos, yPos): its screen position, shifted right by dx.
void setTestPosition(eng::DisplayObject& circle, float dx = 0);
// Lowers an opacity, never below 0 (tiny remainders of repeated steps count as 0).
float lowered(float alpha, float by);

}  // namespace cw
