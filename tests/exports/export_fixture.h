// A small race for the export tests: three lanes, five racers in two
// groups, a raced first round with an empty lane and an unraced heat, and a
// raced "Finals" round. Names hold what breaks careless writers: a comma,
// quotes, a line break, HTML, formula starts and a Latin-1 byte. The
// statistics come from the standings computation itself.
#pragma once

#include <string>
#include <vector>

#include "race_module.h"
#include "race_types.h"

namespace velmora::testing {

inline THeat RacedHeat(TIntArray cars, std::vector<int64_t> times) {
  THeat heat;
  heat.LaneCars = std::move(cars);
  for (int64_t t : times)
    heat.Times.push_back(Currency::FromRaw(t));
  heat.Raced = true;
  return heat;
}

inline TCar ExportCar(std::string racer, std::string car, std::string number, int32_t group) {
  TCar c;
  c.RacerName = std::move(racer);
  c.CarName = std::move(car);
  c.CarNumber = std::move(number);
  c.Group = group;
  return c;
}

inline RaceState ExportRace() {
  RaceState race;
  race.RaceName = "Pack 12 Derby";
  race.Organization = "Scouts & Friends";
  race.LaneCount = 3;
  race.Lanes = {{"Red", 0x0000FF}, {"Blue", 0xFF0000}, {"Green", 0x00FF00}};
  race.GroupNames = {"Tigers", "B\xE4ren"};  // Latin-1 a-umlaut
  SetGroupsMethod(race, GroupsMethod::Finals);
  race.Cars.Items = {
      ExportCar("Ann", "=HYPERLINK(\"http://x\")", "7", 0),
      ExportCar("Jos\xE9", "Caf\xC3\xA9 Racer", "-12", 1),  // Latin-1, then UTF-8
      ExportCar("Cy, Jr.", "<b>Bold</b>", "3", 0),
      ExportCar("Dee \"Dash\"", "@sum", "+4", 1),
      ExportCar("Eve", "Line\nBreak", "5", 0),
  };
  race.RacerCount = 5;
  THeats first;
  first.Heats = {
      RacedHeat({1, 2, 3}, {31000, 32500, 33333}),
      RacedHeat({4, 5, 1}, {30000, 0, 29000}),  // Eve did not finish
      RacedHeat({2, 3, 0}, {31500, 30500, 0}),  // lane 3 empty
      RacedHeat({5, 4, 2}, {32000, 31000, 33000}),
      THeat{},  // the spare heat
  };
  first.Heats[4].LaneCars = {};
  THeat unraced;
  unraced.LaneCars = {3, 5, 4};
  unraced.Times = {Currency(), Currency(), Currency()};
  first.Heats.insert(first.Heats.end() - 1, unraced);
  THeats finals;
  finals.Name = "Finals";
  finals.Heats = {RacedHeat({1, 4, 2}, {30100, 29900, 30500}),
                  RacedHeat({2, 1, 4}, {30200, 30000, 30400}), THeat{}};
  race.Rounds = {first, finals};
  race.RoundCount = 2;
  race.CurrentRound = 2;
  race.CurrentHeat = 2;
  race.TotalHeats = 2;
  // Places as recording would give them, then the standings.
  for (int32_t r = 1; r <= race.RoundCount; ++r) {
    race.CurrentRound = r;
    for (int32_t h = 0; h < HeatCount(race.Rounds[static_cast<size_t>(r - 1)]); ++h) {
      if (race.Rounds[static_cast<size_t>(r - 1)].Heats[static_cast<size_t>(h)].Raced)
        AssignPlaces(race, h);
    }
  }
  ComputeStandings(race);
  return race;
}

}  // namespace velmora::testing
