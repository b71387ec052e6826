/*
 * Steers one simulated finger from keys, pad buttons and sticks and reports its touches through
 * out_. Input calls record what is held and put the finger down or lift it at once, while movement
 * waits for update, which turns the record into a heading and a step. Every key or button is
 * tracked under its own source name, so releasing one does not end what another still holds.
 */
#include "engine/input/virtual_pointer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

struct Mapping {
    const char* name;
    float dx, dy;
    bool press;
};

constexpr Mapping kKeys[] = {
    {"Left", -1, 0, false}, {"A", -1, 0, false}, {"Right", 1, 0, false}, {"D", 1, 0, false},
    {"Up", 0, -1, false},   {"W", 0, -1, false}, {"Down", 0, 1, false},  {"S", 0, 1, false},
    {"Space", 0, 0, true},  {"Return", 0, 0, true}, {"Keypad Enter", 0, 0, true},
};

constexpr Mapping kPadButtons[] = {
    {"dpleft", -1, 0, false}, {"dpright", 1, 0, false}, {"dpup", 0, -1, false}, {"dpdown", 0, 1, false},
    {"a", 0, 0, true},
};

template <size_t N>
const Mapping* find(const Mapping (&table)[N], const std::string& name) {
    for (const Mapping& m : table)
        if (name == m.name) return &m;
    return nullptr;
}

std::string padSource(int pad, const std::string& button) { return "pad" + std::to_string(pad) + ":" + button; }

}  // namespace

bool VirtualPointer::key(const std::string& name, const std::string& phase) {
    const Mapping* m = find(kKeys, name);
    if (!m) return false;
    // Any phase other than "down" counts as a release.
    const bool down = phase == "down";
    if (m->press) press("key:" + name, down);
    else hold("key:" + name, down, {m->dx, m->dy});
    return true;
}

bool VirtualPointer::padButton(int pad, const std::string& button, bool down) {
    const Mapping* m = find(kPadButtons, button);
    if (!m) return false;
    if (m->press) press(padSource(pad, button), down);
    else hold(padSource(pad, button), down, {m->dx, m->dy});
    return true;
}

void VirtualPointer::padStick(int pad, float x, float y) {
    sticks_[pad] = {std::clamp(x, -1.0f, 1.0f), std::clamp(y, -1.0f, 1.0f)};
    if (std::hypot(x, y) > kStickDeadZone) show();
}

void VirtualPointer::padRemoved(int pad) {
    // The colon keeps pad 1 from also matching the sources of pad 10.
    const std::string prefix = "pad" + std::to_string(pad) + ":";
    auto ofPad = [&prefix](const std::string& s) { return s.compare(0, prefix.size(), prefix) == 0; };
    std::erase_if(held_, [&](const auto& kv) { return ofPad(kv.first); });
    std::erase_if(pressing_, ofPad);
    std::erase_if(swallowed_, ofPad);
    sticks_.erase(pad);
    // A key or another pad may still be pressing; then the finger stays down.
    if (pressing_.empty()) lift();
}

void VirtualPointer::realPointerUsed(float x, float y) {
    // Must come before the position changes, so that "ended" is reported where the simulated
    // finger was.
    releaseAll();
    visible_ = false;
    x_ = x;
    y_ = y;
}

void VirtualPointer::releaseAll() {
    lift();
    held_.clear();
    pressing_.clear();
    swallowed_.clear();
    sticks_.clear();
    heldMs_ = 0;
}

void VirtualPointer::hold(const std::string& source, bool down, Direction d) {
    if (!down) {
        held_.erase(source);
        return;
    }
    show();
    // A new direction is a new aim: it starts slow again.
    if (!held_.count(source)) heldMs_ = 0;
    held_[source] = d;
}

void VirtualPointer::press(const std::string& source, bool down) {
    if (!down) {
        // The press never put the finger down, so its release must not lift it.
        if (swallowed_.erase(source)) return;
        // Only the last of several held presses lifts.
        if (pressing_.erase(source) && pressing_.empty()) lift();
        return;
    }
    // Key repeats arrive as further "down" calls and must not begin a second touch.
    if (pressing_.count(source) || swallowed_.count(source)) return;
    if (!visible_) {
        // A finger put down where the child cannot see it yet would be a surprise: the first press only
        // shows where the pointer is.
        show();
        swallowed_.insert(source);
        return;
    }
    pressing_.insert(source);
    if (!down_) {
        down_ = true;
        if (out_) out_(TouchPhase::Began, x_, y_);
    }
}

void VirtualPointer::show() { visible_ = true; }

void VirtualPointer::lift() {
    if (!down_) return;
    down_ = false;
    if (out_) out_(TouchPhase::Ended, x_, y_);
}

// Gives a direction of length 1 at most. Held keys and buttons win over sticks; opposite ones
// cancel to zero, and then the sticks decide.
Vec2 VirtualPointer::heading() const {
    float dx = 0, dy = 0;
    for (const auto& [source, d] : held_) {
        dx += d.dx;
        dy += d.dy;
    }
    if (dx != 0 || dy != 0) {
        const float len = std::hypot(dx, dy);
        // Left and Up together give about -0.71 on each axis, so diagonals are no faster.
        return {dx / len, dy / len};
    }
    float sx = 0, sy = 0;
    for (const auto& [pad, s] : sticks_) {
        sx += s.x;
        sy += s.y;
    }
    const float m = std::min(1.0f, std::hypot(sx, sy));
    if (m <= kStickDeadZone) return {};
    // The dead zone's edge is a standstill, so a small tilt creeps.
    const float k = (m - kStickDeadZone) / (1 - kStickDeadZone) / std::hypot(sx, sy);
    // Rescaled so that full tilt is still 1: a stick at (0.6, 0) gives k = 0.4 / 0.8 / 0.6, and so
    // a heading of 0.5.
    return {sx * k, sy * k};
}

void VirtualPointer::update(double dtMs, const Bounds& area) {
    const Vec2 h = heading();
    float step = 0;
    if (h.x == 0 && h.y == 0) {
        heldMs_ = 0;
    } else if (visible_) {
        heldMs_ += dtMs;
        const double ramp = std::min(1.0, heldMs_ / kRampMs);
        // The squared ramp keeps the start gentle: after 300 of the 600 ms it is 0.5, and the
        // speed is 60 + 840 * 0.25 = 270 units a second.
        const double speed = kStartSpeed + (kTopSpeed - kStartSpeed) * ramp * ramp;
        step = static_cast<float>(speed * dtMs / 1000.0);
    }
    if (!visible_) return;
    // Also when standing still: a window made smaller brings the finger back into view.
    const float nx = std::clamp(x_ + h.x * step, area.xMin, area.xMax);
    const float ny = std::clamp(y_ + h.y * step, area.yMin, area.yMax);
    // Held against the edge, the pointer does not move and sends no event.
    if (nx == x_ && ny == y_) return;
    x_ = nx;
    y_ = ny;
    if (down_ && out_) out_(TouchPhase::Moved, x_, y_);
}

}  // namespace eng
