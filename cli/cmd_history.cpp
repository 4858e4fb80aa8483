// velmora-cli history: the heat history kept beside a race file.
#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>

#include "cli_support.h"
#include "errors.h"
#include "history_journal.h"

namespace velmora::cli {
namespace {

// Setup registers the subcommand and returns the action that runs after parsing; the RACE path is
// held in a shared_ptr so that the action reads the value CLI11 stored in it.
CommandAction Setup(CLI::App& app) {
  auto file = std::make_shared<std::string>();
  CLI::App* sub = app.add_subcommand("history", "Print the heat history of a race file");
  sub->add_option("RACE", *file, "The race file (.vsr); its history is RACE.history")->required();
  sub->footer(
      "One line per recording, discard or reinstatement, oldest first:\n"
      "TIME KIND round R heat H cars=C1,C2,.. times=T1,T2,.. source=TEXT\n"
      "KIND is recorded, discarded or reinstated; TEXT is \"typed\", the timer lines as\n"
      "received (\\r, \\n, \\t, \\\\ and \\xHH for control characters) or - for a discard.\n"
      "A race without a history prints nothing. Lines cut short by a crash are skipped\n"
      "and counted in a message.");
  return [file]() {
    // stat checks that the race file itself exists before the journal is read, so a missing race
    // file is a FileError even when a file with the history name is present.
    struct stat info {};
    if (stat(file->c_str(), &info) != 0)
      throw FileError("Cannot open file " + *file + ": no such race file");
    // The journal path is derived from the race path, and every entry is printed in the order the
    // journal returns them.
    const HistoryJournal journal = ReadHistoryJournal(HistoryJournalPath(*file));
    for (const HeatHistoryEntry& entry : journal.Entries)
      std::cout << HistoryEntryLine(entry) << '\n';
    // The skipped-line count goes through the notifier rather than stdout, and only when it is
    // above zero, so the printed history lines stay unmixed.
    if (journal.SkippedLines > 0) {
      PrintingNotifier().Inform(std::to_string(journal.SkippedLines) +
                                " damaged line(s) of the history skipped");
    }
    return static_cast<int>(kExitOk);
  };
}

const CommandRegistration registration("history", Setup);

}  // namespace
}  // namespace velmora::cli
