#pragma once
#include <memory>
#include <string>

#include "engine/render/renderer.h"

namespace eng {

struct WindowOptions {
    std::string title = "Car Wash";
    int width = 960, height = 640;
    bool fullscreen = false;
    // No visible window: SDL's offscreen video driver over EGL (falls back to a hidden window).
    bool headless = false;
};

// The SDL window and its GL ES 2 context. One per program; the GL renderer draws into it.
class Window {
public:
    // Null (and the reason in *error) when no window or GL context can be made.
    static std::unique_ptr<Window> open(const WindowOptions& opts, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drawable size in pixels (SDL_GL_GetDrawableSize: on a high-density screen larger than the window).
    Viewport viewport() const;
    void swap();
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    bool fullscreen() const { return fullscreen_; }
    bool headless() const { return headless_; }
    // Display refresh rate in Hz (60 when unknown).
    int refreshRate() const;
    // The window's icon in the task bar and the title bar, from a PNG file; false (and a console line) if
    // the file cannot be read.
    bool setIcon(const std::string& pngFile);
    // Resizes the window, or the headless drawable (which cannot grow past the surface it was made with:
    // kHeadlessSurface each way, or the size asked for at the start when larger).
    void resize(int w, int h);
    static constexpr int kHeadlessSurface = 2048;

    // Waits until the display server has handled every request so far, so that the events they caused (a
    // close asked by another client, a resize) are in the queue at the next poll. Nothing off X11.
    void syncWithServer();

    void* sdlWindow() const { return window_; }

private:
    Window() = default;
    // Full screen without a window manager: nobody honours the request, so the window is moved over the
    // whole display by hand (and put back).
    void coverDisplay(bool on);

    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    bool fullscreen_ = false;
    bool headless_ = false;
    bool offscreen_ = false;   // SDL's offscreen driver: a fixed surface, sized at open
    int surfaceW_ = 0, surfaceH_ = 0;
    bool byHand_ = false;      // full screen by moving the window, not through the window manager
    int restoreX_ = 0, restoreY_ = 0, restoreW_ = 0, restoreH_ = 0;
};

}  // namespace eng
