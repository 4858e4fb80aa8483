// velmora-cli withdraw: a racer leaves the race.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>

#include "cli_race.h"
#include "cli_support.h"
#include "race_file.h"
#include "roster_changes.h"

namespace velmora::cli {
namespace {

// The options bound to the withdraw subcommand. car is the racer-list position from 1, passed on
// unchanged.
struct WithdrawOptions {
  std::string race;
  int car = 0;
  std::string out;
};

// opts is shared between the option bindings and the returned action. The --out Option pointer is
// kept so the action can tell whether --out appeared at all.
CommandAction Setup(CLI::App& app) {
  auto opts = std::make_shared<WithdrawOptions>();
  CLI::App* sub = app.add_subcommand("withdraw", "Withdraw a racer from a race file");
  sub->add_option("RACE", opts->race, "The race file (.vsr)")->required();
  sub->add_option("--car", opts->car, "The racer's position in the racer list, from 1")->required();
  CLI::Option* out = sub->add_option("--out", opts->out, "Where to save (default: back to RACE)");
  sub->footer(
      "The racer's lanes in every heat not yet raced become empty; results already raced\n"
      "stay. A withdrawn racer takes part in no tie-breaker and no finals and is listed after\n"
      "every other racer. Rounds the race appended itself that hold no raced heat are\n"
      "removed (they come back when the race is complete again). Prints what changed and how\n"
      "the remaining cars run the lanes, e.g. \"Emptied 3 lanes; every car runs every lane\n"
      "once\". A position that is not a racer, or a racer already withdrawn, exits with 1.");

  return [opts, out]() {
    // Whenever --out was given its value is the target; otherwise the race file is overwritten in
    // place.
    const std::string target = out->count() > 0 ? opts->out : opts->race;
    // This check runs before the race is loaded or changed.
    RefuseUnusableOutput(target, RaceFilePath(target));
    RaceState race;
    RaceRandom random;
    LoadRaceFile(opts->race, race, random);
    PrintingNotifier notifier;
    const RosterChange change = WithdrawRacer(race, opts->car, random, notifier);
    // A refused withdrawal prints its message and returns without saving anything.
    if (!change.Done) {
      PrintError(change.Message);
      return static_cast<int>(kExitFailed);
    }
    // Saved before the message is printed, so if saving throws, main reports the error and the
    // change message never appears.
    SaveRaceWithHistory(race, opts->race, target, {});
    std::cout << OneLine(change.Message) << '\n';
    return static_cast<int>(kExitOk);
  };
}

const CommandRegistration registration("withdraw", Setup);

}  // namespace
}  // namespace velmora::cli
