#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/display/group.h"
#include "engine/input/touch_router.h"
#include "game/shell/scene_scope.h"

namespace cw {

class Level;
class Toolbox;

// The tool in hand and the finger that moves it: a tap on the bar picks a tool (or launches a show), and a
// finger on the car or the draw area puts the tool down, drags it and lifts it.
class ToolSelection {
public:
    ToolSelection(Level& level, Toolbox& tools) : L(level), tools(tools) {}
    ToolSelection(const ToolSelection&) = delete;
    ToolSelection& operator=(const ToolSelection&) = delete;

    bool AB_tap_listener(eng::Group& button);
    // The number (1 to 14) of an action button on the bar, 0 for none.
    int buttonNumber(const eng::Group& button) const;
    void pickbutton(eng::Group& button);
    void selecttool(int n, int current, int saNumber);
    bool object_touch_listener(eng::TouchEvent& e);
    bool drawbg_touch_listener(eng::TouchEvent& e);
    // The finger began on something other than the car or the draw area (the strip, the dragon, a
    // bubble): it never moves or uses the tool.
    bool startedElsewhere(const eng::TouchEvent& e) const;
    // The point lies on the tool in hand, the first time in this drag.
    bool touchontool(float x, float y);
    // The point lies on the tool in hand (touchontool without its once-per-drag mark).
    bool pointOnTool(float x, float y) const;

    // The tool in hand, 1 to 10.
    int currenttool = 1;
    // A finger holds the tool down (from its "on" to its "off").
    bool toolinuse = false;
    // The tool may go down on the car; not once the car drives out.
    bool movingallowed = true;
    // A tool's pictures are not kept while another is in hand: a picked tool fades in once they are
    // back, after this long at most.
    static constexpr double kToolPicturesWaitMs = 100;

private:
    // What one drag of the tool keeps: where the finger was last (none: the next move puts the tool
    // down), whether touchontool has answered (moveon), and whether each touch area has snapped the tool
    // onto the finger (angleichen the draw area, angleichen2 the car).
    struct Drag {
        std::optional<eng::Vec2> prevTouch;
        bool moveon = false;
        bool angleichen = false, angleichen2 = false;
    };
    // The tool follows the finger by its moves: snapped onto it once per drag and touch area, then
    // shifted by every move.
    void followFinger(eng::DisplayObject& tool, const eng::TouchEvent& e, bool& snapped);

    Level& L;
    Toolbox& tools;
    Drag drag;
    // The first pick leaves the entrance's fade-in alone; later picks cut short a fade still running.
    bool selectionfadeStarted = false;
    // The waits for a picked tool's pictures (made at the first pick); only the latest pick's fades in.
    std::unique_ptr<SceneScope> waits_;
    uint64_t picks_ = 0;
};

}  // namespace cw
