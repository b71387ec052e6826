#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/frame_listeners.h"
#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/skeleton/skeleton.h"
#include "game/shell/emitters.h"
#include "game/shell/scene_scope.h"

namespace cw {

class LevelStage;

// Special show 11: a skeleton-animated dragon crosses above the car in 8 s. While a finger is on it, it
// breathes fire: the car's water dries off and soot fades in, for tool 7 to wash off.
class Dragon {
public:
    static constexpr const char* kSkeletonFile = "examples/dragon/dragon.json";
    static constexpr const char* kImageFolder = "examples/dragon/images/";
    static constexpr float kScale = 0.3f;
    static constexpr double kFlightMs = 8000, kFlightSoundMs = 7990;
    static constexpr int kFlightChannel = 19;
    static constexpr double kWaterLayerFadeMs = 390, kWaterFillFadeMs = 350, kSootFadeMs = 1260;
    static constexpr float kFireX = 64;

    explicit Dragon(LevelStage& stage);
    LevelStage& stage;

    // The dragon from the skeleton file, built into the skeleton layer `layer` (see createSkeletonStuff);
    // null, with the reason in the log, when the file is missing or broken.
    static std::shared_ptr<Dragon> load(LevelStage& stage, eng::Group& layer, eng::Ref<eng::Image> soot,
                                        std::vector<eng::Ref<eng::DisplayObject>> waterLayers,
                                        eng::Ref<eng::Rect> water1, eng::Ref<eng::Rect> water2);

    // Builds the skeleton from the export's text into `group` at the parked place, with its listeners.
    void createSkeletonStuff(eng::Group& group, const std::string& skeletonJson, std::shared_ptr<eng::Emitter> fire,
                             eng::Ref<eng::Image> soot, std::vector<eng::Ref<eng::DisplayObject>> waterLayers,
                             eng::Ref<eng::Rect> water1, eng::Ref<eng::Rect> water2, int fireChannel,
                             eng::SoundId fireSound);
    void removeSkeletonStuff();
    // Moves the object into the skeleton's group, on top.
    std::shared_ptr<eng::DisplayObject> addImageToskeletongroup(std::shared_ptr<eng::DisplayObject> o);

    void moveDragon();
    void step(double nowMs);
    bool touch(const eng::TouchEvent& e);

    bool isActive_1 = false;
    // The animation runs only during a flight.
    bool activateListener = false;
    // Sets the flight flag here and in the game's global.
    void setFlying(bool on);
    double lastFrameSec = 0;

    eng::Ref<eng::Group> skeletongroup;
    std::unique_ptr<eng::skel::Skeleton> skeleton;
    std::unique_ptr<eng::skel::AnimationState> state;
    eng::skel::Bone* head = nullptr;
    eng::Ref<eng::Emitter> firebreath;

private:
    float parkedX() const;
    float parkedY() const;
    float flightEndX() const;
    float flight_ = 0;  // 0 parked on the left .. 1 beyond the right edge

    eng::Ref<eng::Image> soot_;
    std::vector<eng::Ref<eng::DisplayObject>> waterLayers_;
    eng::Ref<eng::Rect> water1_, water2_;
    int fireChannel_ = 30;
    eng::SoundId fireSound_;
    eng::FrameListeners::Id frameId_ = 0;
    // The flight, the fades and the frame step stop when the dragon goes.
    SceneScope scope_;
};

}  // namespace cw
