// Tool 10, the glow tool: lays glows that shine on for 18.5 s, at most 220 and then reused in turn, and lights
// meter 10 for every stretch of more than one whole second. Foam it touches fades away.
#include "game/level/level.h"
#include "game/level/washing/washing.h"

namespace cw {

void Washing::glowStep(eng::Group& tool) {
    if (is10active) return;
    auto layer = L.effectlayers[9].lock();
    if (!layer) return;
    is10active = true;
    std::shared_ptr<eng::Emitter> glow;
    bool isNew = false;
    int64_t now = 0;
    if (L.glowemitters.size() < kMaxGlows) {
        now = L.nowSeconds();
        if (!tool10check) {
            tool10check = true;
            tool10time = now;
        }
        glow = L.emitter(*layer, "gloweffect.json");
        L.glowemitters.push_back(glow);
        isNew = true;
    } else {
        glow = L.glowemitters[size_t(glowcounter - 1)].lock();
        glowcounter = glowcounter == int(kMaxGlows) ? 1 : glowcounter + 1;
    }
    L.play("action10", 18);
    if (glow) {
        // The effect group sits lower while the bar is hidden; the glow still lands under the finger.
        glow->x = tool.x;
        glow->y = tool.y - L.globaleffectgroup_offsetvalue;
        glow->alpha = 1;
        glow->start();
        std::weak_ptr<eng::Emitter> w = glow;
        L.timer(18500, [w] {
            if (auto g = w.lock()) g->stop();
        });
    }
    if (auto gui = L.guigroup.lock()) gui->toFront();
    tool.toFront();
    if (auto b = L.bonusstargroup.lock()) b->toFront();
    if (auto oil = L.dirtlayers[3].lock(); oil && oil->alpha > 0) oil->alpha = lowered(oil->alpha, 0.01f);
    L.timer(100, live([](Washing& s) { s.is10active = false; }));
    // Reused glows give no star, even on a meter that is not full.
    if (isNew && now - tool10time > 1 && L.toolstars[9].activestars < 5) {
        L.awardstar(10);
        tool10check = false;
    }
}

bool Washing::glowFoam(eng::Image& foam) {
    auto tip = L.al_gfx.glowtoolcircle.lock();
    if (!tip || foam.field("isblendedout") != 0) return false;
    setTestPosition(*tip);
    if (!hasCollidedCircle(tip.get(), &foam)) return false;
    foam.fields["isblendedout"] = 1;
    std::weak_ptr<eng::DisplayObject> w = foam.shared_from_this();
    L.tween(foam, {{"alpha", 0}}, {.timeMs = 380, .easing = eng::easing::outQuad, .onComplete = [w] {
                                       auto f = w.lock();
                                       if (!f) return;
                                       f->alpha = 0;
                                       f->fields["isblendedout"] = 0;
                                   }});
    return true;
}

}  // namespace cw
