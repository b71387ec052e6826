/*
 * Rotates a loop by whole frames, so its length and channel interleaving stay intact. The start
 * chosen has the least slope in, slope out and half level, summed over the channels.
 */
#include "tools/assetgen/loop_seam.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace assetgen {

void startAtQuietestPoint(Sound& s) {
    const size_t n = s.frames(), ch = size_t(s.channels);
    if (n < 3) return;
    auto at = [&](size_t frame, size_t c) { return double(s.samples[(frame % n) * ch + c]); };
    size_t best = 0;
    double bestCost = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < n; ++i) {
        double cost = 0;
        for (size_t c = 0; c < ch; ++c) {
            // Adding n - 1 steps back a frame without taking the unsigned index below zero at i =
            // 0.
            double prev = at(i + n - 1, c), here = at(i, c), next = at(i + 1, c);
            cost += std::fabs(here - prev) + std::fabs(next - here) + 0.5 * std::fabs(here);
        }
        if (cost < bestCost) bestCost = cost, best = i;
    }
    std::rotate(s.samples.begin(), s.samples.begin() + long(best * ch), s.samples.end());
}

}  // namespace assetgen
