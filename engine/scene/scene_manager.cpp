/*
 * Creates scenes on demand from registered factories, keeps them by name and fades from one to the
 * next. gotoScene sends the "will" events and starts the fade, update moves the alphas, and
 * finishFade sends the "did" events. previous_ names the outgoing scene only while a fade runs.
 * Scenes stay loaded but hidden after a switch until they are removed.
 */
#include "engine/scene/scene_manager.h"

#include "engine/core/errors.h"
#include "engine/core/frame_phases.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace eng {

const char* scenePhaseName(ScenePhase p) { return p == ScenePhase::Will ? "will" : "did"; }

SceneManager::~SceneManager() {
    // The layer shares ownership of the views, so they would stay in the display tree after their
    // scenes are gone.
    for (auto& [n, s] : scenes_) s->view().removeSelf();
}

void SceneManager::registerScene(const std::string& name, Factory f) { factories_[name] = std::move(f); }

Scene* SceneManager::find(const std::string& name) const {
    auto it = scenes_.find(name);
    return it == scenes_.end() ? nullptr : it->second.get();
}

Scene* SceneManager::current() const { return find(current_); }

std::vector<std::string> SceneManager::loadedScenes() const {
    std::vector<std::string> out;
    for (auto& [n, s] : scenes_) out.push_back(n);
    return out;
}

void SceneManager::call(Scene& /*s*/, const char* what, const std::function<void()>& fn) {
    PhaseTimer timer(FramePhase::Build);
    if (errors_) errors_->guard(what, fn);
    else fn();
}

void SceneManager::traceEvent(const char* event, const std::string& scene, const char* phase) {
    if (!trace_) return;
    nlohmann::json f{{"scene", scene}};
    if (phase) f["phase"] = phase;
    trace_->write(event, f);
}

void SceneManager::gotoScene(const std::string& name, double fadeMs) {
    if (!factories_.count(name) && !scenes_.count(name)) {
        log::line("No scene named '" + name + "'");
        return;
    }
    // previous_ is overwritten below, so without this the earlier outgoing scene would stay
    // visible and miss its "did" hide.
    if (fading_) finishFade();  // a go-to during a fade completes the earlier one first

    // Going to the scene already current leaves no outgoing one: it gets no hide events, just a
    // new round of show events.
    previous_ = (current_ == name) ? std::string() : current_;
    Scene* old = find(previous_);
    if (old) {
        traceEvent("scene.hide", previous_, "will");
        call(*old, "scene hide", [&] { old->hide(ScenePhase::Will); });
    }

    Scene* next = find(name);
    current_ = name;
    if (!next) {
        auto s = factories_[name]();
        s->name_ = name;
        next = s.get();
        // Stored before create runs, so that current() already finds the scene and an error
        // reported meanwhile reaches it.
        scenes_[name] = std::move(s);
        layer_.insert(next->viewShared());
        call(*next, "scene create", [&] { next->create(); });
    }
    next->view().isVisible = true;
    next->view().toFront();
    // Starts at 0 even for an instant switch from another scene; finishFade then sets it to 1.
    next->view().alpha = old ? 0.0f : (fadeMs > 0 ? 0.0f : 1.0f);
    traceEvent("scene.show", name, "will");
    call(*next, "scene show", [&] { next->show(ScenePhase::Will); });

    fading_ = true;
    fadeStartMs_ = nowMs_;
    fadeMs_ = fadeMs > 0 ? fadeMs : 0;
    // Without a fade, the "did" events are sent before gotoScene returns.
    if (fadeMs_ == 0) finishFade();
}

void SceneManager::update(double nowMs) {
    nowMs_ = nowMs;
    if (!fading_) return;
    const double t = nowMs - fadeStartMs_;
    if (t >= fadeMs_) {
        finishFade();
        return;
    }
    // The old scene fades out fully before the new one appears. In a 400 ms fade the old alpha is
    // 0.5 at 100 ms, both are 0 at 200, and the new one is 0.5 at 300.
    const double half = fadeMs_ / 2;
    Scene* old = find(previous_);
    Scene* next = current();
    if (t < half) {
        if (old) old->view().alpha = static_cast<float>(1.0 - t / half);
        if (next) next->view().alpha = 0;
    } else {
        if (old) old->view().alpha = 0;
        if (next) next->view().alpha = static_cast<float>((t - half) / half);
    }
}

void SceneManager::finishFade() {
    // The state is settled and the names copied before any callback runs, because a scene's hide
    // or show may call gotoScene, which would otherwise finish this same fade again.
    fading_ = false;
    std::string prevName = previous_;
    std::string nextName = current_;
    previous_.clear();
    if (Scene* old = find(prevName)) {
        old->view().alpha = 0;
        old->view().isVisible = false;
        traceEvent("scene.hide", prevName, "did");
        call(*old, "scene hide", [&] { old->hide(ScenePhase::Did); });
    }
    if (Scene* next = find(nextName)) {
        next->view().alpha = 1;
        traceEvent("scene.show", nextName, "did");
        call(*next, "scene show", [&] { next->show(ScenePhase::Did); });
    }
}

void SceneManager::removeScene(const std::string& name) {
    // The current scene and one still fading out are in use, so the request is ignored.
    if (name == current_ || name == previous_) return;
    auto it = scenes_.find(name);
    if (it == scenes_.end()) return;
    std::unique_ptr<Scene> s = std::move(it->second);
    // Out of the map before destroy runs, so the callback cannot find the scene by name or remove
    // it a second time.
    scenes_.erase(it);
    traceEvent("scene.destroy", name);
    call(*s, "scene destroy", [&] { s->destroy(); });
    s->view().removeSelf();
    // The scene object is deleted before the listener is told, so whatever it alone owned is
    // already released by then.
    s.reset();
    if (onDestroyed_) onDestroyed_(name);
}

void SceneManager::removeHidden() {
    std::vector<std::string> hidden;
    for (auto& [n, s] : scenes_)
        if (n != current_ && n != previous_) hidden.push_back(n);
    // removeScene erases from scenes_, which would break a loop running over that map, hence the
    // list of names.
    for (auto& n : hidden) removeScene(n);
}

void SceneManager::reportError(const std::string& message) {
    // With no current scene the message is dropped.
    if (Scene* s = current()) s->onError(message);
}

}  // namespace eng
