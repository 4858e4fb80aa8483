// velmora-cli schedule: one round from a generator, printed heat by heat.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "cli_support.h"
#include "race_generation.h"

namespace velmora::cli {
namespace {

// The parsed schedule arguments; the seed defaults to 0 and runs defaults to 1.
struct ScheduleOptions {
  std::string generator;
  int lanes = 0;
  std::string entries;
  int runs = 1;
  uint32_t seed = 0;
};

// One line per real heat, lane 1 first, entries separated by one space.
void PrintHeats(const THeats& round, std::ostream& out) {
  // A heat with cars {3, 0, 5} prints as "3 0 5", where 0 is an empty lane.
  for (int32_t h = 0; h < HeatCount(round); ++h) {
    const TIntArray& cars = round.Heats[h].LaneCars;
    for (size_t l = 0; l < cars.size(); ++l)
      out << (l ? " " : "") << cars[l];
    out << '\n';
  }
}

CommandAction Setup(CLI::App& app) {
  auto opts = std::make_shared<ScheduleOptions>();
  CLI::App* sub = app.add_subcommand("schedule", "Generate one round of heats and print it");
  sub->add_option("--generator", opts->generator, "The schedule generator")
      ->required()
      ->check(CLI::IsMember({"lane-rotation", "stearns", "perfect-n"}));
  sub->add_option("--lanes", opts->lanes, "Number of lanes")->required()->check(CLI::Range(1, 8));
  sub->add_option("--entries", opts->entries,
                  "Comma-separated entries: racer positions from 1, 0 for an empty lane")
      ->required();
  // Runs may be as low as -1000; per the help, values below 1 give no heats.
  sub->add_option("--runs", opts->runs, "Runs in each lane (below 1: no heats)")
      ->capture_default_str()
      ->check(CLI::Range(-1000, 1000));
  sub->add_option("--seed", opts->seed, "Starting value of the random generator")
      ->capture_default_str();
  sub->footer(
      "Prints one line per real heat, lane 1 first, entries separated by one space.\n"
      "Only lane-rotation draws from the random generator. A round has at most " +
      std::to_string(kMaxRoundHeats) + " heats (perfect-n\nat most " +
      std::to_string(kMaxPerfectNHeats) + "); a larger one is refused.");

  return [opts]() {
    TIntArray entries;
    // ParseIntList is given the option name so that its errors can name --entries.
    for (int v : ParseIntList(opts->entries, "--entries"))
      entries.push_back(v);
    // A round the generator would not make (or, for Perfect N, not in
    // reasonable time) is refused with its limit instead of printing nothing.
    const auto count = static_cast<int64_t>(entries.size());
    // The heat count is computed before generating: stearns has its own count and both other
    // generators use the rotation count, so a round that is too large never starts to generate.
    const int64_t heats = opts->generator == "stearns" ? StearnsHeats(count, opts->runs)
                                                       : RotationHeats(count, opts->runs);
    // perfect-n is checked against its own limit first, so its own message is printed.
    if (opts->generator == "perfect-n" && heats > kMaxPerfectNHeats) {
      PrintError(PerfectNTooLargeMessage(heats));
      return static_cast<int>(kExitFailed);
    }
    if (heats > kMaxRoundHeats) {
      PrintError(RoundTooLargeMessage(heats));
      return static_cast<int>(kExitFailed);
    }
    RaceRandom random;
    // The seed is set before generating, so the same seed reproduces the same lane-rotation round.
    random.RandomSeed = opts->seed;
    THeats round;
    if (opts->generator == "lane-rotation") {
      round = GenerateLaneRotation(entries, opts->lanes, opts->runs, random);
    } else if (opts->generator == "stearns") {
      round = GenerateStearns(entries, opts->lanes, opts->runs);
    } else {
      round = GeneratePerfectN(entries, opts->lanes, opts->runs);
    }
    PrintHeats(round, std::cout);
    return static_cast<int>(kExitOk);
  };
}

const CommandRegistration registration("schedule", Setup);

}  // namespace
}  // namespace velmora::cli
