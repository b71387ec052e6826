#pragma once
#include <cstdint>
#include <string>

#include "engine/display/events.h"
#include "engine/render/renderer.h"

namespace eng {

class Window;

// Where polled device input goes, already in content units.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void touch(int64_t id, TouchPhase phase, float x, float y) = 0;
    virtual void key(const std::string& name, const std::string& phase) = 0;
    virtual void quit() = 0;
    // The window lost (minimised, another in front) or regained the input focus.
    virtual void focus(bool /*gained*/) {}
};

// Pixel -> content units for a window of the given size.
inline Vec2 pixelToContent(const Viewport& vp, float px, float py) {
    float s = vp.scale();
    return {px / s + vp.soX(), py / s + vp.soY()};
}

// The desktop's key names for the game: Escape and Backspace are "back", + and - and the media volume keys
// the volume keys; empty for keys the game does not know.
std::string keyName(int sdlKeycode);

// Drains SDL's event queue: the mouse as finger 0, touch fingers by their ids, keys, quit; resizes and the
// full-screen toggle (F11, Alt+Enter) are handled on the window.
void pollSdlEvents(Window& window, InputSink& sink);

}  // namespace eng
