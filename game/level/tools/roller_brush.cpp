/*
 * Spins a brush that wipes rinse water, dirt and algae and gives off wash bubbles. The sprite's
 * own sequence is the state: the first step that finds it not spinning starts the sprite, drops,
 * sound and period, and later steps do the cleaning until release switches it to "off". Each
 * bubble then runs by itself on two strands of transitions, a sway that renews itself and a
 * fade-in followed by a rise. An opacity of 0 marks a bubble as free, and showBubbles relies on
 * that to reuse it.
 */
#include "game/level/tools/roller_brush.h"

#include "engine/display/tween.h"
#include "game/level/level.h"
#include "game/level/tools/toolbox.h"

namespace cw {

void RollerBrush::build(eng::Group& g) {
    // The brush stands at the right edge; in the hand it goes where the finger takes it.
    L.stage.pins.pin(std::static_pointer_cast<eng::Group>(g.shared_from_this()),
               [this, lastSoX = L.h.soX](eng::Group& o) mutable {
                   // Shifts by the change since the last call: soX going from 0 to -40 moves the
                   // brush 40 to the right. lastSoX is updated even while the brush is in hand, so
                   // a change skipped then is not made up later.
                   if (!(L.selection.toolinuse && L.selection.currenttool == number)) o.x -= L.h.soX - lastSoX;
                   lastSoX = L.h.soX;
               });
    auto pole = g.make<eng::Rect>(12, 1024);
    pole->setFillColor(0, 0, 0);
    L.brushsheet = eng::ImageSheet::grid("images/tools/action_tool_4_sprite.png", 128, 256, 512, 4);
    eng::SpriteSequence off{.name = "off", .start = 1, .count = 1, .timeMs = 500, .loopCount = 1};
    eng::SpriteSequence on{.name = "on", .start = 2, .count = 3, .timeMs = 600, .loopCount = 0};
    auto b = g.make<eng::Sprite>(L.brushsheet, std::vector<eng::SpriteSequence>{off, on});
    b->setSequence("off");
    b->pause();
    b->name = "brush";
    L.toolimages[3] = b;
    L.al_gfx.waterdropps = L.emitter(g, "waterdropps.json");
}

// Null if the image is gone or is not a sprite. The lock ends with this call, so use the pointer
// at once and do not store it.
eng::Sprite* RollerBrush::brush() const { return dynamic_cast<eng::Sprite*>(L.toolimages[3].lock().get()); }

bool RollerBrush::brushSpinning() const {
    const eng::Sprite* b = brush();
    // Both tests are needed, because release also plays the "off" sequence.
    return b && b->isPlaying() && b->sequence() == "on";
}

void RollerBrush::press() { box.collisioncheck = true; }

void RollerBrush::release() {
    if (eng::Sprite* b = brush()) {
        b->setSequence("off");
        b->play();
    }
    if (auto e = L.al_gfx.waterdropps.lock()) e->stop();
    L.h.audio.stop(12);
    box.collisioncheck = false;
    // Cancels a slide still running before a new one starts, so that two tweens do not pull at the
    // same y. The brush returns to mid-height and keeps its x.
    L.h.engine.transitions.cancelTag("buerste");
    if (auto t = L.toolgroups[3].lock())
        L.tween(*t, {{"y", 0.5f * L.h.H}}, {.timeMs = 260, .delayMs = 1, .easing = eng::easing::outQuad,
                                             .tag = "buerste"});
}

// Puts the sprite and drops to rest without the slide, sound stop or collision flag that release
// handles.
void RollerBrush::settle() {
    if (eng::Sprite* b = brush()) {
        b->setSequence("off");
        b->pause();
    }
    if (auto w = L.al_gfx.waterdropps.lock()) w->stop();
}

// Wipes with the whole tool group rather than a tip circle, and a brush that is hidden or not
// spinning leaves foam alone.
void RollerBrush::onFoam(FoamItem&, eng::Image& item) {
    auto brushTool = L.toolgroups[3].lock();
    if (brushTool && brushTool->isVisible && brushSpinning() && hasCollidedCircle(brushTool.get(), &item))
        item.alpha = lowered(item.alpha, 0.005f);
}

Release RollerBrush::step(eng::Group& tool) {
    const int64_t now = L.nowSeconds();
    // Read once before anything is started, so the step that starts the brush does no cleaning
    // yet.
    const bool spinning = brushSpinning();

    if (auto rinse = L.rig.waterlayers[0].lock()) {
        // While spinning, the layer fades right down to 0 before it is moved. On a step that finds
        // the brush still, anything under 0.1 counts as dry: 0.05 goes back up, 0.3 stays.
        if (rinse->alpha > 0 && spinning) {
            rinse->alpha = lowered(rinse->alpha, 0.001f);
        } else if (rinse->alpha < 0.1f) {
            // Wiped dry: back above the car, ready for the shower.
            L.h.engine.transitions.cancelTag("waterimage1");
            rinse->y = L.rig.waterStartY;
        }
    }

    if (!spinning) {
        if (eng::Sprite* b = brush()) {
            b->setSequence("on");
            b->play();
        }
        if (auto d = L.al_gfx.waterdropps.lock()) d->start();
        // Every new spin restarts the period, so time before the brush was lifted does not count
        // towards a star.
        brushPeriod.restart(now);
        L.play("action4", 12, -1);
        return Release::now();
    }

    auto fadeDirt = [this](eng::DisplayObject* layer, float floor, float by, double ms, bool& running) {
        if (!layer || layer->alpha <= floor || running) return;
        // One tween per layer at a time, however often step runs. The flag is a member, so the
        // callback's reference outlasts this call.
        running = true;
        std::weak_ptr<eng::DisplayObject> w = layer->shared_from_this();
        L.tweenBy(*layer, {{"alpha", -by}}, {.timeMs = ms, .onComplete = live([w, &running] {
                      running = false;
                      if (auto l = w.lock()) l->alpha = lowered(l->alpha, 0);
                  })});
    };
    fadeDirt(L.rig.dirtlayers[0].lock().get(), 0, 0.01f, 200, dirtFade1);
    // Stops at about 0.2 and leaves the rest to the drip. From 1 that takes some 400 fades of 160
    // ms, at least 64 s.
    fadeDirt(L.rig.dirtlayers[1].lock().get(), 0.2f, 0.002f, 160, dirtFade2);
    if (auto algae = L.rig.dirtlayers[2].lock(); algae && algae->alpha > 0)
        algae->alpha = lowered(algae->alpha, 0.002f);

    showBubbles(tool);

    // A period restarted at second 20 ends at second 24. dryWater runs once per period even when
    // the meter is full.
    if (brushPeriod.lastedMoreThan(now, 3)) {
        brushPeriod.restart(now);
        if (L.meters.toolstars[3].activestars < 5) L.meters.awardstar(4);
        box.dryWater();
    }
    return Release::now();
}

// ---- wash bubbles ----

void RollerBrush::showBubbles(eng::Group& brushTool) {
    if (bubbleGuard) return;
    bubbleGuard = true;
    L.timer(L.rnd(300, 1000), live([this] { bubbleGuard = false; }));
    ++bubbleCalls;
    auto above = L.al_groups.aboveall.lock();
    if (!above) return;
    std::shared_ptr<eng::Group> bubble;
    size_t index = 0;
    float scale = 0;
    // The count is raised before this test, so a maximum of 10 would give nine bubbles, and the
    // tenth call is the first to look for a free one.
    if (bubbleCalls < washbubblesmax) {
        bubble = above->make<eng::Group>();
        bubble->name = "bubble";
        auto img = bubble->make<eng::Image>("images/mainmenu/bubble.png", kBubbleSize, kBubbleSize);
        img->name = "bubbleimage";
        washbubbles.push_back({.group = bubble});
        // Counts from 1, taken after the push, and names the bubble's sway tag; the reuse branch
        // must arrive at the same number.
        index = washbubbles.size();
        washbubbles.back().splash = L.emitter(*above, "bubblesplash.json");
        bubble->x = brushTool.x;
        bubble->y = brushTool.y + float(L.rnd(12, 88));
        bubble->alpha = 0;
        bubble->xScale = bubble->yScale = 0.1f;
        scale = float(L.rnd(3, 5)) / 10.0f;
    } else {
        for (size_t i = washbubbles.size(); i-- > 0;) {
            auto b = washbubbles[i].group.lock();
            if (b && b->alpha <= 0) {
                bubble = b;
                index = i + 1;
                break;
            }
        }
        if (!bubble) return;
        // A popped bubble is merely invisible: its rise and sway may still be running and would
        // drag the relaunched bubble along. The touch handler goes too, until the new fade-in is
        // complete.
        L.h.engine.transitions.cancelTarget(bubble->targetId());
        L.h.engine.transitions.cancelTag("washobject" + std::to_string(index));
        bubble->onTouch = nullptr;
        bubble->x = brushTool.x;
        bubble->y = brushTool.y;
        bubble->xScale = bubble->yScale = 0.1f;
        scale = float(L.rnd(3, 5)) / 10.0f;
    }
    bubbleSway(bubble, index, true, scale);
    bubbleLaunch(bubble, scale);
}

// Sways from side to side while the level is played; like the rise, not stashed.
void RollerBrush::bubbleSway(const std::shared_ptr<eng::Group>& bubble, size_t index, bool right, float scale) {
    if (!L.stage.safecheck) return;
    // Each leg starts from the current x with a new random width, so the path drifts: 20 right,
    // then 12 left, ends 8 to the right. The first leg also grows the bubble from 0.1 to its
    // scale.
    const float dx = float(L.rnd(8, 32)) * (right ? 1.0f : -1.0f);
    std::weak_ptr<eng::Group> w = bubble;
    eng::transitionTo(L.h.engine.transitions, *bubble, {{"x", bubble->x + dx}, {"xScale", scale}, {"yScale", scale}},
                      {.timeMs = double(L.rnd(800, 1000)),
                       .easing = eng::easing::inOutQuad,
                       .tag = "washobject" + std::to_string(index),
                       .onComplete = live([this, w, index, right, scale] {
                           if (auto b = w.lock()) bubbleSway(b, index, !right, scale);
                       })});
}

void RollerBrush::bubbleLaunch(const std::shared_ptr<eng::Group>& bubble, float) {
    std::weak_ptr<eng::Group> w = bubble;
    eng::transitionTo(
        L.h.engine.transitions, *bubble, {{"alpha", 1}},
        {.timeMs = double(L.rnd(400, 650)), .easing = eng::easing::outQuad, .onComplete = live([this, w] {
             auto b = w.lock();
             if (!b) return;
             // Touchable only once it shows fully; BubbleListener ignores it while a tool is in use.
             b->onTouch = [&level = L](eng::TouchEvent& e) { return level.BubbleListener(e); };
             std::weak_ptr<eng::Group> w2 = b;
             // The rise waits for the fade-in and ends one bubble size above the top edge, where
             // opacity 0 frees the bubble.
             eng::transitionTo(L.h.engine.transitions, *b, {{"y", L.h.soY - kBubbleSize}},
                               {.timeMs = double(L.rnd(2800, 6600)),
                                .easing = eng::easing::inOutQuad,
                                .onComplete = [w2] {
                                    if (auto b2 = w2.lock()) b2->alpha = 0;
                                }});
         })});
}

void RollerBrush::popBubble(eng::DisplayObject& bubble) {
    // Stopping channel 5 first lets quick pops each sound from the start.
    L.h.audio.stop(5);
    L.play("plop", 5);
    for (auto& b : washbubbles) {
        // Matched by identity; a bubble not in this list still plops and vanishes, but without a
        // splash.
        if (b.group.lock().get() != &bubble) continue;
        if (auto splash = b.splash.lock()) {
            splash->x = bubble.x;
            splash->y = bubble.y;
            splash->toFront();
            splash->start();
        }
        break;
    }
    // Hides the bubble and at the same time frees it for showBubbles.
    bubble.alpha = 0;
}

}  // namespace cw
