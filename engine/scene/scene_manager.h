#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/group.h"

namespace eng {

class ErrorSink;
class Trace;

enum class ScenePhase { Will, Did };
const char* scenePhaseName(ScenePhase p);

// A scene: a view group and its life events. The game's scenes derive from it.
class Scene {
public:
    virtual ~Scene() = default;
    Group& view() { return *view_; }
    std::shared_ptr<Group> viewShared() { return view_; }
    const std::string& name() const { return name_; }

    virtual void create() {}
    virtual void show(ScenePhase) {}
    virtual void hide(ScenePhase) {}
    virtual void destroy() {}
    // Errors caught from game callbacks while this scene is current.
    virtual void onError(const std::string& /*message*/) {}

private:
    friend class SceneManager;
    std::string name_;
    std::shared_ptr<Group> view_ = std::make_shared<Group>();
};

// Scenes by name. gotoScene with a fade of T ms: old hide "will"; new create (if needed) and show "will";
// the old view fades out in the first half of T and the new one in during the second half; then old hide
// "did" and new show "did". Hidden scenes stay in memory until removed.
class SceneManager {
public:
    using Factory = std::function<std::unique_ptr<Scene>()>;

    SceneManager(Group& layer, ErrorSink* errors, Trace* trace) : layer_(layer), errors_(errors), trace_(trace) {}
    ~SceneManager();

    void registerScene(const std::string& name, Factory f);
    bool isRegistered(const std::string& name) const { return factories_.count(name) > 0; }

    void gotoScene(const std::string& name, double fadeMs);
    // Sends destroy and frees the scene (not the current one).
    void removeScene(const std::string& name);
    void removeHidden();

    // The scene shown or being shown; empty before the first go-to.
    const std::string& currentName() const { return current_; }
    Scene* current() const;
    Scene* find(const std::string& name) const;
    bool inTransition() const { return fading_; }
    std::vector<std::string> loadedScenes() const;

    // Advances a fade in progress; called once per frame with the content time.
    void update(double nowMs);
    void setNow(double nowMs) { nowMs_ = nowMs; }

    // Hands an error to the current scene's listener.
    void reportError(const std::string& message);

    // Told after a scene has been destroyed (the app releases what only that scene used).
    void setDestroyListener(std::function<void(const std::string& scene)> l) { onDestroyed_ = std::move(l); }

private:
    void call(Scene& s, const char* what, const std::function<void()>& fn);
    void finishFade();
    void traceEvent(const char* event, const std::string& scene, const char* phase = nullptr);

    Group& layer_;
    ErrorSink* errors_;
    Trace* trace_;
    std::function<void(const std::string&)> onDestroyed_;
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::unique_ptr<Scene>> scenes_;
    std::string current_;
    std::string previous_;
    bool fading_ = false;
    double fadeStartMs_ = 0, fadeMs_ = 0;
    double nowMs_ = 0;
};

}  // namespace eng
