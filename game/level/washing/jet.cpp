// Tool 6, the water jet: works per frame while its stream runs. Its impact point washes foam and the five
// dirt splats; each splat gone lights one star of meter 6, and hitting a splat brings in the spray sound.
#include <algorithm>

#include "game/level/level.h"
#include "game/level/washing/washing.h"

namespace cw {

bool Washing::jetFoam(eng::Image& foam) {
    auto circle = L.al_gfx.tool6hitcircle.lock();
    auto jet = L.al_gfx.tool6strahl.lock();
    if (!circle || !jet || jet->state() == eng::Emitter::State::Stopped) return false;
    setTestPosition(*circle);
    if (!hasCollidedCircle(circle.get(), &foam)) return false;
    foam.alpha = lowered(foam.alpha, 0.02f);
    return true;
}

void Washing::jetSplats() {
    auto circle = L.al_gfx.tool6hitcircle.lock();
    if (!circle) return;
    for (size_t i = 0; i < L.dirtsplats.size(); ++i) {
        auto splat = L.dirtsplats[i].lock();
        auto spray = L.splatemitters[i].lock();
        if (!splat) continue;
        if (splat->alpha > 0) {
            // The splats' test positions were taken with the car off to the right.
            setTestPosition(*circle, L.h.soX);
            if (spray) {
                eng::Vec2 p = circle->localToContent(0, 0);
                if (auto* parent = spray->parent()) p = parent->contentToLocal(p.x, p.y);
                spray->x = p.x;
                spray->y = p.y;
                spray->toFront();
            }
            if (hasCollidedCircle(circle.get(), splat.get())) {
                if (spray && spray->state() == eng::Emitter::State::Stopped) spray->start();
                splat->alpha = lowered(splat->alpha, 0.01f);
            } else if (spray && spray->state() != eng::Emitter::State::Stopped) {
                spray->stop();
            }
            continue;
        }
        if (spray) spray->stop();
        // Every splat that is gone gives its one star, also two gone in the same frame.
        for (size_t j = 0; j < L.dirtsplats.size(); ++j) {
            auto other = L.dirtsplats[j].lock();
            if (!other || other->alpha > 0 || stopval[j]) continue;
            stopval[j] = true;
            if (L.toolstars[5].activestars < 5) L.awardstar(6);
        }
    }
}

void Washing::jetSound() {
    auto running = [](const Ref<eng::Emitter>& r) {
        auto e = r.lock();
        return e && e->state() != eng::Emitter::State::Stopped;
    };
    bool hitting = std::any_of(L.splatemitters.begin(), L.splatemitters.end(), running);
    if (!hitting)
        hitting = std::any_of(L.balloonsplashemitters.begin(), L.balloonsplashemitters.end(), running);
    if (hitting) {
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
