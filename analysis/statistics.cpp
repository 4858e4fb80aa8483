#include "statistics.h"

#include <math.h>

#include <cmath>
#include <limits>

#include "number_text.h"

namespace velmora {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// log Gamma without the global sign variable std::lgamma writes, so the
// figures may be computed on any thread.
double LogGamma(double x) {
  int sign = 0;
  return ::lgamma_r(x, &sign);
}

// The continued fraction of I_x(a, b), evaluated by the modified Lentz
// method; it converges quickly for x < (a + 1) / (a + b + 2). The number of
// terms grows with the square root of the larger parameter, so the limit is
// generous: millions of runs still converge.
double BetaContinuedFraction(double a, double b, double x) {
  constexpr int kMaxTerms = 100000;
  constexpr double kEpsilon = 1e-16;
  constexpr double kTiny = 1e-300;
  const double qab = a + b;
  const double qap = a + 1.0;
  const double qam = a - 1.0;
  double c = 1.0;
  double d = 1.0 - qab * x / qap;
  if (std::fabs(d) < kTiny)
    d = kTiny;
  d = 1.0 / d;
  double h = d;
  for (int m = 1; m <= kMaxTerms; ++m) {
    const double m2 = 2.0 * m;
    // The even step.
    double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
    d = 1.0 + aa * d;
    if (std::fabs(d) < kTiny)
      d = kTiny;
    c = 1.0 + aa / c;
    if (std::fabs(c) < kTiny)
      c = kTiny;
    d = 1.0 / d;
    h *= d * c;
    // The odd step.
    aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
    d = 1.0 + aa * d;
    if (std::fabs(d) < kTiny)
      d = kTiny;
    c = 1.0 + aa / c;
    if (std::fabs(c) < kTiny)
      c = kTiny;
    d = 1.0 / d;
    const double step = d * c;
    h *= step;
    if (std::fabs(step - 1.0) < kEpsilon)
      break;
  }
  return h;
}

}  // namespace

double RegularizedIncompleteBeta(double a, double b, double x) {
  if (!(a > 0.0) || !(b > 0.0) || !(x >= 0.0) || !(x <= 1.0) || std::isinf(a) || std::isinf(b))
    return kNaN;
  if (x == 0.0)
    return 0.0;
  if (x == 1.0)
    return 1.0;
  // x^a (1 - x)^b / B(a, b), in logarithms so that large a and b do not
  // overflow.
  const double logFront =
      LogGamma(a + b) - LogGamma(a) - LogGamma(b) + a * std::log(x) + b * std::log1p(-x);
  const double front = std::exp(logFront);
  // The fraction converges fast on the lower side of the distribution's
  // bulk; above it, I_x(a, b) = 1 - I_(1-x)(b, a).
  if (x < (a + 1.0) / (a + b + 2.0))
    return front * BetaContinuedFraction(a, b, x) / a;
  return 1.0 - front * BetaContinuedFraction(b, a, 1.0 - x) / b;
}

double FSurvival(double f, double d1, double d2) {
  if (std::isnan(f) || !(d1 > 0.0) || !(d2 > 0.0) || std::isinf(d1) || std::isinf(d2))
    return kNaN;
  if (f <= 0.0)
    return 1.0;
  if (std::isinf(f))
    return 0.0;
  // The upper tail as the lower tail of a beta variable, so that small
  // p-values keep their relative precision.
  return RegularizedIncompleteBeta(d2 / 2.0, d1 / 2.0, d2 / (d2 + d1 * f));
}

double StudentTQuantile(double probability, double df) {
  if (!(probability > 0.0) || !(probability < 1.0) || !(df > 0.0) || std::isinf(df))
    return kNaN;
  if (probability == 0.5)
    return 0.0;
  if (probability < 0.5)
    return -StudentTQuantile(1.0 - probability, df);
  // P(|T| <= t) = I_y(1/2, df/2) with y = t^2 / (df + t^2); the function
  // rises with y, so halving the interval finds y to the last bit. The
  // interval is [0, 1] in y, which covers every t.
  const double target = 2.0 * probability - 1.0;
  double lo = 0.0;
  double hi = 1.0;
  for (int i = 0; i < 2000; ++i) {
    const double mid = lo + (hi - lo) / 2.0;
    if (mid <= lo || mid >= hi)
      break;
    if (RegularizedIncompleteBeta(0.5, df / 2.0, mid) < target) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  const double y = lo + (hi - lo) / 2.0;
  if (y >= 1.0)
    return std::numeric_limits<double>::infinity();
  return std::sqrt(df * y / (1.0 - y));
}

std::string FormatPValue(double p) {
  if (std::isnan(p))
    return "p unknown";
  if (p < 0.001)
    return "p < 0.001";
  if (p < 0.0095)
    return "p = " + FixedDecimals(p, 3);
  if (p >= 0.995)
    return "p > 0.99";
  const std::string text = FixedDecimals(p, 2);
  if (p < 0.05 && text == "0.05")
    return "p < 0.05";
  return "p = " + text;
}

}  // namespace velmora
