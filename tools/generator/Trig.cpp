#include "tools/generator/Trig.h"

#include <cmath>

namespace Qx {
namespace {

// Taylor series, used only within a quarter of pi of zero where a dozen
// terms reach double precision.
double SineSeries(double x) {
    double square = x * x;
    double term = x;
    double sum = x;
    for (int k = 1; k <= 10; ++k) {
        term *= -square / double((2 * k) * (2 * k + 1));
        sum += term;
    }
    return sum;
}

double CosineSeries(double x) {
    double square = x * x;
    double term = 1.0;
    double sum = 1.0;
    for (int k = 1; k <= 10; ++k) {
        term *= -square / double((2 * k - 1) * (2 * k));
        sum += term;
    }
    return sum;
}

}  // namespace

double Sine(double radians) {
    // Into [-pi, pi), then folded into [-pi/2, pi/2] by sin(pi - x) = sin(x);
    // beyond a quarter of pi the cosine series of the complement is closer,
    // and it makes sin(pi/2) exactly 1.
    double turns = std::floor((radians + kPi) / (2.0 * kPi));
    double x = radians - turns * 2.0 * kPi;
    if (x > kPi / 2.0) x = kPi - x;
    if (x < -kPi / 2.0) x = -kPi - x;
    if (x > kPi / 4.0) return CosineSeries(kPi / 2.0 - x);
    if (x < -kPi / 4.0) return -CosineSeries(kPi / 2.0 + x);
    return SineSeries(x);
}

double Cosine(double radians) { return Sine(radians + kPi / 2.0); }

}  // namespace Qx
