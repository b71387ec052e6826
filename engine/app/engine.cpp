/*
 * Runs one frame of the program at a time over a shared clock, stage and input queue. Input
 * arriving between frames is only queued; step() advances the clock, hands the queued events to
 * touch, keys or the pointer, then runs the early hooks, timers, transitions, scenes, frame
 * listeners, stage and late hooks in that order. Keys that no handler takes, pad buttons and
 * sticks drive the virtual pointer, which feeds its own touches back into the same touch dispatch.
 * While suspended, a step changes nothing and the queue waits.
 */
#include "engine/app/engine.h"

#include <algorithm>

namespace eng {

// Only the scene layer joins the stage here; the overlay and pointer layers are attached by the
// first step().
Engine::Engine(Clock::Mode mode, uint64_t seed) : clock(mode), random(seed) {
    errors.setTrace(&trace);
    sceneLayer = stage.root().make<Group>();
    sceneLayer->name = "scenes";
    overlayLayer = std::make_shared<Group>();
    overlayLayer->name = "overlay";
    pointerLayer = std::make_shared<Group>();
    pointerLayer->name = "pointer";
    pointerLayer->isVisible = false;
    pointer.setTouchOut([this](TouchPhase ph, float x, float y) {
        touch.dispatch(VirtualPointer::kTouchId, ph, x, y, clock.nowMs());
    });
    scenes = std::make_unique<SceneManager>(*sceneLayer, &errors, &trace);
    errors.setListener([this](const std::string& m) { scenes->reportError(m); });
}

Engine::~Engine() {
    // Scenes first: their destroy may still touch timers and the tree.
    scenes.reset();
    timers.cancelAll();
    frameListeners.clear();
}

void Engine::setScreenSize(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    // App calls this several times a frame, so the listeners must run only when the size really
    // changed.
    if (w == screen.pixelW && h == screen.pixelH) return;
    screen.pixelW = w;
    screen.pixelH = h;
    for (auto& l : screenListeners_) errors.guard("resize", [&] { l(); });
}

void Engine::queueTouch(int64_t id, TouchPhase phase, float x, float y) {
    input_.push_back(TouchInput{id, phase, x, y});
}

void Engine::queueKey(const std::string& name, const std::string& phase) { input_.push_back(KeyInput{name, phase}); }

void Engine::queueHover(float x, float y) { input_.push_back(HoverInput{x, y}); }

void Engine::queuePadButton(int pad, const std::string& button, const std::string& phase) {
    input_.push_back(PadInput{PadInput::What::Button, pad, button, phase});
}

void Engine::queuePadStick(int pad, float x, float y) {
    input_.push_back(PadInput{PadInput::What::Stick, pad, {}, {}, x, y});
}

void Engine::queuePadRemoved(int pad) { input_.push_back(PadInput{PadInput::What::Removed, pad, {}, {}}); }

void Engine::deliverKey(const KeyEvent& ev) {
    if (!keys.dispatch(ev)) pointer.key(ev.keyName, ev.phase);
}

void Engine::deliver(const PadInput& p) {
    switch (p.what) {
        case PadInput::What::Button:
            if (p.button == "b") {
                if (p.phase == "down") padBackHeld_.insert(p.pad);
                else if (!padBackHeld_.erase(p.pad)) break;
                deliverKey(KeyEvent{"back", p.phase});
            } else {
                pointer.padButton(p.pad, p.button, p.phase == "down");
            }
            break;
        case PadInput::What::Stick: pointer.padStick(p.pad, p.x, p.y); break;
        case PadInput::What::Removed:
            // Nothing it held stays down: a back key held on it is let go too.
            if (padBackHeld_.erase(p.pad)) deliverKey(KeyEvent{"back", "up"});
            pointer.padRemoved(p.pad);
            break;
    }
}

void Engine::setSuspended(bool on) {
    if (on == suspended_) return;
    suspended_ = on;
    if (!on) resuming_ = true;
}

double Engine::step(double measuredMs) {
    if (suspended_) return clock.nowMs();
    if (resuming_) {
        resuming_ = false;
        // The time measured across a pause may be long; the first step after it advances by one
        // fixed step at most.
        measuredMs = std::min(measuredMs, Clock::kFixedStepMs);
    }
    const double dt = clock.advance(measuredMs);
    const double now = clock.nowMs();
    // Handlers run during input delivery, before the update calls below, so the new time has to be
    // set first.
    timers.setNow(now);
    transitions.setNow(now);
    scenes->setNow(now);

    // The overlay stays on top of whatever the game put on the stage, and the pointer on top of it.
    Group& root = stage.root();
    if (overlayLayer->parent() != &root) root.insert(overlayLayer);
    if (pointerLayer->parent() != &root) root.insert(pointerLayer);
    const size_t top = root.numChildren();
    // Both layers are in the root by now, so top is at least 2. The pointer is moved last and
    // therefore ends up above the overlay.
    if (root.child(top - 1) != pointerLayer.get() || root.child(top - 2) != overlayLayer.get()) {
        overlayLayer->toFront();
        pointerLayer->toFront();
    }

    // Taking the queue out first lets a handler queue more input safely; it is delivered on the
    // next step.
    auto pending = std::move(input_);
    input_.clear();
    for (auto& ev : pending) {
        if (auto* t = std::get_if<TouchInput>(&ev)) {
            // A real finger or mouse: the pointer makes way.
            pointer.realPointerUsed(t->x, t->y);
            touch.dispatch(t->id, t->phase, t->x, t->y, now);
        } else if (auto* k = std::get_if<KeyInput>(&ev)) {
            deliverKey(KeyEvent{k->name, k->phase});
        } else if (auto* h = std::get_if<HoverInput>(&ev)) {
            pointer.realPointerUsed(h->x, h->y);
        } else {
            deliver(std::get<PadInput>(ev));
        }
    }
    // The visible area in content units: with soX at -20 it runs from -20 to kContentW + 20.
    Bounds visible;
    visible.add(screen.soX(), screen.soY());
    visible.add(Viewport::kContentW - screen.soX(), Viewport::kContentH - screen.soY());
    pointer.update(dt, visible);
    pointerLayer->isVisible = pointer.visible();
    pointerLayer->x = pointer.x();
    pointerLayer->y = pointer.y();
    for (auto* h : earlyHooks) errors.guard("frame", [&] { h->update(now, dt); });
    timers.update(now);
    transitions.update(now);
    scenes->update(now);
    frameListeners.run(now, &errors);
    stage.advance(dt);
    for (auto* h : lateHooks) errors.guard("frame", [&] { h->update(now, dt); });
    // What this frame built is touched at the earliest next frame: its hit masks decode meanwhile.
    touch.prefetchHitMasks();
    if (render) render();
    return now;
}

void Engine::runUntil(double ms) {
    while (clock.nowMs() + 1e-9 < ms) step();
}

}  // namespace eng
