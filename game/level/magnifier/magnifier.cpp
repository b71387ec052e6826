// Tool 5: the magnifying glass, its snapshot of the car and the alien bugs hidden in it.
#include "game/level/magnifier/magnifier.h"

#include <string>
#include <vector>

#include "game/level/level_stage.h"
#include "game/level/overlap.h"
#include "game/level/star_meters.h"

namespace cw {
namespace {
// Eight frames per kind of bug, each kind with its own pace so that the five never move in step.
std::vector<eng::SpriteSequence> bugSequences() {
    const double cycle[Magnifier::kBugs] = {900, 920, 860, 880, 940};
    std::vector<eng::SpriteSequence> seqs;
    for (int k = 0; k < Magnifier::kBugs; ++k)
        seqs.push_back({.name = "bug" + std::to_string(k + 1), .start = 1 + 8 * k, .count = 8, .timeMs = cycle[k],
                        .loopCount = 0});
    return seqs;
}
}  // namespace

Magnifier::Magnifier(LevelStage& stage, StarMeters& meters, std::function<bool(eng::TouchEvent&)> bugTouch,
                     std::array<eng::Ref<eng::Rect>, 2> shimmer)
    : stage(stage),
      meters(meters),
      bugTouch_(std::move(bugTouch)),
      shimmer_(std::move(shimmer)),
      scope_(stage.h.engine, stage.h.timerStash, stage.h.transitionStash) {}

void Magnifier::build(eng::Group& tool5) {
    tool_ = std::static_pointer_cast<eng::Group>(tool5.shared_from_this());
    const float W = stage.h.W, H = stage.h.H, soX = stage.h.soX, soY = stage.h.soY;
    auto bg = tool5.make<eng::Rect>(W - 2 * soX, H - 2 * soY);
    bg->setFillColor(0, 0, 0);
    bg->name = "bgimg";
    bgimg = bg;
    stage.pins.pin(bg, [this](eng::Rect& r) {
        r.width = stage.h.W - 2 * stage.h.soX;
        r.height = stage.h.H - 2 * stage.h.soY;
    });

    // The picture group waits hidden until the first pick; the bugs wait in it, hidden too.
    auto pic = tool5.make<eng::Group>();
    pic->name = "lupenscreenshot";
    pic->isVisible = false;
    lupenscreenshot = pic;
    bugsheet = eng::ImageSheet::grid("images/tools/action_5_bugs.png", 64, 64, 512, 64);
    for (auto& b : alienbugs) {
        auto bug = pic->make<eng::Sprite>(bugsheet, bugSequences());
        bug->setSequence("bug" + std::to_string(stage.rnd(1, kBugs)));
        bug->isVisible = false;
        b = Bug{.sprite = bug};
    }

    auto finder = tool5.make<eng::Circle>(kFinderRadius);
    finder->x = kFinderX;
    finder->y = kFinderY;
    finder->isVisible = false;
    finder->name = "glascircle";
    glascircle = finder;

    auto glass = tool5.make<eng::Image>("images/tools/action_tool_5.png", 128, 128);
    glass->x = kLensX;
    glass->y = kLensY;
    glass->name = "images/tools/action_tool_5.png";
    lens = glass;

    // The mask file has twice the resolution of the glass.
    tool5.setMask("images/tools/action_tool_5_mask@2x.png");
    tool5.mask->xScale = tool5.mask->yScale = 0.5f;
    tool5.mask->x = kLensX;
    tool5.mask->y = kLensY;
}

void Magnifier::createLupenScreenshot(eng::Group& car) {
    if (makessactive) return;
    makessactive = true;
    auto pic = lupenscreenshot.lock();
    auto t = tool_.lock();
    if (!pic || !t) {
        makessactive = false;
        return;
    }
    pic->x = 0;
    pic->y = 0;
    if (auto old = screenshotimg.lock()) old->removeSelf();

    // The shimmer is a screen effect, not part of the car: it stays out of the picture.
    auto w1 = shimmer_[0].lock(), w2 = shimmer_[1].lock();
    const bool v1 = w1 && w1->isVisible, v2 = w2 && w2->isVisible;
    if (w1) w1->isVisible = false;
    if (w2) w2->isVisible = false;
    auto shot = stage.h.engine.stage.capture(car);
    if (w1) w1->isVisible = v1;
    if (w2) w2->isVisible = v2;
    shot->name = "screenshotimg";
    // The capture lies over the car. In the picture group it goes where, once doubled and lifted by 32 units
    // below, the lens shows the part of the car right under it: with the picture sliding twice the glass's
    // move the other way, a car point c drawn at 2c - lens - screen centre stays under the lens wherever the
    // glass goes.
    const eng::Vec2 c = shot->localToContent(0, 0);
    const float sx = 2 * c.x - kLensX - stage.h.W, sy = 2 * c.y - kLensY - stage.h.H + 32;
    pic->insert(shot);
    shot->x = sx;
    shot->y = sy;
    screenshotimg = shot;

    for (size_t i = 0; i < alienbugs.size(); ++i) {
        const int x = stage.rnd(int(sx) - kSpreadX, int(sx) + kSpreadX);
        const int y = stage.rnd(int(sy) - kSpreadY, int(sy) + kSpreadY);
        Bug& b = alienbugs[i];
        auto bug = b.sprite.lock();
        if (!bug || !b.isActive || bug->isVisible) continue;
        pic->insert(bug);
        bug->x = float(x);
        bug->y = float(y);
        bug->isVisible = true;
        b.originalX = float(x);
        b.originalY = float(y);
        bug->name = "bug";
        bug->play();
        bug->onTouch = [this](eng::TouchEvent& e) { return bugTouch_(e); };
        scope_.after(stage.rnd(20, 1800), [this, i] { wander(i); });
    }
    for (auto& b : alienbugs)
        if (auto bug = b.sprite.lock()) bug->toFront();

    shot->xScale *= 2;
    shot->yScale *= 2;
    shot->y -= 32;

    t->insert(pic);
    pic->toBack();
    if (auto bg = bgimg.lock()) bg->toBack();
    pic->isVisible = true;

    t->x = 0.5f * stage.h.W;
    t->y = 0.5f * stage.h.H;
    t->toFront();
    scope_.after(10, [this] { makessactive = false; });
}

void Magnifier::wander(size_t i) {
    const Bug& b = alienbugs[i];
    auto bug = b.sprite.lock();
    if (!bug) return;
    const float x = b.originalX + float(stage.rnd(-kWanderReach, kWanderReach));
    const float y = b.originalY + float(stage.rnd(-kWanderReach, kWanderReach));
    scope_.tween(*bug, {{"x", x}, {"y", y}},
                 {.timeMs = double(stage.rnd(600, 1400)), .easing = eng::easing::inOutQuad, .tag = "alienbug",
                  .onComplete = [this, i] {
                      auto s = alienbugs[i].sprite.lock();
                      if (s && s->isVisible && stage.safecheck) wander(i);
                  }});
}

void Magnifier::framePass() {
    auto t = tool_.lock();
    if (!t || stage.currenttool != 5) return;
    if (auto pic = lupenscreenshot.lock(); pic && pic->isVisible) {
        pic->x = -(t->x - 0.5f * stage.h.W) * 2;
        pic->y = -(t->y - 0.5f * stage.h.H) * 2;
    }
    auto finder = glascircle.lock();
    if (!finder) return;
    const HitCircle lensCircle{finder.get(), finder->localToContent(0, 0)};
    for (auto& each : alienbugs) {
        auto bug = each.sprite.lock();
        if (!bug) continue;
        if (aliencheck || !bug->isVisible ||
            !hasCollidedCircle(lensCircle, {bug.get(), bug->localToContent(0, 0)}))
            continue;
        aliencheck = true;
        stage.h.audio.setVolume(1, 28);
        stage.play("alienbug", 28);
        scope_.after(kChatterCooldownMs, [this] { aliencheck = false; });
    }
}

bool Magnifier::isActive(const eng::DisplayObject& bug) const {
    for (auto& b : alienbugs)
        if (b.sprite.lock().get() == &bug) return b.isActive;
    return false;
}

void Magnifier::removethisbug(eng::DisplayObject& bug) {
    const eng::Vec2 at = bug.localToContent(0, 0);
    if (auto view = stage.view.lock()) {
        auto puff = stage.emitter(*view, "wolke.json");
        puff->absolutePosition = true;
        const eng::Vec2 p = view->contentToLocal(at.x, at.y);
        puff->x = p.x;
        puff->y = p.y;
        puff->toFront();
        puff->start();
        eng::Ref<eng::Emitter> ref = puff;
        scope_.after(2000, [ref] {
            if (auto e = ref.lock()) e->removeSelf();
        });
    }
    stage.play("alienpoof", 29);
    // A found bug stays out of later snapshots: a chatter over nothing would send the child looking in vain.
    for (auto& b : alienbugs)
        if (b.sprite.lock().get() == &bug) b.isActive = false;
    eng::Ref<eng::DisplayObject> ref = std::static_pointer_cast<eng::DisplayObject>(bug.shared_from_this());
    scope_.tween(bug, {{"alpha", 0}, {"xScale", bug.xScale + 0.2f}, {"yScale", bug.yScale + 0.2f}},
            {.timeMs = 300, .easing = eng::easing::inQuad, .onComplete = [ref] {
                 if (auto b = ref.lock()) b->isVisible = false;
             }});
    if (fiveactives <= kBugs) meters.awardstar(5);
    ++fiveactives;
}

}  // namespace cw
