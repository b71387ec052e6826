/*
 * Owns the ten tools and passes touches, effect steps and frames on to them. A touch on the car
 * reaches showeffect(), which finds the tool by its group, lets the previous effect tool settle
 * and runs one step under the effectbusy lock. Apart from that, each frame may run the foam pass
 * and then gives every tool its frame() call. The groups live in the level's toolgroups, so
 * build() has to come before setPictures() and before any lookup by group.
 */
#include "game/level/tools/toolbox.h"

#include "game/level/level.h"
#include "game/level/magnifier/magnifier.h"

namespace cw {
namespace {
// Each tool's anchor in its group and where its group waits before it is first taken, in screen fractions
// (the brush stands at the right edge, so soX in from it).
struct Place {
    float ax, ay, x, y;
    bool inFromRight = false;
};
constexpr Place kPlaces[Toolbox::kTools] = {
    {0.5f, 0.5f, 0.5f, 0.7f},  {0.5f, 0.96f, 0.5f, 0.7f},  {0.5f, 0.5f, 0.5f, 0.7f},
    {0.5f, 0.5f, 0.95f, 0.5f, true}, {0.5f, 0.5f, 0, 0},     {0.85f, 0.06f, 0.5f, 0.7f},
    {0.5f, 0.5f, 0.5f, 0.7f},  {0.8f, 0.8f, 0.5f, 0.7f},   {0.8f, 0.7f, 0.5f, 0.7f},
    {0.4f, 0.4f, 0.8f, 0.8f},
};
}  // namespace

// The numbers must match the places in byNumber_, because tool(n) reads slot n - 1 while the tools
// use their own number to find their group. The tools are declared before both arrays, so they
// exist when their addresses are taken.
Toolbox::Toolbox(Level& level)
    : foam(level, *this, 1),
      shower(level, *this, 2),
      tirebrush(level, *this, 3),
      brush(level, *this, 4),
      glass(level, *this, 5),
      jet(level, *this, 6),
      drip(level, *this, 7),
      wand(level, *this, 8),
      dryer(level, *this, 9),
      glow(level, *this, 10),
      L(level),
      byNumber_{&foam, &shower, &tirebrush, &brush, &glass, &jet, &drip, &wand, &dryer, &glow},
      frameOrder_{&glass, &jet, &dryer, &drip, &foam, &shower, &tirebrush, &brush, &wand, &glow} {}

Tool* Toolbox::tool(int n) const { return n >= 1 && n <= kTools ? byNumber_[size_t(n - 1)] : nullptr; }

int Toolbox::numberOf(const eng::Group& group) const {
    for (size_t i = 0; i < L.toolgroups.size(); ++i)
        if (L.toolgroups[i].lock().get() == &group) return int(i) + 1;
    return 0;
}

void Toolbox::build(eng::Group& sceneView) {
    const float W = L.h.W, H = L.h.H, soX = L.h.soX;
    for (int n = 1; n <= kTools; ++n) {
        const Place& p = kPlaces[n - 1];
        auto g = sceneView.make<eng::Group>();
        g->name = "tool" + std::to_string(n);
        // The glass's view asks whether it is the tool in hand.
        tool(n)->isActive = n == 1;
        g->anchorChildren = true;
        g->anchorX = p.ax;
        g->anchorY = p.ay;
        // With W 480 and soX 20 the brush waits at 0.95 * 480 - 20 = 436.
        g->x = p.x * W - (p.inFromRight ? soX : 0);
        g->y = p.y * H;
        g->alpha = 0;
        g->isVisible = n == 1;
        L.toolgroups[size_t(n - 1)] = g;
        tool(n)->build(*g);
    }
    if (auto g = L.toolgroups[4].lock()) glass.buildView(*g);
}

void Toolbox::setPictures() {
    shower.pictures = {L.rig.waterlayers[0]};
    drip.pictures = {L.rig.waterlayers[1]};
    wand.pictures = {L.al_gfx.water1, L.al_gfx.water2};
    // The bugs only the magnifier finds.
    glass.pictures.clear();
    if (L.magnifier)
        for (auto& b : L.magnifier->alienbugs) glass.pictures.push_back(b.sprite);
    // Each tool's own group too: hidden while another tool is in hand.
    for (int n = 1; n <= kTools; ++n) tool(n)->pictures.push_back(L.toolgroups[size_t(n - 1)]);
    for (int n = 1; n <= kTools; ++n) tool(n)->callPictures(n == L.selection.currenttool);
}

void Toolbox::press(int n) {
    if (Tool* t = tool(n)) t->press();
}

void Toolbox::release(int n) {
    // Lifting the finger silences every tool and special-action channel.
    L.stopChannels(10, 32);
    if (Tool* t = tool(n)) t->release();
}

void Toolbox::showeffect(eng::Group& group) {
    const int n = numberOf(group);
    // Comes before the lock test, so a change of tool settles the old one even while an effect is
    // still busy. As the jet never becomes lasteffecttool, settle() is called again on each of its
    // touches and must bear repeats.
    stoppToolsWhenNotActive(n);
    if (effectbusy) return;
    effectbusy = true;
    Tool* t = tool(n);
    if (!t) {
        effectbusy = false;
        return;
    }
    if (t->marksLastEffect()) lasteffecttool = n;
    const Release r = t->step(group);
    // The lock stays held here: the tool has to clear effectbusy itself, as the shower does from
    // its timer, or no later step would run.
    if (r.byTool) return;
    if (r.afterMs <= 0) {
        effectbusy = false;
        return;
    }
    L.timer(r.afterMs, [this] { effectbusy = false; });
}

void Toolbox::stoppToolsWhenNotActive(int index) {
    if (index == lasteffecttool) return;
    if (Tool* t = tool(lasteffecttool)) t->settle();
}

void Toolbox::runtimelistener(double nowMs) {
    // The guard is a time stamp rather than a 10 ms timer: same frames, no timer per frame.
    if (collisioncheck && nowMs >= frameGuardUntilMs_) {
        // After a pass at 1000 ms, a frame at 1008 skips the foam and one at 1016 takes it.
        frameGuardUntilMs_ = nowMs + 10;
        foamPass();
    }
    for (Tool* t : frameOrder_) t->frame();
}

void Toolbox::foamPass() {
    Tool* inHand = tool(L.selection.currenttool);
    // The test comes before the decrement, so the unsigned index ends cleanly after slot 0 and an
    // empty list runs no round.
    for (size_t i = foam.foamitems.size(); i-- > 0;) {
        auto image = foam.foamitems[i].image.lock();
        if (!image || image->alpha <= 0) continue;
        // Foam under the falling water is kept from the tool in hand for this pass.
        if (shower.washesFoam(*image)) continue;
        if (inHand) inHand->onFoam(foam.foamitems[i], *image);
    }
}

void Toolbox::dryWater() {
    fadeWater(L.rig.waterlayers[1].lock().get(), watercheck);
    fadeWater(L.al_gfx.water1.lock().get(), watercheck2);
    fadeWater(L.al_gfx.water2.lock().get(), watercheck3);
}

void Toolbox::fadeWater(eng::DisplayObject* layer, bool& running) {
    if (!layer || running || layer->alpha <= 0) return;
    running = true;
    // A layer below 0.2 goes straight to 0, so the fades come to an end: 0.15 needs just one.
    const float to = layer->alpha >= 0.2f ? lowered(layer->alpha, 0.2f) : 0.0f;
    // The flag is captured by reference, so it must outlive the tween; dryWater() passes members
    // of the toolbox.
    L.tween(*layer, {{"alpha", to}}, {.timeMs = 320, .onComplete = [&running] { running = false; }});
}

void Toolbox::teardown() { shower.dropLoop(); }

}  // namespace cw
