#pragma once
#include <functional>

#include "engine/app/engine.h"
#include "engine/app/sdl_input.h"
#include "engine/render/gl/window.h"

namespace eng {

// One turn of the real-time loop, in the order the app needs it.
struct RealtimeHooks {
    std::function<void(InputSink&)> poll;           // device input into the sink
    std::function<double(double measuredMs)> step;  // one engine frame; returns content time
    std::function<void()> draw;                     // draw and show the frame
    std::function<bool()> done;
};

// Runs frames at the display's rate until done(): each frame steps by the measured wall time since the last
// (the clock caps a stall at 100 ms), so content time follows real time without drifting. Swapping with vsync
// paces the loop; without vsync it sleeps to about 60 frames per second.
void runRealtimeLoop(const RealtimeHooks& hooks, int refreshHz);

// The loop for an engine in a window: SDL input to the engine's queues, the engine's frame, the renderer's
// draw with the window's current size.
inline void runRealtime(Engine& engine, Window& window, Renderer& renderer) {
    struct Sink : InputSink {
        Engine& e;
        explicit Sink(Engine& en) : e(en) {}
        void touch(int64_t id, TouchPhase ph, float x, float y) override { e.queueTouch(id, ph, x, y); }
        void key(const std::string& n, const std::string& ph) override { e.queueKey(n, ph); }
        void quit() override { e.requestQuit(); }
    };
    Sink sink(engine);
    auto oldRender = engine.render;
    engine.render = [&] {
        Viewport vp = window.viewport();
        engine.setScreenSize(vp.pixelW, vp.pixelH);
        renderer.drawFrame(engine.stage, vp, engine.clock.nowMs());
        renderer.present();
    };
    RealtimeHooks h;
    h.poll = [&](InputSink&) { pollSdlEvents(window, sink); };
    h.step = [&](double ms) { return engine.step(ms); };
    h.draw = [] {};
    h.done = [&] { return engine.quitRequested(); };
    runRealtimeLoop(h, window.refreshRate());
    engine.render = oldRender;
}

}  // namespace eng
