// A small race for the report tests: three lanes, four racers in two groups
// (one outside every group), two rounds, empty lanes, unraced heats, and
// names holding characters that HTML gives a meaning to. The statistics are
// set by hand, as the standings would leave them, so the reports are tested
// on their own. tests/data/reports/derby.vsr holds the same race as a saved
// race file.
#pragma once

#include <string>
#include <vector>

#include "race_builder.h"
#include "race_types.h"
#include "temp_folder.h"

namespace velmora::testing {

inline THeat Heat(TIntArray cars, std::vector<Currency> times, TIntArray places, bool raced) {
  THeat heat;
  heat.LaneCars = std::move(cars);
  heat.Times = std::move(times);
  heat.Places = std::move(places);
  heat.Raced = raced;
  return heat;
}

inline TCar Car(std::string racer, std::string car, std::string number, int32_t group) {
  TCar c;
  c.RacerName = std::move(racer);
  c.CarName = std::move(car);
  c.CarNumber = std::move(number);
  c.Group = group;
  c.Times = {Currency()};
  return c;
}

inline void SetResults(TCar& car, int64_t average, int64_t cumulative, int64_t averagePoints,
                       int64_t totalPoints, int32_t wins, int32_t losses) {
  car.AverageTime = TenThousandths(average);
  car.CumulativeTime = TenThousandths(cumulative);
  car.AveragePoints = TenThousandths(averagePoints);
  car.TotalPoints = TenThousandths(totalPoints);
  car.Wins = wins;
  car.Losses = losses;
  car.Score = car.AverageTime;
}

inline RaceState FixtureRace() {
  RaceState race;
  race.RaceName = "Pack 12 Derby";
  race.Organization = "Scouts & Friends";
  race.LaneCount = 3;
  race.Lanes = {{"Red", 0x0000FF}, {"Blue", 0xFF0000}, {"Green <outer>", 0x00FF00}};
  race.GroupNames = {"Tigers", "Bears & Wolves"};
  SetGroupsMethod(race, GroupsMethod::Intergroup);

  THeats first;
  first.Heats = {
      Heat({1, 2, 3}, {TenThousandths(31000), TenThousandths(32500), TenThousandths(33333)},
           {1, 2, 3}, true),
      // Lane 3 is empty; the timer still reported a time for it.
      Heat({2, 3, 0}, {TenThousandths(30000), TenThousandths(35000), TenThousandths(99999)},
           {1, 2, 3}, true),
      Heat({3, 4, 1}, {TenThousandths(0), TenThousandths(0), TenThousandths(0)}, {}, false),
      THeat{},
  };
  THeats second;
  second.Name = "Tie Breakers";
  second.Heats = {
      Heat({4, 1, 2}, {TenThousandths(29876), TenThousandths(30001), TenThousandths(31235)},
           {1, 2, 3}, true),
      Heat({0, 4, 3}, {TenThousandths(0), TenThousandths(0), TenThousandths(0)}, {}, false),
      THeat{},
  };
  race.Rounds = {first, second};
  race.RoundCount = 2;
  race.CurrentRound = 2;
  race.CurrentHeat = 1;
  race.TotalHeats = 2;

  race.Cars.Items = {
      Car("Ann", "Bolt", "7", 0),         Car("Ben \"Speedy\"", "R&D <Fast>", "12", 1),
      Car("Cy", "Dash", "3", 0),          Car("Dee", "Ember", "A-4", -1),
      Car("Spare", "Spare car", "99", 0),  // the spare entry race creation leaves
  };
  race.RacerCount = 4;
  SetResults(race.Cars.Items[0], 30500, 61001, 15000, 30000, 1, 1);
  SetResults(race.Cars.Items[1], 31245, 93735, 20000, 60000, 1, 2);
  SetResults(race.Cars.Items[2], 34166, 68333, 25000, 50000, 0, 2);
  SetResults(race.Cars.Items[3], 29876, 29876, 10000, 10000, 1, 0);
  race.Leaders.Items = {
      {"Ember", TenThousandths(29876), 3},
      {"Bolt", TenThousandths(30500), 0},
      {"R&D <Fast>", TenThousandths(31245), 1},
      {"Dash", TenThousandths(34166), 2},
  };
  return race;
}

inline const char* kFixtureDate = "12/11/2026";

}  // namespace velmora::testing
