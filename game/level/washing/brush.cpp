// Tool 4, the roller brush: spins while it is on the car, wipes dirt, algae and water, blows wash
// bubbles, and lights meter 4 for every stretch of more than three whole seconds of brushing.
#include <algorithm>

#include "engine/display/tween.h"
#include "game/level/level.h"
#include "game/level/washing/washing.h"

namespace cw {

// Null when the image is gone or is not a sprite. The pointer does not keep the sprite alive, so
// fetch it afresh for each use.
eng::Sprite* Washing::brush() const { return dynamic_cast<eng::Sprite*>(L.toolimages[3].lock().get()); }

bool Washing::brushSpinning() const {
    const eng::Sprite* b = brush();
    return b && b->isPlaying() && b->sequence() == "on";
}

// The step that finds the brush at rest only starts it and its sound. Wiping, bubbles and stars
// wait for the steps that find it spinning.
void Washing::brushStep(eng::Group& tool) {
    const int64_t now = L.nowSeconds();
    // Read once before anything changes, so starting the sprite below does not turn this same step
    // into a wiping one.
    const bool spinning = brushSpinning();

    if (auto rinse = L.waterlayers[0].lock()) {
        // A spinning brush fades the water all the way to 0 before the other branch can take it. A
        // brush at rest takes that branch already below 0.1, so water at 0.05 is lifted away as
        // brushing starts.
        if (rinse->alpha > 0 && spinning) {
            rinse->alpha = lowered(rinse->alpha, 0.001f);
        } else if (rinse->alpha < 0.1f) {
            // Wiped dry: back above the car, ready for the shower.
            L.h.engine.transitions.cancelTag("waterimage1");
            // Set after the cancel, since a move still under way would pull the layer down again.
            rinse->y = L.waterStartY;
        }
    }

    if (!spinning) {
        if (eng::Sprite* b = brush()) {
            b->setSequence("on");
            b->play();
        }
        if (auto d = L.al_gfx.waterdropps.lock()) d->start();
        // Counting starts with the spin, so time between two brushings does not count towards a
        // star.
        brushPeriodStart = now;
        L.play("action4", 12, -1);
        return;
    }

    // The flag is passed as a pointer to a member, so one lambda serves both layers while each has
    // its own lock. A step that comes during a fade leaves that layer alone.
    auto fadeDirt = [this](eng::DisplayObject* layer, float floor, float by, double ms, bool Washing::*running) {
        if (!layer || layer->alpha <= floor || this->*running) return;
        this->*running = true;
        std::weak_ptr<eng::DisplayObject> w = layer->shared_from_this();
        L.tweenBy(*layer, {{"alpha", -by}}, {.timeMs = ms, .onComplete = live([w, running](Washing& s) {
                      s.*running = false;
                      // The fade is relative and can end below zero, as 0.005 less 0.01 does, so
                      // the result goes through lowered once more.
                      if (auto l = w.lock()) l->alpha = lowered(l->alpha, 0);
                  })});
    };
    fadeDirt(L.dirtlayers[0].lock().get(), 0, 0.01f, 200, &Washing::dirtFade1);
    // This layer stops at 0.2, and the brush alone does not clear it.
    fadeDirt(L.dirtlayers[1].lock().get(), 0.2f, 0.002f, 160, &Washing::dirtFade2);
    if (auto algae = L.dirtlayers[2].lock(); algae && algae->alpha > 0) algae->alpha = lowered(algae->alpha, 0.002f);

    showBubbles(tool);

    // A stretch begun at second 100 is not enough at 103, where the difference is 3, and counts at
    // 104.
    if (now - brushPeriodStart > 3) {
        // Restarted whether or not a star is given, so the water layers go on drying at the same
        // pace when the meter is full.
        brushPeriodStart = now;
        if (L.toolstars[3].activestars < 5) L.awardstar(4);
        fadeWater(L.waterlayers[1].lock().get(), &Washing::watercheck);
        fadeWater(L.al_gfx.water1.lock().get(), &Washing::watercheck2);
        fadeWater(L.al_gfx.water2.lock().get(), &Washing::watercheck3);
    }
}

void Washing::fadeWater(eng::DisplayObject* layer, bool Washing::*running) {
    if (!layer || this->*running || layer->alpha <= 0) return;
    this->*running = true;
    // Below 0.2 the fade goes straight to 0, so no faint rest stays behind.
    const float to = layer->alpha >= 0.2f ? lowered(layer->alpha, 0.2f) : 0.0f;
    L.tween(*layer, {{"alpha", to}}, {.timeMs = 320, .onComplete = live([running](Washing& s) { s.*running = false; })});
}

// ---- wash bubbles ----

void Washing::showBubbles(eng::Group& brushTool) {
    if (bubbleGuard) return;
    // Set before the timer and freed by it, which leaves one bubble at most per random pause
    // however fast the steps come.
    bubbleGuard = true;
    L.timer(L.rnd(300, 1000), live([](Washing& s) { s.bubbleGuard = false; }));
    ++bubbleCalls;
    auto above = L.al_groups.aboveall.lock();
    if (!above) return;
    std::shared_ptr<eng::Group> bubble;
    float scale = 0;
    // With washbubblesmax at 20, calls 1 to 19 make new bubbles and later calls reuse old ones.
    if (bubbleCalls < washbubblesmax) {
        bubble = above->make<eng::Group>();
        bubble->name = "bubble";
        auto img = bubble->make<eng::Image>("images/mainmenu/bubble.png", kBubbleSize, kBubbleSize);
        img->name = "bubbleimage";
        L.washbubbles.push_back(bubble);
        // Taken after the push, so the first bubble gets 1. Its splash is pushed in the same call,
        // and popBubble relies on both lists staying in step.
        bubble->fields["index"] = double(L.washbubbles.size());
        bubbleSplashes.push_back(L.emitter(*above, "bubblesplash.json"));
        bubble->x = brushTool.x;
        bubble->y = brushTool.y + float(L.rnd(12, 88));
        bubble->alpha = 0;
        bubble->xScale = bubble->yScale = 0.1f;
        scale = float(L.rnd(3, 5)) / 10.0f;
    } else {
        // Alpha 0 marks a bubble as free, whether it was popped or reached the top. The search
        // runs from the newest back, and if none is free no bubble is blown.
        for (size_t i = L.washbubbles.size(); i-- > 0;) {
            auto b = L.washbubbles[i].lock();
            if (b && b->alpha <= 0) {
                bubble = b;
                break;
            }
        }
        if (!bubble) return;
        // A popped bubble may still be swaying and rising. Left running, the old rise would end by
        // hiding the bubble in the middle of its new flight.
        L.h.engine.transitions.cancelTarget(bubble->targetId());
        L.h.engine.transitions.cancelTag("washobject" + std::to_string(int(bubble->field("index"))));
        // The old handler would make the bubble touchable while it is still fading in.
        bubble->onTouch = nullptr;
        bubble->x = brushTool.x;
        bubble->y = brushTool.y;
        bubble->xScale = bubble->yScale = 0.1f;
        scale = float(L.rnd(3, 5)) / 10.0f;
    }
    bubbleSway(bubble, true, scale);
    bubbleLaunch(bubble, scale);
}

// Sways from side to side while the level is played; like the rise, not stashed.
void Washing::bubbleSway(const std::shared_ptr<eng::Group>& bubble, bool right, float scale) {
    // Each finished sway starts the next one the other way, and this test is what ends the chain.
    if (!L.safecheck) return;
    const float dx = float(L.rnd(8, 32)) * (right ? 1.0f : -1.0f);
    std::weak_ptr<eng::Group> w = bubble;
    // The first sway also grows the bubble from 0.1 to its full scale, and later ones find it
    // there already.
    eng::transitionTo(L.h.engine.transitions, *bubble, {{"x", bubble->x + dx}, {"xScale", scale}, {"yScale", scale}},
                      {.timeMs = double(L.rnd(800, 1000)),
                       .easing = eng::easing::inOutQuad,
                       .tag = "washobject" + std::to_string(int(bubble->field("index"))),
                       .onComplete = live([w, right, scale](Washing& s) {
                           if (auto b = w.lock()) s.bubbleSway(b, !right, scale);
                       })});
}

void Washing::bubbleLaunch(const std::shared_ptr<eng::Group>& bubble, float) {
    std::weak_ptr<eng::Group> w = bubble;
    auto& tr = L.h.engine.transitions;
    // The rise begins only when the fade-in has ended, while the sway runs alongside from the
    // start. They change different properties, so they do not disturb each other.
    eng::transitionTo(
        tr, *bubble, {{"alpha", 1}},
        {.timeMs = double(L.rnd(400, 650)), .easing = eng::easing::outQuad, .onComplete = live([w](Washing& s) {
             auto b = w.lock();
             if (!b) return;
             // Touchable only once it shows fully; BubbleListener ignores it while a tool is in use.
             b->onTouch = [&level = s.L](eng::TouchEvent& e) { return level.BubbleListener(e); };
             std::weak_ptr<eng::Group> w2 = b;
             // The goal lies a full bubble size above soY, so the bubble has moved past that
             // height before it is hidden.
             eng::transitionTo(s.L.h.engine.transitions, *b, {{"y", s.L.h.soY - kBubbleSize}},
                               {.timeMs = double(s.L.rnd(2800, 6600)),
                                .easing = eng::easing::inOutQuad,
                                .onComplete = [w2] {
                                    // This also frees the bubble for showBubbles to use again.
                                    if (auto b2 = w2.lock()) b2->alpha = 0;
                                }});
         })});
}

void Washing::popBubble(eng::DisplayObject& bubble) {
    L.h.audio.stop(5);
    L.play("plop", 5);
    // An index of 0 would wrap round to the largest size_t, and the bounds test below would then
    // skip the splash.
    const size_t i = size_t(bubble.field("index")) - 1;
    if (i < bubbleSplashes.size())
        if (auto splash = bubbleSplashes[i].lock()) {
            splash->x = bubble.x;
            splash->y = bubble.y;
            splash->toFront();
            splash->start();
        }
    // Hides the bubble and frees it for reuse. Its transitions run on until showBubbles cancels
    // them.
    bubble.alpha = 0;
}

}  // namespace cw
