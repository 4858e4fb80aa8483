#include "race_completion.h"

#include <algorithm>
#include <string>

#include "race_generation.h"
#include "race_module.h"

namespace velmora {
namespace {

constexpr const char* kFinalsName = "Finals";

// Appends `round` as round RoundCount + 1.
void AppendRound(RaceState& race, THeats round) {
  race.RoundCount = std::max(race.RoundCount, 0) + 1;
  race.Rounds.resize(static_cast<size_t>(race.RoundCount));
  race.Rounds.back() = std::move(round);
}

bool HoldsACar(const RaceState& race, const THeat& heat) {
  const size_t lanes =
      std::min(heat.LaneCars.size(), static_cast<size_t>(std::max(race.LaneCount, 0)));
  return std::any_of(heat.LaneCars.begin(),
                     heat.LaneCars.begin() + static_cast<std::ptrdiff_t>(lanes),
                     [](int32_t car) { return car > 0; });
}

bool HasFinalsRound(const RaceState& race) {
  for (int32_t r = 1; r <= race.RoundCount; ++r) {
    const THeats* round = RoundAt(race, r);
    if (round && round->Name == kFinalsName)
      return true;
  }
  return false;
}

}  // namespace

bool IsRaceComplete(const RaceState& race) {
  int32_t heatsWithCars = 0;
  for (int32_t r = 1; r <= race.RoundCount; ++r) {
    const THeats* round = RoundAt(race, r);
    if (!round)
      break;
    for (int32_t h = 0; h < HeatCount(*round); ++h) {
      const THeat& heat = round->Heats[static_cast<size_t>(h)];
      // Nobody races a heat without cars; it must not keep the race open.
      if (!HoldsACar(race, heat))
        continue;
      if (!heat.Raced)
        return false;
      ++heatsWithCars;
    }
  }
  // A race without heats has nothing to settle.
  return heatsWithCars > 0;
}

void CheckRaceComplete(RaceState& race, RaceRandom& random, Notifier& notifier) {
  if (!IsRaceComplete(race))
    return;
  if (race.NoFinals) {
    AddTieBreakers(race, notifier);
    return;
  }
  if (AddTieBreakers(race, notifier))
    return;
  // One finals round: the race ends once it is raced and no ties are left.
  if (HasFinalsRound(race))
    return;
  THeats finals = BuildFinals(race, kFinalistsPerGroup, random, notifier);
  // Groups without racers give no finalists; an empty round would leave
  // the race complete and grow another one at every check.
  if (HeatCount(finals) > 0)
    AppendRound(race, std::move(finals));
}

bool AddTieBreakers(RaceState& race, Notifier& notifier) {
  const int32_t racers =
      std::clamp<int32_t>(race.RacerCount, 0, static_cast<int32_t>(race.Cars.Items.size()));
  // Each set of equal averages is met at its first car, which then claims
  // every later one: "first:later" for each, the later ones in ascending
  // order, then the first. A car without a finish has no average to tie
  // with. Sorting the cars by (average, index) finds the sets in n log n.
  std::vector<int32_t> byAverage;
  byAverage.reserve(static_cast<size_t>(racers));
  for (int32_t i = 0; i < racers; ++i) {
    const TCar& car = race.Cars.Items[static_cast<size_t>(i)];
    if (car.AverageTime > Currency() && !car.Withdrawn)
      byAverage.push_back(i);
  }
  auto averageOf = [&race](int32_t i) {
    return race.Cars.Items[static_cast<size_t>(i)].AverageTime;
  };
  std::sort(byAverage.begin(), byAverage.end(), [&](int32_t a, int32_t b) {
    Currency va = averageOf(a);
    Currency vb = averageOf(b);
    return va != vb ? va < vb : a < b;
  });
  // Sets of two or more, as [begin, end) ranges of byAverage, in the order
  // of their first cars.
  std::vector<std::pair<size_t, size_t>> sets;
  for (size_t begin = 0; begin < byAverage.size();) {
    size_t end = begin + 1;
    while (end < byAverage.size() && averageOf(byAverage[end]) == averageOf(byAverage[begin]))
      ++end;
    if (end - begin >= 2)
      sets.emplace_back(begin, end);
    begin = end;
  }
  std::sort(sets.begin(), sets.end(), [&byAverage](const auto& a, const auto& b) {
    return byAverage[a.first] < byAverage[b.first];
  });

  size_t tiedCount = 0;
  for (const auto& [begin, end] : sets)
    tiedCount += end - begin;
  if (tiedCount == 0)
    return false;
  // A tie of thousands of cars would mean
  // as many messages and a Perfect N round too large to make: told once.
  if (static_cast<int64_t>(tiedCount) > kMaxPerfectNHeats) {
    notifier.Inform(std::to_string(tiedCount) +
                    " cars share an average time: too many for a tie-breaker round.");
    return false;
  }

  TIntArray tied;
  for (const auto& [begin, end] : sets) {
    const int32_t first = byAverage[begin];
    for (size_t k = begin + 1; k < end; ++k) {
      notifier.Inform(std::to_string(first) + ":" + std::to_string(byAverage[k]));
      tied.push_back(byAverage[k] + 1);
    }
    tied.push_back(first + 1);
  }

  THeats round = GeneratePerfectN(tied, race.LaneCount, 1);
  round.Name = "Tie Breakers";
  AppendRound(race, std::move(round));
  return true;
}

THeats BuildFinals(const RaceState& race, int32_t perGroup, RaceRandom& random,
                   Notifier& notifier) {
  const int32_t groups = static_cast<int32_t>(race.GroupNames.size());
  notifier.Inform(std::to_string(groups));

  TIntArray finalists;
  const std::vector<TIntArray> membersOfEach =
      GroupMembersOfEach(race, static_cast<size_t>(std::max(groups, 0)));
  for (int32_t g = 0; g < groups; ++g) {
    const TIntArray& members = membersOfEach[static_cast<size_t>(g)];
    TLeaders standings;
    for (int32_t m : members) {
      const TCar* car = CarAt(race, m);
      if (!car->Withdrawn)
        standings.Items.push_back({car->CarName, car->Score, m});
    }
    SortLeaders(standings, 0, static_cast<int32_t>(standings.Items.size()) - 1);
    // A group with fewer members than places sends only those it has.
    int32_t take = std::min<int32_t>(perGroup, static_cast<int32_t>(standings.Items.size()));
    for (int32_t k = 0; k < take; ++k)
      finalists.push_back(standings.Items[k].CarIndex);
  }

  // Fewer finalists than lanes: the rotation would repeat the first lane's
  // sequence and put a car in two lanes of one heat. Empty lanes fill the
  // list instead, as for a whole field smaller than the track.
  if (!finalists.empty()) {
    while (static_cast<int32_t>(finalists.size()) < race.LaneCount)
      finalists.push_back(0);
  }
  THeats round = GenerateLaneRotation(finalists, race.LaneCount, 1, random);
  round.Name = "Finals";
  return round;
}

}  // namespace velmora
