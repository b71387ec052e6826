/*
 * Draws a stage into a headless GL window and reads the pixels back, so that tests can check
 * colours at exact places. A test puts objects on the stage with add and images into the in-memory
 * source, then calls draw, which stores the picture that at reads. Whatever changes on the stage
 * afterwards shows up in at only after another draw.
 */
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/display/stage.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/window.h"

namespace rt {

// Images made in the test, by name.
class MemoryImages : public eng::ImageSource {
public:
    std::map<std::string, eng::PixelsPtr> images;
    eng::PixelsPtr pixels(const std::string& n) override {
        auto it = images.find(n);
        return it == images.end() ? nullptr : it->second;
    }
    std::optional<eng::Vec2> contentSize(const std::string& n) override {
        auto p = pixels(n);
        if (!p) return std::nullopt;
        return eng::Vec2{static_cast<float>(p->width), static_cast<float>(p->height)};
    }
    // fn(x, y) -> {r, g, b, a} in 0..255.
    template <class F>
    void make(const std::string& name, int w, int h, F fn) {
        // Pixels are appended row by row, so pixel (x, y) starts at byte (y * w + x) * 4. This
        // holds only if fn returns exactly four bytes.
        auto p = std::make_shared<eng::Pixels>();
        p->width = w;
        p->height = h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                auto c = fn(x, y);
                p->rgba.insert(p->rgba.end(), c.begin(), c.end());
            }
        images[name] = p;
    }
};

struct Rgb {
    int r, g, b;
};

// A headless GL window of w by h pixels drawing one stage. At 480 by 320 a content unit is a pixel.
class RenderFixture : public ::testing::Test {
protected:
    void open(int w = 480, int h = 320) {
        eng::WindowOptions o;
        o.width = w;
        o.height = h;
        o.headless = true;
        std::string err;
        window = eng::Window::open(o, &err);
        // A failed assertion leaves only this function, with renderer still null. Called from
        // SetUp, it also keeps the test body from running.
        ASSERT_TRUE(window) << err;
        renderer = std::make_unique<eng::GlRenderer>(window.get());
        stage.setImageSource(&images);
        renderer->attach(stage, nullptr);
    }
    void SetUp() override { open(); }
    void TearDown() override {
        // The renderer was built on the window's raw pointer, so it goes first.
        renderer.reset();
        window.reset();
    }
    eng::PixelsPtr draw() {
        renderer->drawFrame(stage, window->viewport(), 0);
        frame = renderer->readFrame();
        return frame;
    }
    // Needs an earlier draw and a point inside the frame, as neither is checked. In a frame 480
    // wide, (10, 2) starts at byte (2 * 480 + 10) * 4 = 3880.
    Rgb at(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * frame->width + x) * 4;
        return {frame->rgba[i], frame->rgba[i + 1], frame->rgba[i + 2]};
    }
    template <class T, class... A>
    std::shared_ptr<T> add(A&&... a) {
        return stage.root().make<T>(std::forward<A>(a)...);
    }

    // Declared before the stage, which is given its address, so it is destroyed after it.
    MemoryImages images;
    eng::Stage stage;
    std::unique_ptr<eng::Window> window;
    std::unique_ptr<eng::GlRenderer> renderer;
    eng::PixelsPtr frame;
};

}  // namespace rt

#define EXPECT_RGB_NEAR(px, R, G, B, tol)        \
    do {                                         \
        rt::Rgb _p = (px);                       \
        EXPECT_NEAR(_p.r, R, tol) << "red";      \
        EXPECT_NEAR(_p.g, G, tol) << "green";    \
        EXPECT_NEAR(_p.b, B, tol) << "blue";     \
    } while (0)
