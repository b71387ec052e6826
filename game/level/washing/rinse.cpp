// Tool 2, the shower: each step brings the rinse water one fifth further down over the car; five steps
// give five stars. The falling-water circle below the nozzle washes foam in the per-frame pass.
#include <cmath>

#include "engine/display/tween.h"
#include "game/level/level.h"
#include "game/level/washing/washing.h"

namespace cw {

void Washing::rinseStep() {
    if (auto oil = L.dirtlayers[3].lock(); oil && oil->alpha > 0) {
        oil->alpha = lowered(oil->alpha, 0.02f);
        if (auto algae = L.dirtlayers[2].lock()) algae->alpha = lowered(algae->alpha, 0.01f);
    }
    auto rinse = L.waterlayers[0].lock();
    // At rest once it stands at its goal (half a unit of slack for the sums of fifths).
    if (!rinse || rinse->y >= L.waterMoveGoalY - 0.5f) {
        L.effectbusy = false;
        return;
    }
    movein();
    L.timer(1900, live([](Washing& s) {
                s.L.effectbusy = false;
                if (s.L.toolstars[1].activestars < 5) s.L.awardstar(2);
            }));
}

void Washing::movein() {
    auto rinse = L.waterlayers[0].lock();
    if (!rinse) return;
    // Not stashed: the scene's hide cancels every transition anyway.
    // The fifth step lands exactly at rest, whatever the sum of fifths gives.
    float goal = rinse->y + rinse->height / 5;
    if (goal > L.waterMoveGoalY - 0.5f) goal = L.waterMoveGoalY;
    eng::transitionTo(L.h.engine.transitions, *rinse, {{"y", goal}, {"alpha", 1}},
                      {.timeMs = 1800, .easing = eng::easing::inOutQuad, .tag = "waterimage1"});
}

}  // namespace cw
