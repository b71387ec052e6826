// Tool 9, the dryer: dries the rinse water, and after every stretch of more than two whole seconds the drops
// and the shimmer with a star of meter 9. Its air blows foam off to the left.
#include "game/level/level.h"
#include "game/level/washing/washing.h"

namespace cw {

void Washing::dryerStep() {
    const int64_t now = L.nowSeconds();
    if (!tool9check) {
        tool9check = true;
        tool9time = now;
    }
    if (auto rinse = L.waterlayers[0].lock()) {
        if (rinse->alpha > 0) {
            rinse->alpha = lowered(rinse->alpha, 0.005f);
        } else {
            // Dry: back above the car, so that the shower can bring it in again.
            L.h.engine.transitions.cancelTag("waterimage1");
            rinse->y = L.waterStartY;
        }
    }
    if (now - tool9time <= 2) return;
    fadeWater(L.waterlayers[1].lock().get(), &Washing::watercheck);
    fadeWater(L.al_gfx.water1.lock().get(), &Washing::watercheck2);
    fadeWater(L.al_gfx.water2.lock().get(), &Washing::watercheck3);
    if (L.toolstars[8].activestars < 5) {
        L.awardstar(9);
        tool9check = false;
    }
}

bool Washing::dryerFoam(eng::Image& foam) {
    auto nozzle = L.al_gfx.foencircle.lock();
    if (!nozzle || foam.field("isMoving") != 0) return false;
    setTestPosition(*nozzle);
    if (!hasCollidedCircle(nozzle.get(), &foam)) return false;
    foam.fields["isMoving"] = 1;
    std::weak_ptr<eng::DisplayObject> w = foam.shared_from_this();
    L.tween(foam, {{"x", -L.h.W - 64}}, {.timeMs = 2650, .easing = eng::easing::outQuad, .onComplete = [w] {
                                             auto f = w.lock();
                                             if (!f) return;
                                             f->alpha = 0;
                                             f->fields["isMoving"] = 0;
                                         }});
    return true;
}

}  // namespace cw
