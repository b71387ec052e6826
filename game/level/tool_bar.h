#pragma once
#include <cstdint>
#include <optional>

#include "engine/display/shapes.h"
#include "engine/input/touch_router.h"

namespace cw {

class Level;

// The tool bar: the strip of fifteen buttons that a finger drags and flings sideways, and the tab that
// slides the whole bar down off the screen and back.
class ToolBar {
public:
    static constexpr float kButtonW = 64, kButtonH = 78;
    static constexpr int kButtons = 15;
    static constexpr float kTabH = 21;
    // The bar group spans the tab's top (-44 - 21/2) to the frames' bottom (73/2).
    static constexpr float kBarH = 36.5f + 44 + kTabH / 2;

    explicit ToolBar(Level& level) : L(level) {}
    ToolBar(const ToolBar&) = delete;
    ToolBar& operator=(const ToolBar&) = delete;

    // The strip's leftmost place: its last button just inside the bar.
    float stripMinX() const;
    void clampstrip();
    // The strip's touch listener: drags it, and flings it on release.
    bool actionBTN_group_listener(eng::TouchEvent& e);
    void flingstrip(float d);
    // The tab: slides the bar (and the world with it) down, or back up.
    void toggletoolbar();
    // The screen changed shape: a fling under way would carry the strip past its new limit.
    void relayout();
    // The tab's arrow breathes for as long as the level runs.
    void arrowPulse(eng::Image& arrow, bool up);

    bool isOnScreen = true;  // the bar is up (slid down: false)
    bool stripdragging = false;
    bool flingguard = false;
    bool stripHolds = false;
    int64_t stripTimeSec = 0;
    float stripPrevX = 0;
    std::optional<float> stripLatestDelta;
    bool slidebusy = false;
    // How far the bar's slide has moved the tools' effects down (0 while the bar is up).
    float globaleffectgroup_offsetvalue = 0;

private:
    Level& L;
};

}  // namespace cw
