#include "engine/app/engine.h"

#include <algorithm>

namespace eng {

Engine::Engine(Clock::Mode mode, uint64_t seed) : clock(mode), random(seed) {
    errors.setTrace(&trace);
    sceneLayer = stage.root().make<Group>();
    sceneLayer->name = "scenes";
    overlayLayer = std::make_shared<Group>();
    overlayLayer->name = "overlay";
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
    if (w == screen.pixelW && h == screen.pixelH) return;
    screen.pixelW = w;
    screen.pixelH = h;
    for (auto& l : screenListeners_) errors.guard("resize", [&] { l(); });
}

void Engine::queueTouch(int64_t id, TouchPhase phase, float x, float y) {
    input_.push_back(TouchInput{id, phase, x, y});
}

void Engine::queueKey(const std::string& name, const std::string& phase) { input_.push_back(KeyInput{name, phase}); }

void Engine::setSuspended(bool on) {
    if (on == suspended_) return;
    suspended_ = on;
    if (!on) resuming_ = true;
}

double Engine::step(double measuredMs) {
    if (suspended_) return clock.nowMs();
    if (resuming_) {
        resuming_ = false;
        measuredMs = std::min(measuredMs, Clock::kFixedStepMs);
    }
    const double dt = clock.advance(measuredMs);
    const double now = clock.nowMs();
    timers.setNow(now);
    transitions.setNow(now);
    scenes->setNow(now);

    // The overlay stays on top of whatever the game put on the stage.
    if (overlayLayer->parent() != &stage.root()) stage.root().insert(overlayLayer);
    else if (stage.root().numChildren() && stage.root().child(stage.root().numChildren() - 1) != overlayLayer.get())
        overlayLayer->toFront();

    auto pending = std::move(input_);
    input_.clear();
    for (auto& ev : pending) {
        if (auto* t = std::get_if<TouchInput>(&ev)) touch.dispatch(t->id, t->phase, t->x, t->y, now);
        else {
            auto& k = std::get<KeyInput>(ev);
            keys.dispatch(KeyEvent{k.name, k.phase});
        }
    }
    for (auto* h : earlyHooks) errors.guard("frame", [&] { h->update(now, dt); });
    timers.update(now);
    transitions.update(now);
    scenes->update(now);
    frameListeners.run(now, &errors);
    stage.advance(dt);
    for (auto* h : lateHooks) errors.guard("frame", [&] { h->update(now, dt); });
    if (render) render();
    return now;
}

void Engine::runUntil(double ms) {
    while (clock.nowMs() + 1e-9 < ms) step();
}

}  // namespace eng
