// velmora-cli analyze: the track check of a saved race, for a person or as
// JSON for other programs.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "cli_race.h"
#include "cli_support.h"
#include "track_check.h"

namespace velmora::cli {
namespace {

// The file name and the flag sit in shared_ptrs because CLI11 writes into the objects they point
// to during parsing, and the returned action reads them later.
CommandAction Setup(CLI::App& app) {
  auto file = std::make_shared<std::string>();
  auto json = std::make_shared<bool>(false);
  CLI::App* sub =
      app.add_subcommand("analyze", "Track check: lane bias and schedule fairness of a race file");
  sub->add_option("RACE", *file, "The race file")->required();
  sub->add_flag("--json", *json, "Print one JSON object instead of text");
  sub->footer(
      "Lane bias: every lane's finished runs (a car's time above zero in a raced heat;\n"
      "a car's time of zero or less is a DNF, an empty lane no run) with count, mean,\n"
      "sample standard deviation and 95 % interval of the mean (Student's t), then a\n"
      "one-way ANOVA across the lanes with runs and a sentence: p below 0.05 is called\n"
      "unlikely to be chance. p is shown as \"p < 0.001\", three decimals below 0.01,\n"
      "two up to 0.99, then \"p > 0.99\".\n"
      "Schedule fairness of the rounds the race was created with (rounds added later,\n"
      "tie-breakers and finals, are not counted) beside what Lane Rotation, Stearns\n"
      "and Perfect N would make for the same racers, lanes, runs and groups: heats per\n"
      "car, runs per lane per car, meetings per pair of cars (a pair that never met\n"
      "counts as 0; SD over all pairs), cars with back-to-back heats within a round.\n"
      "Lane Rotation is drawn as on a fresh start; a generator race creation would\n"
      "refuse for a group, or Perfect N above 5000 heats in a round, is not made.\n"
      "--json: names are 8-bit text read as Latin-1; every byte above 127 and every\n"
      "control character is escaped (\\u00e9), so the output is plain ASCII. Figures\n"
      "that do not exist (a mean without runs, F when infinite) are null.");
  // Read-only: the race is loaded and checked but never saved, so no output-name checks are made.
  return [file, json]() {
    RaceState race;
    RaceRandom random;
    LoadRaceFile(*file, race, random);
    // The check is computed once and handed to whichever formatter --json picks, so the text and
    // the JSON describe the same figures.
    const TrackCheck check = RunTrackCheck(race);
    // Output goes to stdout; messages printed while loading go to stderr through PrintingNotifier,
    // so the JSON stays parseable.
    std::cout << (*json ? TrackCheckJson(race, check) : TrackCheckText(race, check));
    return static_cast<int>(kExitOk);
  };
}

// Registered during static initialisation like every command; RegisteredCommands then yields it
// among the others in name order.
const CommandRegistration registration("analyze", Setup);

}  // namespace
}  // namespace velmora::cli
