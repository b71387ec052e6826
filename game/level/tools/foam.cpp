#include "game/level/tools/foam.h"

#include "engine/display/tween.h"
#include "game/level/level.h"
#include "game/shell/images.h"

namespace cw {
namespace {
bool isFoamStar(size_t count) {
    return count == 20 || count == 40 || count == 60 || count == 80 || count == 110;
}
}  // namespace

void Foam::build(eng::Group& group) {
    L.toolimages[0] = namedImage(group, "images/tools/action_tool_1.png", 64, 64);
}

FoamItem* Foam::item(int index) {
    return index >= 1 && size_t(index) <= foamitems.size() ? &foamitems[size_t(index - 1)] : nullptr;
}

Release Foam::step(eng::Group& tool) {
    auto layer = L.effectlayers[0].lock();
    if (!layer) return Release::after(100);
    std::shared_ptr<eng::Image> item;
    int index = 0;
    bool isNew = false;
    if (foamitems.size() < kMaxFoam) {
        item = layer->make<eng::Image>("images/tools/effects/effect_1.png", kFoamSize, kFoamSize);
        item->name = "foam";
        index = int(foamitems.size()) + 1;
        foamitems.push_back({.image = item, .index = index});
        isNew = true;
    } else {
        if (foamReuseIndex == int(kMaxFoam) + 1) {
            // One idle step after the last item was reused, then round again from the first.
            foamReuseIndex = 1;
            return Release::after(100);
        }
        index = foamReuseIndex;
        item = foamitems[size_t(index - 1)].image.lock();
        L.h.engine.transitions.cancelTag("object" + std::to_string(index));
        ++foamReuseIndex;
        if (!item) return Release::after(100);
    }

    if (auto oil = L.rig.dirtlayers[3].lock(); oil && oil->alpha > 0) oil->alpha = lowered(oil->alpha, 0.01f);
    if (!action1soundcheck) {
        action1soundcheck = true;
        L.play("action1", 9);
        L.timer(10, live([this] { action1soundcheck = false; }));
    }

    item->xScale = 0.5f;
    item->yScale = 0.4f;
    item->rotation = float(L.rnd(1, 359));
    item->alpha = 0.25f;
    // The effect group sits lower while the tool bar is hidden; the foam still lands under the finger.
    item->x = tool.x;
    item->y = tool.y - L.bar.globaleffectgroup_offsetvalue;
    layer->insert(item);
    if (auto gui = L.guigroup.lock()) gui->toFront();
    tool.toFront();
    if (auto b = L.meters.bonusstargroup.lock()) b->toFront();

    if (isNew && isFoamStar(foamitems.size())) L.meters.awardstar(1);

    std::weak_ptr<eng::Image> w = item;
    L.tween(*item, {{"xScale", 1}, {"yScale", 1}, {"alpha", 1}},
            {.timeMs = 360, .delayMs = 1, .easing = eng::easing::outQuad, .onComplete = live([this, w, index] {
                 if (auto i = w.lock()) foamPulse(i, index, true);
             })});
    return Release::after(100);
}

// Breathes for as long as the level runs; not stashed (one leg every two seconds per item would flood
// the stash), the scene's hide and the teardown's tag cancel end it.
void Foam::foamPulse(const std::shared_ptr<eng::Image>& item, int index, bool shrink) {
    if (!L.stage.safecheck) return;
    const float to = shrink ? 1.0f - float(L.rnd(1, 2)) / 10.0f : 1.0f;
    std::weak_ptr<eng::Image> w = item;
    eng::transitionTo(L.h.engine.transitions, *item, {{"xScale", to}, {"yScale", to}},
                      {.timeMs = double(L.rnd(1800, 2600)),
                       .delayMs = 1,
                       .easing = eng::easing::inOutQuad,
                       .tag = "object" + std::to_string(index),
                       .onComplete = live([this, w, index, shrink] {
                           if (auto i = w.lock()) foamPulse(i, index, !shrink);
                       })});
}

}  // namespace cw
