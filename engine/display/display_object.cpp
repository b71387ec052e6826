/*
 * Gives a display tree node its removal, its transforms and inherited look, and its lookup of
 * animatable floats by name. Matrices, alpha and visibility are worked out on each call by walking
 * the parent_ links, so nothing is cached that a move could leave stale. Two process-wide
 * counters, shared by all objects, record the choice about hidden textures for a renderer to poll.
 */
#include "engine/display/display_object.h"

#include <atomic>

#include "engine/display/group.h"

namespace eng {

namespace {
std::atomic<uint64_t> gKeepChanges{0};
std::atomic<int64_t> gNotKeeping{0};
}  // namespace

DisplayObject::~DisplayObject() {
    // Takes a dying object that had the choice off out of the count; gKeepChanges does not move
    // here.
    if (!keepsHiddenTextures_) gNotKeeping.fetch_sub(1, std::memory_order_relaxed);
}

void DisplayObject::setKeepsHiddenTextures(bool on) {
    // Repeating a value must not count twice, since the destructor subtracts only once.
    if (on == keepsHiddenTextures_) return;
    keepsHiddenTextures_ = on;
    gNotKeeping.fetch_add(on ? -1 : 1, std::memory_order_relaxed);
    gKeepChanges.fetch_add(1, std::memory_order_relaxed);
}

uint64_t DisplayObject::keepChanges() { return gKeepChanges.load(std::memory_order_relaxed); }
int64_t DisplayObject::notKeeping() { return gNotKeeping.load(std::memory_order_relaxed); }

const char* touchPhaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Cancelled: return "cancelled";
    }
    return "?";
}

void DisplayObject::removeSelf() {
    if (parent_) parent_->remove(this);
    else markRemoved();
}

void DisplayObject::toFront() {
    if (parent_) parent_->moveToFront(this);
}

void DisplayObject::toBack() {
    if (parent_) parent_->moveToBack(this);
}

void DisplayObject::markRemoved() {
    removed_ = true;
    parent_ = nullptr;
    // Liveness handles now read dead and targetId() gives null, even while a shared_ptr still
    // keeps the object in memory.
    alive_.reset();
    if (auto* g = dynamic_cast<Group*>(this))
        for (auto& c : g->children()) c->markRemoved();
}

Mat2D DisplayObject::localMatrix() const {
    Mat2D m = Mat2D::translate(x, y);
    // Points are scaled first, then turned, then moved: with x = 10, xScale = 2 and no rotation,
    // local 3 lands at 16.
    if (rotation != 0) m = m * Mat2D::rotate(rotation);
    if (xScale != 1 || yScale != 1) m = m * Mat2D::scale(xScale, yScale);
    // A Container has its own kind, so anchorChildren has no effect on it here.
    if (kind_ == Kind::Group) {
        auto* g = static_cast<const Group*>(this);
        if (g->anchorChildren) {
            Vec2 o = g->childrenAnchorOffset();
            m = m * Mat2D::translate(o.x, o.y);
        }
    }
    return m;
}

Mat2D DisplayObject::contentMatrix() const {
    Mat2D m = localMatrix();
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

float DisplayObject::worldAlpha() const {
    float a = alpha;
    for (const DisplayObject* p = parent_; p; p = p->parent_) a *= p->alpha;
    return a;
}

bool DisplayObject::worldVisible() const {
    for (const DisplayObject* p = this; p; p = p->parent_)
        if (!p->isVisible) return false;
    return true;
}

float* DisplayObject::property(std::string_view n) {
    if (n == "x") return &x;
    if (n == "y") return &y;
    if (n == "xScale") return &xScale;
    if (n == "yScale") return &yScale;
    if (n == "rotation") return &rotation;
    if (n == "alpha") return &alpha;
    if (n == "anchorX") return &anchorX;
    if (n == "anchorY") return &anchorY;
    if (n == "filter.amplitude") return &filter.amplitude;
    // These pointers lead into the current Mask, which setMask replaces, so look them up again
    // afterwards.
    if (mask) {
        if (n == "maskX") return &mask->x;
        if (n == "maskY") return &mask->y;
        if (n == "maskScaleX") return &mask->xScale;
        if (n == "maskScaleY") return &mask->yScale;
    }
    return nullptr;
}

}  // namespace eng
