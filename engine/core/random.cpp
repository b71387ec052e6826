#include "engine/core/random.h"

#include <cmath>
#include <utility>

#include "engine/core/clock.h"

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

namespace {
uint64_t splitmix(uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::reseedFromClock(const Clock& clock) {
    if (wallClock_) {
        gen_.seed(static_cast<uint64_t>(clock.wallSeconds()));
        return;
    }
    // Whole seconds as on the wall clock: re-seeds within one second still repeat each other's draws.
    const auto seconds = static_cast<uint64_t>(std::floor(clock.nowMs() / 1000.0));
    gen_.seed(splitmix(runSeed_ ^ splitmix(seconds)));
}

uint64_t deriveSeed(const Random& from, std::string_view name) {
    Random peek = from;
    uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a of the name
    for (unsigned char c : name) h = (h ^ c) * 0x100000001B3ull;
    return splitmix(uint64_t(peek.between(1, 0x7fffffff)) ^ splitmix(h));
}

double Random::unit() { return static_cast<double>(gen_() >> 11) * (1.0 / 9007199254740992.0); }

}  // namespace eng
