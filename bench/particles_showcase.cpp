// Every emitter definition of the game side by side, drawn by the real renderer and written as a PNG.
// Usage: particles_showcase OUT.png [ASSET_DIR ...]   (needs a display: run it under Xvfb)
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/media/media.h"
#include "engine/particles/emitter.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/window.h"

namespace {

struct Entry {
    const char* name;
    float dx, dy;  // where in its cell the emitter sits, so that its jet or plume stays in view
};

const Entry kEntries[] = {
    {"drops.json", 0, -22},         {"strahl.json", 30, 10},       {"waterdropps.json", 0, -10},
    {"magicstick.json", 0, 0},      {"magicstick2.json", 0, 0},    {"foen2.json", 30, 0},
    {"glowtool.json", 0, 0},        {"gloweffect.json", 0, 0},     {"tirewash.json", 0, 10},
    {"starburst.json", 0, 0},       {"lab_smoke.json", 0, 0},      {"dirtparticles2.json", 0, 10},
    {"tropfen.json", 0, -20},       {"ufo.json", 0, -10},          {"carfumes.json", 30, 8},
    {"carfumes2.json", 30, 8},      {"carfumes3.json", 30, 8},     {"carfumes4.json", 30, 8},
    {"sternchen.json", 0, 0},       {"starglitter.json", 0, 0},    {"startouch.json", 0, 0},
    {"staremitter1.json", 0, 0},    {"staremitter2.json", 0, 0},   {"firebreath.json", -34, 0},
    {"airbubbles.json", 0, 20},     {"bubblesplash.json", 0, 0},   {"wolke.json", 0, 0},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [ASSET_DIR ...]\n", argv[0]);
        return 2;
    }
    std::vector<std::string> dirs(argv + 2, argv + argc);
    if (dirs.empty()) dirs.push_back(CARWASH_ASSET_DIR);

    std::string err;
    eng::WindowOptions wo;
    wo.title = "particles";
    wo.width = 1440;
    wo.height = 960;
    auto window = eng::Window::open(wo, &err);
    if (!window) {
        std::fprintf(stderr, "no window: %s\n", err.c_str());
        return 1;
    }
    eng::GlRenderer renderer(window.get());
    renderer.setClearColor({0.22f, 0.32f, 0.46f, 1});
    eng::Viewport vp = window->viewport();
    eng::Media media{eng::AssetPaths(dirs)};
    media.setContentScale(vp.scale());
    eng::Stage stage;
    stage.setImageSource(&media);
    eng::Random random(2024);
    eng::Particles particles(eng::lookupInDirs(dirs), random);

    // A 6 by 5 grid of 80 by 64 cells over the 480 by 320 content, a label under each emitter.
    std::vector<std::shared_ptr<eng::Emitter>> emitters;
    int i = 0;
    for (const Entry& en : kEntries) {
        const float cx = 40 + 80.0f * (i % 6), cy = 26 + 64.0f * (i / 6);
        ++i;
        auto label = stage.root().make<eng::Text>(en.name, "", 6.5f);
        label->color = {1, 1, 1, 0.85f};
        label->x = cx;
        label->y = cy + 28;
        eng::Group* parent = &stage.root();
        if (std::string(en.name) == "ufo.json") {
            // Like the saucer: the emitter shares a group drawn at a quarter of its size.
            auto saucer = stage.root().make<eng::Group>();
            saucer->x = cx + en.dx;
            saucer->y = cy + en.dy;
            saucer->xScale = saucer->yScale = 0.25f;
            parent = saucer.get();
        }
        auto e = particles.newEmitter(*parent, en.name);
        if (parent == &stage.root()) {
            e->x = cx + en.dx;
            e->y = cy + en.dy;
        }
        if (std::string(en.name).find("dirtparticles2") == 0) e->setStartColor(0.9f, 0.3f, 0.6f);  // a pink splat
        emitters.push_back(e);
    }

    const double frame = 1000.0 / 60.0;
    const int frames = 120;
    for (int f = 0; f < frames; ++f) {
        // Bursts go off again shortly before the picture so that they show at their fullest.
        if (f == frames - 18)
            for (auto& e : emitters)
                if (e->def().durationSec >= 0) e->start();
        stage.advance(frame);
        renderer.drawFrame(stage, vp, (f + 1) * frame);
        renderer.present();
    }
    size_t live = 0;
    for (auto& e : emitters) live += e->particleCount();
    if (!eng::saveScreenshot(renderer, argv[1], &err)) {
        std::fprintf(stderr, "screenshot failed: %s\n", err.c_str());
        return 1;
    }
    auto stats = renderer.lastStats();
    std::printf("%zu emitters, %zu particles, %lld draw calls -> %s\n", emitters.size(), live,
                static_cast<long long>(stats.drawCalls), argv[1]);
    return 0;
}
