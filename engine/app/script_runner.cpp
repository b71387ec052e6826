#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/render/gl/window.h"
#include "engine/render/renderer.h"

namespace eng {

int App::runScript(const std::vector<ScriptEvent>& events) {
    struct Timed {
        double ms;
        std::function<void()> fn;
    };
    struct Gesture {
        double startMs, durationMs;
        std::vector<float> pts;  // polyline x, y pairs
    };
    std::vector<Timed> later;
    std::vector<Gesture> gestures;
    size_t next = 0;

    auto pointAt = [](const Gesture& g, double f, float& x, float& y) {
        // Along the polyline by length, so the finger moves at one speed.
        const size_t n = g.pts.size() / 2;
        double total = 0;
        for (size_t i = 1; i < n; ++i)
            total += std::hypot(g.pts[2 * i] - g.pts[2 * i - 2], g.pts[2 * i + 1] - g.pts[2 * i - 1]);
        double want = std::clamp(f, 0.0, 1.0) * total;
        x = g.pts[2 * n - 2];
        y = g.pts[2 * n - 1];
        for (size_t i = 1; i < n; ++i) {
            double seg = std::hypot(g.pts[2 * i] - g.pts[2 * i - 2], g.pts[2 * i + 1] - g.pts[2 * i - 1]);
            if (want <= seg && seg > 0) {
                double u = want / seg;
                x = static_cast<float>(g.pts[2 * i - 2] + u * (g.pts[2 * i] - g.pts[2 * i - 2]));
                y = static_cast<float>(g.pts[2 * i - 1] + u * (g.pts[2 * i + 1] - g.pts[2 * i - 1]));
                return;
            }
            want -= seg;
        }
    };

    // Lines are timed by the run's frames. That is content time until the window loses the focus: then
    // content time stands still while the frames, and so the lines, go on (a later `focus gained` comes).
    int64_t frames = 0;
    bool quit = false;
    bool shownOnce = false;
    std::chrono::steady_clock::time_point lastShown;
    while (!quit) {
        const double frameMs = static_cast<double>(++frames) * 1000.0 / 60.0;
        const double due = frameMs + 1e-6;
        std::vector<const ScriptEvent*> after;

        // Follow-ups first (tap and key releases), then this frame's script lines in file order.
        for (size_t i = 0; i < later.size();) {
            if (later[i].ms <= due) {
                auto fn = std::move(later[i].fn);
                later.erase(later.begin() + static_cast<long>(i));
                fn();
            } else {
                ++i;
            }
        }
        std::vector<size_t> startedNow;
        for (; next < events.size() && events[next].ms <= due; ++next) {
            const ScriptEvent& e = events[next];
            using K = ScriptEvent::Kind;
            switch (e.kind) {
                case K::Down: engine.queueTouch(e.finger, TouchPhase::Began, e.points[0], e.points[1]); break;
                case K::Move: engine.queueTouch(e.finger, TouchPhase::Moved, e.points[0], e.points[1]); break;
                case K::Up: engine.queueTouch(e.finger, TouchPhase::Ended, e.points[0], e.points[1]); break;
                case K::Tap: {
                    float x = e.points[0], y = e.points[1];
                    engine.queueTouch(1, TouchPhase::Began, x, y);
                    later.push_back({e.ms + 50, [this, x, y] { engine.queueTouch(1, TouchPhase::Ended, x, y); }});
                    break;
                }
                case K::Drag:
                case K::Path: {
                    engine.queueTouch(1, TouchPhase::Began, e.points[0], e.points[1]);
                    gestures.push_back({e.ms, e.durationMs, e.points});
                    startedNow.push_back(gestures.size() - 1);
                    break;
                }
                case K::Key:
                    // F11 is the window's own key, as in play; the game never sees it.
                    if (e.name == "F11") {
                        if (e.phase != "up" && window_ && !options.headless) {
                            window_->toggleFullscreen();
                            syncScreen();
                        }
                        break;
                    }
                    if (e.phase.empty()) {
                        engine.queueKey(e.name, "down");
                        std::string name = e.name;
                        later.push_back({e.ms + 50, [this, name] { engine.queueKey(name, "up"); }});
                    } else {
                        engine.queueKey(e.name, e.phase);
                    }
                    break;
                case K::Pad:
                    // The script's controller is the one plugged in since the start.
                    if (e.phase.empty()) {
                        engine.queuePadButton(0, e.name, "down");
                        std::string name = e.name;
                        later.push_back({e.ms + 50, [this, name] { engine.queuePadButton(0, name, "up"); }});
                    } else {
                        engine.queuePadButton(0, e.name, e.phase);
                    }
                    break;
                case K::PadStick: engine.queuePadStick(0, e.points[0], e.points[1]); break;
                case K::PadUnplug: engine.queuePadRemoved(0); break;
                case K::Alert:
                    if (!alerts || !alerts->press(e.button))
                        log::line("script line " + std::to_string(e.line) + ": no alert button " +
                                  std::to_string(e.button) + " to press");
                    break;
                case K::Resize: resizeTo(e.width, e.height); break;
                case K::Focus:  // at the end of the frame, so a dump beside it sees the state it left or found
                case K::Screenshot:
                case K::Dump:
                case K::Quit: after.push_back(&e); break;
            }
        }
        for (size_t i = 0; i < gestures.size();) {
            Gesture& g = gestures[i];
            const bool justStarted = std::find(startedNow.begin(), startedNow.end(), i) != startedNow.end();
            float x = 0, y = 0;
            if (frameMs + 1e-6 >= g.startMs + g.durationMs) {
                pointAt(g, 1.0, x, y);
                engine.queueTouch(1, TouchPhase::Ended, x, y);
                gestures.erase(gestures.begin() + static_cast<long>(i));
                for (auto& s : startedNow)
                    if (s > i) --s;
                continue;
            }
            if (!justStarted) {
                pointAt(g, (frameMs - g.startMs) / g.durationMs, x, y);
                engine.queueTouch(1, TouchPhase::Moved, x, y);
            }
            ++i;
        }

        syncScreen();
        if (window_ && !options.headless) {
            // The window shows the run at the display's pace: content frames that come faster are stepped
            // but not drawn (a screenshot still draws its own). Timed runs draw every frame they measure.
            const auto now = std::chrono::steady_clock::now();
            if (frameTimes_.isOpen() || !shownOnce || now - lastShown >= std::chrono::microseconds(1000000 / 60)) {
                stepDrawPresent(Clock::kFixedStepMs);
                // A shown frame's wall time: its step and its draw.
                frameSummary_.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - now).count());
                lastShown = std::chrono::steady_clock::now();
                shownOnce = true;
            } else {
                engine.step();
            }
            if (windowClosed()) break;
        } else {
            engine.step();
            releaseAfterUndrawnStep();
        }

        for (const ScriptEvent* e : after) {
            if (e->kind == ScriptEvent::Kind::Quit) {
                quit = true;
                break;
            }
            if (e->kind == ScriptEvent::Kind::Focus) {
                setFocused(e->phase == "gained");
                continue;
            }
            std::string why;
            if (e->kind == ScriptEvent::Kind::Screenshot) {
                if (!screenshot(e->name, &why)) log::line("screenshot " + e->name + " failed: " + why);
            } else {
                std::ofstream f(e->name);
                f << dump().dump() << "\n";
                if (!f) log::line("dump " + e->name + " could not be written");
            }
        }
        if (engine.quitRequested()) break;
        const bool linesDone = next >= events.size() && later.empty() && gestures.empty();
        if (options.exitAfterMs) {
            if (engine.clock.nowMs() + 1e-6 >= *options.exitAfterMs) break;
            // Without a line left to give the focus back, content time would never reach the end.
            if (engine.suspended() && linesDone) break;
        } else if (linesDone) {
            break;
        }
    }
    return 0;
}

}  // namespace eng
