// What every velmora-cli command shares: the registry of commands, the
// Notifier that prints, and the exit statuses.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "notifier.h"

namespace CLI {
class App;
}

namespace velmora::cli {

enum ExitStatus : int {
  kExitOk = 0,
  kExitFailed = 1,  // refused or failed; one line on stderr, nothing written
  kExitUsage = 2,
};

// A command adds its subcommand to the application and returns the action to
// run when that subcommand was chosen. The action returns the exit status.
using CommandAction = std::function<int()>;
using CommandSetup = std::function<CommandAction(CLI::App& app)>;

struct CommandRegistration {
  CommandRegistration(const char* name, CommandSetup setup);
};

struct RegisteredCommand {
  std::string name;
  CommandSetup setup;
};
// In name order, so --help lists the commands alphabetically.
std::vector<RegisteredCommand> RegisteredCommands();

// Prints every message as one line "message: TEXT" on stderr and every
// question as "question: TEXT", answered Yes.
class PrintingNotifier : public Notifier {
 public:
  void Inform(const std::string& text) override;
  bool Ask(const std::string& text) override;
};

// A text on one line: line feed as the two characters \n, carriage return as \r.
std::string OneLine(const std::string& text);

// Writes "error: TEXT" on stderr.
void PrintError(const std::string& text);

// Throws FileError "Cannot create file OUTPUT: it is the input file INPUT"
// when `output` is the same file as one of `inputs`, also through a link or
// another path: writing it would destroy what the command reads.
void RefuseOutputOverInput(const std::string& output, const std::vector<std::string>& inputs);

// Throws FileError "Cannot create file OUTPUT: REASON" when the name given
// for an output names no file of its own: an empty name, a name ending in
// "/", an existing folder, device or FIFO (to whose name the command would
// only append its extension, writing somewhere else), or a name that is
// only an extension such as ".vsr" (a hidden file nobody asked for).
// `written` is the name the writer will use, its extension added.
void RefuseUnusableOutput(const std::string& given, const std::string& written);

// A text for one tab-separated column: backslash, tab, line feed and
// carriage return as \\, \t, \n and \r, every other control character as
// \xHH; bytes from 0x80 up stay as they are.
std::string ColumnText(const std::string& text);

// Splits "a,b,c" at commas; an empty text gives no items.
std::vector<std::string> SplitList(const std::string& text);

// Reads a comma-separated list of whole numbers; throws CLI::ValidationError
// naming the option on a bad item.
std::vector<int> ParseIntList(const std::string& text, const std::string& option);

}  // namespace velmora::cli
