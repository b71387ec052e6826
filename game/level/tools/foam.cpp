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

Release Foam::step(eng::Group& tool) {
    auto layer = L.effectlayers[0].lock();
    if (!layer) return Release::after(100);
    std::shared_ptr<eng::Image> item;
    bool isNew = false;
    if (L.foamitems.size() < kMaxFoam) {
        item = layer->make<eng::Image>("images/tools/effects/effect_1.png", kFoamSize, kFoamSize);
        item->name = "foam";
        L.foamitems.push_back(item);
        item->fields["index"] = double(L.foamitems.size());
        isNew = true;
    } else {
        if (foamReuseIndex == int(kMaxFoam) + 1) {
            // One idle step after the last item was reused, then round again from the first.
            foamReuseIndex = 1;
            return Release::after(100);
        }
        item = L.foamitems[size_t(foamReuseIndex - 1)].lock();
        L.h.engine.transitions.cancelTag("object" + std::to_string(foamReuseIndex));
        ++foamReuseIndex;
        if (!item) return Release::after(100);
    }

    if (auto oil = L.dirtlayers[3].lock(); oil && oil->alpha > 0) oil->alpha = lowered(oil->alpha, 0.01f);
    if (!action1soundcheck) {
        action1soundcheck = true;
        L.play("action1", 9);
        L.timer(10, live([this] { action1soundcheck = false; }));
    }

    item->xScale = 0.5f;
    item->yScale = 0.4f;
    item->rotation = float(L.rnd(1, 359));
    item->alpha = 0.25f;
    if (isNew) {
        item->fields["isColored"] = 0;
        item->fields["isMoving"] = 0;
        item->fields["isblendedout"] = 0;
    }
    // The effect group sits lower while the tool bar is hidden; the foam still lands under the finger.
    item->x = tool.x;
    item->y = tool.y - L.globaleffectgroup_offsetvalue;
    layer->insert(item);
    if (auto gui = L.guigroup.lock()) gui->toFront();
    tool.toFront();
    if (auto b = L.bonusstargroup.lock()) b->toFront();

    if (isNew && isFoamStar(L.foamitems.size())) L.awardstar(1);

    std::weak_ptr<eng::Image> w = item;
    L.tween(*item, {{"xScale", 1}, {"yScale", 1}, {"alpha", 1}},
            {.timeMs = 360, .delayMs = 1, .easing = eng::easing::outQuad, .onComplete = live([this, w] {
                 if (auto i = w.lock()) foamPulse(i, true);
             })});
    return Release::after(100);
}

// Breathes for as long as the level runs; not stashed (one leg every two seconds per item would flood
// the stash), the scene's hide and the teardown's tag cancel end it.
void Foam::foamPulse(const std::shared_ptr<eng::Image>& item, bool shrink) {
    if (!L.safecheck) return;
    const float to = shrink ? 1.0f - float(L.rnd(1, 2)) / 10.0f : 1.0f;
    std::weak_ptr<eng::Image> w = item;
    eng::transitionTo(L.h.engine.transitions, *item, {{"xScale", to}, {"yScale", to}},
                      {.timeMs = double(L.rnd(1800, 2600)),
                       .delayMs = 1,
                       .easing = eng::easing::inOutQuad,
                       .tag = "object" + std::to_string(int(item->field("index"))),
                       .onComplete = live([this, w, shrink] {
                           if (auto i = w.lock()) foamPulse(i, !shrink);
                       })});
}

}  // namespace cw
