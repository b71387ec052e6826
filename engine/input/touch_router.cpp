/*
 * Turns finger events into listener calls on display objects, and key events into calls of one
 * handler. A touch is recorded when it begins, and each event goes either to the object holding
 * its focus or along a list built by walking the tree for hit leaves and climbing from each to its
 * parents. The end of a touch drops the record and may send a tap along a newly built list.
 * Listeners run in the middle of this and can change the tree or the touch records, so objects are
 * kept alive and records looked up again around those calls.
 */
#include "engine/input/touch_router.h"

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/display/sprite.h"

namespace eng {
namespace {
bool isGroup(const DisplayObject& o) { return o.kind() == Kind::Group || o.kind() == Kind::Container; }

// Point in the convex-or-not quad by the sign of crossings (even-odd).
bool insideQuad(const Vec2 q[4], float x, float y) {
    bool in = false;
    for (int i = 0, j = 3; i < 4; j = i++) {
        // The first test skips horizontal edges, which also keeps the division from being by zero.
        // For the square (0,0), (0,10), (10,10), (10,0) and the point (5,5), the left edge gives 5
        // < 0 and the right edge 5 < 10: one flip, so inside.
        if ((q[i].y > y) != (q[j].y > y) && x < (q[j].x - q[i].x) * (y - q[i].y) / (q[j].y - q[i].y) + q[i].x)
            in = !in;
    }
    return in;
}
}  // namespace

void TouchRouter::setFocus(DisplayObject* obj, int64_t touchId) {
    auto it = touches_.find(touchId);
    // Focus can be set only while the touch is followed; for any other id the call does nothing.
    if (it == touches_.end()) return;
    if (obj) {
        it->second.focus = obj->shared_from_this();
        it->second.hasFocus = true;
    } else {
        it->second.focus.reset();
        it->second.hasFocus = false;
    }
}

DisplayObject* TouchRouter::focus(int64_t touchId) const {
    auto it = touches_.find(touchId);
    if (it == touches_.end() || !it->second.hasFocus) return nullptr;
    // Null also when the focused object is gone, although hasFocus is still set.
    return it->second.focus.lock().get();
}

void TouchRouter::prefetchHitMasks() {
    // A tree this large is looked through at most every few frames.
    constexpr size_t kLargeTree = 2000;
    constexpr uint64_t kEveryCalls = 8;
    ++maskCalls_;
    ImageSource* images = stage_.images();
    const uint64_t n = Group::insertions();
    if (!images || n == maskWalkInsertions_) return;
    // Returns without noting the new insertion count, so the walk is put off and not lost. After a
    // walk at call 10 that found 3000 objects, an insertion at call 11 is picked up at call 18.
    if (maskWalkObjects_ > kLargeTree && maskCalls_ - maskWalkCall_ < kEveryCalls) return;
    maskWalkInsertions_ = n;
    maskWalkCall_ = maskCalls_;
    maskWalkObjects_ = 0;
    auto walk = [&](auto& self, const DisplayObject& o) -> void {
        ++maskWalkObjects_;
        // What can be hit now or later: transparent objects may fade in; hidden ones are hit only if asked.
        if (!o.isVisible && !o.isHitTestable) return;
        if (o.mask && o.isHitTestMasked && !o.mask->image.empty()) images->prefetchPixels(o.mask->image);
        if (isGroup(o))
            for (const auto& c : static_cast<const Group&>(o).children()) self(self, *c);
    };
    walk(walk, stage_.root());
}

bool TouchRouter::insideMask(const DisplayObject& o, float lx, float ly) const {
    if (!o.mask || !o.isHitTestMasked || !stage_.images()) return true;
    auto px = stage_.images()->pixels(o.mask->image);
    auto size = stage_.images()->contentSize(o.mask->image);
    // A mask whose pixels or size can't be had hides nothing from touches.
    if (!px || !size || px->width == 0) return true;
    const Mask& m = *o.mask;
    // Undoes the mask's shift and scale, then moves the origin from the image's centre to its
    // top-left corner. With a 64-unit mask from a file 128 pixels wide, no shift and scale 1, lx =
    // 10 gives u = 42 and pixel 84. A zero scale is replaced to avoid dividing by zero.
    float u = (lx - m.x) / (m.xScale == 0 ? 1e-6f : m.xScale) + size->x / 2;
    float v = (ly - m.y) / (m.yScale == 0 ? 1e-6f : m.yScale) + size->y / 2;
    int pxX = static_cast<int>(std::floor(u * static_cast<float>(px->width) / size->x));
    int pxY = static_cast<int>(std::floor(v * static_cast<float>(px->height) / size->y));
    // Masks are luminance: white shows, black hides.
    return px->redAt(pxX, pxY) > 8 && px->alphaAt(pxX, pxY) > 8;
}

bool TouchRouter::insideShape(const DisplayObject& o, float lx, float ly) const {
    switch (o.kind()) {
        case Kind::Rect:
        case Kind::Image: {
            auto& s = static_cast<const Shape&>(o);
            if (!s.path.any()) return s.localBounds().contains(lx, ly);
            Vec2 q[4];
            s.corners(q);
            return insideQuad(q, lx, ly);
        }
        case Kind::Circle: {
            auto& c = static_cast<const Circle&>(o);
            Bounds b = c.localBounds();
            float cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2, r = b.width() / 2;
            return (lx - cx) * (lx - cx) + (ly - cy) * (ly - cy) <= r * r;
        }
        case Kind::Emitter: return false;  // particles are never hit
        default: return o.localBounds().contains(lx, ly);
    }
}

// Adds the hit leaves under o to walk.out, topmost first. A group is never added itself; it just
// passes its inverse matrix, opacity and listened state down.
void TouchRouter::collect(const std::shared_ptr<DisplayObject>& o, const Mat2D& parentInverse, float parentAlpha,
                          bool listenedAbove, Walk& walk) const {
    const float a = parentAlpha * o->alpha;
    const bool shows = o->isVisible && a > 0;
    // Opacity is multiplied down the tree but isVisible is not. Under a hit-testable group with
    // alpha 0 each child must be hit-testable itself, while under one that is merely not visible
    // the children are judged by their own flags.
    if (!shows && !o->isHitTestable) return;
    const bool group = isGroup(*o);
    const bool listened = listenedAbove || o->onTouch || o->onTap;
    // Groups go on even without a listener, since one may sit further down.
    if (walk.listenersOnly && !group && !listened) return;
    const Mat2D local = o->localMatrix();
    // Scaled to nothing: it covers no point at all.
    if (std::fabs(local.a * local.d - local.b * local.c) < 1e-12f) return;
    // The inverse of parent * local is inverse(local) * inverse(parent), so the order matters
    // here.
    const Mat2D inverse = local.inverse() * parentInverse;
    const Vec2 l = inverse.apply(walk.x, walk.y);
    // On a group, a miss of the mask or of the container's box rules out the whole subtree.
    if (!insideMask(*o, l.x, l.y)) return;
    if (group) {
        if (o->kind() == Kind::Container && !static_cast<const Container&>(*o).clipBox().contains(l.x, l.y)) return;
        const auto& kids = static_cast<const Group&>(*o).children();
        // Later children lie on top, hence the reverse order.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) collect(*it, inverse, a, listened, walk);
        return;
    }
    if (insideShape(*o, l.x, l.y)) walk.out.push_back(o);
}

std::vector<std::shared_ptr<DisplayObject>> TouchRouter::hitLeaves(float x, float y, bool listenersOnly) const {
    std::vector<std::shared_ptr<DisplayObject>> out;
    Walk walk{x, y, listenersOnly, out};
    collect(stage_.rootShared(), Mat2D{}, 1.0f, false, walk);
    return out;
}

std::vector<std::shared_ptr<DisplayObject>> TouchRouter::hitTest(float x, float y) const {
    return hitLeaves(x, y, false);
}

bool TouchRouter::hits(const DisplayObject& o, float x, float y) const {
    // An object counts as hit when it or anything below it is a hit leaf, even if something else
    // covers it.
    for (auto& h : hitTest(x, y))
        for (const DisplayObject* p = h.get(); p; p = p->parent())
            if (p == &o) return true;
    return false;
}

std::vector<std::shared_ptr<DisplayObject>> TouchRouter::offerOrder(float x, float y) const {
    // Fixed before any listener runs, so a listener that removes objects does not change this event's route.
    std::vector<std::shared_ptr<DisplayObject>> order;
    for (auto& h : hitLeaves(x, y, true))
        for (DisplayObject* o = h.get(); o; o = o->parent()) {
            if (!o->onTouch && !o->onTap) continue;
            auto sp = o->shared_from_this();
            // Parents shared by several leaves are offered the event once, at their earliest
            // place. With leaves A over B in group G, all listening, the order is A, G, B.
            if (std::find(order.begin(), order.end(), sp) == order.end()) order.push_back(std::move(sp));
        }
    return order;
}

bool TouchRouter::offer(DisplayObject& o, TouchEvent& ev) {
    if (!o.onTouch) return false;
    auto keep = o.shared_from_this();  // the listener may remove its own object
    // A copy, so the listener can replace or clear onTouch while it runs.
    auto fn = o.onTouch;
    ev.target = &o;
    // Stays false if the listener throws, so the event then counts as not consumed.
    bool consumed = false;
    if (errors_) errors_->guard("touch listener", [&] { consumed = fn(ev); });
    else consumed = fn(ev);
    return consumed;
}

bool TouchRouter::offerTap(DisplayObject& o, TapEvent& ev) {
    if (!o.onTap) return false;
    auto keep = o.shared_from_this();
    auto fn = o.onTap;
    ev.target = &o;
    bool consumed = false;
    if (errors_) errors_->guard("tap listener", [&] { consumed = fn(ev); });
    else consumed = fn(ev);
    return consumed;
}

void TouchRouter::dispatch(int64_t id, TouchPhase phase, float x, float y, double timeMs) {
    if (phase == TouchPhase::Began) {
        // With multi-touch off only the first finger down is followed.
        if (!multitouch_ && !touches_.empty() && !touches_.count(id)) return;
        // A second "began" for the same id starts the record afresh, dropping its focus and
        // startedOn.
        touches_[id] = Touch{x, y, {}, false};
    }
    auto it = touches_.find(id);
    if (it == touches_.end()) return;  // a finger we are not following

    TouchEvent ev;
    ev.id = id;
    ev.phase = phase;
    ev.x = x;
    ev.y = y;
    ev.xStart = it->second.xStart;
    ev.yStart = it->second.yStart;
    ev.timeMs = timeMs;
    ev.startedOn = it->second.startedOn.lock().get();

    // Tests the flag and not the pointer: when the focused object is gone, the touch's events
    // reach nobody instead of falling back to what lies under the finger.
    if (it->second.hasFocus) {
        if (auto f = it->second.focus.lock()) {
            offer(*f, ev);
        }
    } else {
        for (auto& o : offerOrder(x, y)) {
            // An earlier listener in the same pass may have removed this object.
            if (o->isRemoved() || !offer(*o, ev)) continue;
            // Looked up again because the listener may have caused the record to be erased.
            if (phase == TouchPhase::Began)
                if (auto t = touches_.find(id); t != touches_.end()) t->second.startedOn = o;
            break;
        }
    }

    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        auto t = touches_.find(id);
        float xs = t != touches_.end() ? t->second.xStart : x, ys = t != touches_.end() ? t->second.yStart : y;
        // Erased before the tap goes out, so tap listeners no longer find this touch among the
        // active ones.
        if (t != touches_.end()) touches_.erase(t);
        // Compares the start and end points alone, whatever path lay between. A move of 6 across
        // and 8 down is exactly 10 and still a tap. It is sent whether or not the touch was
        // consumed or had focus.
        if (phase == TouchPhase::Ended && std::hypot(x - xs, y - ys) <= kTapSlop) deliverTap(x, y, timeMs);
    }
}

void TouchRouter::deliverTap(float x, float y, double timeMs) {
    TapEvent ev;
    ev.x = x;
    ev.y = y;
    ev.timeMs = timeMs;
    for (auto& o : offerOrder(x, y))
        if (!o->isRemoved() && offerTap(*o, ev)) return;
}

bool KeyRouter::dispatch(const KeyEvent& ev) {
    bool consumed = false;
    if (handler_) {
        // Copied so that the handler can install another one while it runs.
        auto h = handler_;
        if (errors_) errors_->guard("key listener", [&] { consumed = h(ev); });
        else consumed = h(ev);
    }
    // Also reached when no handler is set or the handler threw, as consumed is then still false.
    if (!consumed && ev.keyName == "back" && ev.phase == "up") quit_ = true;
    return consumed;
}

}  // namespace eng
