/*
 * Turns SDL's queued events into calls on an InputSink, with positions taken to drawable pixels
 * first and then to content units. pollSdlEvents drains the queue in order, so the sink hears
 * events in the order they happened. Whether the mouse button is down is remembered between calls,
 * since a drag spans many of them. Key presses go through keyName after the full-screen shortcuts
 * have been picked out, and a key it has no name for is dropped.
 */
#include "engine/render/gl/sdl_input.h"

#include <SDL.h>

#include "engine/render/gl/window.h"

namespace eng {

// Matches the keycode, which follows the keyboard layout, not the position of the key. Keys that
// share a name are not told apart: pressing + and volume up together sends two "volumeUp" downs
// and two ups.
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
        default: return "";
    }
}

void pollSdlEvents(Window& window, InputSink& sink) {
    SDL_Event e;
    // Static, so a button held across several calls still counts as down. A move or release with
    // no press seen first sends nothing, so the sink never gets a mouse Ended without a Began.
    static bool mouseDown = false;
    while (SDL_PollEvent(&e)) {
        // Read per event: a resize earlier in the queue has already changed the window, and the frame will
        // be laid out for the new size.
        const Viewport vp = window.viewport();
        switch (e.type) {
            case SDL_QUIT: sink.quit(); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    // SDL also posts a quit for the last window; a close alone must end the game too.
                    sink.quit();
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    // Minimising can post both events, so the sink may hear false twice in a row.
                    sink.focus(false);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    sink.focus(true);
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED &&
                           (SDL_GetWindowFlags(static_cast<SDL_Window*>(window.sdlWindow())) &
                            SDL_WINDOW_INPUT_FOCUS)) {
                    // A window can be restored without getting the input focus, hence the flag
                    // test. If a focus gained event comes too, the sink hears true twice.
                    sink.focus(true);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION: {
                // Touch screens also send synthetic mouse events; the finger events already carry them.
                if ((e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which) == SDL_TOUCH_MOUSEID) break;
                // The type is tested first because a motion event has no button field; e.button
                // would read other bytes of the union.
                if (e.type != SDL_MOUSEMOTION && e.button.button != SDL_BUTTON_LEFT) break;
                // Mouse coordinates are in window units; the drawable may be larger on high-density screens.
                int ww = 1, wh = 1;
                SDL_GetWindowSize(static_cast<SDL_Window*>(window.sdlWindow()), &ww, &wh);
                // With a window 800 units wide and a drawable of 1600 pixels dx is 2, so a click
                // at x = 100 lands on pixel 200. The max keeps a zero-sized window from dividing
                // by zero.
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
                }
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // Finger positions are fractions of the window, so the pixel size alone scales
                // them: 0.5 of 1600 pixels is 800.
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
                // Repeats are left out so that holding F11 does not flip the mode again and again.
                // The break keeps the press from the sink, and the later release is dropped too
                // because keyName has no name for these keys.
                if (down && !e.key.repeat &&
                    (k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)))) {
                    window.toggleFullscreen();
                    break;
                }
                // A held key gives one down and one up, with nothing in between.
                if (e.key.repeat) break;
                std::string name = keyName(k);
                if (!name.empty()) sink.key(name, down ? "down" : "up");
                break;
            }
            default: break;
        }
    }
}

}  // namespace eng
