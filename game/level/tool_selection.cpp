// Picking a washing tool on the bar and dragging it over the car and the rest of the screen.
#include "game/level/tool_selection.h"

#include "engine/display/textures_wait.h"

#include "game/level/level.h"
#include "game/level/shows/shows.h"

namespace cw {

// Matches by address, and the place in actionbuttons plus one is the number: the third entry gives
// 3. An entry whose button is gone locks to null and matches nothing.
int ToolSelection::buttonNumber(const eng::Group& button) const {
    for (size_t i = 0; i < L.actionbuttons.size(); ++i)
        if (L.actionbuttons[i].lock().get() == &button) return int(i) + 1;
    return 0;
}

bool ToolSelection::AB_tap_listener(eng::Group& button) {
    if (L.h.buttonsactive != 1 || L.aquariumactive()) return true;
    L.h.engine.transitions.cancelTag("actionBTN_group");
    L.bar.flingguard = false;
    L.play("actionbuttonclick", 4);
    tools.stoppToolsWhenNotActive(buttonNumber(button));
    pickbutton(button);
    return true;
}

void ToolSelection::pickbutton(eng::Group& button) {
    // A button that is not in the list gives 0, which selecttool turns away with its range check.
    // Button 12 passes 12 as saNumber too and so reaches the launch, while button 4 passes 0 and
    // stays a tool pick.
    const int n = buttonNumber(button);
    // The buttons past the ten tools start the special action of their own number.
    selecttool(n, currenttool, n > Toolbox::kTools ? n : 0);
    // The marker follows the tap, for special buttons too.
    auto sel = L.al_gfx.btn_selector.lock();
    // The marker moves only when the button's first child is a group named "backgroup"; otherwise
    // it stays where it was.
    if (sel && button.numChildren() > 0)
        if (auto* back = dynamic_cast<eng::Group*>(button.child(0)); back && back->name == "backgroup")
            back->insert(std::static_pointer_cast<eng::DisplayObject>(sel));
}

// A show number returns before anything about the tools changes, so the tool in hand stays in hand
// during a show. For a tool, current must be at least 1, as it is used as an index less one.
void ToolSelection::selecttool(int n, int current, int saNumber) {
    if (saNumber != 0) {
        if (L.shows) L.shows->launch(saNumber);
        return;
    }
    if (n < 1 || n > 10) return;
    auto t = L.toolgroups[size_t(n - 1)].lock();
    if (!t) return;
    if (n != current) {
        // All tools are hidden and made inactive, not just the current one, so a quick run of
        // picks leaves no second tool showing. The alpha of 0 is also where the new tool's fade
        // starts.
        for (size_t k = 0; k < L.toolgroups.size(); ++k)
            if (auto g = L.toolgroups[k].lock()) {
                g->alpha = 0;
                tools.tool(int(k) + 1)->isActive = false;
            }
        // A fade still running from the previous pick would go on raising the alpha of a tool that
        // was just hidden.
        if (selectionfadeStarted) L.h.engine.transitions.cancelTag("toolblend");
        tools.tool(n)->select(false);
        // The new tool appears where the old one stood.
        if (auto c = L.toolgroups[size_t(current - 1)].lock()) {
            t->x = c->x;
            t->y = c->y;
        }
        if (Tool* was = tools.tool(current)) was->callPictures(false);
        tools.tool(n)->callPictures(true);
        // Set before the fade, so the touch listeners already move the new tool while its pictures
        // are awaited.
        currenttool = n;
        if (auto sb = L.al_gfx.starburst.lock()) {
            sb->toFront();
            sb->x = t->x;
            sb->y = t->y;
            sb->start();
        }
        t->toFront();
        if (auto b = L.meters.bonusstargroup.lock()) b->toFront();
        t->isVisible = true;
        tools.tool(n)->isActive = true;
        if (!waits_) waits_ = std::make_unique<SceneScope>(L.h.engine, L.h.timerStash, L.h.transitionStash);
        // Each wait remembers its own pick number. If pick 5 is still waiting when pick 6 is made,
        // the callback of 5 finds picks_ at 6 and returns without fading its tool in.
        const uint64_t pick = ++picks_;
        eng::whenTexturesReady(L.h.engine.stage, *waits_, L.h.engine.clock, {t}, kToolPicturesWaitMs,
                               [this, pick, ref = eng::Ref<eng::Group>(t)] {
                                   auto g = ref.lock();
                                   if (!g || pick != picks_) return;
                                   L.tween(*g, {{"alpha", 1}},
                                           {.timeMs = 220, .delayMs = 1, .easing = eng::easing::outQuad, .tag = "toolblend"});
                               });
        selectionfadeStarted = true;
    } else {
        // The tool already in hand was tapped again: it is only told so, and its place, pictures
        // and alpha stay as they are.
        tools.tool(n)->select(true);
    }
}

namespace {
// Both limits must hold: with soX 10 and soY 0, a touch at (50, 20) is in the corner, one at (50,
// 30) is not.
bool backCorner(const LevelHost& h, float x, float y) { return x < 48 + h.soX && y < 28 + h.soY; }
}  // namespace

bool ToolSelection::startedElsewhere(const eng::TouchEvent& e) const {
    // A touch with no known starting object is let through.
    if (!e.startedOn) return false;
    return e.startedOn != L.al_groups.objgroup.lock().get() && e.startedOn != L.al_gfx.drawbg.lock().get();
}

// Reports true for every touch that did not start elsewhere, even one it ignores, while
// drawbg_touch_listener reports false throughout.
bool ToolSelection::object_touch_listener(eng::TouchEvent& e) {
    if (startedElsewhere(e)) return false;
    auto t = L.toolgroups[size_t(currenttool - 1)].lock();
    if (!t) return true;
    switch (e.phase) {
        case eng::TouchPhase::Began:
            // movingallowed is tested only as the finger goes down, so a drag under way keeps
            // following after it turns false.
            if (L.h.buttonsactive != 1 || L.bar.stripdragging || !movingallowed) return true;
            if (backCorner(L.h, e.x, e.y)) return true;
            t->x = e.x;
            t->y = e.y;
            drag.prevTouch = eng::Vec2{e.x, e.y};
            L.showeffect(*t, e.phase);
            drag.moveon = false;
            L.switchtool("on", currenttool);
            toolinuse = true;
            return true;
        case eng::TouchPhase::Moved:
            if (L.h.buttonsactive != 1 || L.bar.stripdragging) return true;
            followFinger(*t, e, drag.angleichen2);
            L.showeffect(*t, e.phase);
            return true;
        case eng::TouchPhase::Ended:
        case eng::TouchPhase::Cancelled:
            // No buttonsactive test here, unlike the other phases: a tool that is on must be
            // switched off even if the buttons went inactive during the drag.
            L.showeffect(*t, e.phase);
            toolinuse = false;
            drag.angleichen2 = false;
            L.switchtool("off", currenttool);
            return true;
    }
    return true;
}

// Each listener has its own snap mark; the previous position is shared, so a finger sliding between the car
// and the draw area moves the tool on smoothly.
void ToolSelection::followFinger(eng::DisplayObject& t, const eng::TouchEvent& e, bool& snapped) {
    if (!snapped && t.x != e.x && t.y != e.y) {
        t.x = e.x;
        t.y = e.y;
        snapped = true;
    }
    if (drag.prevTouch) {
        // Shifting by the finger's difference keeps the gap between tool and finger: a move from x
        // 104 to 110 adds 6. prevTouch is renewed only after both axes have used the old value.
        t.x += e.x - drag.prevTouch->x;
        t.y += e.y - drag.prevTouch->y;
        drag.prevTouch = eng::Vec2{e.x, e.y};
    } else {
        drag.prevTouch = eng::Vec2{e.x, e.y};
        t.x = e.x;
        t.y = e.y;
        L.switchtool("on", currenttool);
    }
    toolinuse = true;
}

// Works like the car's listener, but shows no effect and does not ask movingallowed.
bool ToolSelection::drawbg_touch_listener(eng::TouchEvent& e) {
    if (startedElsewhere(e)) return false;
    auto t = L.toolgroups[size_t(currenttool - 1)].lock();
    if (!t) return false;
    switch (e.phase) {
        case eng::TouchPhase::Began:
            if (L.h.buttonsactive != 1 || L.bar.stripdragging) return false;
            if (backCorner(L.h, e.x, e.y)) return false;
            t->x = e.x;
            t->y = e.y;
            drag.prevTouch = eng::Vec2{e.x, e.y};
            drag.moveon = false;
            L.switchtool("on", currenttool);
            toolinuse = true;
            return false;
        case eng::TouchPhase::Moved:
            if (L.h.buttonsactive != 1 || L.bar.stripdragging) return false;
            followFinger(*t, e, drag.angleichen);
            return false;
        case eng::TouchPhase::Ended:
        case eng::TouchPhase::Cancelled:
            toolinuse = false;
            // Clears this area's own snap mark, so that the next drag can snap again.
            drag.angleichen = false;
            L.switchtool("off", currenttool);
            return false;
    }
    return false;
}

bool ToolSelection::pointOnTool(float x, float y) const {
    auto t = L.toolgroups[size_t(currenttool - 1)].lock();
    if (!t) return false;
    // The box is centred on the tool's position and its edges do not count: a tool 80 wide at x
    // 200 is hit from just above 160 to just below 240.
    const float hw = t->contentWidth() / 2, hh = t->contentHeight() / 2;
    return x > t->x - hw && x < t->x + hw && y > t->y - hh && y < t->y + hh;
}

bool ToolSelection::touchontool(float x, float y) {
    // A miss leaves moveon unset, so a later point in the same drag can still be the first hit.
    // Both listeners clear it when a finger puts the tool down.
    if (pointOnTool(x, y) && !drag.moveon) {
        drag.moveon = true;
        return true;
    }
    return false;
}

}  // namespace cw
