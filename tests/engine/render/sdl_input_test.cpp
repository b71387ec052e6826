/*
 * Checks how SDL events become calls on an input sink. A test pushes made-up events into SDL's
 * queue, or works a virtual controller, then has pollSdlEvents drain the queue into a sink that
 * logs every call as a short string. The log is compared with the expected strings, or the
 * window's own state is checked. Events take effect only when polled, so each push has to be
 * followed by a poll before anything is asserted.
 */
#include "engine/app/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/gl/window.h"

namespace eng {
namespace {

// A real (Xvfb) window: the full-screen toggle needs one that is not headless.
struct SdlInputTest : ::testing::Test {
    std::unique_ptr<Window> window;
    // Keeps the calls in order of arrival. Touches and hovers are logged without their
    // coordinates, so tests can tell that one happened but not where.
    struct Sink : InputSink {
        std::vector<std::string> got;
        void touch(int64_t, TouchPhase, float, float) override { got.push_back("touch"); }
        void key(const std::string& n, const std::string& ph) override { got.push_back(n + "." + ph); }
        void quit() override { got.push_back("quit"); }
        void focus(bool gained) override { got.push_back(gained ? "focus.gained" : "focus.lost"); }
        void hover(float, float) override { got.push_back("hover"); }
        void padButton(int, const std::string& b, bool down) override {
            got.push_back("pad." + b + (down ? ".down" : ".up"));
        }
        void padStick(int, float x, float y) override {
            // Rounded to tenths so that small inaccuracies in the axis scaling do not matter: 0.98
            // is logged as 10 and 0.04 as 0.
            got.push_back("stick " + std::to_string(int(std::lround(x * 10))) + " " +
                          std::to_string(int(std::lround(y * 10))));
        }
        void padRemoved(int) override { got.push_back("removed"); }
    } sink;

    void SetUp() override {
        WindowOptions o;
        o.width = 320;
        o.height = 200;
        std::string err;
        window = Window::open(o, &err);
        ASSERT_TRUE(window) << err;
        // Pumping first brings the waiting window events into the queue, where the flush can
        // remove them. Flushed without it, they could still turn up in a test's first poll.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the window's own shown/exposed events
    }
    // Carries the window's own id, as a real key press in it would. The event is only queued here;
    // several pushes can be handled by one poll, in the order they were pushed.
    void pushKey(SDL_Keycode k, bool down, Uint16 mod = KMOD_NONE, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window->sdlWindow()));
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
        // negative number on error.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void pushWindow(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window->sdlWindow()));
        e.window.event = what;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Returns what the sink heard during this call alone, since the log is emptied first. Focus
    // entries are dropped from the result but stay in sink.got, where the focus test looks for
    // them.
    std::vector<std::string> poll() {
        sink.got.clear();
        pollSdlEvents(*window, sink);
        std::vector<std::string> out;
        // The window manager's own reactions (focus, exposure) are not what is under test here.
        for (auto& g : sink.got)
            if (g.rfind("focus.", 0) != 0) out.push_back(g);
        return out;
    }
};

TEST_F(SdlInputTest, DesktopKeysBecomeTheGamesDeviceKeysDownAndUp) {
    const std::pair<SDL_Keycode, const char*> keys[] = {
        {SDLK_ESCAPE, "back"},      {SDLK_BACKSPACE, "back"},       {SDLK_AC_BACK, "back"},
        {SDLK_PLUS, "volumeUp"},    {SDLK_EQUALS, "volumeUp"},      {SDLK_KP_PLUS, "volumeUp"},
        {SDLK_VOLUMEUP, "volumeUp"}, {SDLK_MINUS, "volumeDown"},    {SDLK_KP_MINUS, "volumeDown"},
        {SDLK_VOLUMEDOWN, "volumeDown"},
    };
    for (auto [k, name] : keys) {
        // Three events go in and two entries must come out: the repeated press in the middle
        // leaves no trace.
        pushKey(k, true);
        pushKey(k, true, KMOD_NONE, true);  // auto-repeat is one press, not many
        pushKey(k, false);
        EXPECT_EQ(poll(), (std::vector<std::string>{std::string(name) + ".down", std::string(name) + ".up"}))
            << SDL_GetKeyName(k);
    }
    // Every other key by SDL's own name: the pointer and the short cuts pick theirs.
    const std::pair<SDL_Keycode, const char*> named[] = {
        {SDLK_a, "A"}, {SDLK_SPACE, "Space"}, {SDLK_RETURN, "Return"}, {SDLK_LEFT, "Left"}, {SDLK_1, "1"},
    };
    for (auto [k, name] : named) {
        pushKey(k, true);
        pushKey(k, false);
        EXPECT_EQ(poll(), (std::vector<std::string>{std::string(name) + ".down", std::string(name) + ".up"}));
    }
}

// The full-screen state carries over from step to step: off at the start, on after F11, off after
// Alt+Return, on after Alt with the keypad's Enter. The empty polls also cover the key releases,
// which must not reach the sink either.
TEST_F(SdlInputTest, F11AndAltEnterToggleFullScreenAndReachNoGameKey) {
    ASSERT_FALSE(window->fullscreen());
    pushKey(SDLK_F11, true);
    pushKey(SDLK_F11, false);
    EXPECT_TRUE(poll().empty());
    EXPECT_TRUE(window->fullscreen());
    pushKey(SDLK_RETURN, true, KMOD_LALT);
    pushKey(SDLK_RETURN, false, KMOD_LALT);
    EXPECT_TRUE(poll().empty());
    EXPECT_FALSE(window->fullscreen());
    pushKey(SDLK_KP_ENTER, true, KMOD_RALT);
    // Were the repeat counted, the window would toggle twice and end up not full screen, failing
    // the check below.
    pushKey(SDLK_KP_ENTER, true, KMOD_RALT, true);  // held down: one toggle
    EXPECT_TRUE(poll().empty());
    EXPECT_TRUE(window->fullscreen());
    pushKey(SDLK_RETURN, true);  // Enter alone is no toggle
    // The result is ignored because a plain Return does reach the sink as a key; the call is
    // needed so that the event is handled before the state is checked.
    poll();
    EXPECT_TRUE(window->fullscreen());
}

TEST_F(SdlInputTest, ClosingTheWindowQuitsAndFocusChangesReachTheSink) {
    pushWindow(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(poll(), (std::vector<std::string>{"quit"}));
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    EXPECT_EQ(poll(), (std::vector<std::string>{"quit"}));

    // Polls directly instead of through poll(), which would strip the very entries wanted here, so
    // the log has to be emptied by hand.
    sink.got.clear();
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    // Minimizing counts as losing focus, which is why three window events give lost, gained, lost.
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    pollSdlEvents(*window, sink);
    std::vector<std::string> focus;
    for (auto& g : sink.got)
        if (g.rfind("focus.", 0) == 0) focus.push_back(g);
    EXPECT_EQ(focus, (std::vector<std::string>{"focus.lost", "focus.gained", "focus.lost"}));
}

// A controller plugged in while the game runs: SDL's virtual one stands in for the hardware.
TEST_F(SdlInputTest, AControllerPluggedInLaterIsHeardAndItsRemovalReported) {
    // Comes before the virtual controller is attached, so that the controller arrives as a newly
    // plugged device and not as one present from the start.
    enableControllers();
    EXPECT_TRUE(poll().empty()) << "none plugged in: nothing";
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    // This poll also has a job: it handles the device's arrival and opens it.
    // SDL_JoystickFromInstanceID finds only opened joysticks, so without it joy would be null.
    EXPECT_TRUE(poll().empty());  // opened, nothing pressed yet
    SDL_Joystick* joy = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joy, nullptr) << "the plugged controller was not opened";
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // The virtual button and axis values are only stored until an update, which turns them into
    // events for the next poll.
    SDL_JoystickUpdate();
    auto got = poll();
    // Looks for the two entries without fixing their order or ruling out others. The axis at its
    // maximum of 32767 is logged as 10 tenths.
    EXPECT_NE(std::find(got.begin(), got.end(), "pad.a.down"), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "stick 10 0"), got.end());
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    SDL_JoystickUpdate();
    got = poll();
    // Counted, not just searched for, so that a removal reported twice fails too.
    EXPECT_EQ(std::count(got.begin(), got.end(), "removed"), 1);
}

TEST_F(SdlInputTest, TheMouseMovingWithNoButtonDownIsAHover) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window->sdlWindow()));
    e.motion.x = 10;
    e.motion.y = 10;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    // The first motion only sets a known position, so its result is not checked.
    poll();  // where the mouse is
    // The window changing under a mouse that stands still moves no mouse.
    pushWindow(SDL_WINDOWEVENT_SIZE_CHANGED);
    // The first motion after the size change is swallowed even though x jumps from 10 to 200; it
    // becomes the new starting point. The next one, from 200 to 210, is a hover again. The event
    // can be reused because SDL copies it when it is pushed.
    e.motion.x = 200;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    EXPECT_TRUE(poll().empty());
    e.motion.x = 210;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    EXPECT_EQ(poll(), (std::vector<std::string>{"hover"}));
}

TEST_F(SdlInputTest, TheWindowIconIsReadFromThePngTheAssetsHold) {
    EXPECT_TRUE(window->setIcon(std::string(CARWASH_ASSET_DIR) + "/icons/hicolor/64x64/apps/carwash.png"));
    // A path with no file behind it is reported by the return value.
    EXPECT_FALSE(window->setIcon(std::string(CARWASH_ASSET_DIR) + "/icons/none.png"));
}

}  // namespace
}  // namespace eng
