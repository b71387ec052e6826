/*
 * Checks the order in which a scene manager calls its scenes' create, show, hide and destroy, and
 * how it fades from one to the next. Probe scenes log their callbacks to one shared recorder, and
 * the tests compare that log with the expected sequence. Time comes only from the tests: a fade
 * moves when update is called with a later time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/scene/scene_manager.h"

namespace {
using namespace eng;

struct Recorder {
    std::vector<std::string> events;
};

class Probe : public Scene {
public:
    Probe(Recorder& r, std::string n) : r_(r), n_(std::move(n)) {}
    void create() override { r_.events.push_back(n_ + ".create"); }
    void show(ScenePhase p) override { r_.events.push_back(n_ + ".show." + scenePhaseName(p)); }
    void hide(ScenePhase p) override { r_.events.push_back(n_ + ".hide." + scenePhaseName(p)); }
    void destroy() override { r_.events.push_back(n_ + ".destroy"); }
    void onError(const std::string& m) override { r_.events.push_back(n_ + ".error:" + m); }

private:
    Recorder& r_;
    std::string n_;
};

// The manager is built on layer and errors, so it is declared after them; reverse destruction then
// takes it down while they and the probes' recorder still exist.
struct Fixture {
    Recorder rec;
    Group layer;
    ErrorSink errors;
    SceneManager scenes{layer, &errors, nullptr};
    double now = 0;
    Fixture() {
        for (const char* n : {"a", "b", "c"})
            scenes.registerScene(n, [this, n] { return std::make_unique<Probe>(rec, n); });
        // Sends a reported error back to the manager, which hands it to the current scene's
        // onError.
        errors.setListener([this](const std::string& m) { scenes.reportError(m); });
    }
    // Takes an absolute time, not a duration, and steps by 10 ms, so to(55) would end at 60.
    void to(double ms) {
        while (now < ms) scenes.update(now += 10);
    }
};

TEST(Scenes, GoToWithAFadeRunsTheEventsInOrderAndCrossFadesInTwoHalves) {
    Fixture f;
    f.scenes.gotoScene("a", 0);
    EXPECT_EQ(f.rec.events, (std::vector<std::string>{"a.create", "a.show.will", "a.show.did"}));
    f.rec.events.clear();

    f.scenes.setNow(f.now);
    // Of the 200 ms, the first 100 fade a out and the last 100 fade b in: at 50 a is half gone, at
    // 150 b is half there.
    f.scenes.gotoScene("b", 200);
    EXPECT_EQ(f.rec.events, (std::vector<std::string>{"a.hide.will", "b.create", "b.show.will"}));
    EXPECT_EQ(f.scenes.currentName(), "b");
    Group& a = f.scenes.find("a")->view();
    Group& b = f.scenes.find("b")->view();
    f.to(50);
    EXPECT_NEAR(a.alpha, 0.5, 1e-6);
    EXPECT_EQ(b.alpha, 0.0f);
    f.to(150);
    EXPECT_EQ(a.alpha, 0.0f);
    EXPECT_NEAR(b.alpha, 0.5, 1e-6);
    EXPECT_EQ(f.rec.events.size(), 3u);  // nothing until the fade ends
    f.to(200);
    EXPECT_EQ(f.rec.events, (std::vector<std::string>{"a.hide.will", "b.create", "b.show.will", "a.hide.did",
                                                      "b.show.did"}));
    EXPECT_EQ(b.alpha, 1.0f);
    EXPECT_FALSE(a.isVisible);
}

TEST(Scenes, HiddenScenesStayUntilRemovedAndAreCreatedAnewAfterwards) {
    Fixture f;
    f.scenes.gotoScene("a", 0);
    f.scenes.gotoScene("b", 0);
    f.scenes.gotoScene("a", 0);  // back to the hidden one: no second create
    f.scenes.gotoScene("c", 0);
    f.rec.events.clear();
    f.scenes.removeHidden();
    EXPECT_EQ(f.rec.events, (std::vector<std::string>{"a.destroy", "b.destroy"}));
    EXPECT_EQ(f.scenes.loadedScenes(), (std::vector<std::string>{"c"}));
    EXPECT_EQ(f.layer.numChildren(), 1u);
    f.rec.events.clear();
    f.scenes.gotoScene("a", 0);
    // Entry 0 is c.hide.will, so the create comes second.
    EXPECT_EQ(f.rec.events.at(1), "a.create");
    f.scenes.removeScene("a");  // the current scene is not removed
    EXPECT_TRUE(f.scenes.find("a"));
}

TEST(Scenes, AnErrorInAScenesEventReachesTheCurrentScenesListener) {
    Fixture f;
    struct Thrower : Scene {
        void show(ScenePhase p) override {
            // Thrown in the Did phase, when t is already the current scene and so receives its own
            // error.
            if (p == ScenePhase::Did) throw std::runtime_error("broken show");
        }
        void onError(const std::string& m) override { seen = m; }
        std::string seen;
    };
    Thrower* t = nullptr;
    f.scenes.registerScene("t", [&] {
        auto s = std::make_unique<Thrower>();
        t = s.get();
        return s;
    });
    f.scenes.gotoScene("t", 0);
    ASSERT_TRUE(t);
    EXPECT_NE(t->seen.find("broken show"), std::string::npos);
}

}  // namespace
