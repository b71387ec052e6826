/*
 * Keeps a group's ordered child list in step with each child's parent_ pointer, and works out the
 * box those children fill. Insertions, moves between groups and removals go through insertAt,
 * remove and removeAll; the two reorder methods change only the order. indexOf does the lookup for
 * the rest, by linear search on the pointer.
 */
#include "engine/display/group.h"

#include <algorithm>
#include <atomic>

namespace eng {

namespace {
std::atomic<uint64_t> gInsertions{0};
}  // namespace

uint64_t Group::insertions() { return gInsertions.load(std::memory_order_relaxed); }

// A child may outlive the group through a shared_ptr held elsewhere, so its parent_ must not be
// left pointing here.
Group::~Group() {
    for (auto& c : children_) c->parent_ = nullptr;
}

// index counts slots before the child is taken out. With A, B, C, insertAt(3, A) erases A at 0,
// lowers the index to 2 and gives B, C, A.
void Group::insertAt(size_t index, std::shared_ptr<DisplayObject> child) {
    if (!child || child.get() == this) return;
    gInsertions.fetch_add(1, std::memory_order_relaxed);
    if (child->parent_ == this) {
        // Re-inserting moves within the group.
        int at = indexOf(child.get());
        children_.erase(children_.begin() + at);
        if (index > static_cast<size_t>(at)) --index;
    } else if (child->parent_) {
        auto keep = child;  // detach without freeing
        Group* old = child->parent_;
        old->children_.erase(old->children_.begin() + old->indexOf(child.get()));
    }
    child->parent_ = this;
    // Clamped only now, because taking the child out may have shortened this list.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

void Group::remove(DisplayObject* child) {
    int i = indexOf(child);
    if (i < 0) return;
    std::shared_ptr<DisplayObject> keep = children_[i];  // freed when the caller's last use ends
    children_.erase(children_.begin() + i);
    keep->markRemoved();
}

void Group::removeAll() {
    auto old = std::move(children_);
    children_.clear();
    for (auto& c : old) c->markRemoved();
}

std::shared_ptr<DisplayObject> Group::childShared(const DisplayObject* c) const {
    int i = indexOf(c);
    return i < 0 ? nullptr : children_[i];
}

int Group::indexOf(const DisplayObject* c) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == c) return static_cast<int>(i);
    return -1;
}

void Group::moveToFront(DisplayObject* c) {
    int i = indexOf(c);
    if (i < 0) return;
    auto keep = children_[i];
    children_.erase(children_.begin() + i);
    children_.push_back(std::move(keep));
}

void Group::moveToBack(DisplayObject* c) {
    int i = indexOf(c);
    if (i < 0) return;
    auto keep = children_[i];
    children_.erase(children_.begin() + i);
    children_.insert(children_.begin(), std::move(keep));
}

Bounds Group::localBounds() const {
    Bounds b;
    for (auto& c : children_) b.add(c->localMatrix().map(c->localBounds()));
    if (anchorChildren && !b.empty()) {
        // localMatrix already shifts by the anchor offset; report bounds in the shifted space.
        return b;
    }
    return b;
}

// Children spanning x 10 to 50 with anchorX 0.5 give -(10 + 20) = -30, which brings their middle
// to 0.
Vec2 Group::childrenAnchorOffset() const {
    Bounds b;
    for (auto& c : children_) b.add(c->localMatrix().map(c->localBounds()));
    if (b.empty()) return {0, 0};
    return {-(b.xMin + anchorX * b.width()), -(b.yMin + anchorY * b.height())};
}

float* Container::property(std::string_view n) {
    if (n == "width") return &width;
    if (n == "height") return &height;
    return DisplayObject::property(n);
}

}  // namespace eng
