// Frame cost of the play scene's logic: a washed-in car with the bar shown, its scenery running, the tool
// in hand being dragged and the effect layers filled to the effect caps (270 foam items, 19 bubbles).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/app/engine.h"
#include "engine/audio/audio.h"
#include "engine/audio/silent/silent_backend.h"
#include "engine/core/log.h"
#include "game/level/level.h"

namespace {

struct PlayScene {
    eng::Engine engine{eng::Clock::Mode::FixedStep, 3};
    eng::Audio audio{std::make_unique<eng::SilentAudioBackend>(), {.clock = &engine.clock}};
    int musicon = 1, starcounter = 0, buttonsactive = 0, objectnumber = 1, lastlevel = 1;
    std::string nextscene = "levels.level1", returnTo = "nil";
    bool SpecialActionActive = false, calledbybutton = false;
    std::vector<eng::TimerHandle> timerStash;
    std::vector<eng::TransitionHandle> transitionStash;
    std::unique_ptr<cw::LevelHost> host;
    std::unique_ptr<cw::Level> level;

    explicit PlayScene(int car) {
        eng::log::setSink([](const std::string&) {});
        objectnumber = car;
        host.reset(new cw::LevelHost{
            .engine = engine, .audio = audio, .particles = nullptr, .W = 480, .H = 320, .soX = 0, .soY = 0,
            .language = "en", .musicon = musicon, .nextscene = nextscene, .starcounter = starcounter,
            .returnTo = returnTo, .buttonsactive = buttonsactive, .SpecialActionActive = SpecialActionActive,
            .objectnumber = objectnumber, .lastlevel = lastlevel, .calledbybutton = calledbybutton,
            .timerStash = timerStash, .transitionStash = transitionStash,
            .blendinLoadingScreen = [](const std::string&) {}, .blendoutLoadingScreen = [] {},
            .createBitMapFont = [] { return std::make_shared<eng::Group>(); },
            .ManiacPrint = [](const std::string&, float, float) {}, .writeStarFile = [](int) {}});
        level = std::make_unique<cw::Level>(*host);
        auto view = engine.sceneLayer->make<eng::Group>();
        level->loadstuff(*view, starcounter, nextscene);
        level->entrance();
        engine.runUntil(6500);
        auto foamLayer = level->effectlayers[0].lock();
        for (int i = 0; i < 270; ++i) {
            auto f = foamLayer->make<eng::Image>("images/tools/effects/effect_1.png", 64, 64);
            f->x = float(120 + (i * 7) % 240);
            f->y = float(90 + (i * 13) % 110);
            level->foamitems.push_back(f);
        }
        for (int i = 0; i < 19; ++i) {
            auto b = level->al_groups.aboveall.lock()->make<eng::Group>();
            b->make<eng::Image>("images/mainmenu/bubble.png", 128, 128);
            level->washbubbles.push_back(b);
        }
    }
    ~PlayScene() {
        level->deletestuff();
        eng::log::setSink({});
    }
};

void BM_LevelFrameLogic(benchmark::State& st) {
    PlayScene s(static_cast<int>(st.range(0)));
    float x = 200;
    s.engine.queueTouch(1, eng::TouchPhase::Began, 240, 120);
    for (auto _ : st) {
        x = x > 300 ? 200 : x + 1;
        s.engine.queueTouch(1, eng::TouchPhase::Moved, x, 120);
        s.engine.step();
    }
    st.counters["foam"] = double(s.level->foamitems.size());
}
BENCHMARK(BM_LevelFrameLogic)->Arg(1)->Arg(9)->Arg(12)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
