#pragma once
#include <cstdint>
#include <random>
#include <string_view>

namespace eng {

class Clock;

// Uniform whole numbers between two inclusive bounds, reproducible from a seed.
class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    // Starts the stream anew from `seed`, which also becomes the seed the later re-seeds from the clock
    // derive from.
    void reseed(uint64_t seed) {
        runSeed_ = seed;
        gen_.seed(seed);
    }
    // The game's "re-seed from the clock's whole seconds". In real play that is the wall clock's whole
    // seconds. A run that keeps its seed (scripted, or started with a seed) mixes that seed with the
    // content time's whole seconds instead, so the run repeats and different seeds give different games.
    void reseedFromClock(const Clock& clock);
    // Real play: re-seeds follow the wall clock, as on a device.
    void followWallClock() { wallClock_ = true; }
    // Uniform in [lo, hi]; the bounds may come in either order.
    int between(int lo, int hi);
    // Uniform in [1, n], like a die with n faces; n < 1 gives 1.
    int upTo(int n) { return between(1, n < 1 ? 1 : n); }
    // Uniform in [0, 1).
    double unit();

private:
    std::mt19937_64 gen_;
    uint64_t runSeed_ = 1;
    bool wallClock_ = false;
};

// A seed for a stream of its own named `name`, taken from where `from` stands now without moving it:
// two streams taken at the same moment under different names differ, and `from` draws on as before.
uint64_t deriveSeed(const Random& from, std::string_view name);

}  // namespace eng
