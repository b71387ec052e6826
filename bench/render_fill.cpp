// Fill-bound drawing: 32 by 32 pixel textured, alpha-blended sprites over a 960 by 640 target, through the
// display tree and batcher, against a bare GL loop drawing the same sprites from one vertex buffer.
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

double gTree = 0, gBare = 0;

void BM_FillTree(benchmark::State& st) {
    auto& gl = rb::Gl::get();
    rb::Images images;
    images.images["ball"] = rb::ball(32);
    eng::Stage stage;
    stage.setImageSource(&images);
    eng::Viewport vp = gl.window->viewport();
    const float s = vp.scale();
    for (auto p : positions()) {
        auto img = stage.root().make<eng::Image>("ball", 32 / s, 32 / s);
        img->x = (p.x + 16) / s + vp.soX();
        img->y = (p.y + 16) / s + vp.soY();
    }
    gl.renderer->drawFrame(stage, vp, 0);
    eng::glFinishAll();
    for (auto _ : st) {
        gl.renderer->drawFrame(stage, vp, 0);
        eng::glFinishAll();
    }
    auto stats = gl.renderer->lastStats();
    st.counters["drawCalls"] = static_cast<double>(stats.drawCalls);
    st.counters["Mpixels"] = static_cast<double>(stats.pixels) / 1e6;
}

void BM_FillBare(benchmark::State& st) {
    rb::Gl::get();  // the GL context
    eng::BareSprites bare(*rb::ball(32), positions(), 32, 960, 640);
    bare.draw();
    eng::glFinishAll();
    for (auto _ : st) {
        bare.draw();
        eng::glFinishAll();
    }
}

BENCHMARK(BM_FillTree)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FillBare)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Prints the ratio of the two, measured in this run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (auto& r : runs) {
            if (r.benchmark_name().find("BM_FillTree") == 0) gTree = r.GetAdjustedRealTime();
            if (r.benchmark_name().find("BM_FillBare") == 0) gBare = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    if (gTree > 0 && gBare > 0)
        std::printf("fill ratio tree/bare: %.3f (target <= 1.10)\n", gTree / gBare);
    benchmark::Shutdown();
    return 0;
}
