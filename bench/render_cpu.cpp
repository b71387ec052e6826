// CPU-bound drawing: many 2 by 2 pixel sprites that all move every frame, so fill is negligible and the
// cost is the tree walk, the vertex generation and the batcher.
#include <random>
#include <thread>
#include <vector>

#include "render_bench.h"

namespace {

struct Scene {
    rb::Images images;
    eng::Stage stage;
    std::vector<eng::DisplayObject*> sprites;
    std::vector<eng::Vec2> velocity;
    explicit Scene(int n) {
        images.images["dot"] = rb::ball(4);
        stage.setImageSource(&images);
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> x(0, 480), y(0, 320), v(-2, 2);
        for (int i = 0; i < n; ++i) {
            auto img = stage.root().make<eng::Image>("dot", 1.0f, 1.0f);  // 2 by 2 pixels at 960 by 640
            img->x = x(rng);
            img->y = y(rng);
            sprites.push_back(img.get());
            velocity.push_back({v(rng), v(rng)});
        }
    }
    void move() {
        for (size_t i = 0; i < sprites.size(); ++i) {
            auto* o = sprites[i];
            o->x += velocity[i].x;
            o->y += velocity[i].y;
            if (o->x < 0 || o->x > 480) velocity[i].x = -velocity[i].x;
            if (o->y < 0 || o->y > 320) velocity[i].y = -velocity[i].y;
        }
    }
};

// Move and draw, waiting for the GL to finish: the whole frame.
void BM_MoveAndDraw(benchmark::State& st) {
    auto& gl = rb::Gl::get();
    Scene scene(static_cast<int>(st.range(0)));
    eng::Viewport vp = gl.window->viewport();
    for (auto _ : st) {
        scene.move();
        gl.renderer->drawFrame(scene.stage, vp, 0);
        eng::glFinishAll();
    }
    st.counters["drawCalls"] = static_cast<double>(gl.renderer->lastStats().drawCalls);
    st.counters["sprites"] = static_cast<double>(st.range(0));
    st.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}

// The same without waiting for the GL: what the tree walk and batcher cost the game's thread.
void BM_MoveAndSubmit(benchmark::State& st) {
    auto& gl = rb::Gl::get();
    Scene scene(static_cast<int>(st.range(0)));
    eng::Viewport vp = gl.window->viewport();
    for (auto _ : st) {
        scene.move();
        gl.renderer->drawFrame(scene.stage, vp, 0);
        st.PauseTiming();
        eng::glFinishAll();
        st.ResumeTiming();
    }
}

// The floor under any engine: the same number of 2 by 2 sprites from one static vertex buffer in one call,
// nothing moving, nothing uploaded; what the GL alone costs per frame.
// range(1): 0 draws quads of two triangles, 1 point sprites (what the renderer sends for such sprites).
void BM_BareStatic(benchmark::State& st) {
    auto& gl = rb::Gl::get();
    const int n = static_cast<int>(st.range(0));
    const bool points = st.range(1) != 0;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> x(0, 958), y(0, 638);
    std::vector<eng::Vec2> pos;
    for (int i = 0; i < n; ++i) pos.push_back({x(rng), y(rng)});
    eng::BareSprites bare(*rb::ball(4), pos, 2, 960, 640, points);
    for (auto _ : st) {
        bare.draw();
        eng::glFinishAll();
    }
    (void)gl;
    st.counters["sprites"] = n;
}

BENCHMARK(BM_BareStatic)->ArgNames({"sprites", "points"})->Args({200000, 0})->Args({200000, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_MoveAndDraw)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_MoveAndSubmit)->Arg(200000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
