#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/sdl_input.h"
#include "engine/render/gl/window.h"

// Last: the X headers' macros would clash with the engine's names.
#if defined(CARWASH_HAVE_X11)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace eng {
namespace {

void settle() {
    // The X server takes a moment to carry out a move or a resize.
    for (int i = 0; i < 10; ++i) {
        SDL_PumpEvents();
        SDL_Delay(10);
    }
}

#if defined(CARWASH_HAVE_X11)
// What the X server really shows of the window, whatever SDL believes.
struct XSize {
    int w = 0, h = 0;
};
XSize realSize(Window& window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window.sdlWindow()), &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return {};
    XWindowAttributes a;
    XSync(info.info.x11.display, False);
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) return {};
    return {a.width, a.height};
}

// Xvfb runs no window manager: full screen is then done by moving the window, and the frame drawn, the
// clicks read and the window the server shows all have one size, in and out of full screen.
TEST(WindowShape, FullScreenWithoutWindowManagerKeepsDrawingAndTouchOnOneSize) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
    WindowOptions o;
    o.width = 480;
    o.height = 320;
    std::string err;
    auto window = Window::open(o, &err);
    ASSERT_TRUE(window) << err;
    settle();
    SDL_Rect display;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    ASSERT_TRUE(display.w != 480 || display.h != 320);

    struct Case {
        bool full;
        int w, h;
    };
    for (const Case& c : {Case{true, display.w, display.h}, Case{false, 480, 320}}) {
        window->setFullscreen(c.full);
        settle();
        const XSize x = realSize(*window);
        const Viewport vp = window->viewport();
        int ww = 0, wh = 0;
        SDL_GetWindowSize(static_cast<SDL_Window*>(window->sdlWindow()), &ww, &wh);
        SCOPED_TRACE(c.full ? "full screen" : "back");
        EXPECT_EQ(window->fullscreen(), c.full);
        EXPECT_EQ(x.w, c.w);
        EXPECT_EQ(x.h, c.h);
        EXPECT_EQ(vp.pixelW, x.w);
        EXPECT_EQ(vp.pixelH, x.h);
        // The mouse is read against SDL's window size: it must be the shown one too.
        EXPECT_EQ(ww, x.w);
        EXPECT_EQ(wh, x.h);
        // A click at the shown window's right edge lands on the right edge of the drawn content.
        const Vec2 right = pixelToContent(vp, float(x.w), float(x.h) / 2);
        EXPECT_NEAR(right.x, 480 - vp.soX(), 0.01);
    }
}
#endif

// The headless drawable takes the script's resizes, within the surface it was made with.
TEST(WindowShape, HeadlessDrawableResizesWithinItsSurface) {
    WindowOptions o;
    o.width = 480;
    o.height = 320;
    o.headless = true;
    std::string err;
    auto window = Window::open(o, &err);
    ASSERT_TRUE(window) << err;
    struct Case {
        int askW, askH, w, h;
    };
    for (const Case& c : {Case{450, 800, 450, 800}, Case{1260, 540, 1260, 540},
                          Case{Window::kHeadlessSurface + 100, 300, Window::kHeadlessSurface, 300}}) {
        window->resize(c.askW, c.askH);
        const Viewport vp = window->viewport();
        EXPECT_EQ(vp.pixelW, c.w) << c.askW << "x" << c.askH;
        EXPECT_EQ(vp.pixelH, c.h) << c.askW << "x" << c.askH;
    }
}

}  // namespace
}  // namespace eng
