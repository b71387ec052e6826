// The effect step's dispatch with each tool's release of `effectbusy`, and the per-frame pass.
#include <algorithm>

#include "game/level/level.h"
#include "game/level/washing/washing.h"

namespace cw {

// Callers take `alpha <= 0` to mean that a layer or foam item is gone, so the snap to 0 matters:
// many small float steps can leave a crumb that would still count as visible. Overshoot ends at 0
// too: 0.003 lowered by 0.005 gives 0.
float lowered(float alpha, float by) {
    const float a = alpha - by;
    return a < 1e-4f ? 0.0f : a;
}

// Needs a Washing held by a shared_ptr. During the constructor `weak_from_this()` is still empty,
// so a callback made there would never run.
std::function<void()> Washing::live(std::function<void(Washing&)> fn) {
    std::weak_ptr<Washing> w = weak_from_this();
    return [w, fn = std::move(fn)] {
        if (auto self = w.lock()) fn(*self);
    };
}

void Washing::step(eng::Group& tool) {
    const int n = int(tool.field("index"));
    // The delay sets how soon the tool can act again.
    auto releaseAfter = [this](double ms) {
        L.timer(ms, live([](Washing& s) { s.L.effectbusy = false; }));
    };
    switch (n) {
        case 1:
            L.lasteffecttool = 1;
            foamStep(tool);
            releaseAfter(100);
            break;
        case 2:
            L.lasteffecttool = 2;
            // Clears the flag at once when the water is at rest, otherwise after 1900 ms, just
            // past the 1800 ms slide, so that no second slide starts from a halfway position.
            rinseStep();  // releases by itself
            break;
        case 3:
            L.lasteffecttool = 3;
            tireStep(tool);
            releaseAfter(10);
            break;
        case 4:
            L.lasteffecttool = 4;
            brushStep(tool);
            L.effectbusy = false;
            break;
        case 5:
            L.lasteffecttool = 5;
            releaseAfter(10);
            break;
        case 6:
            // The jet works per frame and leaves the last effect tool as it was.
            L.effectbusy = false;
            break;
        case 7:
            L.lasteffecttool = 7;
            if (hooks.step[7]) hooks.step[7](tool);
            releaseAfter(10);
            break;
        case 8:
        case 9:
        case 10:
            L.lasteffecttool = n;
            if (hooks.step[size_t(n)]) hooks.step[size_t(n)](tool);
            L.effectbusy = false;
            break;
        default: L.effectbusy = false; break;
    }
}

void Washing::framePass(double nowMs) {
    // The guard is a time stamp rather than a 10 ms timer: same frames, no timer per frame.
    if (L.collisioncheck && nowMs >= frameGuardUntilMs) {
        // A pass at 100 ms blocks those before 110: a frame at 108 skips the foam, one at 116
        // washes it.
        frameGuardUntilMs = nowMs + 10;
        foamPass();
    }
    if (hooks.magnifier) hooks.magnifier();
    if (auto jet = L.al_gfx.tool6strahl.lock(); jet && jet->state() != eng::Emitter::State::Stopped) {
        if (hooks.balloonSplashes) hooks.balloonSplashes();
        if (hooks.dirtSplats) hooks.dirtSplats();
    }
    if (hooks.dryerConfetti) hooks.dryerConfetti();
    if (auto drip = L.al_gfx.tropfen.lock(); drip && drip->state() != eng::Emitter::State::Stopped)
        if (hooks.dripFollow) hooks.dripFollow();
    // Runs last because it reads the emitter states that the splat hook may have changed in this
    // frame.
    if (hooks.stubbornDirtSound) hooks.stubbornDirtSound();
}

void Washing::foamPass() {
    auto circle = L.al_gfx.CO_circle_1.lock();
    auto brushTool = L.toolgroups[3].lock();
    const bool brushing = L.currenttool == 4 && brushTool && brushTool->isVisible && brushSpinning();
    const int tool = L.currenttool;
    static const std::function<bool(eng::Image&)> none;
    // Tools without a rule get the empty function, so `rule` tests false below. The array has 11
    // entries, so a tool number above 10 must not get here.
    const auto& rule = (tool == 6 || tool >= 8) ? hooks.foamRule[size_t(tool)] : none;
    auto dirt1 = L.dirtlayers[0].lock(), dirt2 = L.dirtlayers[1].lock();
    for (size_t i = L.foamitems.size(); i-- > 0;) {
        auto item = L.foamitems[i].lock();
        if (!item || item->alpha <= 0) continue;
        if (circle && hasCollidedCircle(circle.get(), item.get())) {
            item->alpha = lowered(item->alpha, 0.02f);
            // Items at 0 are skipped above, so each washed-off item fades the dirt once, on the
            // pass that finishes it. The first layer stops near 0.2: 0.201 still drops to 0.199,
            // then stays.
            if (item->alpha <= 0) {
                if (dirt1 && dirt1->alpha > 0.2f) dirt1->alpha = lowered(dirt1->alpha, 0.002f);
                if (dirt2 && dirt2->alpha > 0) dirt2->alpha = lowered(dirt2->alpha, 0.002f);
            }
        } else if (brushing && hasCollidedCircle(brushTool.get(), item.get())) {
            item->alpha = lowered(item->alpha, 0.005f);
        } else if (rule) {
            rule(*item);
        }
    }
}

}  // namespace cw
