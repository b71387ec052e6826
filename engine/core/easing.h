#pragma once
#include <string_view>

// Easing functions: progress f(t) for normalised time t in [0, 1], f(0) = 0 and f(1) = 1.
namespace eng::easing {

using Fn = double (*)(double);

double linear(double t);
double inQuad(double t);
double outQuad(double t);
double inOutQuad(double t);
double inSine(double t);
double outSine(double t);
double inOutSine(double t);
double inCubic(double t);
double outCubic(double t);
double inOutCubic(double t);
double inExpo(double t);
double outExpo(double t);
double inOutExpo(double t);
double inBack(double t);
double outBack(double t);
double inOutBack(double t);
double inElastic(double t);
double outElastic(double t);
double inOutElastic(double t);
double inBounce(double t);
double outBounce(double t);
double inOutBounce(double t);
// 0 to 1 and back to 0.
double continuousLoop(double t);

// By the usual name ("outQuad"); nullptr for an unknown name.
Fn byName(std::string_view name);

}  // namespace eng::easing
