// The sky's life: the saucer, the drifting clouds, the twinkling stars and the butterfly.
#include <cmath>

#include "game/level/level.h"

namespace cw {

void Level::buildScenery(eng::Group& sceneView) {
    const float W = h.W, H = h.H, soX = h.soX, soY = h.soY;
    // Built in draw order: the stars, clouds 1 and 2, the saucer, clouds 3 and 4.
    for (int i = 0; i < 16; ++i) {
        auto s = sceneView.make<eng::Image>("images/p_star.png", 64, 64);
        s->blendMode = eng::BlendMode::Add;
        s->alpha = 0;
        s->xScale = s->yScale = 0.05f;
        s->name = "skystar";
        al_gfx.skystars.push_back(s);
        timer(rnd(3, 1200), [this, i] { twinkle(size_t(i)); });
    }
    const char* files[4] = {"images/mainmenu/cloud1.png", "images/mainmenu/cloud3.png", "images/mainmenu/cloud2.png",
                            "images/mainmenu/cloud4.png"};
    const float sizes[4][2] = {{147, 62}, {121, 56}, {196, 78}, {201, 68}};
    auto makeCloud = [&](int i) {
        auto g = sceneView.make<eng::Group>();
        g->name = "cloud_" + std::to_string(i + 1);
        g->anchorChildren = true;
        g->anchorY = 1;
        auto img = g->make<eng::Image>(files[i], sizes[i][0], sizes[i][1]);
        al_gfx.clouds[size_t(i)] = img;
        al_groups.clouds[size_t(i)] = g;
        g->y = float(rnd(int(0.2f * H + soY), int(0.45f * H + soY)));
        const float w = sizes[i][0];
        g->x = i < 2 ? soX - w / 2 : W - soX + w / 2;
        cloudDrift(i, i < 2);
    };
    makeCloud(0);
    makeCloud(1);
    if (h.objectnumber <= 10) {
        auto u = sceneView.make<eng::Group>();
        u->name = "ufo";
        al_gfx.ufoemitter = emitter(*u, "ufo.json");
        al_gfx.ufoemitter->start();
        auto img = u->make<eng::Image>("images/levels_gfx/ufo.png", 178, 125);
        al_gfx.ufoimage = img;
        u->xScale = u->yScale = 0.25f;
        u->x = soX - 0.55f * u->contentWidth();
        u->y = H * float(rnd(10, 30)) / 100;
        al_groups.ufo = u;
        timer(rnd(15660, 19800), [this] { ufoCross(true); });
    }
    makeCloud(2);
    makeCloud(3);
}

void Level::ufoCross(bool rightward) {
    auto u = al_groups.ufo.lock();
    if (!u) return;
    const float w = u->contentWidth();
    u->y = h.H * float(rnd(10, 30)) / 100;
    const float to = rightward ? h.W - h.soX + w : h.soX - w;
    const double t = rightward ? rnd(3800, 6400) : rnd(3700, 6900);
    ufoBob(true);
    tween(*u, {{"x", to}}, {.timeMs = t, .onComplete = [this, rightward] {
        h.engine.transitions.cancelTag("yanim");
        timer(rnd(25000, 220000), [this, rightward] { ufoCross(!rightward); });
    }});
}

void Level::ufoBob(bool down) {
    auto u = al_groups.ufo.lock();
    if (!u) return;
    const float dy = float(rnd(12, 48)) * (down ? 1.0f : -1.0f);
    const double t = down ? rnd(230, 680) : rnd(220, 700);
    tweenBy(*u, {{"y", dy}}, {.timeMs = t, .easing = eng::easing::inOutQuad, .tag = "yanim",
                              .onComplete = [this, down] { ufoBob(!down); }});
}

void Level::cloudDrift(int i, bool rightward) {
    auto g = al_groups.clouds[size_t(i)].lock();
    if (!g) return;
    const float w = g->contentWidth();
    const float to = rightward ? h.W - h.soX + w / 2 : h.soX - w / 2;
    const double t = rightward ? rnd(56000, 128000) : rnd(62000, 139000);
    tween(*g, {{"x", to}}, {.timeMs = t, .onComplete = [this, i, rightward] { cloudDrift(i, !rightward); }});
}

void Level::twinkle(size_t i) {
    if (i >= al_gfx.skystars.size()) return;
    auto s = al_gfx.skystars[i].lock();
    if (!s) return;
    const double d = rnd(350, 6455);
    s->x = float(rnd(int(h.soX), int(h.W - h.soX)));
    s->y = float(rnd(int(h.soY), int(0.3f * h.H - h.soY)));
    tween(*s, {{"alpha", 1}, {"xScale", 0.1f}, {"yScale", 0.1f}},
          {.timeMs = d / 2, .delayMs = double(rnd(1, 20)), .easing = eng::easing::inOutQuad,
           .onComplete = [this, i, d] {
               auto st = al_gfx.skystars[i].lock();
               if (!st) return;
               tween(*st, {{"alpha", 0}, {"xScale", 0.05f}, {"yScale", 0.05f}},
                     {.timeMs = d / 2, .delayMs = double(rnd(40, 190)), .easing = eng::easing::inOutQuad,
                      .onComplete = [this, i] { twinkle(i); }});
           }});
}

void Level::butterflyRest() {
    auto b = al_gfx.butterfly1.lock();
    if (!b) return;
    b->setSequence("sit");
    b->play();
    timer(rnd(2000, 6000), [this] { butterflyFly(); });
}

void Level::butterflyFly() {
    auto b = al_gfx.butterfly1.lock();
    if (!b) return;
    int goal = rnd(1, 11);
    if (goal == 11) {
        timer(rnd(2000, 6000), [this] { butterflyFly(); });
        return;
    }
    while (goal == butterflyPoint) goal = rnd(1, 10);
    butterflyPoint = goal;
    const eng::Vec2 g = kButterflyPoints[size_t(goal - 1)];
    b->setSequence("fly");
    b->play();
    b->xScale = g.x >= b->x ? 0.25f : -0.25f;
    const float k = std::sqrt(std::fabs(b->x + g.x)) + std::sqrt(std::fabs(b->y + g.y));
    const double t = rnd(int(1500 + k), int(3600 + k));
    tween(*b, {{"x", g.x}}, {.timeMs = t, .delayMs = 4, .easing = eng::easing::inQuad,
                             .onComplete = [this] { butterflyRest(); }});
    tween(*b, {{"y", g.y + butterflyOffset}}, {.timeMs = t, .easing = eng::easing::outQuad});
}

}  // namespace cw
