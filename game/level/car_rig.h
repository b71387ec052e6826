#pragma once
#include <array>
#include <memory>

#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/display/sprite.h"
#include "game/level/car_table.h"
#include "game/shell/emitters.h"

namespace cw {

class Level;

// The car on the wash: its body, tires and shadow with their sizes from the car table, the four dirt layers
// and two water layers over it, and the five dirt splats with their sprays.
class CarRig {
public:
    explicit CarRig(Level& level) : L(level) {}
    CarRig(const CarRig&) = delete;
    CarRig& operator=(const CarRig&) = delete;

    // The shadow, the car's group with its tires, body, dirt and water groups, masked to the car, and the fumes.
    void buildCar(eng::Group& sceneView);
    // Dirt 1 and 2, algae and oil; the rinse water above the car and the drops layer.
    void buildDirtAndWater();
    // Five splats in one of six layouts, in one of three colour schemes.
    void buildSplats(eng::Group& sceneView);

    CarInfo car{};
    // The car's body image (the car table's picture for this car and language).
    eng::Ref<eng::Image> mainobject;
    std::array<eng::Ref<eng::DisplayObject>, 4> dirtlayers;  // dirt 1, dirt 2, algae, oil
    std::array<eng::Ref<eng::Image>, 2> waterlayers;         // rinse, drops
    // The rinse layer waits above the car and comes down to its goal.
    float waterStartY = 0, waterMoveGoalY = 0;
    std::array<eng::Ref<eng::Sprite>, 5> dirtsplats;
    // Where the jet tests each splat: its screen place once the car has driven in.
    std::array<eng::Vec2, 5> splatTestPositions;
    std::array<eng::Ref<eng::Emitter>, 5> splatemitters;
    std::array<int, 5> splatframes{};
    int splatlayout = 1;
    std::shared_ptr<eng::ImageSheet> splatsheet;

private:
    Level& L;
};

}  // namespace cw
