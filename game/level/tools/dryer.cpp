/*
 * Dries the car while the tool is held and blows foam away. press starts the air and its sound on
 * channel 17, and release has to stop that same channel. step fades the rinse layer and measures
 * the stretch in tool9time, while onFoam and frame use the hidden nozzle circle, a child of the
 * tool group, as the point where the air acts.
 */
#include "game/level/tools/dryer.h"

#include "game/level/level.h"
#include "game/level/shows/shows.h"
#include "game/level/tools/toolbox.h"
#include "game/shell/images.h"

namespace cw {

void Dryer::build(eng::Group& g) {
    L.toolimages[8] = namedImage(g, "images/tools/action_tool_9.png", 64, 64);
    auto f = L.emitter(g, "foen2.json");
    f->x = -14;
    f->y = -7;
    L.al_gfx.foenemitter = f;
    auto nozzle = g.make<eng::Circle>(6);
    nozzle->x = -58;
    nozzle->y = -8;
    nozzle->name = "foencircle";
    nozzle->isVisible = false;
    L.al_gfx.foencircle = nozzle;
}

void Dryer::press() {
    if (auto e = L.al_gfx.foenemitter.lock()) e->start();
    L.play("action9", 17, -1);
    box.collisioncheck = true;
}

void Dryer::release() {
    L.h.audio.stop(17);
    if (auto e = L.al_gfx.foenemitter.lock()) e->stop();
    box.collisioncheck = false;
}

Release Dryer::step(eng::Group&) {
    const int64_t now = L.nowSeconds();
    tool9time.begin(now);
    if (auto rinse = L.rig.waterlayers[0].lock()) {
        if (rinse->alpha > 0) {
            rinse->alpha = lowered(rinse->alpha, 0.005f);
        } else {
            // Dry: back above the car, so that the shower can bring it in again.
            L.h.engine.transitions.cancelTag("waterimage1");
            // The tagged transition is cancelled first, so that it cannot move the layer again
            // after this reset.
            rinse->y = L.rig.waterStartY;
        }
    }
    // Counted in whole seconds: a stretch begun at second 10 first passes at second 13. With a
    // full meter the stretch is not stopped, so later steps keep calling dryWater.
    if (!tool9time.lastedMoreThan(now, 2)) return Release::now();
    box.dryWater();
    if (L.meters.toolstars[8].activestars < 5) {
        L.meters.awardstar(9);
        tool9time.stop();
    }
    return Release::now();
}

void Dryer::onFoam(FoamItem& item, eng::Image& foam) {
    if (item.isMoving || !tipTouches(L.al_gfx.foencircle, foam)) return;
    // Set before the tween starts, so that further contact during the flight does not launch a
    // second one.
    item.isMoving = true;
    std::weak_ptr<eng::DisplayObject> w = foam.shared_from_this();
    L.tween(foam, {{"x", -L.h.W - 64}},
            {.timeMs = 2650, .easing = eng::easing::outQuad, .onComplete = [this, w, index = item.index] {
                 auto f = w.lock();
                 if (!f) return;
                 f->alpha = 0;
                 // Looked up again by number, because foamitems may have grown and moved its
                 // elements since, which would leave a kept reference dangling.
                 if (FoamItem* i = box.foam.item(index)) i->isMoving = false;
             }});
}

// The confetti on the car goes with the air too.
void Dryer::frame() {
    if (L.shows) L.shows->blowConfetti(L.al_gfx.foencircle.lock());
}

}  // namespace cw
