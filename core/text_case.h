// Comparing names typed by people: letter case does not count (ASCII).
#pragma once

#include <string>

namespace velmora {

bool SameIgnoringCase(const std::string& a, const std::string& b);
// The text with A..Z as a..z: equal for two texts SameIgnoringCase accepts.
std::string LowerAscii(const std::string& text);

}  // namespace velmora
