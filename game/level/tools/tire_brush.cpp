/*
 * Scrubs two tires at once from one brush position. Each step finds which tires the brush touches,
 * starts or stops their sprays, and lets a delayed callback take the dirt off. It then reads both
 * dirt levels to decide on a star for meter 3, and last thins the foam under the brush.
 */
#include "game/level/tools/tire_brush.h"

#include "game/level/level.h"
#include "game/level/tools/toolbox.h"
#include "game/shell/images.h"

namespace cw {
namespace {
// Dirt falls in float steps of a hundredth, so a value meant to be 0.6 may come out slightly above
// it. The slack keeps it in the window.
bool within(float v, float lo, float hi) { return v >= lo - 1e-4f && v <= hi + 1e-4f; }
}  // namespace

// The order decides when several windows hold. Dirt of 0.55 and 0.75 fits windows 1 and 3 and
// gives 1, so the second tire counts only while the first is in neither of its own windows.
int TireWindows::find(float a1, float a2) {
    if (within(a1, 0.5f, 0.6f)) return 1;
    if (within(a1, 0.1f, 0.2f)) return 2;
    if (within(a2, 0.7f, 0.8f)) return 3;
    if (within(a2, 0.4f, 0.5f)) return 4;
    if (within(a2, 0.1f, 0.2f)) return 5;
    if (a1 < 0.1f && a2 < 0.1f) return kClean;
    return 0;
}

// Window 3 returns true once and false from then on, while 0 is refused without touching the
// array.
bool TireWindows::take(int w) {
    if (w == kClean) return true;
    if (w < 1 || w > 5 || given[size_t(w - 1)]) return false;
    given[size_t(w - 1)] = true;
    return true;
}

void TireBrush::build(eng::Group& group) {
    L.toolimages[2] = namedImage(group, "images/tools/action_tool_3.png", 64, 64);
}

void TireBrush::release() {
    if (auto e = L.al_gfx.tiredirtemitter_left.lock()) e->stop();
    if (auto e = L.al_gfx.tiredirtemitter_right.lock()) e->stop();
    cc1.sprayStarted = cc2.sprayStarted = false;
}

Release TireBrush::step(eng::Group& tool) {
    auto helper1 = L.al_gfx.tirehelper1.lock(), helper2 = L.al_gfx.tirehelper2.lock();
    const bool on1 = hasCollidedCircle(&tool, helper1.get());
    const bool on2 = hasCollidedCircle(&tool, helper2.get());
    L.play("action3", 11);

    struct Tire {
        bool touched;
        eng::Ref<eng::Image> dirt;
        eng::Ref<eng::Emitter> spray;
        TireScrub& scrub;
    };
    Tire tires[2] = {{on1, L.al_gfx.tire_1_dirt, L.al_gfx.tiredirtemitter_left, cc1},
                     {on2, L.al_gfx.tire_2_dirt, L.al_gfx.tiredirtemitter_right, cc2}};
    for (Tire& t : tires) {
        auto dirt = t.dirt.lock();
        auto spray = t.spray.lock();
        if (t.touched) {
            if (spray) {
                spray->x = tool.x;
                spray->y = tool.y;
            }
            // Steps can come every 10 ms but a scrub lasts 30 ms, so this flag, not the effect
            // lock, sets the pace of cleaning.
            if (dirt && dirt->alpha > 0 && !t.scrub.pending) {
                t.scrub.pending = true;
                L.play("action3hart", 24);
                // The reference to the scrub state holds because live() drops the callback once
                // the tool is gone. The dirt image may go earlier, hence the weak reference.
                L.timer(30, live([&scrub = t.scrub, d = t.dirt] {
                            if (auto p = d.lock()) p->alpha = lowered(p->alpha, 0.01f);
                            scrub.pending = false;
                        }));
            }
            if (spray && !t.scrub.sprayStarted) {
                spray->start();
                t.scrub.sprayStarted = true;
            }
            // sprayStarted stays set, so a clean tire does not start spraying again during the
            // same contact.
            if (spray && dirt && dirt->alpha <= 0) spray->stop();
        } else if (!on1 && !on2) {
            if (spray) spray->stop();
            t.scrub.sprayStarted = false;
        }
    }

    // Meter 3: the first window that holds counts, even if its star was given already.
    auto d1 = L.al_gfx.tire_1_dirt.lock(), d2 = L.al_gfx.tire_2_dirt.lock();
    if (d1 && d2) {
        const int window = TireWindows::find(d1->alpha, d2->alpha);
        // The meter is tested first, so a full one does not use up a window.
        if (L.meters.toolstars[2].activestars < 5 && tireWindows.take(window)) L.meters.awardstar(3);
    }

    for (auto& f : box.foam.foamitems)
        if (auto item = f.image.lock(); item && item->alpha > 0 && hasCollidedCircle(&tool, item.get()))
            item->alpha = lowered(item->alpha, 0.01f);
    return Release::after(10);
}

}  // namespace cw
