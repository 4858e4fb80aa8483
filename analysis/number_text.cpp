/*
 * Formats doubles through std::to_chars, which ignores the locale, either with a fixed count of
 * decimals or with a bounded count of significant digits. On a conversion error both return an
 * empty string.
 */
#include "number_text.h"

#include <charconv>

namespace velmora {

std::string FixedDecimals(double value, int decimals) {
  char text[400];  // the largest double in fixed form has 309 digits
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  return result.ec == std::errc() ? std::string(text, result.ptr) : std::string();
}

std::string SignificantDigits(double value, int digits) {
  char text[64];
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
  return result.ec == std::errc() ? std::string(text, result.ptr) : std::string();
}

}  // namespace velmora
