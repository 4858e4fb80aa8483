/*
 * Counts how often each racer runs each lane in chosen rounds and turns those counts into short
 * sentences. CountLaneRuns builds a racer-by-lane table. DescribeLaneRuns words one car's row by
 * grouping neighbouring lanes with equal counts. LaneFairnessText groups cars by identical rows
 * and picks the row most cars share. It then either names the few differing cars through CarLabel
 * or sums them up by their lowest and highest lane counts.
 */
#include "lane_fairness.h"

#include <algorithm>
#include <map>

namespace velmora {
namespace {

std::string TimesText(int32_t count) {
  switch (count) {
    case 0:
      return "not at all";
    case 1:
      return "once";
    case 2:
      return "twice";
    default:
      return std::to_string(count) + " times";
  }
}

std::string LanesText(int32_t first, int32_t last) {
  if (first == last)
    return "lane " + std::to_string(first);
  if (last == first + 1)
    return "lanes " + std::to_string(first) + " and " + std::to_string(last);
  return "lanes " + std::to_string(first) + " to " + std::to_string(last);
}

}  // namespace

std::vector<CarLaneRuns> CountLaneRuns(const RaceState& race, const std::vector<int32_t>& rounds,
                                       int32_t alsoCar) {
  // Clamped to the size of Cars.Items, so indexing cars by position stays in range when RacerCount
  // is negative or too large.
  const int32_t racers =
      std::clamp<int32_t>(race.RacerCount, 0, static_cast<int32_t>(race.Cars.Items.size()));
  const size_t lanes = static_cast<size_t>(std::max(race.LaneCount, 0));
  // One row per racer: car c in lane index k sits at (c-1)*lanes + k, so with 4 lanes car 3 in
  // lane 2 is index 9.
  std::vector<int32_t> counts(static_cast<size_t>(racers) * lanes, 0);
  std::vector<bool> present(static_cast<size_t>(racers), false);
  for (int32_t r : rounds) {
    const THeats* round = RoundAt(race, r);
    if (round == nullptr)
      continue;
    for (int32_t h = 0; h < HeatCount(*round); ++h) {
      const THeat& heat = round->Heats[static_cast<size_t>(h)];
      // Stops at the shorter of the track and the heat's array; car numbers outside 1..racers,
      // such as 0 for an empty lane, count nowhere.
      for (size_t k = 0; k < lanes && k < heat.LaneCars.size(); ++k) {
        const int32_t car = heat.LaneCars[k];
        if (car < 1 || car > racers)
          continue;
        present[static_cast<size_t>(car - 1)] = true;
        ++counts[static_cast<size_t>(car - 1) * lanes + k];
      }
    }
  }
  // Marked present with whatever counts it has, possibly all zero, so a car given no lane still
  // appears.
  if (alsoCar >= 1 && alsoCar <= racers)
    present[static_cast<size_t>(alsoCar - 1)] = true;
  std::vector<CarLaneRuns> runs;
  for (int32_t i = 0; i < racers; ++i) {
    // Withdrawn cars are left out even when they still hold lanes.
    if (!present[static_cast<size_t>(i)] || race.Cars.Items[static_cast<size_t>(i)].Withdrawn)
      continue;
    const auto begin = counts.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(i) * lanes);
    runs.push_back(
        {i + 1, std::vector<int32_t>(begin, begin + static_cast<std::ptrdiff_t>(lanes))});
  }
  return runs;
}

std::string DescribeLaneRuns(const std::vector<int32_t>& perLane) {
  if (perLane.empty())
    return "no lane";
  // Equal counts everywhere collapse to one phrase: {2,2,2,2} gives "every lane twice" and {0,0}
  // gives "no lane".
  if (std::all_of(perLane.begin(), perLane.end(), [&](int32_t c) { return c == perLane[0]; })) {
    if (perLane[0] == 0)
      return "no lane";
    return (perLane.size() == 1 ? "lane 1 " : "every lane ") + TimesText(perLane[0]);
  }
  std::vector<std::string> parts;
  // Groups adjacent lanes with the same count: {1,1,1,0} gives "lanes 1 to 3 once" and then "lane
  // 4 not at all".
  for (size_t first = 0; first < perLane.size();) {
    size_t last = first;
    while (last + 1 < perLane.size() && perLane[last + 1] == perLane[first])
      ++last;
    parts.push_back(LanesText(static_cast<int32_t>(first + 1), static_cast<int32_t>(last + 1)) +
                    " " + TimesText(perLane[first]));
    first = last + 1;
  }
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    // Parts are joined with commas, and the last with "and": "a, b and c".
    if (i > 0)
      text += i + 1 == parts.size() ? " and " : ", ";
    text += parts[i];
  }
  return text;
}

std::string CarLabel(const RaceState& race, int32_t position) {
  const TCar* car = CarAt(race, position);
  if (car != nullptr && !car->CarNumber.empty())
    return "car " + car->CarNumber;
  return "racer " + std::to_string(position);
}

std::string LaneFairnessText(const RaceState& race, const std::vector<CarLaneRuns>& runs) {
  if (runs.empty())
    return "no car races in the round";
  // The runs most cars share (on equal counts, those of the earliest car).
  std::map<std::vector<int32_t>, std::vector<int32_t>> byRuns;
  for (const CarLaneRuns& car : runs)
    byRuns[car.PerLane].push_back(car.Position);
  const std::vector<int32_t>* common = nullptr;
  const std::vector<int32_t>* commonCars = nullptr;
  for (const auto& [perLane, cars] : byRuns) {
    // The map is ordered by rows, not by cars, so a tie in size is broken explicitly by the lower
    // first position.
    if (commonCars == nullptr || cars.size() > commonCars->size() ||
        (cars.size() == commonCars->size() && cars.front() < commonCars->front())) {
      common = &perLane;
      commonCars = &cars;
    }
  }
  const std::string commonText = DescribeLaneRuns(*common);
  if (byRuns.size() == 1)
    return (runs.size() == 1 ? "the car runs " : "every car runs ") + commonText;

  const size_t others = runs.size() - commonCars->size();
  // Three or fewer differing cars are each named with their own runs; more are summed up below.
  if (others <= 3) {
    std::string text;
    for (const CarLaneRuns& car : runs) {
      if (car.PerLane == *common)
        continue;
      text += CarLabel(race, car.Position) + " runs " + DescribeLaneRuns(car.PerLane) + "; ";
    }
    return text + (commonCars->size() == 1 ? "the other car runs " : "every other car runs ") +
           commonText;
  }
  // The range covers every lane count of every differing car: rows {1,0,2} and {3,1,1} give 0 and
  // 3, so "run each lane from 0 to 3 times".
  int32_t fewest = INT32_MAX;
  int32_t most = 0;
  for (const CarLaneRuns& car : runs) {
    if (car.PerLane == *common)
      continue;
    for (int32_t c : car.PerLane) {
      fewest = std::min(fewest, c);
      most = std::max(most, c);
    }
  }
  std::string spread;
  if (most == 0) {
    spread = "run no lane";
  } else if (fewest == most) {
    spread = "run each lane " + TimesText(most);
  } else {
    spread =
        "run each lane from " + std::to_string(fewest) + " to " + std::to_string(most) + " times";
  }
  return std::to_string(commonCars->size()) + " of " + std::to_string(runs.size()) + " cars run " +
         commonText + "; the other " + std::to_string(others) + " " + spread;
}

}  // namespace velmora
