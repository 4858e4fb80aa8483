#include "race_module.h"

#include <algorithm>
#include <numeric>

#include "race_completion.h"

namespace velmora {
namespace {

THeat* HeatOfCurrentRound(RaceState& race, int32_t heatIndex) {
  THeats* round = RoundAt(race, race.CurrentRound);
  if (!round || heatIndex < 0 || heatIndex >= HeatCount(*round))
    return nullptr;
  return &round->Heats[static_cast<size_t>(heatIndex)];
}

// Appends as the statistics walk does: the list always ends with one spare
// element, and the value goes into the element before the new last one.
template <typename T>
void AppendKeepingSpare(std::vector<T>& list, T value) {
  if (list.empty())
    list.resize(1);
  list.back() = value;
  list.push_back(T{});
}

}  // namespace

RecordOutcome RecordHeatTimes(RaceState& race, const std::vector<Currency>& times,
                              int32_t heatNumber, RaceRandom& random, Notifier& notifier) {
  THeat* heat = HeatOfCurrentRound(race, heatNumber - 1);
  if (!heat)
    return RecordOutcome::kNoHeat;
  // A heat is raced when a lane has a time above zero, which is also how a
  // saved race reads it back: a heat without one would count as raced now
  // and come back unraced from the file.
  const size_t lanes = std::min(times.size(), static_cast<size_t>(std::max(race.LaneCount, 0)));
  if (std::none_of(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(lanes),
                   [](Currency t) { return t > Currency(); })) {
    notifier.Inform(kNoTimeAboveZeroMessage);
    return RecordOutcome::kNoTimeAboveZero;
  }
  heat->Times = times;
  heat->Places.resize(times.size());
  heat->Raced = true;
  AssignPlaces(race, heatNumber - 1);
  ComputeStandings(race);
  CheckRaceComplete(race, random, notifier);
  return RecordOutcome::kRecorded;
}

void AssignPlaces(RaceState& race, int32_t heatIndex) {
  THeat* heat = HeatOfCurrentRound(race, heatIndex);
  if (!heat || race.LaneCount < 1)
    return;
  const size_t lanes = static_cast<size_t>(race.LaneCount);
  // A lane without a time (missing, zero or negative) never beats a timed car.
  auto timeOf = [heat](size_t lane) {
    return lane < heat->Times.size() ? heat->Times[lane] : Currency();
  };
  std::vector<size_t> order(lanes);
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    Currency ta = timeOf(a);
    Currency tb = timeOf(b);
    bool timedA = ta > Currency();
    bool timedB = tb > Currency();
    if (timedA != timedB)
      return timedA;
    return timedA && ta < tb;
  });
  if (heat->Places.size() < lanes)
    heat->Places.resize(lanes);
  for (size_t place = 0; place < lanes; ++place) {
    heat->Places[order[place]] = static_cast<int32_t>(place + 1);
  }
}

int32_t FastestIndex(const std::vector<Currency>& times) {
  Currency minimum = kSentinelTime;
  int32_t index = 0;
  for (size_t i = 0; i < times.size(); ++i) {
    if (times[i] < minimum) {
      minimum = times[i];
      index = static_cast<int32_t>(i);
    }
  }
  return index;
}

namespace {

// What ComputeStandings gathers of one car while it walks the heats: the
// figures its statistics need, so no list of times is built.
struct CarRuns {
  int64_t runs = 0;      // raced lanes
  int64_t placeSum = 0;  // over every run
  // A time of zero or less is a car that did not finish: it keeps its place
  // and points, but gives no time to any time statistic.
  int64_t finishes = 0;
  CurrencySum sum;  // of the finishes
  Currency fastest;
  Currency slowest;
};

}  // namespace

// Over 80 lines; to be split into named steps like CreateRace.
// NOLINTNEXTLINE(readability-function-size)
void ComputeStandings(RaceState& race) {
  const int32_t racers =
      std::clamp<int32_t>(race.RacerCount, 0, static_cast<int32_t>(race.Cars.Items.size()));
  std::vector<CarRuns> gathered(static_cast<size_t>(racers));
  for (int32_t i = 0; i < racers; ++i) {
    TCar& car = race.Cars.Items[static_cast<size_t>(i)];
    car.Times.resize(1);
    car.Places.resize(1);
    car.Wins = 0;
    car.Losses = 0;
  }

  for (int32_t r = 1; r <= race.RoundCount; ++r) {
    const THeats* round = RoundAt(race, r);
    if (!round)
      break;
    for (int32_t h = 0; h < HeatCount(*round); ++h) {
      const THeat& heat = round->Heats[static_cast<size_t>(h)];
      if (!heat.Raced)
        continue;
      for (int32_t l = 0; l < race.LaneCount; ++l) {
        const size_t lane = static_cast<size_t>(l);
        if (lane >= heat.LaneCars.size())
          break;
        TCar* car = CarAt(race, heat.LaneCars[lane]);
        if (!car)
          continue;
        CarRuns& runs = gathered[static_cast<size_t>(heat.LaneCars[lane] - 1)];
        Currency time = lane < heat.Times.size() ? heat.Times[lane] : Currency();
        int32_t place = lane < heat.Places.size() ? heat.Places[lane] : 0;
        // Between computations Times holds the first recorded time only.
        if (runs.runs == 0)
          car->Times[0] = time;
        ++runs.runs;
        runs.placeSum += place;
        if (time > Currency()) {
          ++runs.finishes;
          runs.sum.Add(time);
          if (runs.fastest == Currency() || time < runs.fastest)
            runs.fastest = time;
          if (time > runs.slowest)
            runs.slowest = time;
        }
        AppendKeepingSpare(car->Places, place);
        if (place == 1) {
          ++car->Wins;
        } else {
          ++car->Losses;
        }
      }
    }
  }

  for (int32_t i = 0; i < racers; ++i) {
    TCar& car = race.Cars.Items[static_cast<size_t>(i)];
    CarRuns& runs = gathered[static_cast<size_t>(i)];
    // Every figure comes from the heats as they are now: a car whose times
    // were corrected to non-finishes loses its old average at once.
    car.FastestTime = race.ScoringType == ScoringType::FastestTime ? runs.fastest : Currency();
    car.WorstTime = runs.finishes >= 2 ? runs.slowest : Currency();
    if (runs.finishes > 0) {
      if (race.IgnoreWorst)
        runs.sum.Subtract(car.WorstTime);
      // The divisor stays the number of finishes, also without the worst one.
      car.AverageTime = runs.sum.DividedBy(runs.finishes);
      car.CumulativeTime = runs.sum.Total();
    } else {
      car.AverageTime = Currency();
      car.CumulativeTime = Currency();
    }
    car.AveragePoints =
        runs.runs > 0 ? Currency::FromWhole(runs.placeSum).DividedBy(runs.runs) : Currency();
    car.TotalPoints = Currency::FromWhole(runs.placeSum);
    switch (race.ScoringType) {
      case ScoringType::AverageTime:
        car.Score = car.AverageTime;
        break;
      case ScoringType::Points:
        car.Score = car.AveragePoints;
        break;
      case ScoringType::CumulativeTime:
        car.Score = car.CumulativeTime;
        break;
      case ScoringType::FastestTime:
        car.Score = car.FastestTime;
        break;
    }
  }

  race.Leaders.Items.resize(static_cast<size_t>(std::max(race.RacerCount, 0)));
  for (int32_t k = 0; k < race.RacerCount; ++k) {
    TLeader& leader = race.Leaders.Items[static_cast<size_t>(k)];
    const TCar* car = CarAt(race, k + 1);
    leader.Name = car ? car->CarName : std::string();
    leader.Score = car ? car->Score : Currency();
    leader.CarIndex = k;
  }
  SortLeadersWithdrawnLast(race, race.Leaders);
}

void SortLeadersWithdrawnLast(const RaceState& race, TLeaders& leaders) {
  auto withdrawn = [&race](const TLeader& leader) {
    const TCar* car = CarAt(race, leader.CarIndex + 1);
    return car != nullptr && car->Withdrawn;
  };
  auto& items = leaders.Items;
  const auto racing = std::stable_partition(items.begin(), items.end(),
                                            [&](const TLeader& l) { return !withdrawn(l); });
  const auto split = static_cast<int32_t>(racing - items.begin());
  SortLeaders(leaders, 0, split - 1);
  SortLeaders(leaders, split, static_cast<int32_t>(items.size()) - 1);
}

void SortLeaders(TLeaders& leaders, int32_t lo, int32_t hi) {
  if (lo < 0)
    lo = 0;
  hi = std::min<int32_t>(hi, static_cast<int32_t>(leaders.Items.size()) - 1);
  if (lo >= hi)
    return;
  // The order is the one a selection sort gives: at each position i, the
  // first entry from i on with the best score is exchanged with entry i. A
  // tournament tree over the positions finds that entry in log n steps, so
  // the result (equal scores included) is the same, in n log n.
  auto& items = leaders.Items;
  const size_t count = static_cast<size_t>(hi - lo) + 1;
  size_t leaves = 1;
  while (leaves < count)
    leaves *= 2;
  // The sort key of each position, kept beside the tree so that comparing
  // reads one small array. A score of 0 means "no result yet": it ranks
  // after every real score. Positions already sorted, and the tree's padding,
  // rank after everything.
  struct Key {
    uint8_t rank;  // 0 a real score, 1 no result, 2 out of the contest
    int64_t raw;
  };
  std::vector<Key> keys(leaves, Key{2, 0});
  auto keyOf = [](Currency score) { return score == Currency() ? Key{1, 0} : Key{0, score.Raw()}; };
  for (size_t p = 0; p < count; ++p)
    keys[p] = keyOf(items[static_cast<size_t>(lo) + p].Score);
  // The better of two positions; on equal keys the earlier one.
  auto better = [&keys](uint32_t a, uint32_t b) {
    const Key& ka = keys[a];
    const Key& kb = keys[b];
    if (ka.rank != kb.rank)
      return ka.rank < kb.rank ? a : b;
    if (ka.raw != kb.raw)
      return ka.raw < kb.raw ? a : b;
    return a < b ? a : b;
  };
  std::vector<uint32_t> tree(2 * leaves);
  for (size_t p = 0; p < leaves; ++p)
    tree[leaves + p] = static_cast<uint32_t>(p);
  for (size_t node = leaves - 1; node >= 1; --node)
    tree[node] = better(tree[2 * node], tree[2 * node + 1]);
  auto update = [&](size_t position) {
    for (size_t node = (leaves + position) / 2; node >= 1; node /= 2)
      tree[node] = better(tree[2 * node], tree[2 * node + 1]);
  };

  for (size_t i = 0; i + 1 < count; ++i) {
    const size_t best = tree[1];
    if (best != i) {
      std::swap(items[static_cast<size_t>(lo) + i], items[static_cast<size_t>(lo) + best]);
      keys[best] = keys[i];  // the entry that was at i now competes from best
      update(best);
    }
    keys[i] = Key{2, 0};
    update(i);
  }
}

}  // namespace velmora
