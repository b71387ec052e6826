#pragma once
#include <cstdint>

namespace eng {

// A generational handle into a slot table. Zero is "none". A handle whose slot was reused reads as
// stale, so cancelling a finished timer or transition does nothing.
template <class Tag>
struct Handle {
    uint32_t index = 0;  // slot + 1
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    friend bool operator==(Handle a, Handle b) = default;
};

}  // namespace eng
