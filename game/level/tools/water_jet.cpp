/*
 * Turns a held finger into a stream whose hidden hit circle does the washing. Pressing starts the
 * stream and opens the foam pass, which calls onFoam for the tool in hand. Splats, balloon
 * splashes and stars are handled in frame for as long as the emitter is not stopped, and the sound
 * is then set from whichever sprays are playing.
 */
#include "game/level/tools/water_jet.h"

#include <algorithm>

#include "game/level/level.h"
#include "game/level/shows/shows.h"
#include "game/level/tools/toolbox.h"
#include "game/shell/images.h"

namespace cw {

void WaterJet::build(eng::Group& g) {
    // The circle is a child of the tool's group and moves with it. It stays hidden, as it serves
    // only for hit tests and as the place for the sprays.
    auto c = g.make<eng::Circle>(8);
    c->x = -98;
    c->y = -271.36f;
    c->name = "tool6hitcircle";
    c->isVisible = false;
    L.al_gfx.tool6hitcircle = c;
    auto s = L.emitter(g, "strahl.json");
    s->y = -235.52f;
    L.al_gfx.tool6strahl = s;
    L.toolimages[5] = namedImage(g, "images/tools/action_tool_6.png", 64, 512);
}

void WaterJet::press() {
    if (auto e = L.al_gfx.tool6strahl.lock()) e->start();
    L.play("action6", 14, -1);
    // The stream starts quiet, and jetSound raises it to full volume while stubborn dirt is being
    // hit.
    L.h.audio.setVolume(0.3f, 14);
    box.collisioncheck = true;
}

void WaterJet::release() {
    if (auto e = L.al_gfx.tool6strahl.lock()) e->stop();
    L.h.audio.stop(14);
    L.h.audio.stop(8);
    box.collisioncheck = false;
    // Stopped here because jetSplats, which otherwise ends them, no longer runs once the stream
    // has stopped.
    for (auto& r : L.rig.splatemitters)
        if (auto e = r.lock()) e->stop();
    if (L.shows)
        for (auto& r : L.shows->balloonsplashemitters)
            if (auto e = r.lock()) e->stop();
}

bool WaterJet::running() const {
    auto jet = L.al_gfx.tool6strahl.lock();
    return jet && jet->state() != eng::Emitter::State::Stopped;
}

void WaterJet::onFoam(FoamItem&, eng::Image& foam) {
    if (running() && tipTouches(L.al_gfx.tool6hitcircle, foam)) foam.alpha = lowered(foam.alpha, 0.02f);
}

void WaterJet::frame() {
    if (running()) {
        if (L.shows) L.shows->washSplashes(L.al_gfx.tool6hitcircle.lock());
        jetSplats();
    }
    // The spray sound of stubborn dirt (splats and balloon splashes) also ends here once the stream stops.
    jetSound();
}

void WaterJet::jetSplats() {
    auto circle = L.al_gfx.tool6hitcircle.lock();
    if (!circle) return;
    for (size_t i = 0; i < L.rig.dirtsplats.size(); ++i) {
        auto splat = L.rig.dirtsplats[i].lock();
        auto spray = L.rig.splatemitters[i].lock();
        if (!splat) continue;
        if (splat->alpha > 0) {
            if (spray) {
                // The circle and the spray may have different parents, so the point goes through
                // content coordinates into the spray's own space.
                eng::Vec2 p = circle->localToContent(0, 0);
                if (auto* parent = spray->parent()) p = parent->contentToLocal(p.x, p.y);
                spray->x = p.x;
                spray->y = p.y;
                spray->toFront();
            }
            // The splats' test positions were taken with the car off to the right.
            if (hasCollidedCircle({circle.get(), testPosition(*circle, L.h.soX)},
                                  {splat.get(), L.rig.splatTestPositions[i]})) {
                // Started only from rest, so a spray already playing is not started anew in each
                // frame of contact.
                if (spray && spray->state() == eng::Emitter::State::Stopped) spray->start();
                splat->alpha = lowered(splat->alpha, 0.01f);
            } else if (spray && spray->state() != eng::Emitter::State::Stopped) {
                spray->stop();
            }
            continue;
        }
        if (spray) spray->stop();
        // Every splat that is gone gives its one star, also two gone in the same frame.
        for (size_t j = 0; j < L.rig.dirtsplats.size(); ++j) {
            auto other = L.rig.dirtsplats[j].lock();
            if (!other || other->alpha > 0 || stopval[j]) continue;
            // Marked even when the meter is full. If splats 2 and 4 are gone, the scan made at
            // splat 2 marks both, and the one made at splat 4 finds nothing left to give.
            stopval[j] = true;
            if (L.meters.toolstars[5].activestars < 5) L.meters.awardstar(6);
        }
    }
}

// The sound follows the emitters' states rather than the hits, so it must run after jetSplats has
// started or stopped them in this frame.
void WaterJet::jetSound() {
    auto playing = [](const eng::Ref<eng::Emitter>& r) {
        auto e = r.lock();
        return e && e->state() != eng::Emitter::State::Stopped;
    };
    bool hitting = std::any_of(L.rig.splatemitters.begin(), L.rig.splatemitters.end(), playing);
    if (!hitting && L.shows)
        hitting = std::any_of(L.shows->balloonsplashemitters.begin(), L.shows->balloonsplashemitters.end(), playing);
    if (hitting) {
        // The flag lets the looping sound start once per stretch of hitting instead of in every
        // frame.
        if (!soundcheckvar) {
            soundcheckvar = true;
            L.play("hartdirt", 8, -1);
            L.h.audio.setVolume(1, 14);
        }
        return;
    }
    L.h.audio.stop(8);
    // Set only on a change: the same volume again would change nothing but fill the trace every frame.
    if (L.h.audio.getVolume(14) != 0.3f) L.h.audio.setVolume(0.3f, 14);
    soundcheckvar = false;
}

}  // namespace cw
