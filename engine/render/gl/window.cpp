#include "engine/render/gl/window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"

namespace eng {
namespace {
SDL_Window* win(void* p) { return static_cast<SDL_Window*>(p); }

// True on an X server where no window manager runs (defined at the end, apart from the X headers).
bool withoutWindowManager(SDL_Window* w);
void syncX(SDL_Window* w);

bool createContext(SDL_Window*& w, SDL_GLContext& ctx, const WindowOptions& o, Uint32 flags, int width,
                   int height) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w) return false;
    ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        SDL_DestroyWindow(w);
        w = nullptr;
        return false;
    }
    return true;
}
}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& o, std::string* error) {
    std::unique_ptr<Window> self(new Window());
    self->headless_ = o.headless;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.headless) flags |= SDL_WINDOW_HIDDEN;
    else flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* w = nullptr;
    SDL_GLContext ctx = nullptr;
    std::string why;
    if (o.headless) {
        // Offscreen over EGL needs no display server; a hidden window on the usual driver is the fallback.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            // Its surface cannot grow later, so it is made large enough for the resizes of a script.
            const int sw = std::max(o.width, kHeadlessSurface), sh = std::max(o.height, kHeadlessSurface);
            if (createContext(w, ctx, o, flags, sw, sh)) {
                self->offscreen_ = true;
                self->surfaceW_ = sw;
                self->surfaceH_ = sh;
                SDL_SetWindowSize(w, o.width, o.height);
            } else {
                why = SDL_GetError();
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
            }
        } else {
            why = SDL_GetError();
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
        if (!w) log::line("offscreen video unavailable (" + why + "); using a hidden window");
    }
    if (!w) {
        // The desktop matches the window to its entry (and so to its icon) by this name.
        SDL_SetHint("SDL_VIDEO_X11_WMCLASS", "carwash");
        SDL_SetHint("SDL_VIDEO_WAYLAND_WMCLASS", "com.example.carwash");
        // With no display server only the console's own driver could show a window; left to itself SDL
        // would end on a driver that shows nothing.
#ifdef __EMSCRIPTEN__
        const bool noServer = false;  // the page's canvas is the display
#else
        const bool noServer = !o.headless && !std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") &&
                              !std::getenv("WAYLAND_DISPLAY");
#endif
        if (noServer) SDL_SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm");
        const bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (noServer) SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
        if (!up) {
            if (error)
                *error = noServer ? "no display to show it on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                                    "--headless --script FILE runs without one"
                                  : SDL_GetError();
            return nullptr;
        }
        // With no display SDL falls back to drivers that show nothing: a window there would run unseen.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!o.headless && driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"))) {
            if (error) *error = "no display to show it on (only SDL's " + std::string(driver) +
                                " video driver works here); --headless --script FILE runs without one";
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return nullptr;
        }
        if (!createContext(w, ctx, o, flags, o.width, o.height)) {
            if (error) *error = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return nullptr;
        }
    }
    self->window_ = w;
    self->context_ = ctx;
    // Vsync paces the real-time loop; headless runs go as fast as they can.
    SDL_GL_SetSwapInterval(o.headless ? 0 : 1);
    if (o.fullscreen && !o.headless) self->setFullscreen(true);
    return self;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(win(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Viewport Window::viewport() const {
    Viewport v;
    SDL_GL_GetDrawableSize(win(window_), &v.pixelW, &v.pixelH);
    if (v.pixelW <= 0 || v.pixelH <= 0) SDL_GetWindowSize(win(window_), &v.pixelW, &v.pixelH);
    v.pixelW = std::max(1, v.pixelW);
    v.pixelH = std::max(1, v.pixelH);
    return v;
}

void Window::swap() { SDL_GL_SwapWindow(win(window_)); }

void Window::setFullscreen(bool on) {
    if (headless_ || on == fullscreen_) return;
    if (on && withoutWindowManager(win(window_))) {
        // SDL would report the display's size for a window that nobody enlarges: the frame would be drawn
        // for one size and the clicks read for another.
        coverDisplay(true);
        byHand_ = fullscreen_ = true;
        return;
    }
    if (!on && byHand_) {
        coverDisplay(false);
        byHand_ = fullscreen_ = false;
        return;
    }
    if (SDL_SetWindowFullscreen(win(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

void Window::coverDisplay(bool on) {
    SDL_Window* w = win(window_);
    if (on) {
        SDL_Rect r;
        const int display = SDL_GetWindowDisplayIndex(w);
        if (display < 0 || SDL_GetDisplayBounds(display, &r) != 0) return;
        SDL_GetWindowPosition(w, &restoreX_, &restoreY_);
        SDL_GetWindowSize(w, &restoreW_, &restoreH_);
        SDL_SetWindowBordered(w, SDL_FALSE);
        SDL_SetWindowPosition(w, r.x, r.y);
        SDL_SetWindowSize(w, r.w, r.h);
    } else {
        SDL_SetWindowBordered(w, SDL_TRUE);
        SDL_SetWindowSize(w, restoreW_, restoreH_);
        SDL_SetWindowPosition(w, restoreX_, restoreY_);
    }
}

int Window::refreshRate() const {
    SDL_DisplayMode mode;
    int idx = SDL_GetWindowDisplayIndex(win(window_));
    if (idx >= 0 && SDL_GetCurrentDisplayMode(idx, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

bool Window::setIcon(const std::string& pngFile) {
    SDL_Surface* icon = IMG_Load(pngFile.c_str());
    if (!icon) {
        log::line("window icon " + pngFile + " unreadable: " + IMG_GetError());
        return false;
    }
    SDL_SetWindowIcon(win(window_), icon);
    SDL_FreeSurface(icon);
    return true;
}

void Window::syncWithServer() { syncX(win(window_)); }

void Window::resize(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    if (offscreen_ && (w > surfaceW_ || h > surfaceH_)) {
        log::line("the headless drawable stays within " + std::to_string(surfaceW_) + " by " +
                  std::to_string(surfaceH_) + " pixels; " + std::to_string(w) + " by " + std::to_string(h) +
                  " is cut to it");
        w = std::min(w, surfaceW_);
        h = std::min(h, surfaceH_);
    }
    if (fullscreen_) setFullscreen(false);
    SDL_SetWindowSize(win(window_), w, h);
}

}  // namespace eng

// The X headers come last: their macros (None, Status, ...) would clash with the engine's names.
#if defined(CARWASH_HAVE_X11)
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace eng {
namespace {
bool withoutWindowManager(SDL_Window* w) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* d = info.info.x11.display;
    // A window manager that follows the desktop conventions names its check window on the root.
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return true;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format,
                                          &count, &after, &data) == Success &&
                       type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return !found;
}

void syncX(SDL_Window* w) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(w, &info) && info.subsystem == SDL_SYSWM_X11) XSync(info.info.x11.display, False);
}
}  // namespace
}  // namespace eng
#else
namespace eng {
namespace {
bool withoutWindowManager(SDL_Window*) { return false; }
void syncX(SDL_Window*) {}
}  // namespace
}  // namespace eng
#endif
