// Our side of the peer benchmark (bench/peer.sh): moving 2 by 2 pixel sprites through the display tree, or
// the bare one-buffer GL loop, in a real 960 by 640 window, each frame moved, drawn and swapped as LÖVE's
// are. Prints the median frame time in ms over FRAMES frames after a warm-up, then the medians of this
// thread's CPU time split into moving, the tree's own work, the driver's inside our draw calls (the bare
// loop's draw is all driver) and the swap; the driver's worker threads are not in them.
// Usage: bench_peer_sprites tree|bare SPRITES FRAMES
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/core/cpu_time.h"
#include "engine/display/shapes.h"
#include "engine/render/gl/bare_sprites.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/window.h"
#include "render_bench.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s tree|bare SPRITES FRAMES\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const int n = std::atoi(argv[2]), frames = std::atoi(argv[3]);
    eng::WindowOptions o;
    o.title = "sprites";
    std::string err;
    auto window = eng::Window::open(o, &err);
    if (!window) {
        std::fprintf(stderr, "no window: %s\n", err.c_str());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);  // timed, not paced
    eng::GlRenderer renderer(window.get());
    const eng::Viewport vp = window->viewport();

    rb::Images images;
    images.images["dot"] = rb::ball(4);
    eng::Stage stage;
    stage.setImageSource(&images);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> x(0, 480), y(0, 320), v(-2, 2);
    std::vector<eng::DisplayObject*> sprites;
    std::vector<eng::Vec2> velocity, pixelPos;
    for (int i = 0; i < n; ++i) {
        auto img = stage.root().make<eng::Image>("dot", 1.0f, 1.0f);
        img->x = x(rng);
        img->y = y(rng);
        sprites.push_back(img.get());
        velocity.push_back({v(rng), v(rng)});
        pixelPos.push_back({img->x * 2 - 1, img->y * 2 - 1});
    }
    std::unique_ptr<eng::BareSprites> bare;
    if (mode == "bare") bare = std::make_unique<eng::BareSprites>(*rb::ball(4), pixelPos, 2, 960, 640, true);

    using clock = std::chrono::steady_clock;
    std::vector<double> times, moveMs, treeMs, glMs, swapMs;
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    for (int f = 0; f < frames + 20; ++f) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        const auto t0 = clock::now();
        const int64_t c0 = eng::threadCpuUs();
        int64_t c1 = c0, c2 = c0, gl = 0;
        if (bare) {
            bare->draw();
            c2 = eng::threadCpuUs();
            gl = c2 - c1;
        } else {
            for (size_t i = 0; i < sprites.size(); ++i) {
                auto* s = sprites[i];
                s->x += velocity[i].x;
                s->y += velocity[i].y;
                if (s->x < 0 || s->x > 480) velocity[i].x = -velocity[i].x;
                if (s->y < 0 || s->y > 320) velocity[i].y = -velocity[i].y;
            }
            c1 = eng::threadCpuUs();
            renderer.drawFrame(stage, vp, 0);
            c2 = eng::threadCpuUs();
            gl = renderer.lastStats().glCpuUs;
        }
        renderer.present();
        const int64_t c3 = eng::threadCpuUs();
        if (f >= 20) {
            times.push_back(std::chrono::duration<double, std::milli>(clock::now() - t0).count());
            moveMs.push_back((c1 - c0) / 1000.0);
            treeMs.push_back((c2 - c1 - gl) / 1000.0);
            glMs.push_back(gl / 1000.0);
            swapMs.push_back((c3 - c2) / 1000.0);
        }
    }
    std::printf("%s %d sprites: %.3f ms (cpu ms: move %.2f, tree %.2f, gl %.2f, swap %.2f)\n", mode.c_str(), n,
                median(times), median(moveMs), median(treeMs), median(glMs), median(swapMs));
    return 0;
}
