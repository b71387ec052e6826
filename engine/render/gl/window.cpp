#include "engine/render/gl/window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

#include "engine/core/log.h"

namespace eng {
namespace {
SDL_Window* win(void* p) { return static_cast<SDL_Window*>(p); }

bool createContext(SDL_Window*& w, SDL_GLContext& ctx, const WindowOptions& o, Uint32 flags) {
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
    w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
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
    if (o.headless) {
        flags |= SDL_WINDOW_HIDDEN;
    } else {
        flags |= SDL_WINDOW_RESIZABLE;
        if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    SDL_Window* w = nullptr;
    SDL_GLContext ctx = nullptr;
    std::string why;
    if (o.headless) {
        // Offscreen over EGL needs no display server; a hidden window on the usual driver is the fallback.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            if (!createContext(w, ctx, o, flags)) {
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
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || !createContext(w, ctx, o, flags)) {
            if (error) *error = SDL_GetError();
            return nullptr;
        }
    }
    self->window_ = w;
    self->context_ = ctx;
    self->fullscreen_ = o.fullscreen && !o.headless;
    // Vsync paces the real-time loop; headless runs go as fast as they can.
    SDL_GL_SetSwapInterval(o.headless ? 0 : 1);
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
    if (headless_) return;
    if (SDL_SetWindowFullscreen(win(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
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

void Window::resize(int w, int h) { SDL_SetWindowSize(win(window_), w, h); }

}  // namespace eng
