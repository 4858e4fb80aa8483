// A race with groups, raced finals and withdrawn racers for the tests of
// standings, certificates and exports.
#pragma once

#include <vector>

#include "race_builder.h"
#include "race_module.h"

namespace velmora::testing {

inline THeat TimedHeat(TIntArray cars, std::vector<double> seconds) {
  THeat heat;
  heat.LaneCars = std::move(cars);
  for (double s : seconds)
    heat.Times.push_back(Seconds(s));
  heat.Raced = true;
  return heat;
}

// Six racers on three lanes, odd cars "Tigers", even cars "Bears". Round 1
// ranks them 1 to 6; the finals of cars 4, 5 and 6 are raced the other way
// round (6, 5, 4), yet cars 4, 5, 6 stay in that order overall. `withdrawn`
// holds 1-based positions, marked before the standings are computed.
inline RaceState GroupRace(const std::vector<int32_t>& withdrawn = {}) {
  RaceState race = MakeRace(6, 3, {});
  race.RaceName = "Spring Derby";
  race.GroupNames = {"Tigers", "Bears"};
  SetGroupsMethod(race, GroupsMethod::Finals);
  for (int32_t i = 0; i < 6; ++i)
    race.Cars.Items[static_cast<size_t>(i)].Group = i % 2;
  race.Rounds[0].Heats = {TimedHeat({1, 2, 3}, {3.01, 3.02, 3.03}),
                          TimedHeat({4, 5, 6}, {3.04, 3.05, 3.06}), THeat{}};
  THeats finals;
  finals.Name = "Finals";
  finals.Heats = {TimedHeat({4, 5, 6}, {3.055, 3.05, 3.045}), THeat{}};
  race.Rounds.push_back(finals);
  race.RoundCount = 2;
  for (int32_t r = 1; r <= 2; ++r) {
    race.CurrentRound = r;
    for (int32_t h = 0; h < HeatCount(race.Rounds[static_cast<size_t>(r - 1)]); ++h)
      AssignPlaces(race, h);
  }
  race.CurrentHeat = 1;
  race.TotalHeats = 1;
  for (int32_t position : withdrawn)
    race.Cars.Items[static_cast<size_t>(position - 1)].Withdrawn = true;
  ComputeStandings(race);
  return race;
}

}  // namespace velmora::testing
