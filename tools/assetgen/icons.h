#pragma once
#include "tools/assetgen/draw.h"

namespace assetgen {

// The fifteen tools and special actions as pictures centred on (cx, cy) fitting a box of side s;
// shared by the tool buttons, the tools in hand and the how-to screen.
void drawToolIcon(cairo_t* cr, int tool, double cx, double cy, double s);
// The pointing hand, its fingertip at (tipX, tipY); the player's own pointer wears a glove, the hints a hand.
void drawHand(cairo_t* cr, double tipX, double tipY, double size, bool pointingDown, RGB skin = hex(0xffd2a8),
              RGB cuff = hex(0x61c9ff));
void drawArrow(cairo_t* cr, double x1, double y, double x2, double thickness, RGB c);  // pointing to x2

}  // namespace assetgen
