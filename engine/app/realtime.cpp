#include "engine/app/realtime.h"

#include <SDL.h>

namespace eng {

void runRealtimeLoop(const RealtimeHooks& h, int refreshHz) {
    struct NoSink : InputSink {
        void touch(int64_t, TouchPhase, float, float) override {}
        void key(const std::string&, const std::string&) override {}
        void quit() override {}
    } none;
    const double frameMs = 1000.0 / (refreshHz > 0 ? refreshHz : 60);
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    bool first = true;
    while (!h.done()) {
        if (h.poll) h.poll(none);
        Uint64 now = SDL_GetPerformanceCounter();
        // Measured, not assumed: content time is the sum of real frame times, so it cannot drift.
        double measured =
            first ? frameMs : static_cast<double>(now - last) * 1000.0 / static_cast<double>(freq);
        first = false;
        last = now;
        h.step(measured);
        if (h.draw) h.draw();
        // Without vsync (or a window that is not shown) a frame would take no time at all.
        double spent =
            static_cast<double>(SDL_GetPerformanceCounter() - now) * 1000.0 / static_cast<double>(freq);
        if (spent < frameMs - 1.0) SDL_Delay(static_cast<Uint32>(frameMs - spent - 0.5));
    }
}

}  // namespace eng
