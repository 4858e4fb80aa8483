// velmora-cli add-racer: a racer who comes late joins the running race.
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

struct AddRacerOptions {
  std::string race;
  LateRacer racer;
  std::string out;
};

CommandAction Setup(CLI::App& app) {
  // The options live in a shared_ptr so that the values CLI11 writes during parsing still exist
  // when the returned action runs, after Setup has returned.
  auto opts = std::make_shared<AddRacerOptions>();
  CLI::App* sub = app.add_subcommand("add-racer", "Add a late racer to a race file");
  sub->add_option("RACE", opts->race, "The race file (.vsr)")->required();
  sub->add_option("--car-name", opts->racer.CarName, "The car's name")->required();
  sub->add_option("--racer-name", opts->racer.RacerName, "The racer's name")->required();
  sub->add_option("--car-number", opts->racer.CarNumber, "The car number")->required();
  sub->add_option("--group", opts->racer.Group, "One of the race's groups (letter case aside)");
  // The option object is kept so the action can tell whether --out was given at all, which the
  // string alone cannot show.
  CLI::Option* out = sub->add_option("--out", opts->out, "Where to save (default: back to RACE)");
  sub->footer(
      "The racer is appended as the last racer and joins round 1, or under \"Top 3 ...\" and\n"
      "\"Groups do not race other groups\" the round of its group. In each lane it gets as many\n"
      "runs as the racer of that round who runs the lane least: first in the empty lanes of\n"
      "heats not yet raced, then in heats appended to the round with the other lanes empty.\n"
      "No other racer's runs change and raced heats stay. Rounds the race appended itself\n"
      "after that round that hold no raced heat are removed. Prints what changed, e.g.\n"
      "\"Added 2 heats; every car runs every lane once\". Refused (exit 1) once the finals\n"
      "have a raced heat, for a group the race does not have, for a missing group where the\n"
      "groups race apart, and for texts with a line break.");

  return [opts, out]() {
    const std::string target = out->count() > 0 ? opts->out : opts->race;
    // Checked before loading, so an unusable target is refused before any work. RaceFilePath gives
    // the name the saver will actually write, extension included.
    RefuseUnusableOutput(target, RaceFilePath(target));
    RaceState race;
    RaceRandom random;
    LoadRaceFile(opts->race, race, random);
    PrintingNotifier notifier;
    // This changes only the in-memory race; nothing reaches disk unless the change is reported as
    // done.
    const RosterChange change = AddLateRacer(race, opts->racer, random, notifier);
    // On refusal nothing is saved, and the race file and its journal stay as they were.
    if (!change.Done) {
      PrintError(change.Message);
      return static_cast<int>(kExitFailed);
    }
    // No history entries are added, yet with --out the input's journal is still carried over
    // beside the new file.
    SaveRaceWithHistory(race, opts->race, target, {});
    std::cout << "Racer " << change.Position << " joins round " << change.Round << ": "
              << OneLine(change.Message) << '\n';
    return static_cast<int>(kExitOk);
  };
}

// A namespace-scope object whose constructor puts "add-racer" into the registry before main runs.
const CommandRegistration registration("add-racer", Setup);

}  // namespace
}  // namespace velmora::cli
