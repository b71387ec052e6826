#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/audio/audio.h"
#include "engine/audio/silent/silent_backend.h"
#include "game/level/level.h"

namespace cw::test {

// A play scene on a fixed-step engine with silent sound, without the shell: the curtain, the digit
// font and the star file are recorded.
struct LevelFixture : ::testing::Test {
    eng::Engine engine{eng::Clock::Mode::FixedStep, 7};
    // The silent backend, noting the sounds let go (Audio::release) and, while holdDecodes is on, those
    // prepared whose decode has not come yet.
    struct Backend : eng::SilentAudioBackend {
        std::set<int> released, decoding;
        bool holdDecodes = false;
        void release(int id) override { released.insert(id); }
        void prepare(int id) override {
            if (released.erase(id) && holdDecodes) decoding.insert(id);
        }
        bool ready(int id) const override { return !released.count(id) && !decoding.count(id); }
    };
    Backend* backend = nullptr;
    // Set before build() for the level's real sound files (lengths from their headers); off, every sound
    // is missing and silent.
    bool realSounds = false;
    eng::Audio audio{[this] {
                         auto b = std::make_unique<Backend>();
                         backend = b.get();
                         return b;
                     }(),
                     {.clock = &engine.clock, .resolver = [this](const std::string& n) {
                          return realSounds ? std::string(CARWASH_ASSET_DIR) + "/" + n : n;
                      }}};
    int musicon = 1, starcounter = 10, buttonsactive = 0, objectnumber = 1, lastlevel = 1;
    std::string nextscene = "levels.level1", returnTo = "nil";
    bool SpecialActionActive = false, calledbybutton = false;
    std::vector<eng::TimerHandle> timerStash;
    std::vector<eng::TransitionHandle> transitionStash;
    std::vector<std::string> curtainTargets;
    std::vector<std::string> printed;
    std::vector<int> written;
    std::unique_ptr<LevelHost> host;
    std::unique_ptr<Level> level;
    std::shared_ptr<eng::Group> view;
    // Set before build() for a level with a physics world (stepped by the fixture's engine).
    eng::PhysicsWorld* physics = nullptr;

    void SetUp() override {
        eng::log::setSink([](const std::string&) {});  // missing sound files are expected here
    }
    // Kept out of SetUp so that a test can choose the car, the language or physics first. A second
    // build in one test needs deletestuff() and the removal of view beforehand, as this only
    // replaces the pointers.
    void build(int car = 1, const std::string& lang = "en") {
        objectnumber = car;
        // Plain new, because make_unique cannot pass on designated initialisers.
        host.reset(new LevelHost{
            .engine = engine, .audio = audio, .particles = nullptr, .W = 480, .H = 320, .soX = 0, .soY = 0,
            .language = lang, .musicon = musicon, .nextscene = nextscene, .starcounter = starcounter,
            .returnTo = returnTo, .buttonsactive = buttonsactive, .SpecialActionActive = SpecialActionActive,
            .objectnumber = objectnumber, .lastlevel = lastlevel, .calledbybutton = calledbybutton,
            .timerStash = timerStash, .transitionStash = transitionStash,
            .blendinLoadingScreen = [this](const std::string& t) { curtainTargets.push_back(t); },
            .blendoutLoadingScreen = [] {},
            .createBitMapFont = [] { return std::make_shared<eng::Group>(); },
            .ManiacPrint = [this](const std::string& t, float, float) { printed.push_back(t); },
            .writeStarFile = [this](int total) { written.push_back(total); }});
        host->physics = physics;
        level = std::make_unique<Level>(*host);
        view = engine.sceneLayer->make<eng::Group>();
        level->loadstuff(*view, starcounter, nextscene);
        level->entrance();
    }
    // The level is null when a test never built one or has already reset it.
    void TearDown() override {
        if (level) level->deletestuff();
        eng::log::setSink({});
    }
    void runFor(double ms) { engine.runUntil(engine.clock.nowMs() + ms); }
    void tap(float x, float y) {
        engine.queueTouch(1, eng::TouchPhase::Began, x, y);
        engine.step();
        engine.queueTouch(1, eng::TouchPhase::Ended, x, y);
        engine.step();
    }
    // Takes frames + 2 engine steps, one each for press and release. With the default of 10, a
    // drag from 450 to 10 moves 44 units a frame.
    void drag(float x1, float y1, float x2, float y2, int frames = 10) {
        engine.queueTouch(1, eng::TouchPhase::Began, x1, y1);
        engine.step();
        for (int i = 1; i <= frames; ++i) {
            engine.queueTouch(1, eng::TouchPhase::Moved, x1 + (x2 - x1) * float(i) / float(frames),
                              y1 + (y2 - y1) * float(i) / float(frames));
            engine.step();
        }
        engine.queueTouch(1, eng::TouchPhase::Ended, x2, y2);
        engine.step();
    }
    // Content position of a tool button's centre.
    eng::Vec2 buttonAt(int n) {
        // The buttons ride on the scrolling strip, so the result holds only until the strip moves.
        auto b = level->actionbuttons[size_t(n - 1)].lock();
        return b->localToContent(0, 0);
    }
};

}  // namespace cw::test
