#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/assetgen/audio.h"

// Small building blocks for the effects and the music: oscillators, envelopes, filtered noise.
namespace assetgen::synth {

constexpr double kTau = 6.283185307179586;

inline double sine(double phase) { return std::sin(kTau * phase); }
// Soft square and saw from a few harmonics: bright but never harsh.
inline double softSquare(double phase) {
    double v = 0;
    for (int k = 1; k <= 7; k += 2) v += std::sin(kTau * phase * k) / k;
    return v * 0.9;
}
inline double softSaw(double phase) {
    double v = 0;
    for (int k = 1; k <= 6; ++k) v += std::sin(kTau * phase * k) / k;
    return v * 0.6;
}
inline double triangle(double phase) {
    double p = phase - std::floor(phase);
    return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
}

// Attack/decay envelope: linear attack, exponential-ish fall to zero at length.
inline double envAD(double t, double attack, double length, double curve = 3.0) {
    if (t < 0 || t >= length) return 0;
    if (t < attack) return t / attack;
    double u = (t - attack) / (length - attack);
    return std::pow(1 - u, curve);
}
// Fade in and out over f seconds at both ends of length.
inline double envFade(double t, double length, double f) {
    if (t < 0 || t > length) return 0;
    return std::min({1.0, t / f, (length - t) / f});
}

struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed * 2654435761u + 1) {}
    double next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s & 0xffffff) / double(0xffffff);
    }
    double bi() { return next() * 2 - 1; }
};

// State-variable filter in trapezoidal form: stable for any cutoff, which may change every sample.
struct SVF {
    double ic1 = 0, ic2 = 0;
    double q = 0.7;
    double process(double in, double cutoff, double* high = nullptr, double* bandOut = nullptr) {
        double g = std::tan(M_PI * std::clamp(cutoff, 10.0, kRate * 0.45) / kRate), k = 1 / q;
        double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        double v3 = in - ic2, v1 = a1 * ic1 + a2 * v3, v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        if (high) *high = in - k * v1 - v2;
        if (bandOut) *bandOut = v1;
        return v2;
    }
};

struct OnePole {
    double y = 0;
    double lp(double x, double cutoff) {
        double a = 1 - std::exp(-kTau * cutoff / kRate);
        y += a * (x - y);
        return y;
    }
};

inline Sound mono(double seconds) {
    Sound s;
    s.channels = 1;
    s.samples.assign(size_t(seconds * kRate), 0.0f);
    return s;
}

// Scales to the given peak (soft and even loudness across effects) and fades the very ends.
inline void normalize(Sound& s, double peak, double edgeMs = 4) {
    double m = 1e-9;
    for (float v : s.samples) m = std::max(m, (double)std::fabs(v));
    double g = peak / m;
    size_t edge = size_t(edgeMs * kRate / 1000) * s.channels, n = s.samples.size();
    for (size_t i = 0; i < n; ++i) {
        double e = 1;
        if (edge > 0) e = std::min({1.0, double(i) / edge, double(n - 1 - i) / edge});
        s.samples[i] = float(s.samples[i] * g * e);
    }
}

}  // namespace assetgen::synth
