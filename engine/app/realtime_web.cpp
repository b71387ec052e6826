#include <emscripten.h>

#include "engine/app/realtime.h"

namespace eng {
namespace {

struct NoSink : InputSink {
    void touch(int64_t, TouchPhase, float, float) override {}
    void key(const std::string&, const std::string&) override {}
    void quit() override {}
};

struct Loop {
    RealtimeHooks hooks;
    double frameMs = 1000.0 / 60;
    double last = 0;
    bool first = true;
    NoSink none;
};

void turn(void* arg) {
    Loop& l = *static_cast<Loop*>(arg);
    if (l.hooks.done()) {
        emscripten_cancel_main_loop();
        return;
    }
    if (l.hooks.poll) l.hooks.poll(l.none);
    double now = emscripten_get_now();
    // Measured, not assumed: the browser may slow its frames (a hidden tab), and content follows real time.
    double measured = l.first ? l.frameMs : now - l.last;
    l.first = false;
    l.last = now;
    l.hooks.step(measured);
    if (l.hooks.draw) l.hooks.draw();
}

}  // namespace

// The browser owns the loop: one turn per animation frame, paced by the display. This call does not return;
// the caller's stack, which the hooks point into, stays as it is while the page lives.
void runRealtimeLoop(const RealtimeHooks& hooks, int refreshHz) {
    static Loop loop;
    loop.hooks = hooks;
    loop.frameMs = 1000.0 / (refreshHz > 0 ? refreshHz : 60);
    emscripten_set_main_loop_arg(turn, &loop, 0, 1);
}

}  // namespace eng
