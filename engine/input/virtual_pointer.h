#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/display/events.h"
#include "engine/display/types.h"

namespace eng {

// A finger steered by keys and game controllers, for players with neither a touch screen nor a mouse they
// can aim. Arrows, WASD, the D-pad and the left stick move it, faster the longer they are held; Space,
// Return and the controller's A put it down and lift it; moving while down drags. It hides as soon as a real
// mouse or finger is used and shows again at the next key or controller input meant for it.
class VirtualPointer {
public:
    // Far from the mouse (0), real fingers and scripted fingers, so the touch layer tells them apart.
    static constexpr int64_t kTouchId = int64_t(1) << 40;
    // Speeds in content units a second: slow enough at first to aim at a small button, then fast enough
    // to cross the 480-unit screen in about a second.
    static constexpr float kStartSpeed = 60, kTopSpeed = 900;
    static constexpr double kRampMs = 600;
    // A stick at rest never reads exactly 0.
    static constexpr float kStickDeadZone = 0.2f;

    // The pointer's touches (its own id) go here, to be routed like any finger's.
    using TouchOut = std::function<void(TouchPhase, float x, float y)>;
    explicit VirtualPointer(TouchOut out = {}) : out_(std::move(out)) {}
    void setTouchOut(TouchOut out) { out_ = std::move(out); }

    // A key by its name ("Left", "W", "Space", "Return", ...) and phase; false for keys it does not use.
    bool key(const std::string& name, const std::string& phase);
    // A controller's button by SDL's name ("a", "dpleft", ...); false for buttons it does not use.
    bool padButton(int pad, const std::string& button, bool down);
    // A controller's left stick, -1 to 1 on each axis.
    void padStick(int pad, float x, float y);
    // The controller is gone: whatever it held is let go (a drag it made lifts).
    void padRemoved(int pad);
    // A real mouse or finger was used at (x, y): the pointer lifts, hides and will come back there.
    void realPointerUsed(float x, float y);
    // Every key and button lets go at once (the window lost the focus: their releases may never come).
    void releaseAll();

    // Moves the pointer by dtMs of held directions, inside `area` (the visible screen, content units).
    void update(double dtMs, const Bounds& area);

    bool visible() const { return visible_; }
    bool isDown() const { return down_; }
    float x() const { return x_; }
    float y() const { return y_; }

private:
    struct Direction {
        float dx, dy;
    };
    // Which key or button is held, named with its device ("key:Left", "pad3:dpup").
    void hold(const std::string& source, bool down, Direction d);
    void press(const std::string& source, bool down);
    void show();
    void lift();
    Vec2 heading() const;

    TouchOut out_;
    bool visible_ = false;
    bool down_ = false;
    float x_ = 240, y_ = 160;
    std::map<std::string, Direction> held_;
    std::set<std::string> pressing_;
    // Presses that only brought the pointer into view: their release does nothing.
    std::set<std::string> swallowed_;
    std::map<int, Vec2> sticks_;
    double heldMs_ = 0;
};

}  // namespace eng
