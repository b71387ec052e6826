// The aquarium show: rising water, five fish to touch away, algae left on the car.
#include "game/level/aquarium/aquarium.h"

#include <cmath>

#include "game/level/level.h"

namespace cw {
namespace {
constexpr float kFishScale[Aquarium::kFish] = {0.9f, 1, 1, 1, 0.8f};

// Callbacks reach the show only while it is still there.
template <class F>
std::function<void()> live(const std::weak_ptr<Aquarium>& w, F f) {
    return [w, f] {
        if (auto a = w.lock()) f(*a);
    };
}
}  // namespace

// A fish's width: its frame at the group's size (the bubbles do not count).
float Aquarium::fishWidth(const eng::Group& g) const { return 64 * std::abs(g.yScale); }
float Aquarium::offLeft(const eng::Group& g) const { return L.h.soX - fishWidth(g); }
float Aquarium::offRight(const eng::Group& g) const { return L.h.W - L.h.soX + fishWidth(g); }

void Aquarium::build(eng::Group& above) {
    const float W = L.h.W, H = L.h.H, soX = L.h.soX, soY = L.h.soY;
    const float w = 570 - 2 * soX, hgt = 360 - 2 * soY;

    auto over = above.make<eng::Image>("images/tools/effects/aquariumoverlay.png", w, hgt);
    over->name = "fillwater";
    over->blendMode = eng::BlendMode::Multiply;
    over->x = 0.5f * W;
    over->y = 0.5f * H + hgt;
    over->isVisible = false;
    over->alpha = 0;
    std::weak_ptr<Aquarium> self = weak_from_this();
    over->onTouch = [self](eng::TouchEvent& e) {
        auto a = self.lock();
        return a ? a->ELcatch(e) : true;
    };
    fillwater = over;

    // The texture's scale keeps its tiles square on a non-square rectangle.
    const float a = w > hgt ? 1 : hgt / w, b = w > hgt ? w / hgt : 1;
    struct FillSpec {
        const char* name;
        const char* texture;
        float sx, sy, wobble;
        eng::BlendMode blend;
    };
    const FillSpec fills[2] = {
        {"fillwater1", "images/tools/effects/water-fill.png", 0.5f * a, 0.3f * b, 15, eng::BlendMode::Add},
        {"fillwater2", "images/tools/effects/water-fill2.png", 0.6f * a, 0.4f * b, -15, eng::BlendMode::Multiply},
    };
    for (int k = 0; k < 2; ++k) {
        const FillSpec& f = fills[k];
        auto r = above.make<eng::Rect>(w, hgt);
        r->name = f.name;
        r->x = 0.5f * W;
        r->y = 0.5f * H + hgt;
        r->isVisible = false;
        r->alpha = 0;
        r->fill = eng::Paint::imageFill(f.texture);
        r->fill.scaleX = f.sx;
        r->fill.scaleY = f.sy;
        r->fill.wrapX = eng::Wrap::Repeat;
        r->fill.wrapY = eng::Wrap::MirroredRepeat;
        r->filter = {eng::FilterKind::Wobble, f.wobble};
        r->blendMode = f.blend;
        (k == 0 ? fillwater1 : fillwater2) = r;
    }
    originalwaterfillpos = 0.5f * H + hgt;
    // The water is as large as the screen shows, and keeps how far it has risen.
    auto follow = [this](auto& o) {
        const float oldH = o.height, nowH = 360 - 2 * L.h.soY;
        const float risen = 0.5f * L.h.H + oldH - o.y;
        o.width = 570 - 2 * L.h.soX;
        o.height = nowH;
        o.y = 0.5f * L.h.H + nowH - (oldH > 0 ? risen * nowH / oldH : 0);
        originalwaterfillpos = 0.5f * L.h.H + nowH;
    };
    L.pins.pin(over, [follow](eng::Image& o) { follow(o); });
    for (auto& ref : {fillwater1, fillwater2}) L.pins.pin(ref.lock(), [follow](eng::Rect& o) { follow(o); });

    fishsheet = eng::ImageSheet::grid("images/tools/effects/fishies.png", 64, 64, 256, 8);
    const std::vector<eng::SpriteSequence> seqs = {
        {.name = "swim1", .frames = {1, 2, 3, 4, 3, 2}, .timeMs = 500, .loopCount = 0},
        {.name = "swim1_turbo", .frames = {1, 2, 3, 4, 3, 2}, .timeMs = 300, .loopCount = 0},
        {.name = "swim2", .frames = {5, 6, 7, 8, 7, 6}, .timeMs = 500, .loopCount = 0},
        {.name = "swim2_turbo", .frames = {6, 7, 8, 7}, .timeMs = 200, .loopCount = 0},
    };
    const bool firstWay = L.rnd(1, 2) == 1;
    startseq = {firstWay ? "swim1" : "swim2", "swim1", firstWay ? "swim2" : "swim1", "swim2",
                firstWay ? "swim1" : "swim2"};
    for (int i = 0; i < kFish; ++i) {
        auto g = above.make<eng::Group>();
        g->name = "fish" + std::to_string(i + 1);
        g->fields["willberemoved"] = 0;
        g->fields["index"] = i + 1;
        size_[size_t(i)] = kFishScale[i];
        g->xScale = g->yScale = kFishScale[i];
        g->isVisible = false;
        g->alpha = 0;
        auto e = L.emitter(*g, "airbubbles.json");
        e->absolutePosition = true;
        e->x = -32;
        e->stop();
        bubbles[size_t(i)] = e;
        auto s = g->make<eng::Sprite>(fishsheet, seqs);
        s->setSequence(startseq[size_t(i)]);
        s->isVisible = false;
        s->alpha = 0;
        fishes[size_t(i)] = s;
        g->onTouch = [self](eng::TouchEvent& ev) {
            auto a = self.lock();
            return a ? a->FishListener(ev) : true;
        };
        g->y = H * float(i == 4 ? L.rnd(4, 6) : L.rnd(3, 7)) / 10;
        g->x = offRight(*g);
        fishgroups[size_t(i)] = g;
        L.timer(L.rnd(1, 3000), live(self, [i](Aquarium& aq) { aq.bob(i, true); }));
    }
}

void Aquarium::bob(int i, bool down) {
    auto g = fishgroups[size_t(i)].lock();
    if (!g) return;
    const float H = L.h.H, soY = L.h.soY;
    if (g->y < soY - 32) g->y = 64;
    if (g->y > H - soY + 32) g->y = H - 64;
    const float d = float(L.rnd(4, 64)) * (down ? 1.0f : -1.0f);
    L.tweenBy(*g, {{"y", d}},
              {.timeMs = double(L.rnd(2000, 3000)), .delayMs = 1, .easing = eng::easing::inOutQuad,
               .tag = "yfish" + std::to_string(i + 1),
               .onComplete = live(weak_from_this(), [i, down](Aquarium& aq) { aq.bob(i, !down); })});
}

void Aquarium::StartAquarium() {
    L.aquariumactive = true;
    fillcheck = false;
    auto over = fillwater.lock();
    auto f1 = fillwater1.lock();
    auto f2 = fillwater2.lock();
    if (!over || !f1 || !f2) return;
    over->isVisible = f1->isVisible = f2->isVisible = true;
    over->alpha = 1;
    f1->alpha = 0.2f;
    f2->alpha = 1;
    auto self = weak_from_this();
    auto rise = [&](eng::DisplayObject& o, float height, std::function<void()> done) {
        L.tweenBy(o, {{"y", -height}},
                  {.timeMs = kRiseMs, .delayMs = kRiseDelayMs, .easing = eng::easing::outQuad,
                   .onComplete = std::move(done)});
    };
    rise(*f1, f1->height, live(self, [](Aquarium& aq) {
             if (auto algae = aq.L.rig.dirtlayers[2].lock())
                 aq.L.tween(*algae, {{"alpha", 1}}, {.timeMs = kAlgaeFadeMs});
         }));
    rise(*f2, f2->height, {});
    rise(*over, over->height, live(self, [](Aquarium& aq) { aq.release(); }));
}

void Aquarium::release() {
    for (int i = 0; i < kFish; ++i) {
        auto s = fishes[size_t(i)].lock();
        auto g = fishgroups[size_t(i)].lock();
        if (!s || !g) continue;
        s->setSequence(startseq[size_t(i)]);
        s->play();
        g->fields["willberemoved"] = 0;
        g->fields["index"] = i + 1;
    }
    const bool twoLeft = L.rnd(1, 2) == 1;
    for (int i = 0; i < kFish; ++i) {
        startsLeft_[size_t(i)] = twoLeft ? i <= 1 : i >= 3;
        auto g = fishgroups[size_t(i)].lock();
        if (!g) continue;
        g->x = startsLeft_[size_t(i)] ? offLeft(*g) : offRight(*g);
    }
    for (int i = 0; i < kFish; ++i) {
        auto g = fishgroups[size_t(i)].lock();
        auto s = fishes[size_t(i)].lock();
        if (g) g->alpha = 1, g->isVisible = true;
        if (s) s->alpha = 1, s->isVisible = true;
        if (auto e = bubbles[size_t(i)].lock()) e->isVisible = true;
        L.h.engine.transitions.cancelTag("fish" + std::to_string(i + 1));
    }
    for (auto& r : bubbles)
        if (auto e = r.lock()) e->start();
    for (int i = 0; i < kFish; ++i) swimLeg(i, true, true);
    layer();
}

void Aquarium::layer() {
    // Fish 5 and 1 swim behind the darker fill; the washing bubbles above stay in front of it all.
    auto above = L.al_groups.aboveall.lock();
    if (!above) return;
    std::vector<std::shared_ptr<eng::DisplayObject>> order;
    auto add = [&](auto& ref) {
        if (auto o = ref.lock()) order.push_back(o);
    };
    add(fillwater);
    add(fishgroups[4]);
    add(fishgroups[0]);
    add(fillwater2);
    add(fishgroups[1]);
    add(fishgroups[2]);
    add(fishgroups[3]);
    add(fillwater1);
    for (size_t k = 0; k < order.size(); ++k) above->insertAt(k, order[k]);
}

void Aquarium::swimLeg(int i, bool outward, bool first) {
    if (!L.safecheck) return;
    auto g = fishgroups[size_t(i)].lock();
    if (!g) return;
    // Outward legs head away from the starting side.
    const bool toRight = outward == startsLeft_[size_t(i)];
    g->xScale = toRight ? -size_[size_t(i)] : size_[size_t(i)];
    if (auto e = bubbles[size_t(i)].lock()) e->stop();
    const double T = L.rnd(7000, 18000);
    const double delay = first && (i == 2 || i == 3) ? L.rnd(500, 2500) : L.rnd(2, 500);
    const std::string tag = "fish" + std::to_string(i + 1);
    auto self = weak_from_this();
    L.tween(*g, {{"x", toRight ? offRight(*g) : offLeft(*g)}},
            {.timeMs = T, .delayMs = delay, .tag = tag, .onComplete = live(self, [i, outward](Aquarium& aq) {
                 if (outward) {
                     aq.swimLeg(i, false, false);
                     return;
                 }
                 auto fg = aq.fishgroups[size_t(i)].lock();
                 if (fg && fg->isVisible && aq.L.safecheck) aq.swimLeg(i, true, false);
             })});
    const double burstAt = delay + T * double(L.rnd(2, 8)) / 10;
    L.timer(burstAt, live(self, [i](Aquarium& aq) {
                auto fg = aq.fishgroups[size_t(i)].lock();
                // A fish that has fled makes no more bubbles.
                if (!fg || fg->field("willberemoved") != 0) return;
                auto e = aq.bubbles[size_t(i)].lock();
                if (e) e->start();
                aq.L.h.audio.stop(21);
                aq.L.play("action13", 21);
                aq.L.timer(aq.L.rnd(800, 1998), [w = std::weak_ptr<eng::Emitter>(e)] {
                    if (auto b = w.lock()) b->stop();
                });
            }));
}

bool Aquarium::FishListener(eng::TouchEvent& e) {
    auto& router = L.h.engine.touch;
    if (e.phase == eng::TouchPhase::Began) {
        router.setFocus(e.target, e.id);
        auto* g = dynamic_cast<eng::Group*>(e.target);
        if (g && g->field("willberemoved") == 0) {
            g->fields["willberemoved"] = 1;
            removefish(*g);
        } else {
            router.setFocus(nullptr, e.id);
        }
    } else if (e.phase == eng::TouchPhase::Ended || e.phase == eng::TouchPhase::Cancelled) {
        router.setFocus(nullptr, e.id);
    }
    return true;
}

void Aquarium::removefish(eng::Group& g) {
    const int n = int(g.field("index"));
    if (n < 1 || n > kFish) return;
    auto s = fishes[size_t(n - 1)].lock();
    if (s) {
        s->setSequence(s->sequence() == "swim1" ? "swim1_turbo" : "swim2_turbo");
        s->play();
    }
    L.h.audio.stop(28);
    L.h.audio.setVolume(0.3f, 28);
    L.play("alienbug", 28);
    L.h.engine.transitions.cancelTag("fish" + std::to_string(n));
    const float to = g.xScale > 0 ? L.h.soX - fishWidth(g) / 2 : L.h.W - L.h.soX + fishWidth(g) / 2;
    auto self = weak_from_this();
    L.tween(g, {{"x", to}}, {.timeMs = double(L.rnd(820, 1680)), .onComplete = live(self, [n](Aquarium& aq) {
                                 if (auto sp = aq.fishes[size_t(n - 1)].lock()) sp->isVisible = false;
                                 // The water goes only when every fish has been touched and has left.
                                 for (int k = 0; k < kFish; ++k) {
                                     auto fg = aq.fishgroups[size_t(k)].lock();
                                     auto sp = aq.fishes[size_t(k)].lock();
                                     if (!fg || fg->field("willberemoved") == 0 || !sp || sp->isVisible) return;
                                 }
                                 if (aq.fillcheck) return;
                                 aq.fillcheck = true;
                                 for (auto& r : aq.bubbles)
                                     if (auto e = r.lock()) e->isVisible = false;
                                 aq.L.h.audio.stop(21);
                                 aq.L.play("action13", 21);
                                 aq.L.timer(kDrainSoundMs, [&a = aq.L] { a.h.audio.stop(21); });
                                 auto drain = [&aq](eng::DisplayObject& o, std::function<void()> done) {
                                     aq.L.tween(o, {{"y", aq.originalwaterfillpos}},
                                                {.timeMs = kDrainMs, .delayMs = kDrainDelayMs,
                                                 .easing = eng::easing::inQuad, .onComplete = std::move(done)});
                                 };
                                 if (auto f = aq.fillwater1.lock()) drain(*f, {});
                                 if (auto f = aq.fillwater2.lock()) drain(*f, {});
                                 if (auto f = aq.fillwater.lock())
                                     drain(*f, live(aq.weak_from_this(), [](Aquarium& a) {
                                               a.L.h.SpecialActionActive = false;
                                               a.L.aquariumactive = false;
                                           }));
                             })});
}

bool Aquarium::ELcatch(eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Began)
        L.h.engine.touch.setFocus(e.target, e.id);
    else if (e.phase == eng::TouchPhase::Ended || e.phase == eng::TouchPhase::Cancelled)
        L.h.engine.touch.setFocus(nullptr, e.id);
    return true;
}

std::shared_ptr<Aquarium> installAquarium(Level& level) {
    auto above = level.al_groups.aboveall.lock();
    if (!above) return {};
    auto aq = std::make_shared<Aquarium>(level);
    aq->build(*above);
    level.specialStarters[13] = [aq] { aq->StartAquarium(); };
    return aq;
}

}  // namespace cw
