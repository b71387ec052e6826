// Tool 7, the drip: drops run down the car and the drop water layer fills, at most 0.01 per 100 ms; meter 7
// lights as it passes 0.2, 0.3, 0.5 and 0.7, and once more with every step after it is full. With meters
// 1, 2 and 4 full, dripping also fades the last of the two dirt layers.
#include "game/level/level.h"
#include "game/level/washing/washing.h"

namespace cw {
namespace {
// Opacities come from sums of hundredths: a layer "at" 0.3 must not count as above or below it.
constexpr float kSlack = 1e-4f;
bool strictlyBetween(float a, float lo, float hi) { return a > lo + kSlack && a < hi - kSlack; }
}  // namespace

void Washing::dripStep() {
    L.play("action7", 15);
    const int c = L.toolstars[6].activestars;
    if (auto drops = L.waterlayers[1].lock()) {
        if (drops->alpha < 1) {
            if (!alphacheck) {
                alphacheck = true;
                drops->alpha = std::min(1.0f, drops->alpha + 0.01f);
                if (drops->alpha > 1 - kSlack) drops->alpha = 1;
                L.timer(100, live([](Washing& s) { s.alphacheck = false; }));
            }
            const float a = drops->alpha;
            if ((c < 1 && strictlyBetween(a, 0.2f, 0.3f)) || (c < 2 && strictlyBetween(a, 0.3f, 0.5f)) ||
                (c < 3 && strictlyBetween(a, 0.5f, 0.7f)) || (c < 4 && strictlyBetween(a, 0.7f, 0.9f)))
                L.awardstar(7);
        } else if (c < 5) {
            L.awardstar(7);
        }
    }

    auto full = [this](int meter) { return L.toolstars[size_t(meter - 1)].activestars == 5; };
    if (full(1) && full(2) && full(4)) {
        auto fadeOut = [this](eng::DisplayObject* layer, bool Washing::*running) {
            if (!layer || layer->alpha <= 0 || this->*running) return;
            this->*running = true;
            L.tween(*layer, {{"alpha", 0}},
                    {.timeMs = 300, .onComplete = live([running](Washing& s) { s.*running = false; })});
        };
        fadeOut(L.dirtlayers[0].lock().get(), &Washing::dirtcheck1);
        fadeOut(L.dirtlayers[1].lock().get(), &Washing::dirtcheck2);
    }
    if (auto soot = L.al_gfx.Dragon_dirt1.lock(); soot && soot->alpha > 0) soot->alpha = lowered(soot->alpha, 0.005f);
}

// The drops live in the car's dirt group, so they show on the car only.
void Washing::dripFollow() {
    auto drip = L.al_gfx.tropfen.lock();
    auto image = L.toolimages[6].lock();
    if (!drip || !image) return;
    const eng::Vec2 p = image->localToContent(0, 0);
    drip->x = p.x - 0.5f * L.h.W;
    drip->y = p.y - 0.3f * L.h.H;
}

}  // namespace cw
