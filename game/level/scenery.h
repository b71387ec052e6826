#pragma once
#include <memory>

#include "engine/display/group.h"
#include "engine/display/sprite.h"
#include "engine/core/random.h"

namespace cw {

class Level;

// The butterfly's ten landing points on the ground.
inline constexpr eng::Vec2 kButterflyPoints[10] = {{19, 278},  {38, 269},  {107, 290}, {143, 279}, {156, 285},
                                                   {188, 271}, {272, 284}, {337, 282}, {345, 269}, {412, 265}};

// The sky's life around the wash: the twinkling stars, the drifting clouds, the saucer that now and then
// crosses, and the butterfly that flies from one landing point to another.
class Scenery {
public:
    explicit Scenery(Level& level) : L(level) {}
    Scenery(const Scenery&) = delete;
    Scenery& operator=(const Scenery&) = delete;

    // The stars, clouds and saucer behind the ground, in draw order, with their loops started.
    void buildScenery(eng::Group& sceneView);
    // The butterfly on a landing point drawn at random.
    void buildButterfly(eng::Group& sceneView);
    void butterflyRest();

    // How far the butterfly's landing points sit lower while the tool bar is slid down.
    float butterflyOffset = 0;
    int butterflyPoint = 0;
    std::shared_ptr<eng::ImageSheet> butterflysheet;

private:
    void ufoCross(bool rightward);
    void ufoBob(bool down);
    void cloudDrift(int i, bool rightward);
    void twinkle(size_t i);
    void butterflyFly();

    Level& L;
};

}  // namespace cw
