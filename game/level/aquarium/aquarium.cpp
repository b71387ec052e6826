// The aquarium show: rising water, five fish to touch away, algae left on the car.
#include "game/level/aquarium/aquarium.h"

#include <cmath>

#include "game/level/car_rig.h"
#include "game/level/level_stage.h"

namespace cw {
namespace {
constexpr float kFishScale[Aquarium::kFish] = {0.9f, 1, 1, 1, 0.8f};
}  // namespace

Aquarium::Aquarium(LevelStage& stage, CarRig& rig)
    : stage(stage), rig(rig), scope_(stage.h.engine, stage.h.timerStash, stage.h.transitionStash) {}

// A fish's width: its frame at the group's size (the bubbles do not count).
float Aquarium::fishWidth(const eng::Group& g) const { return 64 * std::abs(g.yScale); }
// Both edges lie a full fish width outside the visible area, so the distance follows the fish's
// size: at scale 0.9 the width is 57.6 and the left position is soX - 57.6.
float Aquarium::offLeft(const eng::Group& g) const { return stage.h.soX - fishWidth(g); }
float Aquarium::offRight(const eng::Group& g) const { return stage.h.W - stage.h.soX + fishWidth(g); }

// Must run before StartAquarium, which gives up when a water layer is missing. The caller has to
// hold `above` in a shared_ptr already, because shared_from_this throws otherwise.
void Aquarium::build(eng::Group& above) {
    const float W = stage.h.W, H = stage.h.H, soX = stage.h.soX, soY = stage.h.soY;
    const float w = 570 - 2 * soX, hgt = 360 - 2 * soY;
    above_ = std::static_pointer_cast<eng::Group>(above.shared_from_this());

    auto over = above.make<eng::Image>("images/tools/effects/aquariumoverlay.png", w, hgt);
    over->name = "fillwater";
    over->blendMode = eng::BlendMode::Multiply;
    over->x = 0.5f * W;
    // Parked one full height below its risen place: with H and hgt both 360, y is 540, and rising
    // by the height brings it to 180, the middle of the scene.
    over->y = 0.5f * H + hgt;
    over->isVisible = false;
    over->alpha = 0;
    over->onTouch = scope_.guard(true, [this](eng::TouchEvent& e) { return ELcatch(e); });
    fillwater = over;

    // The texture's scale keeps its tiles square on a non-square rectangle.
    const float a = w > hgt ? 1 : hgt / w, b = w > hgt ? w / hgt : 1;
    struct FillSpec {
        const char* name;
        const char* texture;
        float sx, sy, wobble;
        eng::BlendMode blend;
    };
    // At 570 by 360, a is 1 and b is about 1.58, so the first fill's scales become 0.5 and 0.475.
    // The wobble amounts are equal and opposite.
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
        // The old height must be read before it is overwritten, since the risen part is carried
        // over as a share of it. With H at 360, a layer at y 360 and height 360 has risen 180, or
        // half; at a new height of 320 it has risen 160 and lands at y 340. A zero old height
        // counts as not risen, which avoids the division.
        const float oldH = o.height, nowH = 360 - 2 * stage.h.soY;
        const float risen = 0.5f * stage.h.H + oldH - o.y;
        o.width = 570 - 2 * stage.h.soX;
        o.height = nowH;
        o.y = 0.5f * stage.h.H + nowH - (oldH > 0 ? risen * nowH / oldH : 0);
        originalwaterfillpos = 0.5f * stage.h.H + nowH;
    };
    stage.pins.pin(over, [follow](eng::Image& o) { follow(o); });
    for (auto& ref : {fillwater1, fillwater2}) stage.pins.pin(ref.lock(), [follow](eng::Rect& o) { follow(o); });

    fishsheet = eng::ImageSheet::grid("images/tools/effects/fishies.png", 64, 64, 256, 8);
    // The turbo sequences are chosen by name in removefish, so a renamed sequence has to be
    // changed there as well.
    const std::vector<eng::SpriteSequence> seqs = {
        {.name = "swim1", .frames = {1, 2, 3, 4, 3, 2}, .timeMs = 500, .loopCount = 0},
        {.name = "swim1_turbo", .frames = {1, 2, 3, 4, 3, 2}, .timeMs = 300, .loopCount = 0},
        {.name = "swim2", .frames = {5, 6, 7, 8, 7, 6}, .timeMs = 500, .loopCount = 0},
        {.name = "swim2_turbo", .frames = {6, 7, 8, 7}, .timeMs = 200, .loopCount = 0},
    };
    // One coin toss gives swim1, swim1, swim2, swim2, swim1, the other swim2, swim1, swim1, swim2,
    // swim2. The second and fourth fish are the same either way.
    const bool firstWay = stage.rnd(1, 2) == 1;
    const char* starts[kFish] = {firstWay ? "swim1" : "swim2", "swim1", firstWay ? "swim2" : "swim1", "swim2",
                                 firstWay ? "swim1" : "swim2"};
    for (int i = 0; i < kFish; ++i) {
        Fish& f = fish[size_t(i)];
        f.startseq = starts[i];
        f.willberemoved = false;
        f.size = kFishScale[i];
        auto g = above.make<eng::Group>();
        g->name = "fish" + std::to_string(i + 1);
        g->xScale = g->yScale = kFishScale[i];
        g->isVisible = false;
        g->alpha = 0;
        auto e = stage.emitter(*g, "airbubbles.json");
        e->absolutePosition = true;
        e->x = -32;
        e->stop();
        f.bubbles = e;
        auto s = g->make<eng::Sprite>(fishsheet, seqs);
        s->setSequence(f.startseq);
        s->isVisible = false;
        s->alpha = 0;
        f.sprite = s;
        g->onTouch = scope_.guard(true, [this, i](eng::TouchEvent& ev) { return FishListener(i, ev); });
        // The height is drawn in tenths of H: at 360 the first four fish start between 108 and
        // 252, and the last between 144 and 216.
        g->y = H * float(i == 4 ? stage.rnd(4, 6) : stage.rnd(3, 7)) / 10;
        g->x = offRight(*g);
        f.group = g;
        // A separate random wait of up to three seconds keeps the fish from bobbing in step.
        scope_.after(stage.rnd(1, 3000), [this, i] { bob(i, true); });
    }
}

// Endless vertical drift: each tween's end calls this again in the other direction, and the chain
// stops only when the group is gone. It runs from build() on, also while the fish are hidden.
void Aquarium::bob(int i, bool down) {
    auto g = fish[size_t(i)].group.lock();
    if (!g) return;
    const float H = stage.h.H, soY = stage.h.soY;
    // The distances up and down are drawn separately and need not cancel out, so a fish can
    // wander. One that is more than 32 past the visible top or bottom is put back 64 inside the
    // scene's edge.
    if (g->y < soY - 32) g->y = 64;
    if (g->y > H - soY + 32) g->y = H - 64;
    const float d = float(stage.rnd(4, 64)) * (down ? 1.0f : -1.0f);
    // The "yfish" tag keeps this tween apart from the horizontal one tagged "fish", which
    // release() and removefish() cancel while the bobbing goes on.
    scope_.tweenBy(*g, {{"y", d}},
                   {.timeMs = double(stage.rnd(2000, 3000)), .delayMs = 1, .easing = eng::easing::inOutQuad,
                    .tag = "yfish" + std::to_string(i + 1), .onComplete = [this, i, down] { bob(i, !down); }});
}

void Aquarium::StartAquarium() {
    aquariumactive = true;
    fillcheck = false;
    auto over = fillwater.lock();
    auto f1 = fillwater1.lock();
    auto f2 = fillwater2.lock();
    if (!over || !f1 || !f2) return;
    over->isVisible = f1->isVisible = f2->isVisible = true;
    over->alpha = 1;
    f1->alpha = 0.2f;
    f2->alpha = 1;
    // All three layers share one duration and delay, so they rise together and arrive after 1045
    // ms. Only the overlay's end releases the fish, which keeps release() to one call per show.
    auto rise = [&](eng::DisplayObject& o, float height, std::function<void()> done) {
        scope_.tweenBy(o, {{"y", -height}},
                       {.timeMs = kRiseMs, .delayMs = kRiseDelayMs, .easing = eng::easing::outQuad,
                        .onComplete = std::move(done)});
    };
    rise(*f1, f1->height, [this] {
        if (auto algae = rig.dirtlayers[2].lock()) scope_.tween(*algae, {{"alpha", 1}}, {.timeMs = kAlgaeFadeMs});
    });
    rise(*f2, f2->height, {});
    rise(*over, over->height, [this] { release(); });
}

// Works in separate passes because the order matters: sprites and flags are reset from an earlier
// show, each fish is placed outside the screen before it becomes visible, and startsLeft is
// settled before swimLeg reads it.
void Aquarium::release() {
    for (auto& f : fish) {
        auto s = f.sprite.lock();
        if (!s || !f.group.lock()) continue;
        s->setSequence(f.startseq);
        s->play();
        f.willberemoved = false;
    }
    const bool twoLeft = stage.rnd(1, 2) == 1;
    for (int i = 0; i < kFish; ++i) {
        Fish& f = fish[size_t(i)];
        // Two fish come from the left in either case: the first and second, or the fourth and
        // fifth. The other three come from the right.
        f.startsLeft = twoLeft ? i <= 1 : i >= 3;
        auto g = f.group.lock();
        if (!g) continue;
        g->x = f.startsLeft ? offLeft(*g) : offRight(*g);
    }
    for (int i = 0; i < kFish; ++i) {
        Fish& f = fish[size_t(i)];
        auto g = f.group.lock();
        auto s = f.sprite.lock();
        if (g) g->alpha = 1, g->isVisible = true;
        if (s) s->alpha = 1, s->isVisible = true;
        if (auto e = f.bubbles.lock()) e->isVisible = true;
        // Old swim tweens have to go before swimLeg starts new ones under the same tag, or this
        // call would cancel those too.
        stage.h.engine.transitions.cancelTag("fish" + std::to_string(i + 1));
    }
    for (auto& f : fish)
        if (auto e = f.bubbles.lock()) e->start();
    for (int i = 0; i < kFish; ++i) swimLeg(i, true, true);
    layer();
}

void Aquarium::layer() {
    // Fish 5 and 1 swim behind the darker fill; the washing bubbles above stay in front of it all.
    auto above = above_.lock();
    if (!above) return;
    std::vector<std::shared_ptr<eng::DisplayObject>> order;
    auto add = [&](auto& ref) {
        if (auto o = ref.lock()) order.push_back(o);
    };
    add(fillwater);
    add(fish[4].group);
    add(fish[0].group);
    add(fillwater2);
    add(fish[1].group);
    add(fish[2].group);
    add(fish[3].group);
    add(fillwater1);
    // Filling the places from 0 upwards leaves those already set undisturbed and puts the whole
    // list behind whatever else the group holds. Missing objects were skipped, so the indices have
    // no gaps.
    for (size_t k = 0; k < order.size(); ++k) above->insertAt(k, order[k]);
}

// A fish swims back and forth by having each leg's end start the next. The chain ends when
// safecheck is off, the group is gone, or the sprite's group is hidden after a return leg;
// removefish breaks it by cancelling the tag.
void Aquarium::swimLeg(int i, bool outward, bool first) {
    if (!stage.safecheck) return;
    Fish& f = fish[size_t(i)];
    auto g = f.group.lock();
    if (!g) return;
    // Outward legs head away from the starting side.
    const bool toRight = outward == f.startsLeft;
    g->xScale = toRight ? -f.size : f.size;
    if (auto e = f.bubbles.lock()) e->stop();
    const double T = stage.rnd(7000, 18000);
    // On the opening leg the third and fourth fish wait 500 to 2500 ms, so the shoal does not
    // enter all at once; otherwise the wait is at most 500 ms.
    const double delay = first && (i == 2 || i == 3) ? stage.rnd(500, 2500) : stage.rnd(2, 500);
    const std::string tag = "fish" + std::to_string(i + 1);
    scope_.tween(*g, {{"x", toRight ? offRight(*g) : offLeft(*g)}},
                 {.timeMs = T, .delayMs = delay, .tag = tag, .onComplete = [this, i, outward] {
                      if (outward) {
                          swimLeg(i, false, false);
                          return;
                      }
                      auto fg = fish[size_t(i)].group.lock();
                      if (fg && fg->isVisible && stage.safecheck) swimLeg(i, true, false);
                  }});
    // The burst falls between 20 and 80 percent of the swim: a delay of 100, a T of 10000 and a
    // draw of 5 give 5100 ms. This timer is not tied to the tween's tag, so it still fires after a
    // touch and has to check for that itself.
    const double burstAt = delay + T * double(stage.rnd(2, 8)) / 10;
    scope_.after(burstAt, [this, i] {
        Fish& f = fish[size_t(i)];
        // A fish that has fled makes no more bubbles.
        if (!f.group.lock() || f.willberemoved) return;
        auto e = f.bubbles.lock();
        if (e) e->start();
        // The fish share channel 21, so a new burst cuts off the sound of the one before.
        stage.h.audio.stop(21);
        stage.play("action13", 21);
        // The weak pointer lets the emitter be destroyed while the timer is pending; the stop is
        // then skipped.
        scope_.after(stage.rnd(800, 1998), [w = std::weak_ptr<eng::Emitter>(e)] {
            if (auto b = w.lock()) b->stop();
        });
    });
}

bool Aquarium::FishListener(int i, eng::TouchEvent& e) {
    auto& router = stage.h.engine.touch;
    if (e.phase == eng::TouchPhase::Began) {
        router.setFocus(e.target, e.id);
        Fish& f = fish[size_t(i)];
        // The flag is set before removefish runs, so a second touch on a fleeing fish starts
        // nothing and gives its focus back at once.
        if (!f.willberemoved && dynamic_cast<eng::Group*>(e.target)) {
            f.willberemoved = true;
            removefish(i);
        } else {
            router.setFocus(nullptr, e.id);
        }
    } else if (e.phase == eng::TouchPhase::Ended || e.phase == eng::TouchPhase::Cancelled) {
        router.setFocus(nullptr, e.id);
    }
    return true;
}

void Aquarium::removefish(int i) {
    if (i < 0 || i >= kFish) return;
    auto g = fish[size_t(i)].group.lock();
    if (!g) return;
    auto s = fish[size_t(i)].sprite.lock();
    if (s) {
        s->setSequence(s->sequence() == "swim1" ? "swim1_turbo" : "swim2_turbo");
        s->play();
    }
    stage.h.audio.stop(28);
    stage.h.audio.setVolume(0.3f, 28);
    stage.play("alienbug", 28);
    // Without this the running leg would keep pulling x towards its own goal, and its end would
    // start another leg.
    stage.h.engine.transitions.cancelTag("fish" + std::to_string(i + 1));
    // A positive xScale means the fish faces left, so it flees the way it is already heading. Half
    // a width past the edge is enough: at size 1 the left goal is soX - 32.
    const float to = g->xScale > 0 ? stage.h.soX - fishWidth(*g) / 2 : stage.h.W - stage.h.soX + fishWidth(*g) / 2;
    // Hiding the sprite marks this fish as gone, and the loop then looks for one that is untouched
    // or still on its way. Only the last fish to arrive gets through to drain().
    scope_.tween(*g, {{"x", to}}, {.timeMs = double(stage.rnd(820, 1680)), .onComplete = [this, i] {
                                       if (auto sp = fish[size_t(i)].sprite.lock()) sp->isVisible = false;
                                       // The water goes only when every fish has been touched and has left.
                                       for (auto& f : fish) {
                                           auto sp = f.sprite.lock();
                                           if (!f.group.lock() || !f.willberemoved || !sp || sp->isVisible) return;
                                       }
                                       drain();
                                   }});
}

void Aquarium::drain() {
    if (fillcheck) return;
    fillcheck = true;
    for (auto& f : fish)
        if (auto e = f.bubbles.lock()) e->isVisible = false;
    stage.h.audio.stop(21);
    stage.play("action13", 21);
    // The sound stops as the water reaches the bottom: 500 ms of delay plus 1040 ms of draining
    // make 1540.
    scope_.after(kDrainSoundMs, [this] { stage.h.audio.stop(21); });
    auto down = [this](eng::DisplayObject& o, std::function<void()> done) {
        // The goal is the stored resting place and not a distance, because a resize may have
        // changed it since the water rose.
        scope_.tween(o, {{"y", originalwaterfillpos}},
                     {.timeMs = kDrainMs, .delayMs = kDrainDelayMs, .easing = eng::easing::inQuad,
                      .onComplete = std::move(done)});
    };
    if (auto f = fillwater1.lock()) down(*f, {});
    if (auto f = fillwater2.lock()) down(*f, {});
    if (auto f = fillwater.lock())
        down(*f, [this] {
            // The level is freed only here, when the overlay has sunk completely, not when the
            // last fish leaves.
            stage.h.SpecialActionActive = false;
            aquariumactive = false;
        });
}

// Every phase is reported as handled, and the focus keeps a touch that began on the water with it
// until it is lifted or cancelled.
bool Aquarium::ELcatch(eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Began)
        stage.h.engine.touch.setFocus(e.target, e.id);
    else if (e.phase == eng::TouchPhase::Ended || e.phase == eng::TouchPhase::Cancelled)
        stage.h.engine.touch.setFocus(nullptr, e.id);
    return true;
}

}  // namespace cw
