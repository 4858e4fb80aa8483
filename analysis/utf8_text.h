// Race texts are 8-bit: names typed on this system are UTF-8, names from old
// files are often Latin-1. Everything shown outside the main window is
// UTF-8, decided the way the displays decide it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// Length of the well-formed UTF-8 sequence at text[i] (1 to 4), 0 when the
// bytes there are not one (overlong forms, surrogates and values above
// U+10FFFF included).
size_t Utf8SequenceLength(std::string_view text, size_t i);

bool IsValidUtf8(std::string_view text);

// A race text as UTF-8: kept when it is valid UTF-8, else read as Latin-1.
std::string RaceTextToUtf8(const std::string& text);

}  // namespace velmora
