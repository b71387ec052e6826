// The real program in a window: the window manager takes the focus away for 1.5 s and gives it back. Content
// time stands still meanwhile and goes on by a frame at a time afterwards; the sound on the device is held.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "tests/engine/render/wall_deadline.h"

namespace eng {
namespace {

std::atomic<int> gDevicePaused{-1};

void pushFocus(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    e.window.event = what;
    SDL_PushEvent(&e);
}

TEST(RealtimeFocus, TheGameHoldsWhileAnotherWindowHasTheFocus) {
    const auto dir = std::filesystem::temp_directory_path() / ("cw_rtfocus_" + std::to_string(getpid()));
    log::setSink([](const std::string&) {});
    {
        Options o;
        o.assets = CARWASH_ASSET_DIR;
        o.dataDir = (dir / "data").string();
        o.windowW = 240;
        o.windowH = 160;
        o.exitAfterMs = 1000;
        App app(o);
        std::string error;
        ASSERT_TRUE(app.init(&error)) << error;
        // The X server's own focus change (SDL hands it on a moment late) must come before the test's, or
        // under load it lands in the middle of the hold and ends it early.
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        SDL_SetWindowInputFocus(window);
        for (const Uint64 until = SDL_GetTicks64() + 20000;
             !(SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) && SDL_GetTicks64() < until;) {
            SDL_PumpEvents();
            SDL_Delay(10);
        }
        ASSERT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) << "the window never got the focus";
        std::vector<std::string> system;
        app.systemEvents->addListener([&](const SystemEvent& e) { system.push_back(e.type); });
        ASSERT_STREQ(app.audio->backendName(), "sdl_mixer") << "the device is under test: SDL_AUDIODRIVER=dummy";
        const SoundId tone = app.audio->load("sounds/Orlin/MainTheme.mp3");
        app.audio->play(tone, {.channel = 1, .loops = -1});

        double lostAt = -1;
        Uint64 lostWall = 0, resumedWall = 0;
        app.engine.frameListeners.add([&](double now) {
            if (lostAt < 0 && now >= 300) {
                lostAt = now;
                lostWall = SDL_GetTicks64();
                pushFocus(SDL_WINDOWEVENT_FOCUS_LOST);
                // Nothing runs on the game's clock now: the window manager answers on a timer of its own.
                SDL_AddTimer(
                    1500,
                    [](Uint32, void*) -> Uint32 {
                        gDevicePaused = Mix_PausedMusic();  // the theme on the game's channel 1 streams
                        pushFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
                        return 0;
                    },
                    nullptr);
            } else if (lostAt >= 0 && !resumedWall) {
                resumedWall = SDL_GetTicks64();
                // One frame's step: neither the time away nor the clock's 100 ms cap of a stall.
                EXPECT_LE(now - lostAt, Clock::kFixedStepMs + 1e-9) << "content time moved in the background";
            }
        });
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0) << SDL_GetError();
        const rt::WallDeadline deadline(60000);
        ASSERT_TRUE(deadline.armed()) << SDL_GetError();
        EXPECT_EQ(app.runRealTime(), 0);
        ASSERT_FALSE(deadline.passed()) << "the run did not end within a minute; content time reached "
                                        << app.engine.clock.nowMs() << " ms";
        EXPECT_GE(resumedWall - lostWall, 1400u);
        EXPECT_EQ(system, (std::vector<std::string>{"applicationSuspend", "applicationResume"}));
        EXPECT_EQ(gDevicePaused, 1) << "the music played on in the background";
        EXPECT_TRUE(app.audio->isPlaying(1));
        EXPECT_EQ(Mix_PausedMusic(), 0);
        EXPECT_GE(app.engine.clock.nowMs(), 1000);
    }
    log::setSink(nullptr);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace eng
