/*
 * Moves the button strip under the finger and slides the whole bar off the screen and back. A
 * press claims the strip, each move shifts and clamps it, and the release hands the last step to
 * flingstrip; stripHolds ties these phases together, so the moves of a refused press are passed
 * on. Flings carry the tag actionBTN_group, and code that cancels it also clears flingguard, which
 * otherwise waits for the fling's completion. toggletoolbar moves the bar and the world by
 * relative tweens, one slide at a time under slidebusy.
 */
#include "game/level/tool_bar.h"

#include <algorithm>
#include <cmath>

#include "game/level/level.h"

namespace cw {

// With soX 0 this is -480 - 12 = -492, and each unit of soX lets the strip go two units further
// left. The right limit is 0.
float ToolBar::stripMinX() const { return -(kButtonW * kButtons) / 2 - 2 * L.h.soX - 12; }

void ToolBar::clampstrip() {
    auto s = L.groups.action_btn.lock();
    if (!s) return;
    s->x = std::clamp(s->x, stripMinX(), 0.0f);
}

bool ToolBar::actionBTN_group_listener(eng::TouchEvent& e) {
    auto strip = L.groups.action_btn.lock();
    if (!strip) return false;
    switch (e.phase) {
        case eng::TouchPhase::Began: {
            // Refused, the finger is still the strip's: it must not turn into a tool drag later.
            if (L.h.buttonsactive != 1 || L.selection.toolinuse || L.aquariumactive()) return true;
            L.h.engine.touch.setFocus(strip.get(), e.id);
            stripHolds = true;
            stripdragging = true;
            L.h.engine.transitions.cancelTag("actionBTN_group");
            flingguard = false;
            stripTimeSec = L.nowSeconds();
            stripPrevX = e.x;
            // touchontool also sets a mark, so it must be asked only when the answer is used. With
            // tool 5 in hand the strip keeps the touch even over the tool.
            if (L.selection.currenttool != 5 && L.selection.touchontool(e.x, e.y)) {
                // The finger is on the tool in hand: let the car or the draw area beneath drag it.
                stripdragging = false;
                stripHolds = false;
                L.h.engine.touch.setFocus(nullptr, e.id);
                return false;
            }
            return true;
        }
        case eng::TouchPhase::Moved: {
            if (!stripHolds) return false;
            float dx = e.x - stripPrevX;
            stripdragging = true;
            stripPrevX = e.x;
            strip->x += dx;
            clampstrip();
            stripTimeSec = L.nowSeconds();
            stripLatestDelta = dx;
            return true;
        }
        case eng::TouchPhase::Ended:
        case eng::TouchPhase::Cancelled: {
            if (!stripHolds) return false;
            if (stripLatestDelta) flingstrip(*stripLatestDelta);
            stripdragging = false;
            stripHolds = false;
            L.h.engine.touch.setFocus(nullptr, e.id);
            return true;
        }
    }
    return false;
}

// d is the last finger step. The strip runs on for 15 such steps at 45 ms per unit of d: from x
// -100 with d -10 it goes to -250 in 450 ms. Clamping shortens the way but not the time.
void ToolBar::flingstrip(float d) {
    if (flingguard) return;
    flingguard = true;
    auto strip = L.groups.action_btn.lock();
    // stripTimeSec holds whole seconds, so the strip is flung only if the clock still shows the
    // second of the last move.
    if (!strip || L.nowSeconds() != stripTimeSec) return;  // a late release: no fling until the next touch
    float to = std::clamp(strip->x + 15 * d, stripMinX(), 0.0f);
    L.tween(*strip, {{"x", to}}, {.timeMs = std::fabs(15 * d * 3), .easing = eng::easing::outSine,
                                  .tag = "actionBTN_group", .onComplete = [this] { flingguard = false; }});
}

// ---- the bar's slide ----

void ToolBar::toggletoolbar() {
    // The slides add to the current positions, so a second one started midway would leave things
    // displaced for good.
    if (slidebusy) return;
    auto tab = L.groups.gui_tab.lock();
    auto bar = L.groups.gui_bottom.lock();
    if (!tab || !bar) return;
    slidebusy = true;
    const float d = 0.8f * kTabH;
    // The bar goes down by its height less the tab, 91 - 21 = 70, so the tab stays in reach. The
    // world moves only d = 0.8 * 21 = 16.8.
    const float s = kBarH - kTabH;
    L.play("click", 3);
    const bool hiding = isOnScreen;
    const float dir = hiding ? 1.0f : -1.0f;
    isOnScreen = !hiding;
    auto frames = {L.rahmen1, L.rahmen2, L.rahmen3};
    if (!hiding) {
        bar->isVisible = true;
        // The frames must be visible before the bar comes up; on the way down they are hidden only
        // once it has arrived.
        for (auto& f : frames)
            if (auto p = f.lock()) p->isVisible = true;
        L.scenery.butterflyOffset = 0;
        if (auto b = L.al_gfx.butterfly1.lock(); b && b->sequence() == "sit")
            L.tweenBy(*b, {{"y", -d}}, {.timeMs = 310, .delayMs = 1, .easing = eng::easing::inQuad});
    }
    L.tweenBy(*bar, {{"y", dir * s}},
              {.timeMs = 320, .delayMs = 1, .easing = hiding ? eng::easing::inQuad : eng::easing::outQuad,
               .onComplete = [this, hiding] {
                   slidebusy = false;
                   if (auto a = L.gfx.arrow_down.lock()) a->isVisible = !hiding;
                   if (auto a = L.gfx.arrow_up.lock()) a->isVisible = hiding;
                   if (hiding)
                       for (auto& f : {L.rahmen1, L.rahmen2, L.rahmen3})
                           if (auto p = f.lock()) p->isVisible = false;
               }});
    // The world's tweens end after 311 ms, before the bar's at 321 ms clears slidebusy, so they
    // are done when the next slide may start.
    eng::TransitionParams follow{.timeMs = 310, .delayMs = 1, .easing = eng::easing::inQuad};
    if (hiding) {
        if (auto b = L.al_gfx.butterfly1.lock(); b && b->sequence() == "sit") L.tweenBy(*b, {{"y", d}}, follow);
        L.scenery.butterflyOffset = d;
    }
    if (auto eg = L.effectgroup.lock()) {
        auto p = follow;
        p.onComplete = [this, hiding, d] { L.bar.globaleffectgroup_offsetvalue = hiding ? d : 0; };
        L.tweenBy(*eg, {{"y", dir * d}}, p);
    }
    auto carg = L.al_groups.objgroup.lock();
    // The shadow gets an absolute target taken from the car's y before the slide: with the car at
    // 200 and the bar going down, both end at 216.8.
    if (auto sh = L.al_gfx.carshadow.lock(); sh && carg) L.tween(*sh, {{"y", carg->y + dir * d}}, follow);
    if (carg) L.tweenBy(*carg, {{"y", dir * d}}, follow);
    if (auto g = L.groundimg.lock()) L.tweenBy(*g, {{"y", dir * d}}, follow);
}

// The strip's left limit depends on soX, so the strip is clamped again once no fling can move it.
void ToolBar::relayout() {
    L.h.engine.transitions.cancelTag("actionBTN_group");
    flingguard = false;
    clampstrip();
}

// Each tween starts the opposite one when it ends, between scale 0.9 and 1. The callback holds
// only a weak reference, so the chain ends when the arrow is gone.
void ToolBar::arrowPulse(eng::Image& arrow, bool up) {
    L.tween(arrow, {{"xScale", up ? 1.0f : 0.9f}, {"yScale", up ? 1.0f : 0.9f}},
            {.timeMs = 2600, .delayMs = 4, .easing = eng::easing::inOutQuad,
             .onComplete = [this, a = eng::Ref<eng::Image>(arrow.shared_from_this()), up] {
                 if (auto p = a.lock()) arrowPulse(*p, !up);
             }});
}

}  // namespace cw
