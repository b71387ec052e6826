/*
 * Lays glow emitters under the finger and fades foam that the tip touches. step is gated by
 * is10active, which a timer clears after 100 ms; it creates emitters until kMaxGlows exist and
 * from then on restarts old ones in turn. Only newly made glows feed tool10time and can earn a
 * star, while the fading of the oil layer goes on with reused ones too.
 */
#include "game/level/tools/glow.h"

#include "game/level/level.h"
#include "game/level/tools/toolbox.h"
#include "game/shell/images.h"

namespace cw {

void GlowTool::build(eng::Group& g) {
    auto e = L.emitter(g, "glowtool.json");
    e->x = e->y = -8;
    L.al_gfx.glowtool = e;
    auto tip = g.make<eng::Circle>(6);
    tip->x = tip->y = -8;
    tip->name = "glowtoolcircle";
    tip->isVisible = true;
    L.al_gfx.glowtoolcircle = tip;
    L.toolimages[9] = namedImage(g, "images/tools/action_tool_10.png", 64, 64);
}

void GlowTool::press() {
    if (auto e = L.al_gfx.glowtool.lock()) e->start();
    box.collisioncheck = true;
}

void GlowTool::release() {
    if (auto e = L.al_gfx.glowtool.lock()) e->stop();
    box.collisioncheck = false;
}

Release GlowTool::step(eng::Group& tool) {
    if (is10active) return Release::now();
    auto layer = L.effectlayers[9].lock();
    if (!layer) return Release::now();
    is10active = true;
    std::shared_ptr<eng::Emitter> glow;
    bool isNew = false;
    int64_t now = 0;
    if (glowemitters.size() < kMaxGlows) {
        now = L.nowSeconds();
        tool10time.begin(now);
        glow = L.emitter(*layer, "gloweffect.json");
        glowemitters.push_back(glow);
        isNew = true;
    } else {
        // glowcounter counts from 1: at 220 it takes element 219 and wraps to 1.
        glow = glowemitters[size_t(glowcounter - 1)].lock();
        glowcounter = glowcounter == int(kMaxGlows) ? 1 : glowcounter + 1;
    }
    L.play("action10", 18);
    if (glow) {
        // The effect group sits lower while the bar is hidden; the glow still lands under the finger.
        glow->x = tool.x;
        glow->y = tool.y - L.bar.globaleffectgroup_offsetvalue;
        glow->alpha = 1;
        glow->start();
        std::weak_ptr<eng::Emitter> w = glow;
        // A glow comes round again after 220 gated steps, at least 22 s, so this 18.5 s stop has
        // run before its emitter is reused. The callback needs just the emitter and holds it
        // weakly.
        L.timer(18500, [w] {
            if (auto g = w.lock()) g->stop();
        });
    }
    if (auto gui = L.guigroup.lock()) gui->toFront();
    tool.toFront();
    if (auto b = L.meters.bonusstargroup.lock()) b->toFront();
    if (auto oil = L.rig.dirtlayers[3].lock(); oil && oil->alpha > 0) oil->alpha = lowered(oil->alpha, 0.01f);
    L.timer(100, live([this] { is10active = false; }));
    // Reused glows give no star, even on a meter that is not full.
    if (isNew && tool10time.lastedMoreThan(now, 1) && L.meters.toolstars[9].activestars < 5) {
        L.meters.awardstar(10);
        tool10time.stop();
    }
    return Release::now();
}

void GlowTool::onFoam(FoamItem& item, eng::Image& foam) {
    if (item.isblendedout || !tipTouches(L.al_gfx.glowtoolcircle, foam)) return;
    // Marks the item as busy, so that contact on later frames does not start another fade; the
    // callback clears the mark so that the item can be faded again once Foam lays it anew.
    item.isblendedout = true;
    std::weak_ptr<eng::DisplayObject> w = foam.shared_from_this();
    L.tween(foam, {{"alpha", 0}},
            {.timeMs = 380, .easing = eng::easing::outQuad, .onComplete = [this, w, index = item.index] {
                 auto f = w.lock();
                 if (!f) return;
                 f->alpha = 0;
                 if (FoamItem* i = box.foam.item(index)) i->isblendedout = false;
             }});
}

}  // namespace cw
