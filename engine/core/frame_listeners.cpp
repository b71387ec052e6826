/*
 * Keeps listeners in the order they were added and only flags removals. A run calls the live ones
 * by index, and the outermost run erases flagged entries at its end, so indexes stay valid while
 * listeners add, remove or start a nested run.
 */
#include "engine/core/frame_listeners.h"

#include <algorithm>

#include "engine/core/errors.h"

namespace eng {

FrameListeners::Id FrameListeners::add(Fn fn, const void* owner, Liveness alive) {
    Id id = next_++;
    entries_.push_back(Entry{id, owner, std::move(alive), std::move(fn)});
    return id;
}

void FrameListeners::remove(Id id) {
    for (auto& e : entries_)
        if (e.id == id) e.removed = true;
}

void FrameListeners::removeOwner(const void* owner) {
    // Null is the default owner, so matching it would remove every listener added without one.
    if (!owner) return;
    for (auto& e : entries_)
        if (e.owner == owner) e.removed = true;
}

void FrameListeners::clear() {
    for (auto& e : entries_) e.removed = true;
}

size_t FrameListeners::size() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e.removed; }));
}

bool FrameListeners::contains(Id id) const {
    return std::any_of(entries_.begin(), entries_.end(), [id](auto& e) { return e.id == id && !e.removed; });
}

void FrameListeners::run(double nowMs, ErrorSink* errors) {
    ++depth_;
    // The count is fixed up front, so listeners added during this run wait for the next.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].removed) continue;
        if (!entries_[i].alive.alive()) {
            entries_[i].removed = true;
            continue;
        }
        Fn fn = entries_[i].fn;  // a copy: the listener may remove itself or grow the list
        if (errors) errors->guard("enterFrame", [&] { fn(nowMs); });
        else fn(nowMs);
    }
    --depth_;
    // A nested run must not erase, as that would shift entries under the outer loop.
    if (depth_ == 0)
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](auto& e) { return e.removed; }),
                       entries_.end());
}

}  // namespace eng
