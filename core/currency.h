// Fixed-point number type of every time, average and score.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace velmora {

// A signed 64-bit count of ten-thousandths: 3.4560 s is stored as 34560.
// Sums are exact while they fit; a result beyond the int64 range saturates
// at the nearest limit instead (times come from files, timers and typing, so
// any value can arrive). The only rounding is in DividedBy and
// TextToCurrency.
class Currency {
 public:
  static constexpr int64_t kScale = 10000;
  static constexpr int64_t kMaxRaw = INT64_MAX;
  static constexpr int64_t kMinRaw = INT64_MIN;

  constexpr Currency() = default;
  static constexpr Currency FromRaw(int64_t raw) { return Currency(raw); }
  static constexpr Currency FromWhole(int64_t whole) {
    int64_t raw = 0;
    if (__builtin_mul_overflow(whole, kScale, &raw))
      raw = whole < 0 ? kMinRaw : kMaxRaw;
    return Currency(raw);
  }

  constexpr int64_t Raw() const { return raw_; }

  constexpr Currency operator+(Currency o) const {
    int64_t raw = 0;
    if (__builtin_add_overflow(raw_, o.raw_, &raw))
      raw = o.raw_ < 0 ? kMinRaw : kMaxRaw;
    return Currency(raw);
  }
  constexpr Currency operator-(Currency o) const {
    int64_t raw = 0;
    if (__builtin_sub_overflow(raw_, o.raw_, &raw))
      raw = o.raw_ < 0 ? kMaxRaw : kMinRaw;
    return Currency(raw);
  }
  constexpr Currency operator-() const { return Currency() - *this; }
  constexpr Currency& operator+=(Currency o) { return *this = *this + o; }
  constexpr Currency& operator-=(Currency o) { return *this = *this - o; }
  constexpr auto operator<=>(const Currency&) const = default;

  // This value divided by a whole number, rounded to the nearest
  // ten-thousandth with exact halves going to the even neighbour.
  // A divisor of 0 gives 0.
  Currency DividedBy(int64_t divisor) const;

 private:
  constexpr explicit Currency(int64_t raw) : raw_(raw) {}
  int64_t raw_ = 0;
};

// An exact running total of Currency values, wide enough for any number of
// them that fits in memory. Only the results saturate at the int64 limits,
// so an average of huge times is still right.
class CurrencySum {
 public:
  void Add(Currency value) { total_ += value.Raw(); }
  void Subtract(Currency value) { total_ -= value.Raw(); }
  bool IsPositive() const { return total_ > 0; }
  // The total, saturated at the int64 limits.
  Currency Total() const;
  // The total divided by a whole number, rounded half to even, saturated;
  // 0 for a divisor of 0.
  Currency DividedBy(int64_t divisor) const;

 private:
  __extension__ typedef __int128 Wide;
  Wide total_ = 0;
};

// Integer division rounded half to even (divisor != 0).
int64_t DivideHalfEven(int64_t numerator, int64_t denominator);

// Reads a decimal number: leading and trailing spaces, optional sign, digits
// with an optional separator and fraction (at least one digit in all), an
// optional exponent. Anything else, or a value outside the range, gives
// `fallback`. Rounded to four decimals, exact halves to even.
Currency TextToCurrency(const std::string& text, Currency fallback, char decimalSeparator = '.');

// Shortest plain decimal text with at most four decimals: 3.4560 -> "3.456".
std::string CurrencyToText(Currency value, char decimalSeparator = '.');

}  // namespace velmora
