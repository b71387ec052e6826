#include "engine/core/random.h"

#include <utility>

namespace eng {

int Random::between(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    // Rejection sampling by hand: the standard distributions differ between library vendors, and a
    // seeded scripted run must pick the same numbers everywhere.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    const uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t r;
    do r = gen_();
    while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(r % span));
}

double Random::unit() { return static_cast<double>(gen_() >> 11) * (1.0 / 9007199254740992.0); }

}  // namespace eng
