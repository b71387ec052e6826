/*
 * Maps normalised time to progress through plain, stateless formulas, so each curve may be called
 * in any order. Most families come as in, out and in-out forms, the last joining two half-size
 * curves at t = 0.5. The lookup at the end turns a name into a pointer to one of these functions.
 * Inputs are not clamped in general, and the back and elastic curves leave the range 0 to 1 on the
 * way.
 */
#include "engine/core/easing.h"

#include <cmath>
#include <numbers>

namespace eng::easing {
namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kBackS = 1.70158;
constexpr double kElasticPeriod = 0.3;
constexpr double kElasticInOutPeriod = 0.45;
}  // namespace

double linear(double t) { return t; }
double inQuad(double t) { return t * t; }
double outQuad(double t) { return 1.0 - (1.0 - t) * (1.0 - t); }
// Both halves meet at 0.5. For t = 0.75, u is 0.5 and the result is 1 - 0.25 / 2 = 0.875.
double inOutQuad(double t) {
    if (t < 0.5) return 2.0 * t * t;
    double u = 2.0 - 2.0 * t;
    return 1.0 - u * u / 2.0;
}
double inSine(double t) { return 1.0 - std::cos(kPi * t / 2.0); }
double outSine(double t) { return std::sin(kPi * t / 2.0); }
double inOutSine(double t) { return (1.0 - std::cos(kPi * t)) / 2.0; }
double inCubic(double t) { return t * t * t; }
double outCubic(double t) {
    double u = t - 1.0;
    return u * u * u + 1.0;
}
double inOutCubic(double t) {
    if (t < 0.5) return 4.0 * t * t * t;
    double u = 2.0 * t - 2.0;
    return u * u * u / 2.0 + 1.0;
}
// The power alone gives 2^-10, about 0.001, at t = 0, so the start is pinned to exactly 0; outExpo
// pins its end for the same reason.
double inExpo(double t) { return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0)); }
double outExpo(double t) { return t >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t); }
double inOutExpo(double t) {
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    if (t < 0.5) return std::pow(2.0, 20.0 * t - 10.0) / 2.0;
    return (2.0 - std::pow(2.0, 10.0 - 20.0 * t)) / 2.0;
}
// Dips below 0 before rising: at t = 0.5 it gives 0.25 * (1.35079 - 1.70158), about -0.088.
double inBack(double t) { return t * t * ((kBackS + 1.0) * t - kBackS); }
double outBack(double t) {
    double u = t - 1.0;
    return u * u * ((kBackS + 1.0) * u + kBackS) + 1.0;
}
double inOutBack(double t) {
    const double s = kBackS * 1.525;
    double u = 2.0 * t;
    if (u < 1.0) return u * u * ((s + 1.0) * u - s) / 2.0;
    u -= 2.0;
    return (u * u * ((s + 1.0) * u + s) + 2.0) / 2.0;
}
double inElastic(double t) {
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    // A quarter-period shift puts the sine at its peak when u = 0, so the curve reaches 1 without
    // a jump at the end.
    const double p = kElasticPeriod, sigma = p / 4.0;
    double u = t - 1.0;
    return -std::pow(2.0, 10.0 * u) * std::sin((u - sigma) * 2.0 * kPi / p);
}
double outElastic(double t) {
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    const double p = kElasticPeriod, sigma = p / 4.0;
    return std::pow(2.0, -10.0 * t) * std::sin((t - sigma) * 2.0 * kPi / p) + 1.0;
}
double inOutElastic(double t) {
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    const double p = kElasticInOutPeriod, sigma = p / 4.0;
    double u = 2.0 * t - 1.0;
    if (u < 0.0) return -0.5 * std::pow(2.0, 10.0 * u) * std::sin((u - sigma) * 2.0 * kPi / p);
    return 0.5 * std::pow(2.0, -10.0 * u) * std::sin((u - sigma) * 2.0 * kPi / p) + 1.0;
}
// Four parabolas that touch 1 at their joins. As k equals d squared, the first reaches 1 at t =
// 1/d; the later ones bottom out at 0.75, 0.9375 and 0.984375. For t = 0.5 the second applies: t
// becomes about -0.04545 and the result is 0.015625 + 0.75 = 0.765625.
double outBounce(double t) {
    const double k = 7.5625, d = 2.75;
    if (t < 1.0 / d) return k * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return k * t * t + 0.984375;
}
double inBounce(double t) { return 1.0 - outBounce(1.0 - t); }
double inOutBounce(double t) {
    if (t < 0.5) return (1.0 - outBounce(1.0 - 2.0 * t)) / 2.0;
    return outBounce(2.0 * t - 1.0) / 2.0 + 0.5;
}
double continuousLoop(double t) { return t < 0.5 ? 2.0 * t : 2.0 - 2.0 * t; }

Fn byName(std::string_view name) {
    struct Entry {
        std::string_view name;
        Fn fn;
    };
    static constexpr Entry kTable[] = {
        {"linear", linear},         {"inQuad", inQuad},           {"outQuad", outQuad},
        {"inOutQuad", inOutQuad},   {"inSine", inSine},           {"outSine", outSine},
        {"inOutSine", inOutSine},   {"inCubic", inCubic},         {"outCubic", outCubic},
        {"inOutCubic", inOutCubic}, {"inExpo", inExpo},           {"outExpo", outExpo},
        {"inOutExpo", inOutExpo},   {"inBack", inBack},           {"outBack", outBack},
        {"inOutBack", inOutBack},   {"inElastic", inElastic},     {"outElastic", outElastic},
        {"inOutElastic", inOutElastic}, {"inBounce", inBounce},   {"outBounce", outBounce},
        {"inOutBounce", inOutBounce},   {"continuousLoop", continuousLoop},
    };
    // The match is exact and case-sensitive, and callers must check for null before calling the
    // result.
    for (const auto& e : kTable)
        if (e.name == name) return e.fn;
    return nullptr;
}

}  // namespace eng::easing
