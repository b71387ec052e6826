/*
 * Runs whole input scripts through a headless App and checks what reaches the scene, the key
 * handler, the dump files and the clock. start builds the app with a scene and recorders, run
 * parses script text and passes the events to runScript, and the tests then read what was gathered
 * in seen. Time moves in frames of 1000/60 ms, about 16.67, so many time checks allow one frame of
 * slack. start has to come before run.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/app/app.h"
#include "engine/core/log.h"

namespace eng {
namespace {

// A headless program with one scene whose full-screen catcher records every finger event, and a key
// handler that records every key.
struct RunnerTest : ::testing::Test {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("cw_runner_" + std::to_string(getpid()));
    std::unique_ptr<App> app;
    // t is content time in milliseconds. what holds a touch phase such as began, or a key and its
    // phase such as back.down; key records leave x, y and id at 0.
    struct Seen {
        std::string what;
        double t;
        float x, y;
        int64_t id = 0;
    };
    std::vector<Seen> seen;

    // A test sets only the options it cares about; the script, headless, assets, dataDir and seed
    // values are overwritten here in any case.
    void start(Options o = {}) {
        log::setSink([](const std::string&) {});
        o.script = "script";
        o.headless = true;
        o.assets = CARWASH_ASSET_DIR;
        o.dataDir = (dir / "data").string();
        o.seed = 1;
        // When a test calls start again, the new app is built before the old one is destroyed, and
        // seen keeps its earlier entries.
        app = std::make_unique<App>(o);
        std::string error;
        ASSERT_TRUE(app->init(&error)) << error;
        struct Probe : Scene {};
        app->engine.scenes->registerScene("probe", [] { return std::make_unique<Probe>(); });
        app->engine.scenes->gotoScene("probe", 0);
        auto catcher = app->engine.scenes->current()->view().make<Rect>(2000.0f, 2000.0f);
        catcher->x = 240;
        catcher->y = 160;
        catcher->onTouch = [this](TouchEvent& e) {
            seen.push_back({touchPhaseName(e.phase), e.timeMs, e.x, e.y, e.id});
            return true;
        };
        // Returning true claims the key. It matters for back: if the handler declines that key,
        // the run ends.
        app->engine.keys.setHandler([this](const KeyEvent& k) {
            seen.push_back({k.keyName + "." + k.phase, app->engine.clock.nowMs(), 0, 0});
            return true;
        });
    }
    // Gives back runScript's result, which the tests expect to be 0.
    int run(const std::string& text) {
        auto s = parseScript(text);
        EXPECT_TRUE(s.ok()) << s.error;
        return app->runScript(s.events);
    }
    void TearDown() override {
        // The app goes first, while its data folder still exists and the log is still silenced for
        // anything its destructor does.
        app.reset();
        log::setSink(nullptr);
        std::filesystem::remove_all(dir);
    }
};

TEST_F(RunnerTest, TapAndKeyReleaseFiftyMsLaterOnTheFirstFrameAtOrAfter) {
    start();
    EXPECT_EQ(run("100 tap 10 20\n200 key back\n"), 0);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].what, "began");
    EXPECT_NEAR(seen[0].t, 100, 1000.0 / 60);
    EXPECT_GE(seen[0].t, 100);
    EXPECT_EQ(seen[1].what, "ended");
    // The release is due at 100 + 50 = 150 ms and, like the press, waits for the first frame at or
    // after its time, so it may come up to one frame late but not early.
    EXPECT_GE(seen[1].t, 150);
    EXPECT_LT(seen[1].t, 150 + 1000.0 / 60);
    EXPECT_FLOAT_EQ(seen[1].x, 10);
    EXPECT_EQ(seen[2].what, "back.down");
    EXPECT_EQ(seen[3].what, "back.up");
    EXPECT_NEAR(seen[3].t - seen[2].t, 50, 1000.0 / 60);
}

TEST_F(RunnerTest, DragMovesEveryFrameAlongTheLineAndPathFollowsThePolyline) {
    start();
    run("0 drag 0 0 100 50 500\n1000 path 300 0 0 100 0 100 100\n");
    std::vector<Seen> drag, path;
    // The drag is over at about 500 ms and the path begins at 1000, so 900 separates the two.
    for (auto& s : seen) (s.t < 900 ? drag : path).push_back(s);
    // 500 ms hold 30 frames of 16.67 ms.
    ASSERT_GE(drag.size(), 30u);
    EXPECT_EQ(drag.front().what, "began");
    EXPECT_EQ(drag.back().what, "ended");
    EXPECT_FLOAT_EQ(drag.back().x, 100);
    EXPECT_FLOAT_EQ(drag.back().y, 50);
    EXPECT_NEAR(drag.back().t, 500, 1000.0 / 60);
    for (size_t i = 1; i + 1 < drag.size(); ++i) {
        EXPECT_EQ(drag[i].what, "moved");
        EXPECT_NEAR(drag[i].y, drag[i].x / 2, 1e-3);  // on the straight line
        EXPECT_NEAR(drag[i].t - drag[i - 1].t, 1000.0 / 60, 1e-6);  // every frame
        // 250 ms into the drag x should be near 50. One frame moves the finger 100 / 30 = 3.33, so
        // a tolerance of 3.5 allows for being one frame off.
        EXPECT_NEAR(drag[i].x, 100 * (drag[i].t - drag[0].t) / 500, 3.5);
    }
    ASSERT_GE(path.size(), 10u);
    // Half way along the path's length is the corner (100, 0).
    for (auto& s : path) {
        if (s.what != "moved") continue;
        // The first leg runs along y = 0 and the second along x = 100; a point that cuts the
        // corner fits neither.
        EXPECT_TRUE(s.y == 0 || s.x == 100) << s.x << "," << s.y;
    }
    EXPECT_FLOAT_EQ(path.back().x, 100);
    EXPECT_FLOAT_EQ(path.back().y, 100);
}

// Two fingers down at once stay two touches: each moves and ends on its own.
TEST_F(RunnerTest, FingerIdsAreSeparateTouches) {
    start();
    app->engine.touch.setMultitouch(true);
    // The last line names no finger and therefore lifts finger 1.
    run("0 down 10 10 1\n0 down 200 100 2\n50 move 20 10 1\n50 move 210 100 2\n100 up 210 100 2\n150 up 20 10\n");
    std::vector<std::string> got;
    for (const auto& s : seen) got.push_back(s.what + std::to_string(s.id) + "@" + std::to_string(int(s.x)));
    EXPECT_EQ(got, (std::vector<std::string>{"began1@10", "began2@200", "moved1@20", "moved2@210", "ended2@210",
                                             "ended1@20"}));
}

// A headless run draws no frame: a destroyed scene's decoded pixels (hit masks) still go at the next step.
TEST_F(RunnerTest, HeadlessRunsReleaseTheDecodedPixelsOfDestroyedScenes) {
    Options o;
    o.assets = CARWASH_ASSET_DIR;
    start(o);
    struct Masked : Scene {
        void create() override { view().make<Image>("images/mainmenu/menusky.jpg", 100, 100); }
    };
    auto& scenes = *app->engine.scenes;
    scenes.registerScene("masked", [] { return std::make_unique<Masked>(); });
    scenes.gotoScene("masked", 0);
    // Puts the pixels into the cache first, so that the count of 0 at the end shows a release and
    // not an image that was never decoded.
    ASSERT_TRUE(app->media->pixels("images/mainmenu/menusky.jpg"));  // as a hit test decodes it
    scenes.gotoScene("probe", 0);
    scenes.removeHidden();
    // The tap itself is of no interest; the run is there to step frames, since the release happens
    // on a step.
    run("50 tap 1 1\n");
    EXPECT_EQ(app->media->cachedCount(), 0u);
}

TEST_F(RunnerTest, QuitExitAfterAndTheBackKeyEndTheRun) {
    Options o;
    o.exitAfterMs = 700;
    start(o);
    EXPECT_EQ(run("100 tap 1 1\n"), 0);
    // The script's only line is done soon after 100 ms, yet the run lasts until 700: exitAfterMs
    // keeps it going as well as ending it.
    EXPECT_NEAR(app->engine.clock.nowMs(), 700, 1000.0 / 60);

    start();
    run("100 quit\n5000 tap 1 1\n");
    // The tap at 5000 is there so that a run that ignored quit would go far past this bound.
    EXPECT_LT(app->engine.clock.nowMs(), 120);

    start();
    app->engine.keys.setHandler([](const KeyEvent&) { return false; });
    run("100 key back\n9000 tap 1 1\n");
    EXPECT_LT(app->engine.clock.nowMs(), 200);
}

TEST_F(RunnerTest, LostFocusHoldsTheGameUntilTheScriptGivesItBack) {
    start();
    std::vector<std::string> system;
    app->systemEvents->addListener([&](const SystemEvent& e) { system.push_back(e.type); });
    double firedAt = -1;
    // This timer and the tween below both last 1000 ms, so the loss of focus at 500 catches them
    // half way.
    app->engine.timers.performWithDelay(1000, [&] { firedAt = app->engine.clock.nowMs(); });
    float x = 0;
    app->engine.transitions.start({}, {TweenProp::to(&x, 100)}, {.timeMs = 1000});
    std::vector<std::pair<double, float>> stepped;
    app->engine.frameListeners.add([&](double now) { stepped.push_back({now, x}); });
    const std::string before = (dir / "before.json").string(), after = (dir / "after.json").string();

    // Script times count every frame, content time only the frames with focus. Focus is away from
    // 500 to 10500, so the quit at 11000 falls at content time 11000 - 10000 = 1000.
    EXPECT_EQ(run("500 dump " + before + "\n500 focus lost\n600 tap 5 5\n5000 dump " + before + ".mid\n10500 focus gained\n10500 dump " +
                  after + "\n11000 quit\n"),
              0);
    auto b = nlohmann::json::parse(std::ifstream(before)), a = nlohmann::json::parse(std::ifstream(after));
    EXPECT_EQ(a["time"], b["time"]);
    auto mid = nlohmann::json::parse(std::ifstream(before + ".mid"));
    EXPECT_EQ(mid["time"], b["time"]);
    EXPECT_EQ(mid["focused"], false);
    EXPECT_EQ(a["focused"], true);
    // Half way through when the focus went, the rest after it came back: no jump over the held stretch.
    EXPECT_NEAR(firedAt, 1000, 1000.0 / 60 + 1e-6);
    EXPECT_FLOAT_EQ(x, 100);
    for (size_t i = 1; i < stepped.size(); ++i) {
        EXPECT_NEAR(stepped[i].first - stepped[i - 1].first, 1000.0 / 60, 1e-6);
        // x grows by 100 in 1000 ms, so it equals time / 10, 50 at 500 ms, until it stops at 100.
        // The tolerance is far below the 1.67 that one frame adds, so listeners must see x already
        // updated for the current frame.
        EXPECT_NEAR(stepped[i].second, std::min(100.0, stepped[i].first / 10), 1e-3);
    }
    // The tap made while in the background waited for the focus.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_GT(seen[0].t, b["time"].get<double>());
    EXPECT_EQ(system, (std::vector<std::string>{"applicationSuspend", "applicationResume"}));
    // Lines go on counting the held frames: content time is 10 s behind them.
    EXPECT_NEAR(app->engine.clock.nowMs(), 1000, 1000.0 / 60);
}

TEST_F(RunnerTest, ARunLeftWithoutFocusEndsWhenItsLinesAreDone) {
    Options o;
    o.exitAfterMs = 5000;
    start(o);
    // Content time stands still from about 100 ms on and would never reach the 5000 of
    // exitAfterMs, so waiting for it would hang the run.
    EXPECT_EQ(run("100 focus lost\n"), 0);
    EXPECT_TRUE(app->engine.suspended());
}

TEST_F(RunnerTest, AlertButtonsArePressedAndTheDumpHoldsEveryKey) {
    start();
    AlertEvent heard;
    app->alerts->show("Stars", "Reset?", {"Yes", "No"}, [&](const AlertEvent& e) { heard = e; });
    const std::string dump = (dir / "d.json").string();
    // "alert 2" presses No. By 150 ms that alert is closed, so "alert 1" must not reach the
    // callback, which would overwrite the index 2 checked below.
    run("50 dump " + dump + "\n100 alert 2\n150 alert 1\n200 dump " + dump + ".2\n");
    EXPECT_EQ(heard.action, "clicked");
    EXPECT_EQ(heard.index, 2);
    auto first = nlohmann::json::parse(std::ifstream(dump));
    EXPECT_EQ(first["alert"]["title"], "Stars");
    EXPECT_EQ(first["alert"]["buttons"], nlohmann::json({"Yes", "No"}));
    EXPECT_EQ(first["scene"], "probe");
    for (const char* key : {"time", "state", "globals", "starfile", "masterVolume", "curtain", "channels", "level",
                            "render", "menu"})
        EXPECT_TRUE(first.contains(key)) << key;
    auto second = nlohmann::json::parse(std::ifstream(dump + ".2"));
    EXPECT_TRUE(second["alert"].is_null());
}

// The keys and buttons the key handler leaves steer the pointer, whose touches reach the scene like a
// finger's; the controller's B is the back key; a controller pulled out mid-drag lifts its finger and lets
// go of its back key; a real finger hides the pointer.
TEST_F(RunnerTest, KeysAndTheControllerSteerAFingerThatTouchesLikeARealOne) {
    start();
    // Only back is claimed here; the other keys are declined so that they can steer the pointer.
    app->engine.keys.setHandler([this](const KeyEvent& k) {
        if (k.keyName != "back") return false;
        seen.push_back({k.keyName + "." + k.phase, app->engine.clock.nowMs(), 0, 0});
        return true;
    });
    const std::string dump = (dir / "p.json").string();
    run("100 key Space\n"              // shows the pointer, touches nothing
        "200 key Return\n"             // a tap in the middle
        "300 pad a down\n"
        "300 pad dpright down\n"
        "600 pad b down\n"
        "700 pad unplug\n"             // mid-drag
        "800 dump " + dump + "\n"
        "900 down 10 10 2\n"
        "950 up 10 10 2\n"
        "1000 dump " + dump + ".2\n");
    std::vector<std::string> order;
    // Runs of equal entries collapse into one, because the number of frames a drag takes does not
    // matter here, only the order.
    for (auto& e : seen)
        if (order.empty() || order.back() != e.what) order.push_back(e.what);
    // The first began and ended are the tap by Return. Pad a opens the second touch and dpright
    // moves it; unplugging releases back and then ends that touch. The last pair is the real
    // finger.
    EXPECT_EQ(order, (std::vector<std::string>{"began", "ended", "began", "moved", "back.down", "moved",
                                               "back.up", "ended", "began", "ended"}));
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0].id, VirtualPointer::kTouchId);
    EXPECT_FLOAT_EQ(seen[0].x, 240);
    EXPECT_FLOAT_EQ(seen[0].y, 160);
    auto p = nlohmann::json::parse(std::ifstream(dump))["pointer"];
    EXPECT_EQ(p["visible"], true);
    EXPECT_EQ(p["down"], false);
    // The pointer stays where the broken-off drag left it: right of its start at 240, with y still
    // 160.
    EXPECT_GT(p["x"].get<float>(), 250);
    EXPECT_FLOAT_EQ(p["y"].get<float>(), 160);
    auto after = nlohmann::json::parse(std::ifstream(dump + ".2"))["pointer"];
    EXPECT_EQ(after["visible"], false);
}

}  // namespace
}  // namespace eng
