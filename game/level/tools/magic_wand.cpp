/*
 * Rewards steady waving with stars of meter 8 and a brighter shimmer, and tints foam and sends it
 * off. press and release run the two emitters and the collision flag, and step measures the
 * stretch in tool8time. onFoam hands an item over to a chain of timers and a tween, which goes on
 * without further contact and frees the item at its end.
 */
#include "game/level/tools/magic_wand.h"

#include "game/level/level.h"
#include "game/level/tools/toolbox.h"
#include "game/shell/images.h"

namespace cw {

void MagicWand::build(eng::Group& g) {
    auto e1 = L.emitter(g, "magicstick.json");
    e1->x = e1->y = -14;
    auto e2 = L.emitter(g, "magicstick2.json");
    e2->x = e2->y = -12;
    L.al_gfx.magicemitter = e1;
    L.al_gfx.magicemitter2 = e2;
    L.toolimages[7] = namedImage(g, "images/tools/action_tool_8.png", 64, 64);
    auto tip = g.make<eng::Circle>(4);
    tip->x = tip->y = -14;
    tip->name = "magiccircle";
    tip->isVisible = false;
    L.al_gfx.magiccircle = tip;
}

void MagicWand::press() {
    if (auto e = L.al_gfx.magicemitter.lock()) e->start();
    if (auto e = L.al_gfx.magicemitter2.lock()) e->start();
    box.collisioncheck = true;
}

void MagicWand::release() {
    if (auto e = L.al_gfx.magicemitter.lock()) e->stop();
    if (auto e = L.al_gfx.magicemitter2.lock()) e->stop();
    box.collisioncheck = false;
}

Release MagicWand::step(eng::Group&) {
    const int64_t now = L.nowSeconds();
    tool8time.begin(now);
    L.play("action8", 16);
    // Whole seconds again: a stretch begun at second 10 first passes at second 14.
    if (!tool8time.lastedMoreThan(now, 3)) return Release::now();
    auto shimmer = [this] {
        auto w1 = L.al_gfx.water1.lock();
        auto w2 = L.al_gfx.water2.lock();
        // The first water layer decides for both: at 0.45 each is raised by 0.1, at 0.5 neither
        // is.
        if (!w1 || w1->alpha >= 0.5f) return;
        L.tweenBy(*w1, {{"alpha", 0.1f}}, {.timeMs = 300});
        if (w2) L.tweenBy(*w2, {{"alpha", 0.1f}}, {.timeMs = 300});
    };
    if (L.meters.toolstars[7].activestars < 5) {
        L.meters.awardstar(8);
        shimmer();
        tool8time.stop();
    } else {
        // Full meter: the stretch stays over, so every step tops up the shimmer.
        shimmer();
    }
    return Release::now();
}

void MagicWand::onFoam(FoamItem& item, eng::Image& foam) {
    if (item.isColored || !tipTouches(L.al_gfx.magiccircle, foam)) return;
    item.isColored = true;
    const int channel = L.rnd(1, 3);
    const int stopAt = L.rnd(5, 255);
    // 254 down to the stop value, one step per 10 ms; a stop value of 255 is never met and runs to 0.
    const int steps = stopAt <= 254 ? 255 - stopAt : 255;
    std::weak_ptr<eng::Image> w = std::static_pointer_cast<eng::Image>(foam.shared_from_this());
    // Shared, because the counter must outlive this call and keep its value from one tick to the
    // next.
    auto value = std::make_shared<int>(254);
    L.timer(
        10,
        [w, channel, value] {
            auto f = w.lock();
            if (!f) return;
            const float v = float(*value) / 255.0f;
            // One channel falls while the other two stay at 1, so the white foam takes on a tint
            // instead of turning grey.
            f->fill.color = {channel == 1 ? v : 1.0f, channel == 2 ? v : 1.0f, channel == 3 ? v : 1.0f, 1.0f};
            --*value;
        },
        steps);
    L.timer(4000, live([this, w, index = item.index] {
                auto f = w.lock();
                if (!f) return;
                L.tween(*f, {{"y", -L.h.H}},
                        {.timeMs = 4000, .easing = eng::easing::inQuad, .onComplete = [this, w, index] {
                             auto g = w.lock();
                             if (!g) return;
                             // Foam resets place, scale and opacity when it reuses an item but not
                             // its colour, so without this line the tint would show up again.
                             g->fill.color = {1, 1, 1, 1};
                             g->alpha = 0;
                             if (FoamItem* i = box.foam.item(index)) i->isColored = false;
                         }});
            }));
}

}  // namespace cw
