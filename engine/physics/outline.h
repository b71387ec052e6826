#pragma once
#include <vector>

#include "engine/display/shapes.h"
#include "engine/display/stage.h"

namespace eng {

// How an outline is traced from an image's alpha.
struct OutlineOptions {
    // Texels of the base-resolution image per sample: higher is coarser, with fewer points.
    int coarseness = 1;
    // Opacity (0..1, averaged over a sample) at which the edge runs.
    float level = 0.5f;
    // Points may stray this far (in samples) from the traced edge when it is simplified.
    float tolerance = 0.5f;
};

// The outer edge of the largest opaque region of the pixels: marching squares over the sampled alpha,
// then simplified. A closed loop (the first point is not repeated) in texel coordinates of these pixels
// (0,0 is the top-left corner of the top-left texel); empty when nothing is opaque.
std::vector<Vec2> traceOutline(const Pixels& pixels, const OutlineOptions& options = {});

// The outline of an image object as it is shown: offsets from its origin in content units (its size and
// anchor applied, its scale and rotation not), ready for PhysicsWorld::addOutline. Empty (and one console
// line) when the image's pixels cannot be had.
std::vector<Vec2> traceImageOutline(ImageSource* images, const Image& image, const OutlineOptions& options = {});

}  // namespace eng
