#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <variant>

#include "engine/core/clock.h"
#include "engine/core/errors.h"
#include "engine/core/frame_listeners.h"
#include "engine/core/random.h"
#include "engine/core/timers.h"
#include "engine/core/trace.h"
#include "engine/core/transitions.h"
#include "engine/display/stage.h"
#include "engine/display/viewport.h"
#include "engine/input/touch_router.h"
#include "engine/input/virtual_pointer.h"
#include "engine/scene/scene_manager.h"

namespace eng {

// Something the frame loop advances after the stage (physics, skeletons) or before timers (audio).
struct FrameHook {
    virtual ~FrameHook() = default;
    virtual void update(double nowMs, double dtMs) = 0;
};

// The engine the game runs on: one clock, one tree, one frame order. Owns no window; the real-time loop
// and the scripted runner drive it, and tests drive it directly.
class Engine {
public:
    explicit Engine(Clock::Mode mode = Clock::Mode::FixedStep, uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Clock clock;
    Trace trace{clock};
    ErrorSink errors;
    Random random;
    Timers timers{&errors};
    Transitions transitions{&errors};
    FrameListeners frameListeners;
    Stage stage;
    // The window the content is letter-boxed into.
    Viewport screen;
    // The scenes live in their own layer; what is created on the stage later (the curtain) lies above.
    std::shared_ptr<Group> sceneLayer;
    // Above everything: engine dialogs (alerts, the ad overlay).
    std::shared_ptr<Group> overlayLayer;
    TouchRouter touch{stage, &errors};
    KeyRouter keys{&errors};
    // The finger of keys and controllers: it gets the keys the key handler leaves, and its touches are
    // routed like any finger's. Its layer lies above the overlay and follows it; the game draws into it.
    VirtualPointer pointer;
    std::shared_ptr<Group> pointerLayer;
    std::unique_ptr<SceneManager> scenes;

    // Hooks run each frame: early (after input, before timers: queued audio callbacks), late (after the
    // stage has advanced: physics, skeletons) and the draw.
    std::vector<FrameHook*> earlyHooks;
    std::vector<FrameHook*> lateHooks;
    std::function<void()> render;

    // The window's drawable became w by h pixels (a resize, maximising, full screen): the screen follows
    // and every screen listener runs, in the order added, before the frame's input. Nothing when unchanged.
    void setScreenSize(int w, int h);
    void addScreenListener(std::function<void()> l) { screenListeners_.push_back(std::move(l)); }

    // Queues input for the next frame, as a device would.
    void queueTouch(int64_t id, TouchPhase phase, float x, float y);
    void queueKey(const std::string& name, const std::string& phase);
    // The mouse moved with no button down: only the pointer cares (it hides).
    void queueHover(float x, float y);
    // A game controller's button by SDL's name, its left stick, its removal. "b" is the back key.
    void queuePadButton(int pad, const std::string& button, const std::string& phase);
    void queuePadStick(int pad, float x, float y);
    void queuePadRemoved(int pad);

    // One frame in the fixed order: input, timers, transitions, frame listeners, sprites/emitters/physics,
    // render. Returns the content time after the frame.
    double step(double measuredMs = Clock::kFixedStepMs);
    // Steps until content time reaches ms (fixed step).
    void runUntil(double ms);

    // Held while the window has no focus: content time stands still, so timers, transitions, listeners,
    // sprites, emitters and physics hold, and queued input waits. The first frame after resumes by one
    // frame's step, whatever time went by meanwhile.
    void setSuspended(bool on);
    bool suspended() const { return suspended_; }

    bool quitRequested() const { return quit_ || keys.quitRequested(); }
    void requestQuit() { quit_ = true; }

private:
    struct TouchInput {
        int64_t id;
        TouchPhase phase;
        float x, y;
    };
    struct KeyInput {
        std::string name, phase;
    };
    struct HoverInput {
        float x, y;
    };
    struct PadInput {
        enum class What { Button, Stick, Removed } what;
        int pad;
        std::string button, phase;
        float x = 0, y = 0;
    };
    std::deque<std::variant<TouchInput, KeyInput, HoverInput, PadInput>> input_;
    void deliver(const PadInput& p);
    void deliverKey(const KeyEvent& ev);
    // The controllers whose B (the back key) is down: one that goes away lets it go.
    std::set<int> padBackHeld_;
    std::vector<std::function<void()>> screenListeners_;
    bool quit_ = false;
    bool suspended_ = false;
    bool resuming_ = false;
};

}  // namespace eng
