#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/app/frame_times.h"
#include "engine/app/options.h"
#include "engine/app/script.h"
#include "engine/core/frame_summary.h"
#include "engine/audio/audio.h"
#include "engine/media/media.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/ad_network.h"
#include "engine/platform/alerts.h"
#include "engine/platform/device.h"
#include "engine/platform/documents.h"
#include "engine/platform/pages.h"
#include "engine/platform/settings.h"
#include "engine/platform/system_events.h"
#include "engine/render/renderer.h"

namespace eng {

class Window;

// The program: the engine composed with its services (audio, documents, device, pages, system events,
// media) and, when one is needed, a window and a renderer. Knows nothing of the game, which plugs in
// through the hooks below.
class App {
public:
    // The renderer, once a window or a screenshot has made one; null before.
    Renderer* renderer() const { return renderer_.get(); }
    explicit App(Options options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Opens what the options ask for (the trace file, the window in real time). False and one line in
    // *error when the program cannot go on.
    bool init(std::string* error);

    // The real-time loop in a window, until the window closes, the back key quits or --exit-after.
    int runRealTime();
    // Replays a parsed script on the fixed step. The run ends at `quit`, at --exit-after, when the back key
    // is left to the platform, or (without --exit-after) once the last line and its follow-ups are done.
    // Returns the exit status.
    int runScript(const std::vector<ScriptEvent>& events);

    // The window lost or regained the input focus (minimised, another window in front): the game holds
    // and falls silent until it comes back, and hears of it as applicationSuspend / applicationResume.
    void setFocused(bool focused);

    // The state dump of the scripted runs: the app's keys, merged with the game's.
    nlohmann::json dump();
    // Draws the current frame and writes it as PNG; false (and the reason) on failure.
    bool screenshot(const std::string& path, std::string* error);


    const Options options;
    Engine engine;
    Device device;
    PlatformSettings settings;
    std::unique_ptr<Media> media;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<Documents> documents;
    std::unique_ptr<Pages> pages;
    std::unique_ptr<SystemEvents> systemEvents;
    std::unique_ptr<Alerts> alerts;
    std::unique_ptr<AdNetwork> adNetwork;
    // Stepped by the frame loop after the stage; the game starts it.
    std::unique_ptr<PhysicsWorld> physics;

    // The game's part of the dump.
    std::function<nlohmann::json()> gameDump;
    // What shows where nothing is drawn.
    void setClearColor(Color c);

private:
    struct Hooks;
    bool ensureRenderer(std::string* error);
    // Paced: a frame of the running game (see Renderer::drawPacedFrame); otherwise the whole picture now.
    void drawFrame(bool paced = false);
    // The screen follows the window's drawable (resized, maximised, full screen); its listeners run.
    void syncScreen();
    // The script's resize: the window, or the headless drawable, becomes w by h pixels.
    void resizeTo(int w, int h);
    // One frame of a windowed run: the engine's step, the draw and the swap, timed when asked for.
    void stepDrawPresent(double measuredMs);
    // A windowed scripted run reads no input from the window, only whether it was closed.
    bool windowClosed();

    std::unique_ptr<Hooks> hooks_;
    FrameTimes frameTimes_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    bool rendererFailed_ = false;
    bool frameDrawn_ = false;
    bool releasePending_ = false;  // a scene was destroyed: free its textures after the next frame
    bool pixelsReleasePending_ = false;  // ... and its decoded pixels (hit masks), drawn or not
    // A step that drew no frame (headless) frees the decoded pixels at once; textures wait for a frame.
    void releaseAfterUndrawnStep();
    void returnFreedHeap();
    Color clearColor_{0.957f, 1.0f, 1.0f, 1.0f};
    FrameSummary frameSummary_;  // of the frames shown since the last dump (in a window or a page)
};

}  // namespace eng
