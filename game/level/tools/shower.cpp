/*
 * Turns touches with the shower into running water, foam that fades under it and a rinse layer
 * that comes down over the car in fifths. Press and release switch the drops, the sound and a
 * circle that falls over and over from the tool's place; the same switch sets the toolbox's
 * collisioncheck, which lets the foam pass run and call washesFoam(). The effect step works apart
 * from this and keeps the toolbox's effect lock until its own timer frees it.
 */
#include "game/level/tools/shower.h"

#include "engine/display/tween.h"
#include "game/level/level.h"
#include "game/level/tools/toolbox.h"
#include "game/shell/images.h"

namespace cw {

void Shower::build(eng::Group& group) {
    auto d = L.emitter(group, "drops.json");
    d->y = 235.52f;
    L.al_gfx.drops = d;
    L.toolimages[1] = namedImage(group, "images/tools/action_tool_2.png", 64, 512);
}

void Shower::press() {
    if (auto e = L.al_gfx.drops.lock()) e->start();
    L.play("action2", 10, -1);
    fallingwater(true);
}

void Shower::release() {
    L.h.audio.stop(10);
    if (auto e = L.al_gfx.drops.lock()) e->stop();
    fallingwater(false);
}

void Shower::fallingwater(bool on) {
    auto c = L.al_gfx.CO_circle_1.lock();
    if (!c) return;
    if (on) {
        if (fallingwaterRunning) return;
        fallingwaterRunning = true;
        // The function refers to itself only weakly, so fallingwaterLoop_ is its lasting owner and
        // a reset ends the rounds; a strong copy inside would keep it alive for ever. With the
        // tool at y 300, a round runs to 428 in 180 ms, then starts from wherever the tool is by
        // then.
        auto loop = std::make_shared<std::function<void()>>();
        *loop = [this, w = std::weak_ptr<std::function<void()>>(loop)] {
            auto circle = L.al_gfx.CO_circle_1.lock();
            auto t = L.toolgroups[size_t(number - 1)].lock();
            if (!circle || !t || !fallingwaterRunning) return;
            circle->x = t->x;
            circle->y = t->y;
            L.tween(*circle, {{"y", t->y + 128}}, {.timeMs = 180, .tag = "colcircle", .onComplete = [w] {
                if (auto f = w.lock()) (*f)();
            }});
        };
        fallingwaterLoop_ = loop;
        (*loop)();
        box.collisioncheck = true;
    } else {
        if (!fallingwaterRunning) return;
        // Cancelled before the circle goes back to 0, 0, or the running tween would move it again.
        L.h.engine.transitions.cancelTag("colcircle");
        c->x = 0;
        c->y = 0;
        box.collisioncheck = false;
        fallingwaterRunning = false;
        fallingwaterLoop_.reset();
    }
}

bool Shower::washesFoam(eng::Image& item) const {
    auto circle = L.al_gfx.CO_circle_1.lock();
    if (!circle || !hasCollidedCircle(circle.get(), &item)) return false;
    item.alpha = lowered(item.alpha, 0.02f);
    // Reached once per fade, since foamPass() skips items already at zero.
    if (item.alpha <= 0) {
        auto dirt1 = L.rig.dirtlayers[0].lock(), dirt2 = L.rig.dirtlayers[1].lock();
        if (dirt1 && dirt1->alpha > 0.2f) dirt1->alpha = lowered(dirt1->alpha, 0.002f);
        if (dirt2 && dirt2->alpha > 0) dirt2->alpha = lowered(dirt2->alpha, 0.002f);
    }
    return true;
}

Release Shower::step(eng::Group&) {
    if (auto oil = L.rig.dirtlayers[3].lock(); oil && oil->alpha > 0) {
        oil->alpha = lowered(oil->alpha, 0.02f);
        if (auto algae = L.rig.dirtlayers[2].lock()) algae->alpha = lowered(algae->alpha, 0.01f);
    }
    auto rinse = L.rig.waterlayers[0].lock();
    // At rest once it stands at its goal (half a unit of slack for the sums of fifths).
    if (!rinse || rinse->y >= L.rig.waterMoveGoalY - 0.5f) return Release::now();
    movein();
    // 100 ms longer than the move in movein(), so the next step adds its fifth to a y that has
    // settled.
    L.timer(1900, live([this] {
                box.effectbusy = false;
                if (L.meters.toolstars[1].activestars < 5) L.meters.awardstar(2);
            }));
    return Release::byItself();
}

void Shower::movein() {
    auto rinse = L.rig.waterlayers[0].lock();
    if (!rinse) return;
    // Not stashed: the scene's hide cancels every transition anyway.
    // The fifth step lands exactly at rest, whatever the sum of fifths gives.
    float goal = rinse->y + rinse->height / 5;
    if (goal > L.rig.waterMoveGoalY - 0.5f) goal = L.rig.waterMoveGoalY;
    rinse->isVisible = true;
    eng::transitionTo(L.h.engine.transitions, *rinse, {{"y", goal}, {"alpha", 1}},
                      {.timeMs = 1800, .easing = eng::easing::inOutQuad, .tag = "waterimage1"});
}

}  // namespace cw
