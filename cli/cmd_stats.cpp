// velmora-cli stats: the standings of a loaded race with every car's figures.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "cli_race.h"
#include "cli_support.h"

namespace velmora::cli {
namespace {

// Registers the "stats" subcommand and returns the action that main runs once it is parsed. The
// path lives in a shared_ptr, so the option binding and the returned lambda share one string that
// outlives Setup.
CommandAction Setup(CLI::App& app) {
  auto file = std::make_shared<std::string>();
  CLI::App* sub = app.add_subcommand("stats", "Load a race file and print the standings");
  sub->add_option("RACE", *file, "The race file")->required();
  // The 15 columns named here match the header row printed below, in the same order.
  sub->footer(
      "Tab-separated, best first. Place: position in the standings; Car: position in the\n"
      "racer list; Group: group index, -1 for none. In CarName, RacerName and CarNumber a\n"
      "tab, line feed and carriage return are printed as \\t, \\n and \\r, any other control\n"
      "character as \\xHH (\\x1b for escape) and a backslash as \\\\, so every line keeps its\n"
      "15 columns.");
  return [file]() {
    RaceState race;
    RaceRandom random;
    // An exception thrown while loading reaches main, which prints it and returns kExitFailed.
    LoadRaceFile(*file, race, random);
    std::cout << "Place\tCar\tCarName\tRacerName\tCarNumber\tGroup\tScore\tAverageTime\t"
                 "FastestTime\tWorstTime\tCumulativeTime\tTotalPoints\tAveragePoints\tWins\t"
                 "Losses\n";
    // Place is k + 1, the index in Leaders.Items, not a count of the rows printed.
    for (size_t k = 0; k < race.Leaders.Items.size(); ++k) {
      const TLeader& leader = race.Leaders.Items[k];
      // CarIndex plus one is the racer-list position that the Car column prints. A leader for
      // which CarAt gives no car is skipped without shifting the later places.
      const TCar* car = CarAt(race, leader.CarIndex + 1);
      if (!car)
        continue;
      // Every Currency column goes through CurrencyToText, so raw 34560 prints as "3.456" and a
      // whole value has no decimals.
      std::cout << (k + 1) << '\t' << (leader.CarIndex + 1) << '\t' << ColumnText(car->CarName)
                << '\t' << ColumnText(car->RacerName) << '\t' << ColumnText(car->CarNumber) << '\t'
                << car->Group << '\t' << CurrencyToText(car->Score) << '\t'
                << CurrencyToText(car->AverageTime) << '\t' << CurrencyToText(car->FastestTime)
                << '\t' << CurrencyToText(car->WorstTime) << '\t'
                << CurrencyToText(car->CumulativeTime) << '\t' << CurrencyToText(car->TotalPoints)
                << '\t' << CurrencyToText(car->AveragePoints) << '\t' << car->Wins << '\t'
                << car->Losses << '\n';
    }
    return static_cast<int>(kExitOk);
  };
}

const CommandRegistration registration("stats", Setup);

}  // namespace
}  // namespace velmora::cli
