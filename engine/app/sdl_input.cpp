#include "engine/app/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/render/gl/window.h"

namespace eng {

namespace {

// The controllers plugged in, by SDL's instance id, with where each one's left stick stands.
struct Pad {
    SDL_GameController* controller = nullptr;
    float x = 0, y = 0;
};
std::map<SDL_JoystickID, Pad>& pads() {
    static std::map<SDL_JoystickID, Pad> open;
    return open;
}

float axisValue(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

void padEvent(const SDL_Event& e, InputSink& sink) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) break;
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            // Controllers present at start arrive both from the subsystem's start and as events.
            if (pads().count(id)) SDL_GameControllerClose(c);
            else pads()[id].controller = c;
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = pads().find(e.cdevice.which);
            if (it == pads().end()) break;
            SDL_GameControllerClose(it->second.controller);
            pads().erase(it);
            sink.padRemoved(e.cdevice.which);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* name =
                    SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button)))
                sink.padButton(e.cbutton.which, name, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) break;
            auto it = pads().find(e.caxis.which);
            if (it == pads().end()) break;
            (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? it->second.x : it->second.y) = axisValue(e.caxis.value);
            sink.padStick(e.caxis.which, it->second.x, it->second.y);
            break;
        }
        default: break;
    }
}

}  // namespace

std::string keyName(int k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK: return "back";
        case SDLK_PLUS:
        case SDLK_EQUALS:  // the + key without shift on most layouts
        case SDLK_KP_PLUS:
        case SDLK_VOLUMEUP: return "volumeUp";
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
        case SDLK_VOLUMEDOWN: return "volumeDown";
        default: {
            const char* name = SDL_GetKeyName(k);
            return name ? name : "";
        }
    }
}

std::string keyNameFromSdlName(const std::string& name) {
    if (name == "back" || name == "volumeUp" || name == "volumeDown") return name;
    const SDL_Keycode k = SDL_GetKeyFromName(name.c_str());
    return k == SDLK_UNKNOWN ? std::string() : keyName(k);
}

std::string padButtonName(const std::string& name) {
    const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
    const char* canonical = b == SDL_CONTROLLER_BUTTON_INVALID ? nullptr : SDL_GameControllerGetStringForButton(b);
    return canonical ? canonical : "";
}

void enableControllers() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    // Without the subsystem (no joystick support here) there are simply no controllers.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void pollSdlEvents(Window& window, InputSink& sink) {
    SDL_Event e;
    static bool mouseDown = false;
    static std::set<SDL_Keycode> windowKeys;
    // Where the mouse stood in the window; a window that moves or changes size under it moves it in the
    // window's coordinates without the player's hand, so such a change only sets the mouse's place anew.
    static bool mouseAnchored = false;
    static int anchorX = 0, anchorY = 0;
    while (SDL_PollEvent(&e)) {
        // Read per event: a resize earlier in the queue has already changed the window, and the frame will
        // be laid out for the new size.
        const Viewport vp = window.viewport();
        switch (e.type) {
            case SDL_QUIT: sink.quit(); break;
            case SDL_WINDOWEVENT:
                if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST && e.window.event != SDL_WINDOWEVENT_FOCUS_GAINED)
                    mouseAnchored = false;
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    // SDL also posts a quit for the last window; a close alone must end the game too.
                    sink.quit();
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    sink.focus(false);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    sink.focus(true);
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED &&
                           (SDL_GetWindowFlags(static_cast<SDL_Window*>(window.sdlWindow())) &
                            SDL_WINDOW_INPUT_FOCUS)) {
                    sink.focus(true);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION: {
                // Touch screens also send synthetic mouse events; the finger events already carry them.
                if ((e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which) == SDL_TOUCH_MOUSEID) break;
                if (e.type != SDL_MOUSEMOTION && e.button.button != SDL_BUTTON_LEFT) break;
                // Mouse coordinates are in window units; the drawable may be larger on high-density screens.
                int ww = 1, wh = 1;
                SDL_GetWindowSize(static_cast<SDL_Window*>(window.sdlWindow()), &ww, &wh);
                const float dx = static_cast<float>(vp.pixelW) / static_cast<float>(std::max(1, ww));
                const float dy = static_cast<float>(vp.pixelH) / static_cast<float>(std::max(1, wh));
                float mx = static_cast<float>(e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x) * dx;
                float my = static_cast<float>(e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y) * dy;
                Vec2 c = pixelToContent(vp, mx, my);
                if (e.type == SDL_MOUSEBUTTONDOWN) {
                    mouseDown = true;
                    sink.touch(0, TouchPhase::Began, c.x, c.y);
                } else if (e.type == SDL_MOUSEBUTTONUP) {
                    if (mouseDown) sink.touch(0, TouchPhase::Ended, c.x, c.y);
                    mouseDown = false;
                } else if (mouseDown) {
                    sink.touch(0, TouchPhase::Moved, c.x, c.y);
                } else if (mouseAnchored && std::hypot(e.motion.x - anchorX, e.motion.y - anchorY) > 4) {
                    sink.hover(c.x, c.y);
                    anchorX = e.motion.x;
                    anchorY = e.motion.y;
                } else if (!mouseAnchored) {
                    mouseAnchored = true;
                    anchorX = e.motion.x;
                    anchorY = e.motion.y;
                }
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                Vec2 c = pixelToContent(vp, e.tfinger.x * static_cast<float>(vp.pixelW),
                                        e.tfinger.y * static_cast<float>(vp.pixelH));
                // Finger ids start above the mouse's 0.
                int64_t id = 1 + static_cast<int64_t>(e.tfinger.fingerId & 0x3fffffff);
                TouchPhase ph = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                         : TouchPhase::Moved;
                sink.touch(id, ph, c.x, c.y);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                SDL_Keycode k = e.key.keysym.sym;
                bool down = e.type == SDL_KEYDOWN;
                if (down && !e.key.repeat &&
                    (k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)))) {
                    window.toggleFullscreen();
                    windowKeys.insert(k);
                    break;
                }
                if (e.key.repeat) break;
                // The release of a key the window took is the window's too (Return is also the pointer's).
                if (!down && windowKeys.erase(k)) break;
                std::string name = keyName(k);
                if (!name.empty()) sink.key(name, down ? "down" : "up");
                break;
            }
            default: padEvent(e, sink); break;
        }
    }
}

}  // namespace eng
