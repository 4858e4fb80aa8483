// The standings of each group on its own, for group placings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "race_types.h"

namespace velmora {

struct GroupPlace {
  int32_t Place = 0;     // 1-based place within the group
  int32_t CarIndex = 0;  // 0-based index in Cars
  std::string Name;      // the car's name
  Currency Score;        // the car's Score
};

struct GroupStanding {
  int32_t Group = 0;  // index into GroupNames
  std::string Name;
  std::vector<GroupPlace> Places;  // best first
};

// One entry per group name, in group order: the group's racers ordered by
// Score exactly as the standings order them (SortLeaders over the group's
// members, as the finals pick each group's best), place 1 first. Reads the
// scores the last standings computation left in Cars; racers outside every
// group appear nowhere.
std::vector<GroupStanding> ComputeGroupStandings(const RaceState& race);

}  // namespace velmora
