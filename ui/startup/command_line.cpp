/*
 * Only the first argument is examined. "--help" or "-h" prints the usage, and "--version" prints
 * the version; both give exit status 0. Anything else returns nothing, so start-up goes on and
 * reads the arguments itself.
 */
#include "command_line.h"

#include <cstring>

#include "launch_options.h"

namespace velmora {

std::optional<int> AnswerOnTerminal(int argc, const char* const* argv, const char* version,
                                    std::FILE* out) {
  if (argc < 2)
    return std::nullopt;
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    // The option lines from LaunchOptionsHelp are inserted at the %s placeholder.
    std::fprintf(out,
                 "usage: velmora [--web-display [ADDRESS:]PORT] [RACE.vsr]\n"
                 "Velmora, the race manager for model car races on a track of 1 to 8 lanes.\n"
                 "  RACE.vsr   a saved race to show when the main window opens; the options\n"
                 "             come before it\n"
                 "%s"
                 "  --version  print the version and end\n"
                 "Velmora writes the port library file io.dll into the folder it is started\n"
                 "in when the file is missing there, and looks for pref.vpp in it.\n",
                 LaunchOptionsHelp());
    return 0;
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    std::fprintf(out, "Velmora %s\n", version);
    return 0;
  }
  // A race file or an option such as --web-display ends up here.
  return std::nullopt;
}

}  // namespace velmora
