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
    // The mouse moved with no button down.
    virtual void hover(float /*x*/, float /*y*/) {}
    // A game controller (pad: SDL's instance id) by SDL's button names ("a", "dpleft", ...), its left stick
    // (-1 to 1 each way), and its going away.
    virtual void padButton(int /*pad*/, const std::string& /*button*/, bool /*down*/) {}
    virtual void padStick(int /*pad*/, float /*x*/, float /*y*/) {}
    virtual void padRemoved(int /*pad*/) {}
};

// Pixel -> content units for a window of the given size.
inline Vec2 pixelToContent(const Viewport& vp, float px, float py) {
    float s = vp.scale();
    return {px / s + vp.soX(), py / s + vp.soY()};
}

// The desktop's key names for the game: Escape and Backspace are "back", + and - and the media volume keys
// the volume keys; every other key by SDL's name ("Left", "Space", "1", "W"); empty for a key without one.
std::string keyName(int sdlKeycode);
// The same for a key given by its SDL name, in any case ("left", "escape", "w"), or by a device key's own
// name ("back", "volumeUp", "volumeDown"); empty when SDL knows no such key.
std::string keyNameFromSdlName(const std::string& name);
// A controller button by SDL's game-controller name ("a", "b", "start", "dpup", ...), in SDL's spelling;
// empty for a name SDL does not know.
std::string padButtonName(const std::string& name);

// Starts listening for game controllers: those plugged in now and later arrive as events. Nothing is
// printed and nothing polled while none is present.
void enableControllers();

// Drains SDL's event queue: the mouse as finger 0, touch fingers by their ids, keys, game controllers, quit;
// resizes and the full-screen toggle (F11, Alt+Enter) are handled on the window.
void pollSdlEvents(Window& window, InputSink& sink);

}  // namespace eng
