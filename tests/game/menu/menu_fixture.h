#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/engine.h"
#include "engine/audio/audio.h"
#include "engine/audio/silent/silent_backend.h"
#include "engine/media/media.h"
#include "engine/platform/documents.h"
#include "game/menu/menu_scene.h"
#include "game/shell/bitmap_font.h"
#include "game/shell/game.h"
#include "game/shell/loading_screen.h"
#include "game/shell/scenes.h"

namespace cw::test {

// The play scene as far as the menu sees it: it names the car it washes, sends the back key to the menu
// and opens the curtain once shown. leave() is its back button; the car it washed becomes lastlevel.
class StandInLevel : public GameScene {
public:
    explicit StandInLevel(Game& g) : GameScene(g, "level1.lua") {}
    void show(eng::ScenePhase phase) override {
        if (phase == eng::ScenePhase::Will) {
            game.state.returnTo = "mainmenu";
            game.lastlevel = game.objectnumber;
            ++shows;
            washed = game.objectnumber;
        } else {
            game.blendoutLoadingScreen();
        }
    }
    void leave() { game.blendinLoadingScreen("mainmenu"); }
    static inline int shows = 0;
    static inline int washed = 0;
};

struct AudioPump : eng::FrameHook {
    eng::Audio* audio = nullptr;
    void update(double, double) override { audio->update(); }
};

// A whole game on the fixed clock with the silent audio backend, the built assets and a fresh documents
// folder, entered straight into the menu (the splash is the shell's business).
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override { StandInLevel::shows = StandInLevel::washed = 0; }

    void boot(const std::string& starFile = "0\n", int pixelW = 960, int pixelH = 640, std::string lang = "en") {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '-');
        dir = std::filesystem::temp_directory_path() / ("menu-test-" + std::to_string(::getpid()) + "-" + test);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        if (!starFile.empty()) std::ofstream(dir / "starcountVelmo.txt") << starFile;

        engine.screen.pixelW = pixelW;
        engine.screen.pixelH = pixelH;
        media = std::make_unique<eng::Media>(eng::AssetPaths({CARWASH_ASSET_DIR}));
        media->setContentScale(engine.screen.scale());
        engine.stage.setImageSource(media.get());
        eng::Audio::Config ac;
        ac.clock = &engine.clock;
        ac.resolver = [](const std::string& n) { return std::string(CARWASH_ASSET_DIR) + "/" + n; };
        ac.trace = &engine.trace;
        ac.errors = &engine.errors;
        ac.endsOnContentClock = true;
        audio = std::make_unique<eng::Audio>(std::make_unique<eng::SilentAudioBackend>(), ac);
        pump.audio = audio.get();
        engine.earlyHooks.push_back(&pump);
        docs = std::make_unique<eng::Documents>(dir.string(), &engine.trace);

        Services s;
        s.audio = audio.get();
        s.documents = docs.get();
        s.device.language = lang;
        s.device.languages = {lang};
        game = std::make_unique<Game>(engine, std::move(s));
        registerShellScenes(*game);
        registerMenuScene(*game);
        engine.scenes->registerScene("levels.level1", [this] { return std::make_unique<StandInLevel>(*game); });
        game->start();
        game->state.nextscene = "mainmenu";
        run(1200);  // relay, menu, intro done, buttons wired
    }

    void TearDown() override {
        game.reset();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    void run(double ms) { engine.runUntil(engine.clock.nowMs() + ms); }
    void frame() { engine.step(); }

    MainMenuScene* menu() { return dynamic_cast<MainMenuScene*>(engine.scenes->find("mainmenu")); }
    StandInLevel* level() { return dynamic_cast<StandInLevel*>(engine.scenes->find("levels.level1")); }
    std::string scene() const { return engine.scenes->currentName(); }

    // One finger from (x1, y) to (x2, y) in `frames` moves, then lifted at x2.
    void drag(float x1, float x2, float y = 130, int frames = 6, int64_t id = 1) {
        engine.queueTouch(id, eng::TouchPhase::Began, x1, y);
        frame();
        for (int i = 1; i <= frames; ++i) {
            engine.queueTouch(id, eng::TouchPhase::Moved, x1 + (x2 - x1) * static_cast<float>(i) / frames, y);
            frame();
        }
        engine.queueTouch(id, eng::TouchPhase::Ended, x2, y);
        frame();
    }
    void tap(float x, float y, int64_t id = 1) {
        engine.queueTouch(id, eng::TouchPhase::Began, x, y);
        frame();
        engine.queueTouch(id, eng::TouchPhase::Ended, x, y);
        frame();
    }
    eng::DisplayObject& obj(const std::string& name) { return *menu()->data.get(name); }
    // Where the arrows stand on screen.
    void tapRight() { tap(game->layout.W - game->layout.soX - 48.5f, game->layout.H * 0.42f); }
    void tapLeft() { tap(game->layout.soX + 48.5f, game->layout.H * 0.42f); }

    std::string starFile() {
        std::ifstream in(dir / "starcountVelmo.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path dir;
    eng::Engine engine;
    std::unique_ptr<eng::Media> media;
    std::unique_ptr<eng::Audio> audio;
    AudioPump pump;
    std::unique_ptr<eng::Documents> docs;
    std::unique_ptr<Game> game;
};

}  // namespace cw::test
