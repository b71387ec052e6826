#pragma once
#include "tools/assetgen/draw.h"

// The twelve vehicles: each is one outline (in the 512 by 256 units of its body image, centre at
// 256, 128) from which its body, mask, dirt and carousel tile are all made.
namespace assetgen {

struct TireSpot {
    double x, y, size, dirt;  // centre in body-image units, tire and tire-dirt sizes (the car table's)
    // Radii the tire and its dirt are drawn at: the whole image's unless that would reach past the car's
    // mask, which ends 2 units above the body image's bottom edge (the mask's black border).
    double radius, dirtRadius;
};

TireSpot carTire(int car, int which);  // which = 1 or 2
// The body silhouette (without tires) as the current path.
void carSilhouette(cairo_t* cr, int car);
// Tires and body of car n drawn with the body image's origin at the current point (512 by 256 units).
void drawWholeCar(Ctx& c, int car, bool de);
// A tire whose ink reaches radius from its centre.
void drawTire(cairo_t* cr, double cx, double cy, double radius, int car);
void drawCarBody(Ctx& c, int car, bool de);

}  // namespace assetgen
