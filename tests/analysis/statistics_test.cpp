// The distributions against SciPy 1.10.1 (Debian 12's python3-scipy). The
// expected figures were printed by
//   scipy.special.betainc(a, b, x), scipy.stats.f.sf(f, d1, d2),
//   scipy.stats.t.ppf(p, df)
// with repr() and pasted here; SciPy is not needed to run the tests.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "statistics.h"

namespace velmora {
namespace {

// Infinite arguments play two roles below: an infinite shape or degrees of freedom must give NaN,
// while an infinite F statistic must give exactly 0.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Relative agreement; the figures are used with at most four digits, so
// 1e-9 leaves the computation room without letting a wrong formula through.
void ExpectClose(double actual, double expected, double relative = 1e-9) {
  // The tolerance scales with the expected value, so the 1.8e-26 tail is held to about 1.8e-35
  // rather than to an absolute bound that any tiny number would meet; an expected value of exactly
  // 0 would allow no difference at all.
  EXPECT_NEAR(actual, expected, std::fabs(expected) * relative) << "expected " << expected;
}

// One row: shape parameters a and b, the point x in [0, 1], and the regularized value expected
// there.
struct BetaCase {
  double a, b, x, expected;
};

TEST(IncompleteBeta, AgreesWithScipy) {
  const BetaCase cases[] = {
      {0.5, 0.5, 0.3, 0.3690101195655454},
      {2, 3, 0.4, 0.5247999999999999},
      {50, 60, 0.45, 0.4642352914306064},
      {8000, 8000, 0.505, 0.8970505206134589},  // large parameters: many fraction terms
      {0.5, 1000, 0.001, 0.8427527257339249},
      {5, 0.5, 0.99, 0.7571581091015623},
      {1, 1, 0.25, 0.25},
      {30000, 2, 0.9999, 0.19911840147284454},
  };
  for (const BetaCase& c : cases) {
    // The trace names the arguments, so a failure inside the loop can be told from the others.
    SCOPED_TRACE(::testing::Message() << "I(" << c.a << ", " << c.b << ", " << c.x << ")");
    ExpectClose(RegularizedIncompleteBeta(c.a, c.b, c.x), c.expected);
  }
}

// The ends are compared exactly, not within a tolerance: x = 0 must give 0 and x = 1 must give 1.
TEST(IncompleteBeta, EndsAndBadArguments) {
  EXPECT_EQ(RegularizedIncompleteBeta(2, 3, 0), 0);
  EXPECT_EQ(RegularizedIncompleteBeta(2, 3, 1), 1);
  // Each tuple breaks one rule: a and b must be positive and finite, and x must lie in [0, 1].
  // Breaking any of them, or passing a NaN x, must give NaN rather than a clamped value.
  for (auto [a, b, x] : {std::tuple{0.0, 1.0, 0.5},
                         {1.0, -1.0, 0.5},
                         {1.0, 1.0, -0.1},
                         {1.0, 1.0, 1.5},
                         {kInf, 1.0, 0.5},
                         {1.0, 1.0, std::nan("")}}) {
    EXPECT_TRUE(std::isnan(RegularizedIncompleteBeta(a, b, x))) << a << " " << b << " " << x;
  }
}

// An F statistic, its numerator and denominator degrees of freedom, and the expected upper-tail
// probability.
struct FCase {
  double f, d1, d2, expected;
};

// With d1 = 1 and d2 = 1e6, F behaves as the square of a standard normal, so P(F > 4) is close to
// P(|Z| > 2), about 0.0455, as the last row shows.
TEST(FSurvival, AgreesWithScipy) {
  const FCase cases[] = {
      {2.5, 3, 20, 0.0888437519376892},     {1.2, 7, 16000, 0.29871911720863276},
      {0.5, 1, 1, 0.6081734479693929},      {30, 2, 5, 0.001641124840903045},
      {80, 3, 100, 1.8086706681485484e-26},  // a tiny tail keeps its relative precision
      {4.0, 1, 1e6, 0.04550053386037625},
  };
  for (const FCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "F " << c.f << " (" << c.d1 << ", " << c.d2 << ")");
    ExpectClose(FSurvival(c.f, c.d1, c.d2), c.expected);
  }
}

// F at or below zero leaves the whole distribution above it, so the result is 1. An infinite F
// leaves nothing above it, so the result is 0. A NaN F or non-positive degrees of freedom give
// NaN.
TEST(FSurvival, EndsAndBadArguments) {
  EXPECT_EQ(FSurvival(0, 3, 20), 1);
  EXPECT_EQ(FSurvival(-2, 3, 20), 1);
  EXPECT_EQ(FSurvival(kInf, 3, 20), 0);
  EXPECT_TRUE(std::isnan(FSurvival(std::nan(""), 3, 20)));
  EXPECT_TRUE(std::isnan(FSurvival(2, 0, 20)));
  EXPECT_TRUE(std::isnan(FSurvival(2, 3, -1)));
}

struct TCase {
  double p, df, expected;
};

// At df = 1 the 0.975 quantile is tan(0.475π), about 12.706, and the rows fall toward 1.96 as df
// grows. A fractional df of 0.5 must also work, and p below 0.5 gives a negative quantile.
TEST(StudentTQuantile, AgreesWithScipy) {
  const TCase cases[] = {
      {0.975, 1, 12.706204736432095},   {0.975, 2, 4.302652729911275},
      {0.975, 3, 3.182446305284263},    {0.975, 5, 2.5705818366147395},
      {0.975, 10, 2.2281388519649385},  {0.975, 30, 2.0422724563012373},
      {0.975, 100, 1.9839715184496334}, {0.975, 1999, 1.9611514201705613},
      {0.975, 1e6, 1.9599663568141066}, {0.6, 4, 0.2707222947059493},
      {0.999, 7, 4.785289628649168},    {0.025, 9, -2.262157162740992},
      {0.975, 0.5, 164.55767352096103},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "t(" << c.p << ", " << c.df << ")");
    ExpectClose(StudentTQuantile(c.p, c.df), c.expected);
  }
}

// p = 0.5 is the median and must be exactly 0. p of 0 or 1 would need an infinite quantile, and a
// df that is zero, negative or infinite is refused; all of these give NaN.
TEST(StudentTQuantile, MiddleAndBadArguments) {
  EXPECT_EQ(StudentTQuantile(0.5, 7), 0);
  for (auto [p, df] : {std::pair{0.0, 5.0}, {1.0, 5.0}, {0.9, 0.0}, {0.9, -3.0}, {0.9, kInf}}) {
    EXPECT_TRUE(std::isnan(StudentTQuantile(p, df))) << p << " " << df;
  }
}

// Below 0.001 the text reads "p < 0.001", below 0.01 it uses three decimals, and elsewhere two,
// with trailing zeros dropped, so 0.0096 reads "p = 0.01". 0.0496 would round to 0.05 and reads "p
// < 0.05", while 0.0504 reads "p = 0.05". From 0.995 the text reads "p > 0.99", and NaN reads "p
// unknown".
TEST(FormatPValue, ReadsAsAPersonWouldWriteIt) {
  const std::pair<double, const char*> cases[] = {
      {0, "p < 0.001"},      {0.00099, "p < 0.001"},
      {0.001, "p = 0.001"},  {0.0042, "p = 0.004"},
      {0.0094, "p = 0.009"}, {0.0096, "p = 0.01"},
      {0.03, "p = 0.03"},    {0.0449, "p = 0.04"},
      {0.0496, "p < 0.05"},  {0.05, "p = 0.05"},
      {0.0504, "p = 0.05"},  {0.41, "p = 0.41"},
      {0.9949, "p = 0.99"},  {0.995, "p > 0.99"},
      {1, "p > 0.99"},       {std::nan(""), "p unknown"},
  };
  for (const auto& [p, text] : cases)
    EXPECT_EQ(FormatPValue(p), text) << p;
}

}  // namespace
}  // namespace velmora
