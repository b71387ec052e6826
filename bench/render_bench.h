/*
 * A benchmark puts its pictures by name into an Images, gives the stage that object's address as
 * its image source, and draws the stage with the renderer from Gl::get(). The Images must
 * therefore live as long as the stage draws from it. The first get() opens the window; later calls
 * return the same object, so benchmarks in one program share one GL context.
 */
#pragma once
// Shared set-up of the render benchmarks: one headless GL window of 960 by 640 pixels and images made in
// memory, so the figures measure drawing alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "engine/display/stage.h"
#include "engine/render/gl/bare_sprites.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/window.h"

namespace rb {

class Images : public eng::ImageSource {
public:
    std::map<std::string, eng::PixelsPtr> images;
    eng::PixelsPtr pixels(const std::string& n) override {
        // Looked up with find, since operator[] would add an empty entry for an unknown name; such
        // a name gives null here and no size in contentSize.
        auto it = images.find(n);
        return it == images.end() ? nullptr : it->second;
    }
    std::optional<eng::Vec2> contentSize(const std::string& n) override {
        auto p = pixels(n);
        if (!p) return std::nullopt;
        return eng::Vec2{static_cast<float>(p->width), static_cast<float>(p->height)};
    }
};

// A soft round sprite: opaque centre, transparent corners, so blending does real work.
inline std::shared_ptr<eng::Pixels> ball(int size) {
    auto p = std::make_shared<eng::Pixels>();
    p->width = p->height = size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measured from pixel centres, so alpha reaches 0 at the circle touching the edges.
            // For size 4, an inner pixel (0.125 off both ways) gets 0.875, stored as 223; a corner
            // one gets -0.125, clamped to 0.
            float dx = (x + 0.5f) / size - 0.5f, dy = (y + 0.5f) / size - 0.5f;
            float a = std::max(0.0f, 1 - 4 * (dx * dx + dy * dy));
            p->rgba.insert(p->rgba.end(), {static_cast<uint8_t>(200), static_cast<uint8_t>(80 + x * 4),
                                           static_cast<uint8_t>(40), static_cast<uint8_t>(a * 255)});
        }
    return p;
}

struct Gl {
    // Declared before the renderer, which holds a plain pointer to it: members are destroyed in
    // reverse, so the renderer goes first.
    std::unique_ptr<eng::Window> window;
    std::unique_ptr<eng::GlRenderer> renderer;
    static Gl& get() {
        static Gl g = [] {
            Gl x;
            eng::WindowOptions o;
            o.width = 960;
            o.height = 640;
            o.headless = true;
            std::string err;
            x.window = eng::Window::open(o, &err);
            if (!x.window) {
                std::fprintf(stderr, "no GL window: %s\n", err.c_str());
                std::exit(1);
            }
            x.renderer = std::make_unique<eng::GlRenderer>(x.window.get());
            return x;
        }();
        return g;
    }
};

}  // namespace rb
