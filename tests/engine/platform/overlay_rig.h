/*
 * Drives a stage by hand for a test and records what comes out. Construction hooks the trace and
 * the process-wide log sink and puts a touch-counting rectangle in the scene layer; a test then
 * steps time, sends taps, and searches the captured events and console lines. The hooks hold the
 * rig's address, so it must stay where it was built.
 */
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/errors.h"
#include "engine/core/frame_listeners.h"
#include "engine/core/log.h"
#include "engine/core/timers.h"
#include "engine/core/trace.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/input/touch_router.h"

namespace eng::test {

// A scene layer with a touch counter over the whole content, the overlay above it, and a frame loop of
// timers and frame listeners; trace and console captured.
struct OverlayRig {
    // Members are built in this order and refer to earlier ones: trace to the clock, timers and
    // touch to errors, touch to the stage.
    Clock clock;
    Trace trace{clock};
    ErrorSink errors;
    Timers timers{&errors};
    FrameListeners frames;
    Stage stage;
    TouchRouter touch{stage, &errors};
    std::shared_ptr<Group> scene = stage.root().make<Group>();
    std::shared_ptr<Group> overlay = stage.root().make<Group>();
    int sceneTouches = 0, sceneTaps = 0;
    std::vector<nlohmann::json> events;
    std::vector<std::string> console;
    int64_t nextTouch = 1;

    OverlayRig() {
        trace.setListener([this](const nlohmann::json& e) { events.push_back(e); });
        log::setSink([this](const std::string& s) { console.push_back(s); });
        errors.setTrace(&trace);
        auto bg = scene->make<Rect>(480.0f, 320.0f);
        bg->x = 240;
        bg->y = 160;
        bg->onTouch = [this](TouchEvent&) { return ++sceneTouches, true; };
        bg->onTap = [this](TapEvent&) { return ++sceneTaps, true; };
    }
    ~OverlayRig() { log::setSink(nullptr); }

    void frame() {
        clock.advance();
        timers.update(clock.nowMs());
        frames.run(clock.nowMs(), &errors);
    }
    // The 1e-9 absorbs rounding in summed steps: a clock at 99.9999999999 counts as 100 and gets
    // no extra frame. Does nothing when ms is already reached.
    void runTo(double ms) {
        while (clock.nowMs() + 1e-9 < ms) frame();
    }
    void tap(float x, float y) {
        int64_t id = nextTouch++;
        touch.dispatch(id, TouchPhase::Began, x, y, clock.nowMs());
        // Stamped 50 ms after the Began although the clock does not move, so no timer runs between
        // the two.
        touch.dispatch(id, TouchPhase::Ended, x, y, clock.nowMs() + 50);
    }
    // Content position of a named object's origin anywhere in the tree.
    static DisplayObject* find(DisplayObject& o, const std::string& name) {
        // The object itself is tested before its children, depth first, so with duplicate names
        // the outermost on the first matching branch wins.
        if (o.name == name) return &o;
        if (auto* g = dynamic_cast<Group*>(&o))
            for (auto& c : g->children())
                if (auto* f = find(*c, name)) return f;
        return nullptr;
    }
    std::vector<nlohmann::json> named(const std::string& event) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : events)
            if (e["event"] == event) out.push_back(e);
        return out;
    }
    // The needle is compared with the events' JSON text, keys included, where quotes and
    // backslashes appear escaped.
    bool anywhere(const std::string& needle) const {
        for (const auto& e : events)
            if (e.dump().find(needle) != std::string::npos) return true;
        for (const auto& l : console)
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }
};

}  // namespace eng::test
