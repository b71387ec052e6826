/*
 * Drives a TouchRouter, and at the end a KeyRouter, with made-up events and checks who hears them
 * and in what order. Most touch cases build a Fixture, a small scene whose listeners append
 * "name:phase" to a shared log, so one string or vector comparison covers delivery, order and
 * consumption together. Positions, visibility and masks decide the targets of a touch unless a
 * listener has set a focus. The last test counts which mask images the router asks its image
 * source for before a touch arrives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/input/touch_router.h"

namespace {
using namespace eng;

// A 100 by 100 mask whose left half is white (shows) and right half black.
class HalfMask : public ImageSource {
public:
    // Alpha is 255 in both halves and only the colour differs, so a hit test that looked at alpha
    // alone would let the black half through.
    HalfMask() {
        auto p = std::make_shared<Pixels>();
        p->width = p->height = 100;
        p->rgba.resize(100 * 100 * 4);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                uint8_t v = x < 50 ? 255 : 0;
                // Four bytes a pixel, row after row: x 50, y 1 gives (100 + 50) * 4 = 600, the
                // first black pixel of the second row.
                size_t i = (size_t(y) * 100 + x) * 4;
                p->rgba[i] = p->rgba[i + 1] = p->rgba[i + 2] = v;
                p->rgba[i + 3] = 255;
            }
        px_ = p;
    }
    // The name is ignored, so whatever file name a test passes to setMask gets this same picture.
    PixelsPtr pixels(const std::string&) override { return px_; }
    std::optional<Vec2> contentSize(const std::string&) override { return Vec2{100, 100}; }

private:
    PixelsPtr px_;
};

// Scene used by every case: from bottom to top
//   back (full-screen rect, consumes), group G { low (consumes), high (does not consume) }, top (transparent/hidden
//   variants), masked group M at x 300 holding a 100x100 rect, container C at x 400 clipping a wide rect.
struct Fixture {
    // Declared before the stage, which is given a pointer to it: members are destroyed in reverse
    // order, so the source outlives the stage. The router in turn comes after the stage it refers
    // to.
    HalfMask masks;
    Stage stage;
    TouchRouter router{stage, nullptr};
    std::vector<std::string> log;
    std::shared_ptr<Rect> back, low, high, top, inMask, clipped;
    std::shared_ptr<Group> g, m;
    std::shared_ptr<Container> c;

    // The name and the answer are copied into the closure because the parameters end with this
    // call. The closure also holds this, so a Fixture must stay where it was built: a copy's
    // listeners would write to the first one's log.
    std::function<bool(TouchEvent&)> listener(const std::string& name, bool consume) {
        return [this, name, consume](TouchEvent& e) {
            log.push_back(name + ":" + touchPhaseName(e.phase));
            return consume;
        };
    }
    // Objects made later lie on top. x and y place a rect's centre, so low covers 50 to 150 both
    // ways and high 75 to 125: (100, 100) meets both, (140, 140) only low.
    Fixture() {
        stage.setImageSource(&masks);
        back = stage.root().make<Rect>(480, 320);
        back->x = 240;
        back->y = 160;
        back->onTouch = listener("back", true);
        g = stage.root().make<Group>();
        g->onTouch = listener("G", false);
        low = g->make<Rect>(100, 100);
        low->x = low->y = 100;
        low->onTouch = listener("low", true);
        high = g->make<Rect>(50, 50);
        high->x = high->y = 100;
        high->onTouch = listener("high", false);
        top = stage.root().make<Rect>(20, 20);
        top->x = top->y = 100;
        top->onTouch = listener("top", true);
        // Hidden at first, so that a touch at (100, 100) gets through to high; cases that need it
        // in the way switch it on.
        top->isVisible = false;
        m = stage.root().make<Group>();
        m->x = 300;
        m->y = 100;
        m->setMask("mask.png");
        inMask = m->make<Rect>(100, 100);
        inMask->onTouch = listener("masked", true);
        c = stage.root().make<Container>(40, 40);
        c->x = 400;
        c->y = 100;
        // Reaches from x 300 to 500, while its container's box shows only 380 to 420. That leaves
        // points such as 460 that are on the rect but outside the clip.
        clipped = c->make<Rect>(200, 20);
        clipped->onTouch = listener("clipped", true);
    }
    // Presses and lifts at one point and returns what was logged, joined by spaces. No focus is
    // set here, so the end of the touch is offered down the same chain as its beginning.
    std::string tap(float x, float y, int64_t id = 1) {
        log.clear();
        router.dispatch(id, TouchPhase::Began, x, y, 0);
        router.dispatch(id, TouchPhase::Ended, x, y, 50);
        std::string s;
        for (auto& l : log) s += (s.empty() ? "" : " ") + l;
        return s;
    }
};

TEST(TouchRouting, TableOfCases) {
    struct Case {
        const char* what;
        std::function<void(Fixture&)> setup;
        float x, y;
        const char* expected;
    };
    // At (100, 100) high and then G decline, and low consumes, so back hears nothing. For the
    // mask, centred at x 300, a touch at 280 falls on its column 30, which is white, and one at
    // 320 on column 70, which is black.
    const Case cases[] = {
        {"topmost first, then its parent, then the next beneath until consumed", nullptr, 100, 100,
         "high:began G:began low:began high:ended G:ended low:ended"},
        {"outside the small one: the group's other child, which consumes", nullptr, 140, 140, "low:began low:ended"},
        {"nothing but the background", nullptr, 10, 10, "back:began back:ended"},
        {"a hidden object is not hit", nullptr, 100, 100, "high:began G:began low:began high:ended G:ended low:ended"},
        {"a visible one is", [](Fixture& f) { f.top->isVisible = true; }, 100, 100, "top:began top:ended"},
        {"opacity 0 is not hit", [](Fixture& f) { f.top->isVisible = true; f.top->alpha = 0; }, 100, 100,
         "high:began G:began low:began high:ended G:ended low:ended"},
        {"a parent's opacity 0 counts", [](Fixture& f) { f.g->alpha = 0; }, 100, 100, "back:began back:ended"},
        {"hit-testable while hidden", [](Fixture& f) { f.top->isHitTestable = true; }, 100, 100,
         "top:began top:ended"},
        {"mask opaque part is hit", nullptr, 280, 100, "masked:began masked:ended"},
        {"mask black part is not", nullptr, 320, 100, "back:began back:ended"},
        {"inside the container's box", nullptr, 410, 100, "clipped:began clipped:ended"},
        {"outside it the clipped child is not hit", nullptr, 460, 100, "back:began back:ended"},
        {"a leaf nobody listens to still leads to its listening parent",
         [](Fixture& f) { f.high->onTouch = nullptr; }, 100, 100, "G:began low:began G:ended low:ended"},
        {"scaled to nothing covers no point", [](Fixture& f) { f.top->isVisible = true; f.top->xScale = 0; }, 100,
         100, "high:began G:began low:began high:ended G:ended low:ended"},
    };
    for (const auto& c : cases) {
        // A new scene for each case, since the setups change visibility, opacity and listeners.
        Fixture f;
        if (c.setup) c.setup(f);
        EXPECT_EQ(f.tap(c.x, c.y), c.expected) << c.what;
    }
}

TEST(TouchRouting, HitsFollowNestedTurnsScalesAndAnchoredGroups) {
    Stage stage;
    TouchRouter router{stage, nullptr};
    auto outer = stage.root().make<Group>();
    outer->x = 200;
    outer->y = 120;
    outer->rotation = 30;
    outer->xScale = 2;
    auto inner = outer->make<Group>();
    inner->anchorChildren = true;
    inner->x = 15;
    inner->rotation = -75;
    inner->yScale = 0.5f;
    auto box = inner->make<Rect>(40, 16);
    box->x = 8;
    box->y = -5;
    box->rotation = 12;
    auto off = inner->make<Rect>(4, 4);  // moves the anchored group's children off their origin
    off->x = -30;
    off->y = 20;
    box->onTouch = [](TouchEvent&) { return true; };
    int inside = 0;
    for (float y = 40; y <= 200; y += 3)
        for (float x = 120; x <= 300; x += 3) {
            // The expected answer comes from the object's own conversion to local coordinates, so
            // the router has to agree with it at each grid point.
            const Vec2 l = box->contentToLocal(x, y);
            const bool want = box->localBounds().contains(l.x, l.y);
            inside += want;
            EXPECT_EQ(router.hits(*box, x, y), want) << x << "," << y;
        }
    // Without this, a box lying outside the grid would pass with false on both sides. The scales 2
    // and 0.5 cancel out, so the box keeps an area of 640; with one point per 9 square units,
    // about 71 should fall inside.
    EXPECT_GT(inside, 30);
}

TEST(TouchRouting, FocusKeepsEveryLaterEventWhereverTheFingerGoes) {
    Fixture f;
    f.low->onTouch = [&](TouchEvent& e) {
        f.log.push_back(std::string("low:") + touchPhaseName(e.phase));
        // The focus is tied to this touch's id. Without it the move to (10, 10) would go to back,
        // the only object there.
        if (e.phase == TouchPhase::Began) f.router.setFocus(e.target, e.id);
        return true;
    };
    f.router.dispatch(1, TouchPhase::Began, 140, 140, 0);
    f.router.dispatch(1, TouchPhase::Moved, 10, 10, 16);
    f.router.dispatch(1, TouchPhase::Ended, 5, 5, 32);
    EXPECT_EQ(f.log, (std::vector<std::string>{"low:began", "low:moved", "low:ended"}));
    f.log.clear();
    f.router.dispatch(2, TouchPhase::Began, 10, 10, 50);  // focus ended with the touch
    EXPECT_EQ(f.log, (std::vector<std::string>{"back:began"}));
}

// Every later event of a touch names what consumed its "began", wherever the finger has gone since;
// a touch whose "began" nobody took names nothing, and neither does a later finger.
TEST(TouchRouting, EventsNameWhatTheTouchStartedOn) {
    Fixture f;
    std::vector<std::pair<std::string, DisplayObject*>> seen;
    auto record = [&](const std::string& name, bool consume) {
        return [&seen, name, consume](TouchEvent& e) {
            seen.emplace_back(name + ":" + touchPhaseName(e.phase), e.startedOn);
            return consume;
        };
    };
    f.back->onTouch = record("back", true);
    f.low->onTouch = record("low", true);
    f.router.dispatch(1, TouchPhase::Began, 140, 140, 0);  // on low
    f.router.dispatch(1, TouchPhase::Moved, 10, 10, 16);   // over the background
    f.router.dispatch(1, TouchPhase::Ended, 10, 10, 32);
    using Seen = std::vector<std::pair<std::string, DisplayObject*>>;
    // The first entry has no object because nothing has consumed the touch while its "began" is
    // still being delivered. Afterwards back receives the events, yet they name low.
    EXPECT_EQ(seen, (Seen{{"low:began", nullptr}, {"back:moved", f.low.get()}, {"back:ended", f.low.get()}}));

    seen.clear();
    f.back->onTouch = record("back", false);  // nothing takes this one's began
    f.router.dispatch(2, TouchPhase::Began, 10, 10, 50);
    f.router.dispatch(2, TouchPhase::Moved, 140, 140, 66);
    f.router.dispatch(2, TouchPhase::Ended, 140, 140, 82);
    // low consumes the move and the end, but that comes too late to count as the start. The null
    // also shows that nothing is carried over from touch 1.
    EXPECT_EQ(seen, (Seen{{"back:began", nullptr}, {"low:moved", nullptr}, {"low:ended", nullptr}}));
}

TEST(TouchRouting, MultitouchOffFollowsOnlyTheFirstFinger) {
    Fixture f;
    f.router.dispatch(1, TouchPhase::Began, 10, 10, 0);
    f.router.dispatch(2, TouchPhase::Began, 140, 140, 0);
    f.router.dispatch(2, TouchPhase::Ended, 140, 140, 10);
    f.router.dispatch(1, TouchPhase::Ended, 10, 10, 20);
    // The second finger is dropped for its whole life, its end included, because the first is
    // still down when it lands.
    EXPECT_EQ(f.log, (std::vector<std::string>{"back:began", "back:ended"}));
    f.log.clear();
    f.router.setMultitouch(true);
    f.router.dispatch(1, TouchPhase::Began, 10, 10, 0);
    f.router.dispatch(2, TouchPhase::Began, 140, 140, 0);
    EXPECT_EQ(f.log, (std::vector<std::string>{"back:began", "low:began"}));
}

TEST(TouchRouting, TapsReachTheObjectUnderTheFingerWhoeverHoldsTheFocus) {
    Fixture f;
    std::vector<std::string> taps;
    f.high->onTap = [&](TapEvent&) { taps.push_back("high"); return true; };
    f.back->onTouch = [&](TouchEvent& e) {
        if (e.phase == TouchPhase::Began) f.router.setFocus(e.target, e.id);
        return true;
    };
    // Began on the background (which takes the focus), ended over "high" within 10 units: a tap on "high".
    f.router.dispatch(1, TouchPhase::Began, 92, 100, 0);
    // 8 units from where it began, inside the limit.
    f.router.dispatch(1, TouchPhase::Ended, 100, 100, 40);
    EXPECT_EQ(taps, (std::vector<std::string>{"high"}));
    // Moved farther than 10 units: no tap.
    f.router.dispatch(1, TouchPhase::Began, 85, 100, 0);
    f.router.dispatch(1, TouchPhase::Ended, 100, 100, 40);
    // 15 units this time. The list is not cleared in between, so its size stays at the one tap
    // from before.
    EXPECT_EQ(taps.size(), 1u);
}

TEST(TouchRouting, AListenerMayRemoveItsOwnObject) {
    Fixture f;
    f.low->onTouch = [&](TouchEvent& e) {
        e.target->removeSelf();
        return false;
    };
    Ref<Rect> weak = f.low;
    // Drops the fixture's own handle, so that it does not keep the object alive once the listener
    // has removed it from the tree.
    f.low.reset();
    // Returning false lets the "began" go on to G and back even though its target has just left.
    // By the time the touch ends, no child of G lies at (140, 140), so only back hears it.
    EXPECT_EQ(f.tap(140, 140), "G:began back:began back:ended");
    EXPECT_FALSE(weak);
}

TEST(Keys, HandlerAnswersAndAnUnconsumedBackReleaseAsksToQuit) {
    KeyRouter keys(nullptr);
    // Captured by reference, so changing it here changes what the handler answers from then on.
    bool consume = true;
    keys.setHandler([&](const KeyEvent&) { return consume; });
    EXPECT_TRUE(keys.dispatch({"back", "up"}));
    EXPECT_FALSE(keys.quitRequested());
    consume = false;
    EXPECT_FALSE(keys.dispatch({"volumeUp", "down"}));
    // Neither another key nor the press of "back" asks to quit, even unconsumed; only its release
    // does.
    EXPECT_FALSE(keys.dispatch({"back", "down"}));
    EXPECT_FALSE(keys.quitRequested());
    keys.dispatch({"back", "up"});
    EXPECT_TRUE(keys.quitRequested());
}

}  // namespace

namespace {

// Hit masks of objects that came are asked for ahead of the first touch, once, and only for objects that
// can be hit through their mask.
TEST(HitMaskPrefetch, MasksOfNewObjectsThatCanBeHitAreAskedForOnce) {
    struct Asking : HalfMask {
        std::vector<std::string> asked;
        void prefetchPixels(const std::string& n) override { asked.push_back(n); }
    } images;
    Stage stage;
    stage.setImageSource(&images);
    TouchRouter router{stage, nullptr};
    auto group = stage.root().make<Group>();
    group->setMask("shown.png");
    group->alpha = 0;  // fades in later: still asked for
    auto hidden = stage.root().make<Rect>(10, 10);
    hidden->setMask("hidden.png");
    hidden->isVisible = false;
    auto hittable = stage.root().make<Rect>(10, 10);
    hittable->setMask("hittable.png");
    hittable->isVisible = false;
    hittable->isHitTestable = true;
    auto unmasked = stage.root().make<Rect>(10, 10);
    unmasked->setMask("drawn only.png");
    unmasked->isHitTestMasked = false;
    router.prefetchHitMasks();
    // The names come in the order the objects were made. "hidden.png" is left out because its
    // object is neither visible nor marked hit-testable, "drawn only.png" because its mask does
    // not take part in hits.
    EXPECT_EQ(images.asked, (std::vector<std::string>{"shown.png", "hittable.png"}));
    router.prefetchHitMasks();
    EXPECT_EQ(images.asked.size(), 2u) << "nothing came: the tree is not looked through again";
    group->make<Rect>(10, 10)->setMask("inner.png");
    router.prefetchHitMasks();
    // Looks only for the new name, so it says nothing about whether the earlier ones are asked for
    // again.
    EXPECT_NE(std::find(images.asked.begin(), images.asked.end(), "inner.png"), images.asked.end());
}

}  // namespace
