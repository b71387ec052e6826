// Frame cost of the glow tool's worst case: 220 running "gloweffect.json" emitters plus 30 other running
// emitters, simulated, and simulated and drawn by the GL renderer (needs a display: run under Xvfb).
// Usage: bench_particles_frame [ASSET_DIR] [benchmark flags]
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/media.h"
#include "engine/particles/emitter.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/window.h"

namespace {

std::string gAssets = CARWASH_ASSET_DIR;
constexpr double kFrameMs = 1000.0 / 60.0;

const char* const kOthers[] = {"drops.json",     "strahl.json",     "waterdropps.json", "magicstick.json",
                               "magicstick2.json", "foen2.json",    "glowtool.json",    "tirewash.json",
                               "lab_smoke.json", "dirtparticles2.json", "tropfen.json", "ufo.json",
                               "carfumes.json",  "carfumes2.json",  "carfumes3.json",   "carfumes4.json",
                               "sternchen.json", "starglitter.json", "firebreath.json", "airbubbles.json"};

// The scene: glows laid over the car's area, the others spread across the screen, all warmed up to their
// steady particle count.
struct Scene {
    eng::Stage stage;
    eng::Random random{11};
    std::unique_ptr<eng::Media> media;
    std::vector<std::shared_ptr<eng::Emitter>> emitters;

    Scene() {
        media = std::make_unique<eng::Media>(eng::AssetPaths({gAssets}));
        stage.setImageSource(media.get());
        eng::Particles particles(eng::lookupInDirs({gAssets}), random);
        for (int i = 0; i < 220; ++i) {
            auto e = particles.newEmitter(stage.root(), "gloweffect.json");
            e->x = static_cast<float>(random.between(110, 370));
            e->y = static_cast<float>(random.between(90, 230));
            emitters.push_back(e);
        }
        for (int i = 0; i < 30; ++i) {
            auto e = particles.newEmitter(stage.root(), kOthers[i % std::size(kOthers)]);
            e->x = static_cast<float>(random.between(20, 460));
            e->y = static_cast<float>(random.between(20, 300));
            emitters.push_back(e);
        }
        for (int f = 0; f < 180; ++f) stage.advance(kFrameMs);
    }
    size_t particles() const {
        size_t n = 0;
        for (auto& e : emitters) n += e->particleCount();
        return n;
    }
};

void BM_Simulate250Emitters(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.stage.advance(kFrameMs);
    state.counters["particles"] = static_cast<double>(scene.particles());
}
BENCHMARK(BM_Simulate250Emitters)->Unit(benchmark::kMicrosecond);

void BM_SimulateAndDraw250Emitters(benchmark::State& state) {
    std::string err;
    eng::WindowOptions wo;
    wo.width = 960;
    wo.height = 640;
    auto window = eng::Window::open(wo, &err);
    if (!window) {
        state.SkipWithError(("no GL window: " + err).c_str());
        return;
    }
    eng::GlRenderer renderer(window.get());
    eng::Viewport vp = window->viewport();
    Scene scene;
    scene.media->setContentScale(vp.scale());
    double t = 0;
    for (auto _ : state) {
        scene.stage.advance(kFrameMs);
        renderer.drawFrame(scene.stage, vp, t += kFrameMs);
        renderer.present();
        // Wait for the GPU (Mesa's software one here), so the figure is the whole frame's cost.
        benchmark::DoNotOptimize(renderer.readFrame());
    }
    auto stats = renderer.lastStats();
    state.counters["particles"] = static_cast<double>(scene.particles());
    state.counters["drawCalls"] = static_cast<double>(stats.drawCalls);
}
BENCHMARK(BM_SimulateAndDraw250Emitters)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && argv[1][0] != '-') {
        gAssets = argv[1];
        for (int i = 1; i + 1 < argc; ++i) argv[i] = argv[i + 1];
        --argc;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
