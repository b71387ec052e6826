// Hooks of the jet, the drip, the wand, the dryer and the glow tool into the effect step and the per-frame pass.
#include "game/level/level.h"
#include "game/level/washing/washing.h"

namespace cw {

void setTestPosition(eng::DisplayObject& circle, float dx) {
    const eng::Vec2 p = circle.localToContent(0, 0);
    circle.fields["xPos"] = p.x + dx;
    circle.fields["yPos"] = p.y;
}

// Called from the constructor: the hooks hold `this`, which owns them, and never outlive it.
void Washing::installLateTools() {
    hooks.step[7] = [this](eng::Group&) { dripStep(); };
    hooks.step[8] = [this](eng::Group&) { wandStep(); };
    hooks.step[9] = [this](eng::Group&) { dryerStep(); };
    hooks.step[10] = [this](eng::Group& tool) { glowStep(tool); };
    hooks.foamRule[6] = [this](eng::Image& f) { return jetFoam(f); };
    hooks.foamRule[8] = [this](eng::Image& f) { return wandFoam(f); };
    hooks.foamRule[9] = [this](eng::Image& f) { return dryerFoam(f); };
    hooks.foamRule[10] = [this](eng::Image& f) { return glowFoam(f); };
    hooks.dirtSplats = [this] { jetSplats(); };
    hooks.dripFollow = [this] { dripFollow(); };
    hooks.stubbornDirtSound = [this] { jetSound(); };
}

}  // namespace cw
