// velmora-cli discard: take one heat's result back, as the Race day menu's
// "Discard results of this heat" does.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>

#include "cli_race.h"
#include "cli_support.h"
#include "heat_corrections.h"
#include "heat_history.h"
#include "race_file.h"

namespace velmora::cli {
namespace {

struct DiscardOptions {
  std::string race;
  int round = 0;
  int heat = 0;
  std::string out;
};

CommandAction Setup(CLI::App& app) {
  auto opts = std::make_shared<DiscardOptions>();
  CLI::App* sub =
      app.add_subcommand("discard", "Return one raced heat of a race file to not raced");
  sub->add_option("RACE", opts->race, "The race file (.vsr)")->required();
  sub->add_option("--round", opts->round, "The round, from 1")->required();
  sub->add_option("--heat", opts->heat, "The heat of that round, from 1")->required();
  CLI::Option* out = sub->add_option("--out", opts->out, "Where to save (default: back to RACE)");
  sub->footer(
      "The heat's times and places are cleared, the standings computed again, and the rounds\n"
      "the race appended itself (Tie Breakers, Finals) after the heat's round that hold no\n"
      "raced heat are removed; they come back when the race is complete again. The discard,\n"
      "with the times it took back, is added to the race's heat history (RACE.vsr.history).\n"
      "Prints \"Discarded round R heat H\" and the rounds removed. A heat that does not\n"
      "exist or is not raced changes nothing and exits with 1.");

  // Checks the target name, loads, discards, and saves only on success, so a refusal leaves both
  // the race file and its journal as they were.
  return [opts, out]() {
    const std::string target = out->count() > 0 ? opts->out : opts->race;
    // Refused before loading, so an unusable target such as a folder or a bare ".vsr" costs no
    // load.
    RefuseUnusableOutput(target, RaceFilePath(target));
    RaceState race;
    RaceRandom random;
    LoadRaceFile(opts->race, race, random);
    PrintingNotifier notifier;
    // Works on the in-memory race. The refusal text and the rounds removed come back in the
    // outcome.
    const DiscardOutcome discard = DiscardHeat(race, opts->round, opts->heat, random, notifier);
    if (!discard.Discarded) {
      PrintError(discard.Refusal);
      return static_cast<int>(kExitFailed);
    }
    // The single history entry records this discard with the current time. SaveRaceWithHistory
    // appends it to RACE's journal, or writes RACE's journal with it to --out.
    SaveRaceWithHistory(race, opts->race, target,
                        {DiscardedEntry(discard, opts->round, opts->heat, HistoryTimeNow())});
    std::cout << "Discarded round " << opts->round << " heat " << opts->heat;
    // Example: with rounds 4 and 5 removed, the line reads "Discarded round 2 heat 3; removed
    // round 4, 5".
    for (size_t i = 0; i < discard.RemovedRounds.size(); ++i)
      std::cout << (i == 0 ? "; removed round " : ", ") << discard.RemovedRounds[i];
    std::cout << '\n';
    return static_cast<int>(kExitOk);
  };
}

// Registers "discard" during static initialisation, before main runs.
const CommandRegistration registration("discard", Setup);

}  // namespace
}  // namespace velmora::cli
