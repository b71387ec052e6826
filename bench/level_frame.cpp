// Frame cost of the play scene's logic: a washed-in car with the bar shown, its scenery running, the tool
// in hand being dragged and the effect layers filled to the effect caps (270 foam items, 19 bubbles).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/level_rig.h"
#include "game/level/level.h"

namespace {

struct PlayScene : bench::LevelRig {
    explicit PlayScene(int car) : LevelRig(3) {
        build(car);
        engine.runUntil(6500);
        auto foamLayer = level->effectlayers[0].lock();
        for (int i = 0; i < 270; ++i) {
            auto f = foamLayer->make<eng::Image>("images/tools/effects/effect_1.png", 64, 64);
            f->x = float(120 + (i * 7) % 240);
            f->y = float(90 + (i * 13) % 110);
            level->tools.foam.foamitems.push_back({.image = f, .index = i + 1});
        }
        for (int i = 0; i < 19; ++i) {
            auto b = level->al_groups.aboveall.lock()->make<eng::Group>();
            b->make<eng::Image>("images/mainmenu/bubble.png", 128, 128);
            level->tools.brush.washbubbles.push_back({.group = b});
        }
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
    st.counters["foam"] = double(s.level->tools.foam.foamitems.size());
}
BENCHMARK(BM_LevelFrameLogic)->Arg(1)->Arg(9)->Arg(12)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
