#pragma once
#include <cstdint>
#include <random>

namespace eng {

// Uniform whole numbers between two inclusive bounds, reproducible from a seed.
class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed) { gen_.seed(seed); }
    // Uniform in [lo, hi]; the bounds may come in either order.
    int between(int lo, int hi);
    // Uniform in [1, n], like a die with n faces; n < 1 gives 1.
    int upTo(int n) { return between(1, n < 1 ? 1 : n); }
    // Uniform in [0, 1).
    double unit();

private:
    std::mt19937_64 gen_;
};

}  // namespace eng
