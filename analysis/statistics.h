// The distributions behind the lane test: the regularized incomplete beta
// function, the F distribution's upper tail and Student's t quantiles.
#pragma once

#include <string>

namespace velmora {

// I_x(a, b) for a, b > 0 and 0 <= x <= 1; NaN for arguments outside.
double RegularizedIncompleteBeta(double a, double b, double x);

// P(F > f) for an F distribution with d1 and d2 degrees of freedom
// (d1, d2 > 0): 1 for f <= 0, 0 for f = +infinity, NaN for bad arguments.
double FSurvival(double f, double d1, double d2);

// The t with P(T <= t) = probability for Student's t distribution with
// `df` degrees of freedom (df > 0, 0 < probability < 1); NaN otherwise.
double StudentTQuantile(double probability, double df);

// A p-value as a person reads it: "p < 0.001", three decimals below 0.01
// ("p = 0.004"), two decimals up to 0.99 ("p = 0.03"), "p > 0.99" above.
// Rounding never carries a value across 0.05: just below it reads
// "p < 0.05", so the text agrees with the verdict taken at 0.05.
std::string FormatPValue(double p);

}  // namespace velmora
