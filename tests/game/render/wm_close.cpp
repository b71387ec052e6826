/*
 * Builds an X11 client message by hand and sends it to the window itself, so the close request
 * arrives through SDL's ordinary event queue.
 */
#include "tests/game/render/wm_close.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace rt {

bool askToClose(SDL_Window* w) {
    SDL_SysWMinfo info;
    // SDL compares this version before it fills the struct, so it has to be set before the
    // SDL_GetWindowWMInfo call.
    SDL_VERSION(&info.version);
    if (!w || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* d = info.info.x11.display;
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = info.info.x11.window;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, info.info.x11.window, False, NoEventMask, &ev);
    XSync(d, False);  // the message is back in our queue before the next poll
    return true;
}

}  // namespace rt
