// Cost of the per-frame foam pass with the effect items at their caps: 270 foam items laid by the sponge
// and 19 wash bubbles blown by the brush, then the pass run with the shower's falling water (rule 1 for
// every item) and with the spinning brush (rules 1 and 2).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/level_rig.h"
#include "game/level/level.h"
#include "game/level/tools/toolbox.h"

namespace {

struct FoamedCar : bench::LevelRig {
    FoamedCar() : LevelRig(5) {
        build(1);
        engine.runUntil(4500);
        // The sponge lays every foam item over the body, as a child's strokes would.
        auto& sponge = *level->toolgroups[0].lock();
        for (int i = 0; level->tools.foam.foamitems.size() < cw::Foam::kMaxFoam; ++i) {
            sponge.x = float(130 + (i * 37) % 220);
            sponge.y = float(80 + (i * 23) % 110);
            level->showeffect(sponge, eng::TouchPhase::Moved);
            engine.runUntil(engine.clock.nowMs() + 110);
        }
        // The brush blows its bubbles.
        level->selection.selecttool(4, level->selection.currenttool, 0);
        auto& brush = *level->toolgroups[3].lock();
        brush.x = 240;
        brush.y = 140;
        while (level->tools.brush.washbubbles.size() < 19) {
            level->showeffect(brush, eng::TouchPhase::Moved);
            engine.step();
        }
    }
};

// The foam pass alone, once per frame as the per-frame listener runs it (the items keep their opacity
// because the pass is measured on the same, unchanged car each time).
void BM_FoamPass(benchmark::State& st) {
    FoamedCar car;
    cw::Toolbox& w = car.level->tools;
    const bool brushing = st.range(0) == 1;
    auto circle = car.level->al_gfx.CO_circle_1.lock();
    // The falling water over the middle of the foam, or the spinning brush there.
    circle->x = 240;
    circle->y = 150;
    car.level->tools.collisioncheck = true;
    if (!brushing) car.level->selection.currenttool = 2;
    std::vector<float> alphas;
    for (auto& f : car.level->tools.foam.foamitems) alphas.push_back(f.image.lock()->alpha);
    for (auto _ : st) {
        w.foamPass();
        st.PauseTiming();
        auto& items = car.level->tools.foam.foamitems;
        for (size_t i = 0; i < alphas.size(); ++i) items[i].image.lock()->alpha = alphas[i];
        st.ResumeTiming();
    }
    st.counters["foam"] = double(car.level->tools.foam.foamitems.size());
    st.counters["bubbles"] = double(car.level->tools.brush.washbubbles.size());
    st.counters["spinning"] = w.brush.brushSpinning() ? 1 : 0;
}
BENCHMARK(BM_FoamPass)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A whole frame of logic while brushing the foamed car: input, timers, transitions (270 foam pulses,
// bubble sway and rise), the per-frame pass and the sprites.
void BM_BrushingFrame(benchmark::State& st) {
    FoamedCar car;
    auto& brush = *car.level->toolgroups[3].lock();
    car.level->tools.collisioncheck = true;
    float x = 160;
    for (auto _ : st) {
        x = x > 320 ? 160 : x + 1;
        brush.x = x;
        car.level->showeffect(brush, eng::TouchPhase::Moved);
        car.engine.step();
    }
    st.counters["foam"] = double(car.level->tools.foam.foamitems.size());
    st.counters["bubbles"] = double(car.level->tools.brush.washbubbles.size());
}
BENCHMARK(BM_BrushingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
