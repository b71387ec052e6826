#pragma once
#include <array>
#include <functional>
#include <memory>

#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/display/sprite.h"
#include "game/shell/scene_scope.h"

namespace cw {

class LevelStage;
class StarMeters;

// Tool 5, the magnifying glass: a snapshot of the car shown at twice the size inside the lens, with five
// alien bugs that only live in the magnified picture. Tapping a bug lights one star of meter 5.
class Magnifier {
public:
    static constexpr int kBugs = 5;
    // Where the glass finds bugs, and where the lens image and its mask sit, in the tool group.
    static constexpr float kFinderX = -36, kFinderY = -48, kFinderRadius = 10;
    static constexpr float kLensX = -38, kLensY = -46;
    // Bugs hide within this distance of the snapshot's position (x, y).
    static constexpr int kSpreadX = 256, kSpreadY = 128;
    static constexpr int kWanderReach = 16;
    static constexpr double kChatterCooldownMs = 3200;

    // A found bug lights a star of meter 5; a touch on a bug goes to bugTouch (the level's shared touch
    // dispatcher, which hands the tap back to removethisbug); the shimmer stays out of the snapshot.
    Magnifier(LevelStage& stage, StarMeters& meters, std::function<bool(eng::TouchEvent&)> bugTouch,
              std::array<eng::Ref<eng::Rect>, 2> shimmer);
    LevelStage& stage;
    StarMeters& meters;

    // One alien bug: its sprite in the picture group, where it hides there, and whether it is still to
    // be found (a found one stays out of later snapshots).
    struct Bug {
        eng::Ref<eng::Sprite> sprite;
        float originalX = 0, originalY = 0;
        bool isActive = true;
    };

    eng::Ref<eng::Rect> bgimg;
    eng::Ref<eng::Group> lupenscreenshot;
    eng::Ref<eng::Image> screenshotimg;
    eng::Ref<eng::Circle> glascircle;
    eng::Ref<eng::Image> lens;
    std::array<Bug, kBugs> alienbugs;
    std::shared_ptr<eng::ImageSheet> bugsheet;

    bool makessactive = false;  // a snapshot is being taken
    bool aliencheck = false;    // the chatter is cooling down
    int fiveactives = 1;        // the next star of meter 5

    // Fills tool group 5 (the black backdrop, the picture group with its hidden bugs, the finder circle,
    // the lens) and masks it with the glass's shape. The glass is moved by its group from then on.
    void build(eng::Group& tool5);
    // Takes a fresh snapshot of the car and places the bugs that are still hidden around it.
    void createLupenScreenshot(eng::Group& car);
    // Each frame while the glass is the current tool: slides the picture under the glass, chatters over bugs.
    void framePass();
    // A tapped bug vanishes in a puff and lights the next star of meter 5 (five at most).
    void removethisbug(eng::DisplayObject& bug);
    // One of the bugs, not found yet (a found one is still fading out: a tap on it counts for nothing).
    bool isActive(const eng::DisplayObject& bug) const;

private:
    void wander(size_t i);

    std::function<bool(eng::TouchEvent&)> bugTouch_;
    std::array<eng::Ref<eng::Rect>, 2> shimmer_;
    eng::Ref<eng::Group> tool_;
    SceneScope scope_;
};

}  // namespace cw
