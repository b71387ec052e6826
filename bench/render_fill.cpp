// Fill-bound drawing: 32 by 32 pixel textured, alpha-blended sprites over a 960 by 640 target, through the
// display tree and batcher, against a bare GL loop drawing the same sprites from one vertex buffer in one call,
// as quads and as point sprites (the tree sends such sprites as points).
#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "render_bench.h"

namespace {

constexpr int kSprites = 6000;  // about ten times the target's area

std::vector<eng::Vec2> positions() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-16, 960 - 16), y(-16, 640 - 16);
    std::vector<eng::Vec2> p(kSprites);
    for (auto& v : p) v = {x(rng), y(rng)};
    return p;
}

// Both ways drawn in alternation, so that other load on the machine falls on both alike; the medians of
// each are compared.
void BM_FillTreeVsBare(benchmark::State& st) {
    rb::Gl::get();
    auto& gl = rb::Gl::get();
    rb::Images images;
    images.images["ball"] = rb::ball(32);
    eng::Stage stage;
    stage.setImageSource(&images);
    eng::Viewport vp = gl.window->viewport();
    const float s = vp.scale();
    auto pos = positions();
    for (auto p : pos) {
        auto img = stage.root().make<eng::Image>("ball", 32 / s, 32 / s);
        img->x = (p.x + 16) / s + vp.soX();
        img->y = (p.y + 16) / s + vp.soY();
    }
    eng::BareSprites bare(*rb::ball(32), pos, 32, 960, 640);
    eng::BareSprites barePoints(*rb::ball(32), pos, 32, 960, 640, true);
    using clock = std::chrono::steady_clock;
    auto ms = [](clock::time_point a, clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    std::vector<double> tree, plain, points;
    for (auto _ : st) {
        auto t0 = clock::now();
        gl.renderer->drawFrame(stage, vp, 0);
        eng::glFinishAll();
        auto t1 = clock::now();
        bare.draw();
        eng::glFinishAll();
        auto t2 = clock::now();
        barePoints.draw();
        eng::glFinishAll();
        auto t3 = clock::now();
        tree.push_back(ms(t0, t1));
        plain.push_back(ms(t1, t2));
        points.push_back(ms(t2, t3));
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    auto stats = gl.renderer->lastStats();
    st.counters["treeMs"] = median(tree);
    st.counters["bareMs"] = median(plain);
    st.counters["barePointsMs"] = median(points);
    st.counters["ratio"] = median(plain) > 0 ? median(tree) / median(plain) : 0;
    st.counters["ratioToPoints"] = median(points) > 0 ? median(tree) / median(points) : 0;
    st.counters["drawCalls"] = static_cast<double>(stats.drawCalls);
    st.counters["Mpixels"] = static_cast<double>(stats.pixels) / 1e6;
}

BENCHMARK(BM_FillTreeVsBare)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);

}  // namespace

BENCHMARK_MAIN();
