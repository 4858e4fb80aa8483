// How evenly a round's schedule spreads each car over the lanes, told in one
// short sentence: what the user reads after a late racer or a withdrawal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "race_types.h"

namespace velmora {

// The runs of one car in each lane (lane 1 first).
struct CarLaneRuns {
  int32_t Position = 0;  // 1-based racer
  std::vector<int32_t> PerLane;
};

// The cars not withdrawn that have a lane in the given rounds (1-based
// numbers), raced or not, plus `alsoCar` when it is a racer (a car may have
// no lane at all), in racer order, with their runs per lane.
std::vector<CarLaneRuns> CountLaneRuns(const RaceState& race, const std::vector<int32_t>& rounds,
                                       int32_t alsoCar = 0);

// "lanes 1 to 3 once and lane 4 not at all", "every lane twice", "no lane".
std::string DescribeLaneRuns(const std::vector<int32_t>& perLane);

// One sentence on the runs: "every car runs every lane once"; up to three
// cars that differ from the rest named by car number, as "car 12 runs lanes
// 1 to 3 once and lane 4 not at all; every other car runs every lane once";
// beyond that, how many share the common runs and the range of the others.
std::string LaneFairnessText(const RaceState& race, const std::vector<CarLaneRuns>& runs);

// "car 12" by its car number, or "racer 5" by position when it has none.
std::string CarLabel(const RaceState& race, int32_t position);

}  // namespace velmora
