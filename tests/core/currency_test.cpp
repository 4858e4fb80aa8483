/*
 * Checks the fixed-point Currency type, which the cases show holds values as whole ten-thousandths
 * (3.456 is raw 34560). It covers reading text with a fallback, writing the shortest text form,
 * dividing with half-to-even rounding, and arithmetic that stops at the int64 limits. CurrencySum
 * is checked as an exact running total whose Total and DividedBy results saturate only when read.
 */
#include "currency.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmora {
namespace {

// Raw -77 marks a fallback in the cases below, and no text those cases accept reads as it, so a
// fallback cannot pass for a read value.
const Currency kFallback = Currency::FromRaw(-77);

struct TextCase {
  const char* text;
  int64_t raw;  // -77: the fallback
};

class TextToCurrencyTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextToCurrencyTest, ReadsOrFallsBack) {
  const TextCase& c = GetParam();
  EXPECT_EQ(TextToCurrency(c.text, kFallback).Raw(), c.raw) << '"' << c.text << '"';
}

// Spaces around the number are trimmed, but a tab, carriage return or newline makes the text fall
// back. The largest text that fits is 922337203685477.5807, the int64 maximum, and one
// ten-thousandth more falls back. An exponent that overflows falls back, while one that underflows
// reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextToCurrencyTest,
    ::testing::Values(
        TextCase{"3.456", 34560}, TextCase{" 3.45 ", 34500}, TextCase{"3.45\r", -77},
        TextCase{"3.45\n", -77}, TextCase{"", -77}, TextCase{"   ", -77},
        TextCase{"2.34567", 23457},
        // exact halves at the fifth decimal go to the even neighbour
        TextCase{"2.34565", 23456}, TextCase{"2.34575", 23458}, TextCase{"2.345650001", 23457},
        TextCase{"-2.34565", -23456}, TextCase{".5", 5000}, TextCase{"5.", 50000},
        TextCase{".", -77}, TextCase{"+3", 30000}, TextCase{"-0.0001", -1}, TextCase{"-", -77},
        TextCase{"1e3", 10000000}, TextCase{"1.5E-2", 150}, TextCase{"2e+1", 200000},
        TextCase{"1e", -77}, TextCase{"e5", -77}, TextCase{"3,45", -77}, TextCase{"3.4.5", -77},
        TextCase{"0x10", -77}, TextCase{"\t3", -77}, TextCase{"00003.1", 31000},
        TextCase{"922337203685477.5807", std::numeric_limits<int64_t>::max()},
        TextCase{"922337203685477.5808", -77}, TextCase{"1e400", -77}, TextCase{"0e999999", 0},
        TextCase{"1e-999999", 0}, TextCase{"99999999999999999999999", -77}));

TEST(TextToCurrency, DecimalSeparatorIsAParameter) {
  EXPECT_EQ(TextToCurrency("3,45", kFallback, ',').Raw(), 34500);
  EXPECT_EQ(TextToCurrency("3.45", kFallback, ',').Raw(), -77);
}

// Trailing zeros after the point are dropped and a whole value has no point (30000 prints as 3);
// the int64 minimum prints all its digits.
TEST(CurrencyToText, ShortestPlainForm) {
  struct {
    int64_t raw;
    const char* text;
  } cases[] = {{34560, "3.456"},
               {30000, "3"},
               {0, "0"},
               {1, "0.0001"},
               {-1, "-0.0001"},
               {-34500, "-3.45"},
               {10, "0.001"},
               {123456789, "12345.6789"},
               {std::numeric_limits<int64_t>::min(), "-922337203685477.5808"}};
  for (const auto& c : cases) {
    EXPECT_EQ(CurrencyToText(Currency::FromRaw(c.raw)), c.text) << c.raw;
  }
  EXPECT_EQ(CurrencyToText(Currency::FromRaw(34560), ','), "3,456");
}

TEST(Currency, DividedByRoundsHalfToEven) {
  struct {
    int64_t raw, divisor, expected;
  } cases[] = {{62000, 3, 20667}, {5, 2, 2},  {7, 2, 4},  {-5, 2, -2}, {-7, 2, -4},
               {50000, 3, 16667}, {10, 4, 2}, {14, 4, 4}, {1, 0, 0},   {9, -2, -4}};
  for (const auto& c : cases) {
    EXPECT_EQ(Currency::FromRaw(c.raw).DividedBy(c.divisor).Raw(), c.expected)
        << c.raw << "/" << c.divisor;
  }
}

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// Results beyond the int64 range stop at the nearest limit; nothing wraps.
TEST(Currency, ArithmeticSaturatesAtTheLimits) {
  struct {
    int64_t a, b, sum, difference;
  } cases[] = {{kMax, 1, kMax, kMax - 1},  {kMax, kMax, kMax, 0},  {kMin, -1, kMin, kMin + 1},
               {kMin, kMin, kMin, 0},      {kMax, kMin, -1, kMax}, {kMin, kMax, -1, kMin},
               {-1, kMax, kMax - 1, kMin}, {0, kMin, kMin, kMax},  {30000, 25000, 55000, 5000}};
  for (const auto& c : cases) {
    Currency a = Currency::FromRaw(c.a);
    Currency b = Currency::FromRaw(c.b);
    EXPECT_EQ((a + b).Raw(), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ((a - b).Raw(), c.difference) << c.a << " - " << c.b;
    Currency s = a;
    s += b;
    EXPECT_EQ(s.Raw(), c.sum);
    s = a;
    s -= b;
    EXPECT_EQ(s.Raw(), c.difference);
  }
  // Negating the minimum has no int64 result, so it gives the maximum; FromWhole scales by 10000
  // and stops at either limit.
  EXPECT_EQ((-Currency::FromRaw(kMin)).Raw(), kMax);
  EXPECT_EQ((-Currency::FromRaw(kMax)).Raw(), kMin + 1);
  EXPECT_EQ(Currency::FromWhole(922337203685477).Raw(), 9223372036854770000);
  EXPECT_EQ(Currency::FromWhole(922337203685478).Raw(), kMax);
  EXPECT_EQ(Currency::FromWhole(-922337203685478).Raw(), kMin);
  EXPECT_EQ(Currency::FromRaw(kMin).DividedBy(-1).Raw(), kMax);
}

// A running total is exact however large; only its results saturate.
TEST(CurrencySum, ExactTotalSaturatedResults) {
  CurrencySum sum;
  EXPECT_FALSE(sum.IsPositive());
  EXPECT_EQ(sum.DividedBy(3).Raw(), 0);
  for (int i = 0; i < 3; ++i)
    sum.Add(Currency::FromRaw(kMax));
  EXPECT_TRUE(sum.IsPositive());
  EXPECT_EQ(sum.Total().Raw(), kMax);
  EXPECT_EQ(sum.DividedBy(3).Raw(), kMax);
  // Three times kMax over 4 is 6917529027641081855.25 and rounds to 6917529027641081855, which
  // kMax/4*3+2 gives without overflowing.
  EXPECT_EQ(sum.DividedBy(4).Raw(), kMax / 4 * 3 + 2);  // (3 * max) / 4, half to even
  EXPECT_EQ(sum.DividedBy(0).Raw(), 0);
  // The total is now exactly 2 * kMax, so halving it gives kMax even though Total alone reads as
  // kMax.
  sum.Subtract(Currency::FromRaw(kMax));
  EXPECT_EQ(sum.DividedBy(2).Raw(), kMax);
  CurrencySum low;
  low.Add(Currency::FromRaw(kMin));
  low.Add(Currency::FromRaw(kMin));
  EXPECT_EQ(low.Total().Raw(), kMin);
  EXPECT_EQ(low.DividedBy(2).Raw(), kMin);
  EXPECT_EQ(low.DividedBy(-2).Raw(), kMax);
}

}  // namespace
}  // namespace velmora
