#pragma once

namespace Qx {

// Sine and cosine from plain double arithmetic (a range reduction and a
// series), so the generated geometry does not depend on a platform's maths
// library: every IEEE machine computes the same bits and writes the same
// files.
constexpr double kPi = 3.14159265358979323846;

double Sine(double radians);
double Cosine(double radians);

}  // namespace Qx
