/*
 * Implements the rounding and text conversion of the fixed-point Currency type. Division goes
 * through a 128-bit path, so the quotient of two int64 values, or of a 128-bit running total, is
 * rounded half to even before it saturates to int64. TextToCurrency scans the text into a digit
 * string and a decimal exponent. RoundDecimal then shifts that by four places, the ten-thousandths
 * scale, and rounds once, so no binary floating point touches the value. CurrencyToText splits the
 * raw count by kScale and trims trailing zeros.
 */
#include "currency.h"

#include <cstdint>
#include <limits>

namespace velmora {

// Wide enough for any product or remainder of two int64 values.
__extension__ typedef __int128 Int128;

namespace {

// Clamps a 128-bit result to the int64 range.
int64_t Saturated(Int128 value) {
  if (value > std::numeric_limits<int64_t>::max())
    return std::numeric_limits<int64_t>::max();
  if (value < std::numeric_limits<int64_t>::min())
    return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

// n / d rounded half to even, saturated (d != 0). |n| stays below 2^126, so
// neither the remainder nor twice it can overflow.
int64_t DivideWideHalfEven(Int128 n, Int128 d) {
  // Division truncates toward zero, and r takes n's sign. For 7/2: q=3 and r=1, so twiceRest=2
  // equals absDen and odd q goes up to 4. For 5/2, q=2 stays. For -7/2, q=-3 is odd, so it moves
  // away from zero to -4.
  Int128 q = n / d;
  Int128 r = n % d;
  Int128 twiceRest = 2 * (r < 0 ? -r : r);
  Int128 absDen = d < 0 ? -d : d;
  bool negative = (n < 0) != (d < 0);
  if (twiceRest > absDen || (twiceRest == absDen && (q % 2 != 0))) {
    q += negative ? -1 : 1;
  }
  return Saturated(q);
}

}  // namespace

int64_t DivideHalfEven(int64_t numerator, int64_t denominator) {
  // A zero denominator gives 0 instead of dividing.
  if (denominator == 0)
    return 0;
  return DivideWideHalfEven(numerator, denominator);
}

Currency CurrencySum::Total() const {
  return Currency::FromRaw(Saturated(total_));
}

Currency CurrencySum::DividedBy(int64_t divisor) const {
  if (divisor == 0)
    return Currency();
  // The 128-bit total is divided before saturating, so an average of values near the int64 limit
  // still comes out right.
  return Currency::FromRaw(DivideWideHalfEven(total_, divisor));
}

Currency Currency::DividedBy(int64_t divisor) const {
  return Currency(DivideHalfEven(raw_, divisor));
}

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Exact value digits x 10^exponent, rounded half to even to an integer;
// false when the magnitude does not fit into int64.
bool RoundDecimal(const std::string& digits, int64_t exponent, bool negative, int64_t& out) {
  constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  std::string kept = digits;
  bool roundUp = false;
  if (exponent < 0) {
    uint64_t drop = static_cast<uint64_t>(-exponent);
    // The caller has stripped leading zeros, so dropping more digits than exist leaves a value
    // below one tenth of a unit.
    if (drop > kept.size()) {
      kept.clear();  // the value is below one half of a unit: rounds to zero
      out = 0;
      return true;
    }
    std::string rest = kept.substr(kept.size() - drop);
    kept.resize(kept.size() - drop);
    // When every digit is dropped, kept is empty and its last digit counts as 0, which is even. So
    // 0.5 units round to 0 and 0.6 units round to 1.
    char first = rest[0];
    bool restNonZero = rest.find_first_not_of('0', 1) != std::string::npos;
    // Above half rounds up. An exact half goes to even: digits "12350" with 2 dropped keep "123",
    // rest "50" is a tie, and odd 3 rounds up to 124.
    if (first > '5' || (first == '5' && restNonZero)) {
      roundUp = true;
    } else if (first == '5') {
      int last = kept.empty() ? 0 : kept.back() - '0';
      roundUp = (last % 2) != 0;
    }
  } else {
    // The 20-digit cap stops a huge exponent from appending millions of zeros. Values of up to 20
    // digits still go through the overflow check below.
    if (kept.size() + static_cast<uint64_t>(exponent) > 20)
      return false;
    kept.append(static_cast<size_t>(exponent), '0');
  }
  uint64_t value = 0;
  for (char c : kept) {
    uint64_t digit = static_cast<uint64_t>(c - '0');
    // value*10+digit stays within kMax exactly when value <= (kMax-digit)/10, so the test is made
    // before multiplying.
    if (value > (kMax - digit) / 10)
      return false;
    value = value * 10 + digit;
  }
  if (roundUp) {
    // Rounding up past INT64_MAX does not fit either.
    if (value == kMax)
      return false;
    ++value;
  }
  out = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
  return true;
}

}  // namespace

Currency TextToCurrency(const std::string& text, Currency fallback, char decimalSeparator) {
  size_t i = 0;
  const size_t n = text.size();
  // Only the space character is skipped, not tabs.
  while (i < n && text[i] == ' ')
    ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  std::string digits;
  int64_t exponent = 0;
  bool anyDigit = false;
  while (i < n && IsDigit(text[i])) {
    digits += text[i++];
    anyDigit = true;
  }
  // Integer digits are optional, so "-.5" reads as negative, digits "5", exponent -1.
  if (i < n && text[i] == decimalSeparator) {
    ++i;
    while (i < n && IsDigit(text[i])) {
      digits += text[i++];
      --exponent;
      anyDigit = true;
    }
  }
  // A lone sign or separator, or an empty text, holds no digit and gives the fallback.
  if (!anyDigit)
    return fallback;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool expNegative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      expNegative = text[i] == '-';
      ++i;
    }
    // "1e" and "1e+" have no exponent digits and give the fallback.
    if (i >= n || !IsDigit(text[i]))
      return fallback;
    int64_t e = 0;
    while (i < n && IsDigit(text[i])) {
      // Exponent digits past 1000000 stop accumulating, so e cannot overflow. A huge positive
      // exponent then fails the 20-digit cap, and a huge negative one rounds to zero.
      if (e < 1000000)
        e = e * 10 + (text[i] - '0');
      ++i;
    }
    exponent += expNegative ? -e : e;
  }
  while (i < n && text[i] == ' ')
    ++i;
  // Any other trailing character, as in "3.5s", gives the fallback.
  if (i != n)
    return fallback;

  size_t firstNonZero = digits.find_first_not_of('0');
  // All-zero digits, "-0" included, give 0 without a sign.
  if (firstNonZero == std::string::npos)
    return Currency::FromRaw(0);
  digits.erase(0, firstNonZero);
  int64_t raw = 0;
  // The +4 scales to ten-thousandths: "3.456" gives digits "3456" and exponent -3, so the exponent
  // becomes 1 and raw is 34560.
  if (!RoundDecimal(digits, exponent + 4, negative, raw))
    return fallback;
  return Currency::FromRaw(raw);
}

std::string CurrencyToText(Currency value, char decimalSeparator) {
  int64_t raw = value.Raw();
  bool negative = raw < 0;
  // Negating through unsigned gives the magnitude of INT64_MIN as well.
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
  std::string text = std::to_string(magnitude / Currency::kScale);
  uint64_t fraction = magnitude % Currency::kScale;
  if (fraction != 0) {
    std::string digits = std::to_string(fraction);
    // Pads the fraction to four places, then trims zeros: raw 30005 gives "0005", so "3.0005", and
    // 34560 gives "4560", trimmed to "3.456".
    digits.insert(0, 4 - digits.size(), '0');
    while (digits.back() == '0')
      digits.pop_back();
    text += decimalSeparator;
    text += digits;
  }
  return negative ? "-" + text : text;
}

}  // namespace velmora
