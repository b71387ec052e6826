// Picking a washing tool on the bar and dragging it over the car and the rest of the screen.
#include "game/level/level.h"
#include "game/level/shows/shows.h"

namespace cw {

bool Level::AB_tap_listener(eng::Group& button) {
    if (h.buttonsactive != 1 || aquariumactive()) return true;
    h.engine.transitions.cancelTag("actionBTN_group");
    bar.flingguard = false;
    play("actionbuttonclick", 4);
    tools.stoppToolsWhenNotActive(int(button.field("index")));
    pickbutton(button);
    return true;
}

void Level::pickbutton(eng::Group& button) {
    selecttool(int(button.field("index")), currenttool, int(button.field("SA_number")));
    // The marker follows the tap, for special buttons too.
    auto sel = al_gfx.btn_selector.lock();
    if (sel && button.numChildren() > 0)
        if (auto* back = dynamic_cast<eng::Group*>(button.child(0)); back && back->name == "backgroup")
            back->insert(std::static_pointer_cast<eng::DisplayObject>(sel));
}

void Level::selecttool(int n, int current, int saNumber) {
    if (saNumber != 0) {
        if (shows) shows->launch(saNumber);
        return;
    }
    if (n < 1 || n > 10) return;
    auto t = toolgroups[size_t(n - 1)].lock();
    if (!t) return;
    if (n != current) {
        for (auto& r : toolgroups)
            if (auto g = r.lock()) {
                g->alpha = 0;
                g->fields["isActive"] = 0;
            }
        if (selectionfadeStarted) h.engine.transitions.cancelTag("toolblend");
        tools.tool(n)->select(false);
        if (auto c = toolgroups[size_t(current - 1)].lock()) {
            t->x = c->x;
            t->y = c->y;
        }
        currenttool = n;
        if (auto sb = al_gfx.starburst.lock()) {
            sb->toFront();
            sb->x = t->x;
            sb->y = t->y;
            sb->start();
        }
        t->toFront();
        if (auto b = meters.bonusstargroup.lock()) b->toFront();
        t->isVisible = true;
        t->fields["isActive"] = 1;
        tween(*t, {{"alpha", 1}}, {.timeMs = 220, .delayMs = 1, .easing = eng::easing::outQuad, .tag = "toolblend"});
        selectionfadeStarted = true;
    } else {
        tools.tool(n)->select(true);
    }
}

namespace {
bool backCorner(const LevelHost& h, float x, float y) { return x < 48 + h.soX && y < 28 + h.soY; }
}  // namespace

bool Level::startedElsewhere(const eng::TouchEvent& e) const {
    if (!e.startedOn) return false;
    return e.startedOn != al_groups.objgroup.lock().get() && e.startedOn != al_gfx.drawbg.lock().get();
}

bool Level::object_touch_listener(eng::TouchEvent& e) {
    if (startedElsewhere(e)) return false;
    auto t = toolgroups[size_t(currenttool - 1)].lock();
    if (!t) return true;
    switch (e.phase) {
        case eng::TouchPhase::Began:
            if (h.buttonsactive != 1 || bar.stripdragging || !movingallowed) return true;
            if (backCorner(h, e.x, e.y)) return true;
            t->x = e.x;
            t->y = e.y;
            prevTouch = eng::Vec2{e.x, e.y};
            showeffect(*t, e.phase);
            moveon = false;
            switchtool("on", currenttool);
            toolinuse = true;
            return true;
        case eng::TouchPhase::Moved:
            if (h.buttonsactive != 1 || bar.stripdragging) return true;
            followFinger(*t, e, angleichen2);
            showeffect(*t, e.phase);
            return true;
        case eng::TouchPhase::Ended:
        case eng::TouchPhase::Cancelled:
            showeffect(*t, e.phase);
            toolinuse = false;
            angleichen2 = false;
            switchtool("off", currenttool);
            return true;
    }
    return true;
}

// The tool follows the finger by its moves: snapped onto the finger once per drag (each listener has its own
// snap flag), then shifted by every move. The previous position is shared, so a finger sliding between the car
// and the draw area moves the tool on smoothly.
void Level::followFinger(eng::DisplayObject& t, const eng::TouchEvent& e, bool& snapped) {
    if (!snapped && t.x != e.x && t.y != e.y) {
        t.x = e.x;
        t.y = e.y;
        snapped = true;
    }
    if (prevTouch) {
        t.x += e.x - prevTouch->x;
        t.y += e.y - prevTouch->y;
        prevTouch = eng::Vec2{e.x, e.y};
    } else {
        prevTouch = eng::Vec2{e.x, e.y};
        t.x = e.x;
        t.y = e.y;
        switchtool("on", currenttool);
    }
    toolinuse = true;
}

bool Level::drawbg_touch_listener(eng::TouchEvent& e) {
    if (startedElsewhere(e)) return false;
    auto t = toolgroups[size_t(currenttool - 1)].lock();
    if (!t) return false;
    switch (e.phase) {
        case eng::TouchPhase::Began:
            if (h.buttonsactive != 1 || bar.stripdragging) return false;
            if (backCorner(h, e.x, e.y)) return false;
            t->x = e.x;
            t->y = e.y;
            prevTouch = eng::Vec2{e.x, e.y};
            moveon = false;
            switchtool("on", currenttool);
            toolinuse = true;
            return false;
        case eng::TouchPhase::Moved:
            if (h.buttonsactive != 1 || bar.stripdragging) return false;
            followFinger(*t, e, angleichen);
            return false;
        case eng::TouchPhase::Ended:
        case eng::TouchPhase::Cancelled:
            toolinuse = false;
            angleichen = false;
            switchtool("off", currenttool);
            return false;
    }
    return false;
}

bool Level::pointOnTool(float x, float y) const {
    auto t = toolgroups[size_t(currenttool - 1)].lock();
    if (!t) return false;
    const float hw = t->contentWidth() / 2, hh = t->contentHeight() / 2;
    return x > t->x - hw && x < t->x + hw && y > t->y - hh && y < t->y + hh;
}

bool Level::touchontool(float x, float y) {
    if (pointOnTool(x, y) && !moveon) {
        moveon = true;
        return true;
    }
    return false;
}

}  // namespace cw
