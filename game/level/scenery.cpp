/*
 * Fills the scene's background with things that move by themselves: twinkling stars, drifting
 * clouds, a saucer and a butterfly. Each mover is a chain of tweens and timers in which the end of
 * one leg starts the next, so nothing here has to be driven frame by frame. The objects are kept
 * as references in the level's records, and each leg locks its own again, so a chain ends once its
 * object is gone. buildScenery starts its chains itself, while buildButterfly only places the
 * sprite; its chain begins with a call to butterflyRest or butterflyFly.
 */
#include "game/level/scenery.h"

#include <cmath>

#include "game/level/level.h"
#include "game/shell/butterfly_sprite.h"

namespace cw {

void Scenery::buildScenery(eng::Group& sceneView) {
    const float W = L.h.W, H = L.h.H, soX = L.h.soX, soY = L.h.soY;
    // Built in draw order: the stars, clouds 1 and 2, the saucer, clouds 3 and 4.
    for (int i = 0; i < 16; ++i) {
        auto s = sceneView.make<eng::Image>("images/p_star.png", 64, 64);
        s->blendMode = eng::BlendMode::Add;
        s->alpha = 0;
        s->xScale = s->yScale = 0.05f;
        s->name = "skystar";
        L.al_gfx.skystars.push_back(s);
        // The random delay keeps the stars out of step. The timer carries an index into skystars,
        // which fits only if the list was empty before this loop.
        L.timer(L.rnd(3, 1200), [this, i] { twinkle(size_t(i)); });
    }
    const char* files[4] = {"images/mainmenu/cloud1.png", "images/mainmenu/cloud3.png", "images/mainmenu/cloud2.png",
                            "images/mainmenu/cloud4.png"};
    const float sizes[4][2] = {{147, 62}, {121, 56}, {196, 78}, {201, 68}};
    auto makeCloud = [&](int i) {
        auto g = sceneView.make<eng::Group>();
        g->name = "cloud_" + std::to_string(i + 1);
        g->anchorChildren = true;
        // With the children anchored and anchorY at 1, the group's y is the cloud's lower edge.
        // For H = 320 and soY = 0 that edge lands between 64 and 144.
        g->anchorY = 1;
        auto img = g->make<eng::Image>(files[i], sizes[i][0], sizes[i][1]);
        L.al_gfx.clouds[size_t(i)] = img;
        L.al_groups.clouds[size_t(i)] = g;
        g->y = float(L.rnd(int(0.2f * H + soY), int(0.45f * H + soY)));
        const float w = sizes[i][0];
        // Clouds 1 and 2 start just outside the left edge and drift right; 3 and 4 start outside
        // the right edge and drift left.
        g->x = i < 2 ? soX - w / 2 : W - soX + w / 2;
        cloudDrift(i, i < 2);
    };
    makeCloud(0);
    makeCloud(1);
    if (L.h.objectnumber <= 10) {
        auto u = sceneView.make<eng::Group>();
        u->name = "ufo";
        // Created before the image so that the particles lie beneath the saucer.
        L.al_gfx.ufoemitter = L.emitter(*u, "ufo.json");
        L.al_gfx.ufoemitter->start();
        auto img = u->make<eng::Image>("images/levels_gfx/ufo.png", 178, 125);
        L.al_gfx.ufoimage = img;
        u->xScale = u->yScale = 0.25f;
        // Read after the scale is set, so the offset fits the shrunken saucer and hides it beyond
        // the left edge.
        u->x = soX - 0.55f * u->contentWidth();
        u->y = H * float(L.rnd(10, 30)) / 100;
        L.al_groups.ufo = u;
        L.timer(L.rnd(15660, 19800), [this] { ufoCross(true); });
    }
    makeCloud(2);
    makeCloud(3);
}

// One flight across the screen at a new height, 10 to 30 percent of H. After a pause of 25 to 220
// seconds the saucer comes back the other way.
void Scenery::ufoCross(bool rightward) {
    auto u = L.al_groups.ufo.lock();
    if (!u) return;
    const float w = u->contentWidth();
    u->y = L.h.H * float(L.rnd(10, 30)) / 100;
    const float to = rightward ? L.h.W - L.h.soX + w : L.h.soX - w;
    const double t = rightward ? L.rnd(3800, 6400) : L.rnd(3700, 6900);
    ufoBob(true);
    L.tween(*u, {{"x", to}}, {.timeMs = t, .onComplete = [this, rightward] {
        // Stops the bobbing along with the flight. Otherwise it would go on off screen, and the
        // next flight would start a second chain on the same y.
        L.h.engine.transitions.cancelTag("yanim");
        L.timer(L.rnd(25000, 220000), [this, rightward] { ufoCross(!rightward); });
    }});
}

// Ups and downs are drawn independently, so they need not cancel out and the height may wander;
// the next flight sets it afresh.
void Scenery::ufoBob(bool down) {
    auto u = L.al_groups.ufo.lock();
    if (!u) return;
    const float dy = float(L.rnd(12, 48)) * (down ? 1.0f : -1.0f);
    const double t = down ? L.rnd(230, 680) : L.rnd(220, 700);
    L.tweenBy(*u, {{"y", dy}}, {.timeMs = t, .easing = eng::easing::inOutQuad, .tag = "yanim",
                                .onComplete = [this, down] { ufoBob(!down); }});
}

// Turns round without a pause once the cloud is half its width beyond the edge, and so fully out
// of sight.
void Scenery::cloudDrift(int i, bool rightward) {
    auto g = L.al_groups.clouds[size_t(i)].lock();
    if (!g) return;
    const float w = g->contentWidth();
    const float to = rightward ? L.h.W - L.h.soX + w / 2 : L.h.soX - w / 2;
    const double t = rightward ? L.rnd(56000, 128000) : L.rnd(62000, 139000);
    L.tween(*g, {{"x", to}}, {.timeMs = t, .onComplete = [this, i, rightward] { cloudDrift(i, !rightward); }});
}

void Scenery::twinkle(size_t i) {
    if (i >= L.al_gfx.skystars.size()) return;
    auto s = L.al_gfx.skystars[i].lock();
    if (!s) return;
    const double d = L.rnd(350, 6455);
    // The star jumps to its new place at the start of a cycle, when its opacity is 0, so the jump
    // is not seen.
    s->x = float(L.rnd(int(L.h.soX), int(L.h.W - L.h.soX)));
    s->y = float(L.rnd(int(L.h.soY), int(0.3f * L.h.H - L.h.soY)));
    L.tween(*s, {{"alpha", 1}, {"xScale", 0.1f}, {"yScale", 0.1f}},
            {.timeMs = d / 2, .delayMs = double(L.rnd(1, 20)), .easing = eng::easing::inOutQuad,
             .onComplete = [this, i, d] {
                 auto st = L.al_gfx.skystars[i].lock();
                 if (!st) return;
                 L.tween(*st, {{"alpha", 0}, {"xScale", 0.05f}, {"yScale", 0.05f}},
                         {.timeMs = d / 2, .delayMs = double(L.rnd(40, 190)), .easing = eng::easing::inOutQuad,
                          .onComplete = [this, i] { twinkle(i); }});
             }});
}

void Scenery::buildButterfly(eng::Group& sceneView) {
    butterflysheet = butterflySheet();
    auto bf = sceneView.make<eng::Sprite>(butterflysheet, butterflySequences());
    bf->name = "butterfly1";
    bf->xScale = bf->yScale = 0.25f;
    // Points are numbered from 1 to 10, hence the minus one at each lookup.
    butterflyPoint = L.rnd(1, 10);
    bf->x = kButterflyPoints[size_t(butterflyPoint - 1)].x;
    bf->y = kButterflyPoints[size_t(butterflyPoint - 1)].y;
    L.al_gfx.butterfly1 = bf;
}

void Scenery::butterflyRest() {
    auto b = L.al_gfx.butterfly1.lock();
    if (!b) return;
    b->setSequence("sit");
    b->play();
    L.timer(L.rnd(2000, 6000), [this] { butterflyFly(); });
}

void Scenery::butterflyFly() {
    auto b = L.al_gfx.butterfly1.lock();
    if (!b) return;
    // A draw of 11 means staying put and drawing again after 2 to 6 seconds. Otherwise the draw is
    // repeated until it differs from the present point, so no flight ends where it began.
    int goal = L.rnd(1, 11);
    if (goal == 11) {
        L.timer(L.rnd(2000, 6000), [this] { butterflyFly(); });
        return;
    }
    while (goal == butterflyPoint) goal = L.rnd(1, 10);
    butterflyPoint = goal;
    const eng::Vec2 g = kButterflyPoints[size_t(goal - 1)];
    b->setSequence("fly");
    b->play();
    // A negative scale mirrors the sprite, so it faces the way it flies.
    b->xScale = g.x >= b->x ? 0.25f : -0.25f;
    const float k = std::sqrt(std::fabs(b->x + g.x)) + std::sqrt(std::fabs(b->y + g.y));
    const double t = L.rnd(int(1500 + k), int(3600 + k));
    // x starts slowly and y starts fast, which bends the path into a curve. Only the x tween calls
    // butterflyRest, and its 4 ms delay makes it the later one to end.
    L.tween(*b, {{"x", g.x}}, {.timeMs = t, .delayMs = 4, .easing = eng::easing::inQuad,
                               .onComplete = [this] { butterflyRest(); }});
    L.tween(*b, {{"y", g.y + butterflyOffset}}, {.timeMs = t, .easing = eng::easing::outQuad});
}

}  // namespace cw
