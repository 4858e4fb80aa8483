/*
 * Compares and lowers text with only ASCII A..Z folded; every other byte, non-ASCII included, must
 * match exactly.
 */
#include "text_case.h"

namespace velmora {
namespace {

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  // Lowering maps each byte to one byte, so texts of different lengths can never be equal.
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i]))
      return false;
  }
  return true;
}

std::string LowerAscii(const std::string& text) {
  std::string lower = text;
  for (char& c : lower)
    c = LowerAscii(c);
  return lower;
}

}  // namespace velmora
