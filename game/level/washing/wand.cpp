// Tool 8, the magic wand: a star for every stretch of more than three whole seconds of waving, with a
// shimmer over the car, and foam it touches takes a colour and floats away.
#include "game/level/level.h"
#include "game/level/washing/washing.h"

namespace cw {

void Washing::wandStep() {
    const int64_t now = L.nowSeconds();
    if (!tool8check) {
        tool8check = true;
        tool8time = now;
    }
    L.play("action8", 16);
    if (now - tool8time <= 3) return;
    auto shimmer = [this] {
        auto w1 = L.al_gfx.water1.lock();
        auto w2 = L.al_gfx.water2.lock();
        if (!w1 || w1->alpha >= 0.5f) return;
        L.tweenBy(*w1, {{"alpha", 0.1f}}, {.timeMs = 300});
        if (w2) L.tweenBy(*w2, {{"alpha", 0.1f}}, {.timeMs = 300});
    };
    if (L.toolstars[7].activestars < 5) {
        L.awardstar(8);
        shimmer();
        tool8check = false;
    } else {
        // Full meter: the timer stays stopped, so every step tops up the shimmer.
        shimmer();
    }
}

bool Washing::wandFoam(eng::Image& foam) {
    auto tip = L.al_gfx.magiccircle.lock();
    if (!tip || foam.field("isColored") != 0) return false;
    setTestPosition(*tip);
    if (!hasCollidedCircle(tip.get(), &foam)) return false;
    foam.fields["isColored"] = 1;
    const int channel = L.rnd(1, 3);
    const int stopAt = L.rnd(5, 255);
    // 254 down to the stop value, one step per 10 ms; a stop value of 255 is never met and runs to 0.
    const int steps = stopAt <= 254 ? 255 - stopAt : 255;
    std::weak_ptr<eng::Image> w = std::static_pointer_cast<eng::Image>(foam.shared_from_this());
    auto value = std::make_shared<int>(254);
    L.timer(
        10,
        [w, channel, value] {
            auto f = w.lock();
            if (!f) return;
            const float v = float(*value) / 255.0f;
            f->fill.color = {channel == 1 ? v : 1.0f, channel == 2 ? v : 1.0f, channel == 3 ? v : 1.0f, 1.0f};
            --*value;
        },
        steps);
    L.timer(4000, live([w](Washing& s) {
                auto f = w.lock();
                if (!f) return;
                s.L.tween(*f, {{"y", -s.L.h.H}},
                          {.timeMs = 4000, .easing = eng::easing::inQuad, .onComplete = [w] {
                               auto g = w.lock();
                               if (!g) return;
                               g->fill.color = {1, 1, 1, 1};
                               g->alpha = 0;
                               g->fields["isColored"] = 0;
                           }});
            }));
    return true;
}

}  // namespace cw
