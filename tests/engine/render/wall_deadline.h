#pragma once
// A windowed run that must end within so many seconds of wall time. Past that, the run is told to quit as a
// closed window would tell it, so a stuck run fails its test with a message instead of hanging until ctest
// kills it (content time can stand still for good, e.g. while the window has no focus).
#include <SDL.h>

#include <atomic>

namespace rt {

class WallDeadline {
public:
    explicit WallDeadline(Uint32 ms) {
        fired_ = false;
        if (SDL_InitSubSystem(SDL_INIT_TIMER) == 0) id_ = SDL_AddTimer(ms, &WallDeadline::fire, nullptr);
    }
    ~WallDeadline() {
        if (id_) SDL_RemoveTimer(id_);
    }
    WallDeadline(const WallDeadline&) = delete;
    WallDeadline& operator=(const WallDeadline&) = delete;

    bool armed() const { return id_ != 0; }
    bool passed() const { return fired_; }

private:
    // A static flag: the timer thread may still be inside this after the object is gone.
    static inline std::atomic<bool> fired_{false};

    static Uint32 fire(Uint32, void*) {
        fired_ = true;
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        return 0;
    }

    SDL_TimerID id_ = 0;
};

}  // namespace rt
