// Frame cost of the play scene, logic and drawing, with the GL renderer on a headless 960x640 window: a
// washed-in car with the bar shown, the tool in hand being dragged, and every tool's effects at their caps
// (270 foam items, 19 wash bubbles, 220 glows, every tool emitter and splat emitter running, every dirt,
// water and shimmer layer showing). Each iteration is one engine step plus one drawn frame, finished on
// the GPU; the logic and drawing halves are reported apart as medians.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/level_rig.h"
#include "bench/render_bench.h"
#include "engine/media/media.h"
#include "game/level/level.h"
#include "game/level/shows/shows.h"

namespace {

struct DrawnPlayScene : bench::LevelRig {
    eng::Media media{eng::AssetPaths({CARWASH_ASSET_DIR})};
    eng::Particles particles{eng::lookupInDirs({CARWASH_ASSET_DIR}), engine.random};

    explicit DrawnPlayScene(int car, const eng::Viewport& vp) : LevelRig(3) {
        engine.screen = vp;
        media.setContentScale(vp.scale());
        engine.stage.setImageSource(&media);
        build(car, &particles, vp.soX(), vp.soY());
        engine.runUntil(7000);
        fillToCaps();
        // Let the emitters fill their pools before measuring.
        engine.runUntil(engine.clock.nowMs() + 3000);
    }
    ~DrawnPlayScene() { teardown(); }

    void fillToCaps() {
        cw::Level& l = *level;
        auto foamLayer = l.effectlayers[0].lock();
        for (int i = 0; i < 270; ++i) {
            auto f = foamLayer->make<eng::Image>("images/tools/effects/effect_1.png", 64, 64);
            f->x = float(120 + (i * 7) % 240);
            f->y = float(90 + (i * 13) % 110);
            l.tools.foam.foamitems.push_back({.image = f, .index = i + 1});
        }
        for (int i = 0; i < 19; ++i) {
            auto b = l.al_groups.aboveall.lock()->make<eng::Group>();
            b->name = "bubble";
            b->make<eng::Image>("images/mainmenu/bubble.png", 128, 128);
            b->x = float(60 + (i * 23) % 360);
            b->y = float(40 + (i * 31) % 180);
            l.tools.brush.washbubbles.push_back({.group = b});
        }
        auto glowLayer = l.effectlayers[9].lock();
        for (int i = 0; i < 220; ++i) {
            auto g = cw::newStoppedEmitter(&particles, engine.random, *glowLayer, "gloweffect.json");
            g->x = float(110 + (i * 11) % 260);
            g->y = float(60 + (i * 17) % 130);
            g->start();
            l.tools.glow.glowemitters.push_back(g);
        }
        const cw::AlGfx& a = l.al_gfx;
        for (const auto* r : {&a.drops, &a.waterdropps, &a.tool6strahl, &a.tropfen, &a.magicemitter,
                              &a.magicemitter2, &a.foenemitter, &a.glowtool, &a.tiredirtemitter_left,
                              &a.tiredirtemitter_right, &a.starglitter, &a.btn_selector})
            if (auto e = r->lock()) e->start();
        for (auto& r : l.rig.splatemitters)
            if (auto e = r.lock()) e->start();
        if (l.shows)
            for (auto& r : l.shows->balloonsplashemitters)
                if (auto e = r.lock()) e->start();
        for (auto& r : l.rig.dirtlayers)
            if (auto d = r.lock()) d->alpha = 1;
        for (auto& r : l.rig.waterlayers)
            if (auto w = r.lock()) w->alpha = 1;
        for (auto* r : {&a.water1, &a.water2})
            if (auto w = r->lock()) w->alpha = 1;
        if (auto s = a.Dragon_dirt1.lock()) s->alpha = 1;
        // Every tool group shows, the roller brush among them.
        for (auto& r : l.toolgroups)
            if (auto t = r.lock()) {
                t->isVisible = true;
                t->alpha = 1;
            }
    }
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_LevelFrameDrawn(benchmark::State& st) {
    auto& gl = rb::Gl::get();
    const eng::Viewport vp = gl.window->viewport();
    DrawnPlayScene s(static_cast<int>(st.range(0)), vp);
    using clock = std::chrono::steady_clock;
    auto ms = [](clock::time_point a, clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    std::vector<double> logic, draw;
    float x = 200;
    s.engine.queueTouch(1, eng::TouchPhase::Began, 240, 120);
    // The first frames upload the textures; they are not what a running wash costs.
    for (int i = 0; i < 20; ++i) {
        s.engine.step();
        gl.renderer->drawFrame(s.engine.stage, vp, s.engine.clock.nowMs());
        eng::glFinishAll();
    }
    for (auto _ : st) {
        x = x > 300 ? 200 : x + 1;
        s.engine.queueTouch(1, eng::TouchPhase::Moved, x, 120);
        auto t0 = clock::now();
        s.engine.step();
        auto t1 = clock::now();
        gl.renderer->drawFrame(s.engine.stage, vp, s.engine.clock.nowMs());
        eng::glFinishAll();
        auto t2 = clock::now();
        logic.push_back(ms(t0, t1));
        draw.push_back(ms(t1, t2));
    }
    // LEVEL_DRAW_SHOT=file.png keeps a picture of the measured frame, to see what was drawn.
    if (const char* shot = std::getenv("LEVEL_DRAW_SHOT"))
        eng::saveScreenshot(*gl.renderer, std::string(shot) + "_" + std::to_string(st.range(0)) + ".png");
    auto stats = gl.renderer->lastStats();
    st.counters["logic_ms"] = median(logic);
    st.counters["draw_ms"] = median(draw);
    st.counters["drawCalls"] = double(stats.drawCalls);
    st.counters["Mpixels"] = double(stats.pixels) / 1e6;
    st.counters["foam"] = double(s.level->tools.foam.foamitems.size());
}
BENCHMARK(BM_LevelFrameDrawn)->Arg(1)->Arg(9)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
