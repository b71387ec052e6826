// Tool 3, the tire brush: scrubs the tire under it (one hundredth of its dirt per 30 ms of contact),
// sprays while it scrubs, and lights meter 3 at five dirt windows.
#include "game/level/level.h"
#include "game/level/washing/washing.h"

namespace cw {
namespace {
// The slack lets an edge count although sums of hundredths miss it slightly: 0.60001 is still
// within 0.5 to 0.6.
bool within(float v, float lo, float hi) { return v >= lo - 1e-4f && v <= hi + 1e-4f; }
}  // namespace

void Washing::tireStep(eng::Group& tool) {
    auto helper1 = L.al_gfx.tirehelper1.lock(), helper2 = L.al_gfx.tirehelper2.lock();
    const bool on1 = hasCollidedCircle(&tool, helper1.get());
    const bool on2 = hasCollidedCircle(&tool, helper2.get());
    L.play("action3", 11);

    struct Tire {
        bool touched;
        eng::Ref<eng::Image> dirt;
        eng::Ref<eng::Emitter> spray;
        // Refers to `cc1` or `cc2` itself, so setting it below changes the member that the timer
        // later clears.
        bool& pending;
        size_t side;
    };
    Tire tires[2] = {{on1, L.al_gfx.tire_1_dirt, L.al_gfx.tiredirtemitter_left, cc1, 0},
                     {on2, L.al_gfx.tire_2_dirt, L.al_gfx.tiredirtemitter_right, cc2, 1}};
    for (Tire& t : tires) {
        auto dirt = t.dirt.lock();
        auto spray = t.spray.lock();
        if (t.touched) {
            if (spray) {
                spray->x = tool.x;
                spray->y = tool.y;
            }
            // Steps can come faster than every 30 ms; the pending flag keeps them from stacking
            // timers. A tire at opacity 1 so takes about 100 timers, or three seconds of contact.
            if (dirt && dirt->alpha > 0 && !t.pending) {
                t.pending = true;
                L.play("action3hart", 24);
                // The callback outlives the local `tires` array, so it captures only the side
                // number and looks up the dirt and the flag again.
                L.timer(30, live([side = t.side](Washing& s) {
                            auto d = (side == 0 ? s.L.al_gfx.tire_1_dirt : s.L.al_gfx.tire_2_dirt).lock();
                            if (d) d->alpha = lowered(d->alpha, 0.01f);
                            (side == 0 ? s.cc1 : s.cc2) = false;
                        }));
            }
            if (spray && !L.tireSprayStarted[t.side]) {
                spray->start();
                L.tireSprayStarted[t.side] = true;
            }
            // Comes after the start, so touching a tire that is already clean starts and stops its
            // spray within one step. The started flag stays set, which prevents a restart during
            // the same contact.
            if (spray && dirt && dirt->alpha <= 0) spray->stop();
        } else if (!on1 && !on2) {
            if (spray) spray->stop();
            L.tireSprayStarted[t.side] = false;
        }
    }

    // Meter 3: the first window that holds counts, even if its star was given already.
    auto d1 = L.al_gfx.tire_1_dirt.lock(), d2 = L.al_gfx.tire_2_dirt.lock();
    if (d1 && d2) {
        const float a1 = d1->alpha, a2 = d2->alpha;
        int window = 0;
        // The left tire is tested first and can hide the right one: with 0.55 and 0.75 window 1
        // holds, and window 3 gets its turn only once the left tire is below 0.5.
        if (within(a1, 0.5f, 0.6f)) window = 1;
        else if (within(a1, 0.1f, 0.2f)) window = 2;
        else if (within(a2, 0.7f, 0.8f)) window = 3;
        else if (within(a2, 0.4f, 0.5f)) window = 4;
        else if (within(a2, 0.1f, 0.2f)) window = 5;
        else if (a1 < 0.1f && a2 < 0.1f) window = 6;
        const bool room = L.toolstars[2].activestars < 5;
        // Window 6 has no flag: with both tires below 0.1, every step gives a star until the meter
        // is full, which makes up for windows passed over earlier.
        if (window == 6 && room) {
            L.awardstar(3);
        } else if (window >= 1 && window <= 5 && room && !tireWindows[size_t(window - 1)]) {
            tireWindows[size_t(window - 1)] = true;
            L.awardstar(3);
        }
    }

    // `foamPass` has no rule for tool 3, so the tire brush washes foam here, on every step and
    // whether or not it touches a tire.
    for (auto& r : L.foamitems)
        if (auto item = r.lock(); item && item->alpha > 0 && hasCollidedCircle(&tool, item.get()))
            item->alpha = lowered(item->alpha, 0.01f);
}

}  // namespace cw
