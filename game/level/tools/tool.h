#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/shapes.h"

namespace cw {

class Level;
class Toolbox;
struct FoamItem;

// When a tool's effect step hands the effect lock back.
struct Release {
    double afterMs = 0;   // 0: at once
    bool byTool = false;  // the tool hands it back itself, when its effect has run
    static Release now() { return {}; }
    static Release after(double ms) { return {ms, false}; }
    static Release byItself() { return {0, true}; }
};

// A stretch of use counted in whole seconds of the wall clock: it begins at the first step and has lasted
// more than n seconds once the seconds' difference exceeds n (so 3.9 s may count as 3 or 4).
class WholeSeconds {
public:
    // Starts the stretch unless one runs already.
    void begin(int64_t nowSec) {
        if (check) return;
        check = true;
        time = nowSec;
    }
    // Starts a fresh stretch now, whether one runs or not.
    void restart(int64_t nowSec) {
        check = true;
        time = nowSec;
    }
    void stop() { check = false; }
    bool lastedMoreThan(int64_t nowSec, int64_t seconds) const { return nowSec - time > seconds; }

    bool check = false;  // a stretch runs
    int64_t time = 0;    // its first whole second
};

// One of the ten washing tools: its group on the scene, what a finger down and up on the car does, its
// effect step, what it does to a foam item while it is in hand, and its share of the per-frame pass.
class Tool {
public:
    Tool(Level& level, Toolbox& box, int number) : L(level), box(box), number(number) {}
    virtual ~Tool() = default;
    Tool(const Tool&) = delete;
    Tool& operator=(const Tool&) = delete;

    // Fills the tool's group (made and placed by the toolbox) with the tool's image and effects.
    virtual void build(eng::Group&) {}
    // Big pictures only this tool brings up (the rinse, the drops' water, the wand's shimmer): not kept
    // hidden while another tool is in hand (see DisplayObject::keepsHiddenTextures), called when this one
    // is picked.
    std::vector<eng::Ref<eng::DisplayObject>> pictures;
    void callPictures(bool on) {
        for (auto& p : pictures)
            if (auto o = p.lock()) o->setKeepsHiddenTextures(on);
    }
    // The tool is picked on the bar; `again` when it already was the one in hand.
    virtual void select(bool /*again*/) {}
    // A finger goes down with the tool (switchtool "on"), and comes up (switchtool "off").
    virtual void press() {}
    virtual void release() {}
    // The effect step of a touch on the car, with the effect lock held.
    virtual Release step(eng::Group&) { return Release::now(); }
    // The step that leaves the last effect tool as it was (the jet works per frame).
    virtual bool marksLastEffect() const { return true; }
    // Another tool's effect begins: stop what this one left running.
    virtual void settle() {}
    // Each foam pass, for every visible foam item, while this is the tool in hand.
    virtual void onFoam(FoamItem&, eng::Image&) {}
    // Every frame, in the toolbox's frame order.
    virtual void frame() {}

    Level& L;
    Toolbox& box;
    const int number;
    // Its group is the one in hand: set by the selection, cleared for all when the car drives out.
    bool isActive = false;

protected:
    // The tip circle stands over the foam item (its test position taken afresh); false without a tip.
    bool tipTouches(const eng::Ref<eng::Circle>& tip, const eng::Image& foam) const;
    // A callback that does nothing once this tool is gone (for transitions outside the level's stash).
    std::function<void()> live(std::function<void()> fn) const {
        return [alive = std::weak_ptr<int>(alive_), fn = std::move(fn)] {
            if (!alive.expired()) fn();
        };
    }

private:
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace cw
