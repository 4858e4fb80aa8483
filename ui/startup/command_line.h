// What Velmora answers on the terminal without opening a window.
#pragma once

#include <cstdio>
#include <optional>

namespace velmora {

// "--help" or "--version" as the first argument: prints the answer to `out`
// (the version being `version`) and gives the exit status. Anything else (a
// race file, or nothing) gives nothing: the program starts.
std::optional<int> AnswerOnTerminal(int argc, const char* const* argv, const char* version,
                                    std::FILE* out);

}  // namespace velmora
