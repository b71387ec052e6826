#pragma once
// A play scene for benchmarks: the fixed-step engine, silent sound and the shell's calls stubbed out, so a
// benchmark measures the level and nothing of the menu, the curtain or the star file.
#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/audio/audio.h"
#include "engine/audio/silent/silent_backend.h"
#include "engine/core/log.h"
#include "game/level/level.h"

namespace bench {

struct LevelRig {
    eng::Engine engine;
    eng::Audio audio{std::make_unique<eng::SilentAudioBackend>(), {.clock = &engine.clock}};
    int musicon = 1, starcounter = 0, buttonsactive = 0, objectnumber = 1, lastlevel = 1;
    std::string nextscene = "levels.level1", returnTo = "nil";
    bool SpecialActionActive = false, calledbybutton = false;
    std::vector<eng::TimerHandle> timerStash;
    std::vector<eng::TransitionHandle> transitionStash;
    std::unique_ptr<cw::LevelHost> host;
    std::unique_ptr<cw::Level> level;

    explicit LevelRig(uint64_t seed) : engine(eng::Clock::Mode::FixedStep, seed) {
        eng::log::setSink([](const std::string&) {});
    }
    ~LevelRig() {
        teardown();
        eng::log::setSink({});
    }
    // A rig whose derived part owns what the level uses (media, particles) tears down in its own destructor.
    void teardown() {
        if (level) level->deletestuff();
        level.reset();
    }

    // Builds car `car` and starts its drive-in.
    void build(int car, eng::Particles* particles = nullptr, float soX = 0, float soY = 0) {
        objectnumber = car;
        host.reset(new cw::LevelHost{.engine = engine,
                                     .audio = audio,
                                     .particles = particles,
                                     .W = 480,
                                     .H = 320,
                                     .soX = soX,
                                     .soY = soY,
                                     .language = "en",
                                     .musicon = musicon,
                                     .nextscene = nextscene,
                                     .starcounter = starcounter,
                                     .returnTo = returnTo,
                                     .buttonsactive = buttonsactive,
                                     .SpecialActionActive = SpecialActionActive,
                                     .objectnumber = objectnumber,
                                     .lastlevel = lastlevel,
                                     .calledbybutton = calledbybutton,
                                     .timerStash = timerStash,
                                     .transitionStash = transitionStash,
                                     .blendinLoadingScreen = [](const std::string&) {},
                                     .blendoutLoadingScreen = [] {},
                                     .createBitMapFont = [] { return std::make_shared<eng::Group>(); },
                                     .ManiacPrint = [](const std::string&, float, float) {},
                                     .writeStarFile = [](int) {}});
        level = std::make_unique<cw::Level>(*host);
        auto view = engine.sceneLayer->make<eng::Group>();
        level->loadstuff(*view, starcounter, nextscene);
        level->entrance();
    }
};

}  // namespace bench
