#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/display/sprite.h"
#include "engine/input/touch_router.h"
#include "game/shell/emitters.h"

namespace cw {

class Level;

// Special show 13: water rises over the whole scene, five fish swim through it and algae grow on the car.
// Each touched fish darts away; after the fifth has left the screen the water drains and the algae stay.
class Aquarium : public std::enable_shared_from_this<Aquarium> {
public:
    static constexpr int kFish = 5;
    static constexpr double kRiseMs = 1040, kRiseDelayMs = 5;
    static constexpr double kDrainMs = 1040, kDrainDelayMs = 500, kDrainSoundMs = 1540;
    static constexpr double kAlgaeFadeMs = 650;

    explicit Aquarium(Level& level) : L(level) {}
    Level& L;

    eng::Ref<eng::Image> fillwater;
    eng::Ref<eng::Rect> fillwater1, fillwater2;
    float originalwaterfillpos = 0;
    std::array<eng::Ref<eng::Group>, kFish> fishgroups;
    std::array<eng::Ref<eng::Sprite>, kFish> fishes;
    std::array<eng::Ref<eng::Emitter>, kFish> bubbles;
    std::array<std::string, kFish> startseq;
    std::shared_ptr<eng::ImageSheet> fishsheet;
    bool fillcheck = false;  // the drain has begun

    // Builds the hidden water layers and fish in the level's top group and starts the fish bobbing.
    void build(eng::Group& aboveall);
    void StartAquarium();
    bool FishListener(eng::TouchEvent& e);
    void removefish(eng::Group& fish);
    bool ELcatch(eng::TouchEvent& e);

private:
    void bob(int i, bool down);
    void release();
    // One leg across the screen; `outward` is the first leg of a loop, its end turns the fish back.
    void swimLeg(int i, bool outward, bool first);
    void layer();
    float fishWidth(const eng::Group& g) const;
    float offLeft(const eng::Group& g) const;
    float offRight(const eng::Group& g) const;
    std::array<bool, kFish> startsLeft_{};
    std::array<float, kFish> size_{};
};

// Builds the aquarium for this level and fills its starter entry.
std::shared_ptr<Aquarium> installAquarium(Level& level);

}  // namespace cw
