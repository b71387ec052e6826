#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/liveness.h"

namespace eng {

// Per-frame ("enterFrame") listeners, run after timers and transitions. Adding or removing one from
// inside a listener is safe: removed ones stop at once, added ones start next frame.
class FrameListeners {
public:
    using Id = uint64_t;
    using Fn = std::function<void(double nowMs)>;

    // owner: an optional key to remove every listener of an object at once (null-safe removal).
    Id add(Fn fn, const void* owner = nullptr, Liveness alive = {});
    void remove(Id id);
    void removeOwner(const void* owner);
    void clear();
    size_t size() const;
    bool contains(Id id) const;

    void run(double nowMs, class ErrorSink* errors);

private:
    struct Entry {
        Id id;
        const void* owner;
        Liveness alive;
        Fn fn;
        bool removed = false;
    };
    std::vector<Entry> entries_;
    Id next_ = 1;
    int depth_ = 0;
};

}  // namespace eng
