#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/physics/outline.h"
#include "engine/physics/particle_system.h"
#include "engine/physics/physics_world.h"

namespace eng::test {

// The world as the game starts it: 60 units per metre, gravity 6 m/s^2 down.
struct PhysicsRig {
    PhysicsWorld world;
    std::shared_ptr<Group> root = std::make_shared<Group>();

    PhysicsRig() { world.start(60, 0, 6); }

    void steps(int n) {
        for (int i = 0; i < n; ++i) world.update(PhysicsWorld::kStepMs);
    }
    std::shared_ptr<Circle> ball(float x, float y, float r, Group* parent = nullptr) {
        auto c = (parent ? *parent : *root).make<Circle>(r);
        c->x = x;
        c->y = y;
        return c;
    }
    std::shared_ptr<Rect> rect(float x, float y, float w, float h) {
        auto r = root->make<Rect>(w, h);
        r->x = x;
        r->y = y;
        return r;
    }
};

// A w by h image whose alpha is a disc of radius r around (cx, cy), with a one-texel soft edge.
inline PixelsPtr discPixels(int w, int h, float cx, float cy, float r) {
    auto p = std::make_shared<Pixels>();
    p->width = w;
    p->height = h;
    p->rgba.assign(static_cast<size_t>(w) * h * 4, 255);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            float a = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            p->rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    }
    return p;
}

// Images by name, with their base (content) sizes, as the media layer would hand them out.
struct FakeImages : ImageSource {
    std::map<std::string, std::pair<PixelsPtr, Vec2>> files;
    PixelsPtr pixels(const std::string& name) override {
        auto it = files.find(name);
        return it == files.end() ? nullptr : it->second.first;
    }
    std::optional<Vec2> contentSize(const std::string& name) override {
        auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        return it->second.second;
    }
};

}  // namespace eng::test
