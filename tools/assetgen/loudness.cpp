#include "tools/assetgen/loudness.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace assetgen {

double loudnessDb(const Sound& s) {
    const size_t win = kRate / 20, n = s.frames();
    std::vector<double> power;
    for (size_t at = 0; at < n; at += win) {
        size_t end = std::min(n, at + win);
        double sum = 0;
        for (size_t i = at * s.channels; i < end * s.channels; ++i) sum += double(s.samples[i]) * s.samples[i];
        power.push_back(sum / double((end - at) * s.channels));
    }
    if (power.empty()) return -180;
    double loudest = *std::max_element(power.begin(), power.end()), sum = 0;
    int counted = 0;
    for (double p : power)
        if (p >= loudest / 100) sum += p, ++counted;
    return 10 * std::log10(std::max(sum / counted, 1e-18));
}

namespace {

// Gain per frame that keeps every sample under `ceiling`: the least needed gain within +-reach frames,
// then averaged over the same reach, so the gain glides and still covers each peak it was lowered for.
std::vector<double> limiterGain(const Sound& s, double ceiling, bool loop) {
    const long n = long(s.frames()), reach = long(0.003 * kRate);
    std::vector<double> need(static_cast<size_t>(n), 1.0);
    for (long i = 0; i < n; ++i)
        for (int c = 0; c < s.channels; ++c) {
            double a = std::fabs(s.samples[size_t(i * s.channels + c)]);
            if (a > ceiling) need[size_t(i)] = std::min(need[size_t(i)], ceiling / a);
        }
    auto at = [&](const std::vector<double>& v, long i) {
        if (loop) return v[size_t(((i % n) + n) % n)];
        return v[size_t(std::clamp(i, 0L, n - 1))];
    };
    // sliding minimum, then a sliding mean (both over 2 * reach + 1 frames)
    std::vector<double> low(static_cast<size_t>(n));
    std::deque<long> q;
    for (long i = -reach; i < n + reach; ++i) {
        long j = i + reach;
        while (!q.empty() && at(need, q.back()) >= at(need, j)) q.pop_back();
        q.push_back(j);
        while (q.front() < i - reach) q.pop_front();
        if (i >= 0 && i < n) low[size_t(i)] = at(need, q.front());
    }
    std::vector<double> gain(static_cast<size_t>(n));
    double sum = 0;
    for (long k = -reach; k <= reach; ++k) sum += at(low, k);
    for (long i = 0; i < n; ++i) {
        gain[size_t(i)] = sum / double(2 * reach + 1);
        sum += at(low, i + 1 + reach) - at(low, i - reach);
    }
    return gain;
}

}  // namespace

void levelTo(Sound& s, double targetDb, bool loop) {
    const double ceiling = std::pow(10.0, kPeakCeilingDb / 20);
    // limiting lowers the loudness a little: a few rounds of scale-then-limit settle on the target
    for (int round = 0; round < 4; ++round) {
        double g = std::pow(10.0, (targetDb - loudnessDb(s)) / 20);
        for (float& v : s.samples) v = float(v * g);
        std::vector<double> gain = limiterGain(s, ceiling, loop);
        for (size_t i = 0; i < s.frames(); ++i)
            for (int c = 0; c < s.channels; ++c) s.samples[i * s.channels + c] = float(s.samples[i * s.channels + c] * gain[i]);
    }
    // the limiter's glide can leave a sample a hair above the ceiling: clamp those few
    for (float& v : s.samples) v = float(std::clamp(double(v), -ceiling, ceiling));
}

}  // namespace assetgen
