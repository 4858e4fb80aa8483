/*
 * Flags the lanes of one result that fail the guard's checks and builds the question shown before
 * recording. A first pass gives each lane holding a car its range reason, if any, and collects
 * those lanes. A second pass adds the same-time reason to lanes still without one. A last pass
 * turns the reasons into lane numbers and question lines.
 */
#include "result_guard.h"

#include <algorithm>

namespace velmora {

UnusualResult FindUnusualLanes(const TIntArray& cars, const std::vector<Currency>& times,
                               int32_t laneCount, const ResultGuard& guard) {
  UnusualResult result;
  // The lanes looked at are the fewest of laneCount (negative counts as 0), cars and times, so
  // indexing never runs past either vector; laneCount 4 with 3 times looks at 3 lanes.
  const size_t lanes =
      std::min({static_cast<size_t>(std::max(laneCount, 0)), cars.size(), times.size()});
  std::vector<std::string> reasons(lanes);
  std::vector<size_t> withCar;
  for (size_t k = 0; k < lanes; ++k) {
    if (cars[k] <= 0)
      continue;
    withCar.push_back(k);
    const Currency t = times[k];
    // A car that did not finish still sits in withCar, so a 0 among equal positive times makes the
    // same-time check fail.
    if (t <= Currency())
      continue;
    if (guard.MinTime && t < *guard.MinTime)
      reasons[k] = CurrencyToText(t) + " is below the minimum of " + CurrencyToText(*guard.MinTime);
    else if (guard.MaxTime && t > *guard.MaxTime)
      reasons[k] = CurrencyToText(t) + " is above the maximum of " + CurrencyToText(*guard.MaxTime);
  }
  if (guard.AllSameTime && withCar.size() >= 2) {
    const Currency first = times[withCar.front()];
    const bool same =
        std::all_of(withCar.begin(), withCar.end(), [&](size_t k) { return times[k] == first; });
    // Every car without a finish is no result at all, which recording refuses.
    if (same && first > Currency()) {
      for (size_t k : withCar) {
        if (reasons[k].empty())
          reasons[k] = CurrencyToText(first) + ", the same time as every other car";
      }
    }
  }
  for (size_t k = 0; k < lanes; ++k) {
    if (reasons[k].empty())
      continue;
    result.Lanes.push_back(static_cast<int32_t>(k + 1));
    result.Question += "Lane " + std::to_string(k + 1) + ": " + reasons[k] + ".\n";
  }
  if (!result.Lanes.empty())
    result.Question += kRecordAnywayQuestion;
  return result;
}

}  // namespace velmora
