// The car's cost: a masked group of twelve 1024 by 512 pixel layers, most of them at opacity 0.
#include <vector>

#include "render_bench.h"

namespace {

void BM_MaskedCar(benchmark::State& st) {
    // All twelve layers stay in the tree whatever the argument; it sets only how many are opaque,
    // so the runs differ by what visible layers cost.
    const int visible = static_cast<int>(st.range(0));
    auto& gl = rb::Gl::get();
    rb::Images images;
    for (int i = 0; i < 12; ++i) {
        auto p = std::make_shared<eng::Pixels>();
        p->width = 1024;
        p->height = 512;
        // One value fills all four channels, from 40 for layer 0 to 205 for layer 11, so even the
        // layers shown at full opacity are translucent in their pixels.
        p->rgba.assign(static_cast<size_t>(1024) * 512 * 4, static_cast<uint8_t>(40 + i * 15));
        images.images["layer" + std::to_string(i)] = p;
    }
    auto mask = std::make_shared<eng::Pixels>();
    mask->width = 512;  // content size of the mask; the layers are @2x of 512 by 256 content
    mask->height = 256;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 512; ++x) {
            // An ellipse about (256, 128), 240 half wide and 120 half high. On the middle row x =
            // 495 gives 14280, under 14400 and so white; x = 496 gives exactly 14400 and is black.
            uint8_t v = (x - 256) * (x - 256) / 4 + (y - 128) * (y - 128) < 120 * 120 ? 255 : 0;
            mask->rgba.insert(mask->rgba.end(), {v, v, v, 255});
        }
    images.images["mask"] = mask;
    eng::Stage stage;
    stage.setImageSource(&images);
    auto car = stage.root().make<eng::Group>();
    car->x = 240;
    car->y = 170;
    car->setMask("mask");
    for (int i = 0; i < 12; ++i) {
        auto layer = car->make<eng::Image>("layer" + std::to_string(i), 512.0f, 256.0f);
        layer->alpha = i < visible ? 1.0f : 0.0f;
    }
    eng::Viewport vp = gl.window->viewport();
    for (auto _ : st) {
        gl.renderer->drawFrame(stage, vp, 0);
        // Waiting inside the timed loop counts the GL's own work, not just its submission.
        eng::glFinishAll();
    }
    // Figures of the last frame only; nothing moves between frames, so it stands for the others.
    auto stats = gl.renderer->lastStats();
    st.counters["visibleLayers"] = visible;
    st.counters["drawCalls"] = static_cast<double>(stats.drawCalls);
    st.counters["Mpixels"] = static_cast<double>(stats.pixels) / 1e6;
}

BENCHMARK(BM_MaskedCar)->Arg(0)->Arg(3)->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
