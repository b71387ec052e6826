#include "game/level/tools/glass.h"

#include "game/level/level.h"
#include "game/level/magnifier/magnifier.h"

namespace cw {

void Glass::build(eng::Group& group) {
    group.anchorChildren = false;  // the magnifier builds its own view
}

void Glass::buildView(eng::Group& group) {
    auto bugTouch = [&level = L](eng::TouchEvent& e) { return level.BubbleListener(e); };
    L.magnifier = std::make_shared<Magnifier>(L.stage, L.meters, bugTouch,
                                              std::array<eng::Ref<eng::Rect>, 2>{L.al_gfx.water1, L.al_gfx.water2});
    L.magnifier->build(group);
    L.toolimages[size_t(number - 1)] = L.magnifier->lens;
}

void Glass::select(bool again) {
    if (!again) {
        if (L.magnifier)
            if (auto car = L.al_groups.objgroup.lock()) L.magnifier->createLupenScreenshot(*car);
        return;
    }
    // Picked again: the glass comes back to the middle of the screen.
    if (auto t = L.toolgroups[size_t(number - 1)].lock()) {
        t->x = L.h.W / 2;
        t->y = L.h.H / 2;
        t->isVisible = true;
    }
}

// Over the bar the glass hides, so that the bar's buttons stay readable.
void Glass::press() {
    auto strip = L.bottomgroup.lock();
    auto t = L.toolgroups[size_t(number - 1)].lock();
    if (strip && t) {
        float top = strip->contentBounds().yMin;
        if (top < t->y) t->isVisible = false;
    }
    L.play("action5", 13);
}

void Glass::release() {
    auto strip = L.bottomgroup.lock();
    auto t = L.toolgroups[size_t(number - 1)].lock();
    if (strip && t && strip->contentBounds().yMin >= t->y) t->isVisible = true;
}

void Glass::frame() {
    // Not once the car has driven out: then no tool group is the one in hand.
    if (L.magnifier && isActive) L.magnifier->framePass();
}

}  // namespace cw
