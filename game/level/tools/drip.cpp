/*
 * Turns time spent dripping into a rising water layer, and that layer's opacity into stars of
 * meter 7. press and release switch the drop emitter and the toolbox's collision flag, step does
 * the work, and frame keeps the emitter at the tool's image. Layers and meters belong to the
 * level, so step also depends on other tools: the dirt fade waits until their meters are full.
 */
#include "game/level/tools/drip.h"

#include <algorithm>

#include "game/level/level.h"
#include "game/level/tools/toolbox.h"
#include "game/shell/images.h"

namespace cw {
namespace {
// Opacities come from sums of hundredths: a layer "at" 0.3 must not count as above or below it.
constexpr float kSlack = 1e-4f;
bool strictlyBetween(float a, float lo, float hi) { return a > lo + kSlack && a < hi - kSlack; }
}  // namespace

void Drip::build(eng::Group& g) { L.toolimages[6] = namedImage(g, "images/tools/action_tool_7.png", 64, 64); }

void Drip::buildDrops() {
    if (auto dg = L.al_groups.dirtgroup.lock()) L.al_gfx.tropfen = L.emitter(*dg, "tropfen.json");
}

void Drip::press() {
    if (auto e = L.al_gfx.tropfen.lock()) e->start();
    box.collisioncheck = true;
}

void Drip::release() {
    if (auto e = L.al_gfx.tropfen.lock()) e->stop();
    box.collisioncheck = false;
}

Release Drip::step(eng::Group&) {
    L.play("action7", 15);
    const int c = L.meters.toolstars[6].activestars;
    if (auto drops = L.rig.waterlayers[1].lock()) {
        if (drops->alpha < 1) {
            if (!alphacheck) {
                alphacheck = true;
                drops->alpha = std::min(1.0f, drops->alpha + 0.01f);
                // Summed hundredths can end just short of 1; snapping 0.99995 to 1 lets the next
                // step take the full-layer branch.
                if (drops->alpha > 1 - kSlack) drops->alpha = 1;
                L.timer(100, live([this] { alphacheck = false; }));
            }
            const float a = drops->alpha;
            // The bound on c keeps one band from paying again: at 0.25 a star goes out while c is
            // 0, but not once c is 1.
            if ((c < 1 && strictlyBetween(a, 0.2f, 0.3f)) || (c < 2 && strictlyBetween(a, 0.3f, 0.5f)) ||
                (c < 3 && strictlyBetween(a, 0.5f, 0.7f)) || (c < 4 && strictlyBetween(a, 0.7f, 0.9f)))
                L.meters.awardstar(7);
        } else if (c < 5) {
            L.meters.awardstar(7);
        }
    }

    auto full = [this](int meter) { return L.meters.toolstars[size_t(meter - 1)].activestars == 5; };
    if (full(1) && full(2) && full(4)) {
        auto fadeOut = [this](eng::DisplayObject* layer, bool& running) {
            if (!layer || layer->alpha <= 0 || running) return;
            running = true;
            // running refers to a member flag, not a local, so the callback can still write it
            // after this step has returned.
            L.tween(*layer, {{"alpha", 0}}, {.timeMs = 300, .onComplete = live([&running] { running = false; })});
        };
        fadeOut(L.rig.dirtlayers[0].lock().get(), dirtcheck1);
        fadeOut(L.rig.dirtlayers[1].lock().get(), dirtcheck2);
    }
    if (auto soot = L.al_gfx.Dragon_dirt1.lock(); soot && soot->alpha > 0) soot->alpha = lowered(soot->alpha, 0.005f);
    return Release::after(10);
}

// The drops follow the tool's tip while they run.
void Drip::frame() {
    auto drip = L.al_gfx.tropfen.lock();
    if (!drip || drip->state() == eng::Emitter::State::Stopped) return;
    auto image = L.toolimages[6].lock();
    if (!image) return;
    const eng::Vec2 p = image->localToContent(0, 0);
    // The emitter sits in the dirt group, so the screen point is shifted: on a 1000 by 600 screen,
    // (600, 300) becomes (100, 120).
    drip->x = p.x - 0.5f * L.h.W;
    drip->y = p.y - 0.3f * L.h.H;
}

}  // namespace cw
