// Closing the game's window in the middle of a wash, as a window manager does it: the run ends at once with
// status 0 and the star total it had is the one on disk.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "game/shell/game.h"
#include "game/shell/scenes.h"
#include "tests/engine/render/wall_deadline.h"
#include "tests/game/render/wm_close.h"

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(WindowClose, ClosingTheWindowMidWashEndsTheRunWithTheStarsOnDisk) {
    eng::log::setSink([](const std::string&) {});
    const fs::path dir = fs::temp_directory_path() / ("cw_close_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "starcountVelmo.txt") << "7\n";

    eng::Options o;
    o.script = "close";
    o.assets = CARWASH_ASSET_DIR;
    o.dataDir = (dir / "data").string();
    o.seed = 3;
    o.windowW = 240;  // small: every frame is drawn, in software
    o.windowH = 160;
    int status = -1, total = -1;
    double closedAt = 0, endedAt = 0;
    {
        eng::App app(o);
        std::string error;
        ASSERT_TRUE(app.init(&error)) << error;
        cw::Services s;
        s.audio = app.audio.get();
        s.documents = app.documents.get();
        s.device = app.device;
        s.settings = app.settings;
        s.pages = app.pages.get();
        s.systemEvents = app.systemEvents.get();
        s.alerts = app.alerts.get();
        s.adNetwork = app.adNetwork.get();
        s.physics = app.physics.get();
        cw::Game game(app.engine, std::move(s));
        cw::registerScenes(game);
        game.start();

        // Car 1, the sponge over the body until the first foam stars are lit, then the close button.
        auto script = eng::parseScript(
            "9000 tap 240 128\n"
            "16500 path 7000 120 100 360 100 360 180 120 180 120 120 340 120 340 160 140 160\n"
            "60000 quit\n");
        ASSERT_TRUE(script.ok()) << script.error;
        bool asked = false;
        app.engine.frameListeners.add([&](double now) {
            if (asked || now < 19500) return;
            asked = true;
            closedAt = now;
            total = game.dump()["level"]["total"].get<int>();  // the level keeps the running total
            EXPECT_TRUE(rt::askToClose(SDL_GL_GetCurrentWindow()));
        });
        const rt::WallDeadline deadline(240000);
        ASSERT_TRUE(deadline.armed()) << SDL_GetError();
        status = app.runScript(script.events);
        endedAt = app.engine.clock.nowMs();
        ASSERT_FALSE(deadline.passed()) << "the run did not end within 4 minutes; content time reached " << endedAt
                                        << " ms";
    }
    eng::log::setSink(nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_GT(total, 7) << "the wash earned no star before the close";
    EXPECT_LT(endedAt - closedAt, 200) << "the run went on after the close";
    EXPECT_EQ(slurp(dir / "data" / "starcountVelmo.txt"), std::to_string(total) + "\n");
    fs::remove_all(dir);
}

}  // namespace
