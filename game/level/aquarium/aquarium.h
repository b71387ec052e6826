#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/display/sprite.h"
#include "engine/input/touch_router.h"
#include "game/shell/emitters.h"
#include "game/shell/scene_scope.h"

namespace cw {

class CarRig;
class LevelStage;

// Special show 13: water rises over the whole scene, five fish swim through it and algae grow on the car.
// Each touched fish darts away; after the fifth has left the screen the water drains and the algae stay.
class Aquarium {
public:
    static constexpr int kFish = 5;
    static constexpr double kRiseMs = 1040, kRiseDelayMs = 5;
    static constexpr double kDrainMs = 1040, kDrainDelayMs = 500, kDrainSoundMs = 1540;
    static constexpr double kAlgaeFadeMs = 650;

    // The algae grow on the rig's car.
    Aquarium(LevelStage& stage, CarRig& rig);
    LevelStage& stage;
    CarRig& rig;

    // One fish: its group (the swimming sprite and its bubbles inside), how it starts, and whether it
    // has been touched and darts away for good.
    struct Fish {
        eng::Ref<eng::Group> group;
        eng::Ref<eng::Sprite> sprite;
        eng::Ref<eng::Emitter> bubbles;
        std::string startseq;
        float size = 1;
        bool startsLeft = false;
        bool willberemoved = false;
    };

    eng::Ref<eng::Image> fillwater;
    eng::Ref<eng::Rect> fillwater1, fillwater2;
    float originalwaterfillpos = 0;
    std::array<Fish, kFish> fish;
    std::shared_ptr<eng::ImageSheet> fishsheet;
    bool fillcheck = false;  // the drain has begun
    // From the start until the water has drained: the tools and the level's buttons wait.
    bool aquariumactive = false;

    // Builds the hidden water layers and fish in the level's top group and starts the fish bobbing.
    void build(eng::Group& aboveall);
    void StartAquarium();
    bool FishListener(int i, eng::TouchEvent& e);
    void removefish(int i);
    bool ELcatch(eng::TouchEvent& e);

private:
    void bob(int i, bool down);
    void release();
    // One leg across the screen; `outward` is the first leg of a loop, its end turns the fish back.
    void swimLeg(int i, bool outward, bool first);
    void layer();
    void drain();
    float fishWidth(const eng::Group& g) const;
    float offLeft(const eng::Group& g) const;
    float offRight(const eng::Group& g) const;

    eng::Ref<eng::Group> above_;
    SceneScope scope_;
};

}  // namespace cw
