/*
 * Checks UTF-8 one sequence at a time and converts race texts that fail the check.
 * Utf8SequenceLength judges a single sequence, IsValidUtf8 walks a whole text with it, and
 * RaceTextToUtf8 keeps a valid text as it is or reads every byte as Latin-1.
 */
#include "utf8_text.h"

namespace velmora {

size_t Utf8SequenceLength(std::string_view text, size_t i) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  // The lead byte is read without a bounds check, so i must be below text.size().
  const unsigned char lead = at(i);
  if (lead < 0x80)
    return 1;
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;   // overlong
    high = lead == 0xED ? 0x9F : 0xBF;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;  // above U+10FFFF
  } else {
    // Lone continuation bytes, C0, C1 and F5 to FF start no valid sequence.
    return 0;
  }
  // Only the second byte has a range narrowed by the lead byte; the bytes after it need only the
  // 10xxxxxx pattern.
  if (i + length > text.size() || at(i + 1) < low || at(i + 1) > high)
    return 0;
  for (size_t k = 2; k < length; ++k) {
    if ((at(i + k) & 0xC0) != 0x80)
      return 0;
  }
  return length;
}

bool IsValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const size_t length = Utf8SequenceLength(text, i);
    if (length == 0)
      return false;
    i += length;
  }
  return true;
}

std::string RaceTextToUtf8(const std::string& text) {
  if (IsValidUtf8(text))
    return text;
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (unsigned char c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // Each byte's value is taken as its code point: 0xE9 becomes C3 A9. One bad byte re-encodes
      // the whole text, including any valid multibyte sequences.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace velmora
