#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/core/timers.h"
#include "engine/core/transitions.h"
#include "engine/display/display_object.h"
#include "engine/display/shapes.h"
#include "engine/display/tween.h"
#include "engine/platform/ad_network.h"
#include "engine/platform/alerts.h"
#include "engine/platform/device.h"
#include "engine/platform/documents.h"
#include "engine/platform/pages.h"
#include "engine/platform/settings.h"
#include "engine/platform/system_events.h"
#include "engine/scene/scene_manager.h"
#include "game/shell/dialog_stack.h"
#include "game/shell/pins.h"
#include "game/shell/scene_scope.h"

namespace eng {
class Audio;
class PhysicsWorld;
}  // namespace eng

namespace cw {

class LoadingScreen;
class FontTasks;
class PointerDisplay;

// Content size and the screen-origin offsets (0 at 3:2, negative when the window shows more).
struct Layout {
    float W = 480, H = 320;
    float soX = 0, soY = 0;
};

// The shared scene state record. Flags are the whole numbers 0 and 1; "nil" names no scene.
struct SceneState {
    int musicon = 1;
    int buttonsactive = 0;  // the menu's input gate
    std::string nextscene = "TW_logo";
    int starcounter = 0;
    std::string returnTo = "nil";
};

// Scenes log their unhandled errors here; both operations do nothing on purpose.
struct Analytics {
    void init() {}
    void logEvent(const std::string&) {}
};

// The engine's services the game talks to. Any of them may be null in a test that does not need it.
struct Services {
    eng::Audio* audio = nullptr;
    eng::Documents* documents = nullptr;  // the star file lives there
    eng::Device device;                   // language, platform name and model
    eng::PlatformSettings settings;       // store pages ("gameurl", ...) and ad-network values
    eng::Alerts* alerts = nullptr;
    eng::AdNetwork* adNetwork = nullptr;
    eng::Pages* pages = nullptr;
    eng::SystemEvents* systemEvents = nullptr;
    eng::PhysicsWorld* physics = nullptr;
};

// The game's shared context: every global of start-up, the state record, the stashes and the helpers
// that every scene uses. One per run, owned by the app; tests build a fresh one.
class Game {
public:
    Game(eng::Engine& engine, Services services);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Start-up: sets every global, reads the star file, builds the cover and the curtain, installs the
    // key handler and enters the relay scene towards "TW_logo". Scenes must be registered before.
    void start();

    eng::Engine& engine;
    Services services;

    Layout layout;
    SceneState state;
    // What follows the screen's shape; the scenes pin their edge-bound objects here.
    Pins pins;
    // The screen changed shape: the layout values are computed again from it, then the cover, the
    // curtain, every pinned object and every live scene take the new shape. State is left as it is.
    void relayout();

    // Globals of start-up, with their start values.
    eng::Ref<eng::Image> whiteBG;
    std::string globallanguage = "en";  // the language's ISO 639-1 code
    std::string textlanguage = "en";    // which words to show: globallanguage, or "zh-Hant" for Traditional Chinese
    Analytics analytics;
    bool analyticsallowed = false;
    eng::PhysicsWorld* physics = nullptr;
    int lastlevel = 1;
    int buttonsactive = 0;  // the level's input gate, apart from state.buttonsactive
    std::string starpath;
    int werbecounter = 0;
    int werbungon = 1;
    std::string gameurl;
    bool SpecialActionActive = false;
    bool activateListener = false;
    int objectnumber = 1;
    std::vector<eng::TimerHandle> timerStash;
    std::vector<eng::TransitionHandle> transitionStash;
    eng::AdNetwork* adNetwork = nullptr;
    bool initcheckads = false;
    bool rewardWatched = false;
    bool calledbybutton = false;
    std::unique_ptr<LoadingScreen> ls;  // the curtain
    std::unique_ptr<FontTasks> fonttasks;  // the digit font of the star total
    std::unique_ptr<PointerDisplay> pointerDisplay;  // the look of the keys' and controllers' finger
    // The alerts, popups and panels open over the scene; the top one owns the back key.
    DialogStack dialogs;
    float chromebookoffset = 0;
    int sessioncounter = 0;

    // Full garbage collections asked for by cancelAllTransitions (nothing to collect here; counted).
    int garbageCollections = 0;
    // The default background colour behind everything (near-white).
    eng::Color backgroundColor{0.957f, 1.0f, 1.0f, 1.0f};
    // Set once a system-bar mode is asked for (only on Android; inert on the desktop).
    std::string systemBarsMode;

    // Cancels every stashed timer (last first) and empties the stash. Returns true.
    bool cancelAllTimers();
    // Cancels every stashed transition (last first), empties the stash and asks for a collection 1 ms
    // later. Returns true.
    bool cancelAllTransitions();

    // A timer or transition that the leaving scene's hide will cancel.
    eng::TimerHandle timer(double delayMs, std::function<void()> fn, int iterations = 1,
                           eng::Liveness target = {});
    eng::TimerHandle timer(double delayMs, std::function<void(const eng::TimerEvent&)> fn, int iterations,
                           eng::Liveness target = {});
    eng::TransitionHandle transition(eng::DisplayObject& obj, eng::PropValues to, eng::TransitionParams params);
    eng::TransitionHandle transitionBy(eng::DisplayObject& obj, eng::PropValues by, eng::TransitionParams params);
    eng::TransitionHandle transition(eng::Liveness target, std::vector<eng::TweenProp> props,
                                     eng::TransitionParams params);

    // Null-safe removal: nothing for none; else its frame listeners go, then the object.
    void removeObject(eng::DisplayObject* obj);
    template <class T>
    void removeObject(const eng::Ref<T>& ref) {
        removeObject(ref.lock().get());
    }
    // Null-safe cancel.
    void cancelTimer(eng::TimerHandle h);

    // The star total in the star file. At start-up a file that holds no decimal whole number (or is no
    // regular file, or too big) is kept aside as starcountVelmo.txt.bad with one console line, and the
    // total starts at 0. Writes are whole (temporary file and rename). The total in memory is the one last
    // written: while writes fail (one console line from the documents folder) or the file went away,
    // reads give it, and every write tries the disk again; a file that later holds no total is kept aside
    // the same way and the total in memory stands.
    int loadStarFile();
    int readStarFile();
    bool writeStarFile(int total);

    // The curtain (see loading_screen.h). Without a target, state.nextscene is entered.
    void blendinLoadingScreen(std::optional<std::string> target = std::nullopt);
    void blendoutLoadingScreen();
    // Change scene at once through the relay.
    void changescene2(std::optional<std::string> target = std::nullopt);

    // The hardware key handler (key_handler.cpp); true when consumed.
    bool onKeyEvent(const eng::KeyEvent& ev);
    // A popup or panel of the current scene opens: the back key closes it with `close` from now on.
    DialogStack::Id openDialog(const std::string& name, std::function<void()> close);
    // A native alert of the current scene (see DialogStack::showAlert).
    DialogStack::Id showAlert(const std::string& name, const std::string& title, const std::string& message,
                              std::vector<std::string> buttons, eng::Alerts::Listener listener);
    void adNetworkListener(const std::string& phase);
    // A reward earned is a reward kept: the waiting reward goes to the scene shown now, whichever it is,
    // and is saved at once. Nothing when no reward is waiting.
    void creditReward();
    static constexpr int kRewardStars = 5;
    void onSystemEvent(const std::string& type);

private:
    bool backPressed();
    bool backReleased();
    bool shortcut(const eng::KeyEvent& ev);
    // Short-cut keys whose press a scene took: their release is theirs too.
    std::set<std::string> shortcutsHeld_;
    // The back key is down; and whether its press went to a dialog (then its release does nothing).
    bool backHeld_ = false;
    bool backPressClosedDialog_ = false;

    int memoryStars_ = 0;
    bool lastStarWriteFailed_ = false;
    bool starReadReported_ = false;
    // A broken star file that could not be moved aside: nothing overwrites it.
    bool starFileHeld_ = false;
    bool keepBadStarFileAside(const std::string& why);

public:
    // The game's part of the dump: "scene", "state", "globals", "starfile", "curtain", "level", "menu".
    nlohmann::json dump();
};

// The base of the game's scenes: the shared context, the error text of unhandled errors, and the dump
// hooks a scene fills in.
class GameScene : public eng::Scene {
public:
    GameScene(Game& game, std::string sourceFile);
    Game& game;
    // What the scene starts on the clock: stashed for its hide, and stopped when the scene goes.
    SceneScope scope;

    void onError(const std::string& message) override;
    // The screen changed shape (Game::relayout): what the pins cannot do, the scene does here.
    virtual void relayout() {}
    virtual nlohmann::json dumpLevel() { return nullptr; }
    // Adds stars earned outside the scene (a watched video) to its total, shows and saves them. False
    // when the scene keeps no total of its own; the shell then adds them to the star file.
    virtual bool creditStars(int) { return false; }
    virtual nlohmann::json dumpMenu() { return nullptr; }
    // A short-cut key went down while no dialog is open ("1" to "9" and "0"; "Left" and "Right" while
    // the pointer is hidden). True when the scene took it; the pointer gets the keys left.
    virtual bool keyShortcut(const std::string& /*key*/) { return false; }

private:
    std::string sourceFile_;
};

}  // namespace cw
