/*
 * Builds a whole game for a test, with recorders in place of the menu and the first level. The
 * constructor wires audio, documents, alerts and ads to one engine and hands them to a Game, but
 * does not start it: a test first registers scenes and sets services or files, then calls start
 * and steps the engine itself. What happened is read back from three lists: trace events, console
 * lines and the probes' entries. The parts hold plain pointers to one another, so the order of the
 * members and of the destructor's steps matters.
 */
#pragma once
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/audio/audio.h"
#include "engine/audio/silent/silent_backend.h"
#include "engine/core/log.h"
#include "engine/platform/ad_network.h"
#include "engine/platform/alerts.h"
#include "engine/platform/documents.h"
#include "game/shell/game.h"
#include "game/shell/scenes.h"

namespace cw::test {

// A scene that records its life, standing in for the menu and the play scene.
struct ProbeScene : GameScene {
    // The base is initialised before name_, so it copies the name before the move empties it.
    ProbeScene(Game& g, std::vector<std::string>& log, std::string name)
        : GameScene(g, name), log_(log), name_(std::move(name)) {}
    // Entries read like "mainmenu.show.did", the form in which tests ask saw() for them.
    void show(eng::ScenePhase p) override { log_.push_back(name_ + ".show." + eng::scenePhaseName(p)); }
    void destroy() override { log_.push_back(name_ + ".destroy"); }
    // Refers to the rig's list, which must outlive the probe.
    std::vector<std::string>& log_;
    std::string name_;
};

// The engine on its fixed step, the silent audio, a fresh documents folder, the trace and the console
// captured, and a Game over all of it. Start-up is left to the test.
struct ShellRig {
    std::filesystem::path dir;
    eng::Engine engine{eng::Clock::Mode::FixedStep, 7};
    std::unique_ptr<eng::Audio> audio;
    std::unique_ptr<eng::Documents> documents;
    std::unique_ptr<eng::Alerts> alerts;
    std::unique_ptr<eng::AdNetwork> adNetwork;
    // Declared after the services it is given as plain pointers, so it is destroyed before them.
    std::unique_ptr<Game> game;
    std::vector<nlohmann::json> trace;
    std::vector<std::string> console;
    std::vector<std::string> scenes;

    explicit ShellRig(int pixelW = 960, int pixelH = 640, std::string dataDir = {}) {
        static int serial = 0;
        // Process id and serial keep apart both parallel test runs and several rigs in one test;
        // the removal clears what an earlier process with the same id may have left.
        dir = std::filesystem::temp_directory_path() /
              ("cw_shell_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine.screen.pixelW = pixelW;
        engine.screen.pixelH = pixelH;
        engine.trace.setListener([this](const nlohmann::json& e) { trace.push_back(e); });
        // The sink is shared by the whole process: with two rigs alive, the later one receives the
        // console lines.
        eng::log::setSink([this](const std::string& s) { console.push_back(s); });

        eng::Audio::Config ac;
        ac.clock = &engine.clock;
        ac.resolver = [](const std::string& name) { return std::string(CARWASH_ASSET_DIR) + "/" + name; };
        ac.trace = &engine.trace;
        ac.errors = &engine.errors;
        ac.endsOnContentClock = true;
        audio = std::make_unique<eng::Audio>(std::make_unique<eng::SilentAudioBackend>(), ac);
        engine.earlyHooks.push_back(&audioHook);
        audioHook.audio = audio.get();

        // The rig makes only dir, not the docs folder inside it. A dataDir of the test's own
        // replaces that folder, and starPath() does not follow it.
        documents = std::make_unique<eng::Documents>(dataDir.empty() ? docsDir() : dataDir, &engine.trace);
        alerts = std::make_unique<eng::Alerts>(engine.overlayLayer, &engine.trace, &engine.errors);
        adNetwork = std::make_unique<eng::AdNetwork>(eng::AdNetworkSettings{}, engine.timers, engine.frameListeners,
                                                     engine.overlayLayer, &engine.trace);
        Services s;
        s.audio = audio.get();
        s.documents = documents.get();
        s.alerts = alerts.get();
        s.adNetwork = adNetwork.get();
        game = std::make_unique<Game>(engine, std::move(s));
    }
    ~ShellRig() {
        // Scenes go first, while the game and the list their probes write to still exist. The
        // hooks follow, because audioHook is the last member and so is destroyed before the engine
        // that points to it.
        engine.scenes.reset();
        engine.earlyHooks.clear();
        // The sink captures this rig, so a line logged after its end would otherwise reach a dead
        // object.
        eng::log::setSink(nullptr);
        std::filesystem::remove_all(dir);
    }

    std::string docsDir() const { return (dir / "docs").string(); }
    std::string starPath() const { return (dir / "docs" / "starcountVelmo.txt").string(); }

    // The shell's scenes plus probes under the names of the menu and the play scene.
    void registerWithProbes() {
        registerShellScenes(*game);
        for (const char* name : {"mainmenu", "levels.level1"}) {
            std::string n = name;
            // The name is captured by value because the factory runs long after this loop, once
            // for each time the scene is built.
            engine.scenes->registerScene(n, [this, n] { return std::make_unique<ProbeScene>(*game, scenes, n); });
        }
    }

    void runFrames(int n) {
        for (int i = 0; i < n; ++i) engine.step();
    }
    void runFor(double ms) { engine.runUntil(engine.clock.nowMs() + ms); }

    // Returns copies, so a result stays as it was while the test runs on and the trace grows.
    std::vector<nlohmann::json> events(const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : trace)
            if (e["event"] == name) out.push_back(e);
        return out;
    }
    bool saw(const std::string& entry) const {
        for (const auto& s : scenes)
            if (s == entry) return true;
        return false;
    }

    struct AudioHook : eng::FrameHook {
        eng::Audio* audio = nullptr;
        // Uses the pointer unchecked: the constructor sets it before any frame can run.
        void update(double, double) override { audio->update(); }
    } audioHook;
};

}  // namespace cw::test
