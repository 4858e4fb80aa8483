#include "schedule_fairness.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "race_random.h"

namespace velmora {
namespace {

__extension__ typedef __int128 Wide;

CountRange RangeOf(const std::vector<int64_t>& counts) {
  if (counts.empty())
    return {};
  const auto [lo, hi] = std::minmax_element(counts.begin(), counts.end());
  return {*lo, *hi};
}

// Meetings from the sorted pair keys of every heat (one key per pair of
// different cars in a heat).
void CountMeetings(std::vector<uint64_t>& keys, ScheduleFigures& f) {
  std::sort(keys.begin(), keys.end());
  int64_t met = 0;
  int64_t sum = 0;
  Wide sumOfSquares = 0;
  int64_t fewest = std::numeric_limits<int64_t>::max();
  int64_t most = 0;
  for (size_t i = 0; i < keys.size();) {
    size_t j = i;
    while (j < keys.size() && keys[j] == keys[i])
      ++j;
    const int64_t count = static_cast<int64_t>(j - i);
    ++met;
    sum += count;
    sumOfSquares += Wide{count} * count;
    fewest = std::min(fewest, count);
    most = std::max(most, count);
    i = j;
  }
  f.PairsNeverMet = f.Pairs - met;
  if (f.Pairs == 0)
    return;
  f.Meetings.Min = f.PairsNeverMet > 0 ? 0 : fewest;
  f.Meetings.Max = most;
  f.MeetingsMean = static_cast<double>(static_cast<long double>(sum) / f.Pairs);
  // Population variance (P * sum c^2 - (sum c)^2) / P^2, numerator exact.
  const Wide numerator = Wide{f.Pairs} * sumOfSquares - Wide{sum} * sum;
  f.MeetingsStdDev = static_cast<double>(std::sqrt(static_cast<long double>(numerator)) /
                                         static_cast<long double>(f.Pairs));
}

// The entry lists race creation would hand a generator for this race.
struct EntryLists {
  std::vector<TIntArray> lists;
  std::vector<std::string> names;  // group names; one empty name for the whole field
  bool perGroup = false;
};

EntryLists EntryListsOf(const RaceState& race) {
  EntryLists e;
  e.perGroup =
      race.GroupsMethod == GroupsMethod::Finals || race.GroupsMethod == GroupsMethod::NoIntergroup;
  if (e.perGroup) {
    e.lists = GroupMembersOfEach(race, race.GroupNames.size());
    e.names = race.GroupNames;
  } else {
    e.lists.push_back(AllRacersList(race.RacerCount, race.LaneCount));
    e.names.emplace_back();
  }
  return e;
}

std::string GroupLabel(const std::string& name) {
  return name.empty() ? std::string("a group") : "group " + name;
}

// Why a generator cannot make this field's rounds, or empty when it can.
std::string Refusal(ScheduleGenerator generator, const EntryLists& e, int32_t laneCount,
                    int64_t runs, const ComparisonOptions& options) {
  int64_t heats = 0;
  for (size_t i = 0; i < e.lists.size(); ++i) {
    const int64_t members = static_cast<int64_t>(e.lists[i].size());
    switch (generator) {
      case ScheduleGenerator::LaneRotation:
        if (e.perGroup && members < laneCount) {
          return GroupLabel(e.names[i]) + " has " + std::to_string(members) +
                 " racers; lane rotation needs at least " + std::to_string(laneCount);
        }
        heats += runs * members;
        break;
      case ScheduleGenerator::Stearns:
        if (e.perGroup && members < int64_t{laneCount} + 3) {
          return GroupLabel(e.names[i]) + " has " + std::to_string(members) +
                 " racers; Stearns needs at least " + std::to_string(int64_t{laneCount} + 3);
        }
        if (members < 2)
          return "Stearns needs at least 2 racers";
        heats += (members - 1) * runs + 2;
        break;
      case ScheduleGenerator::PerfectN:
        if (runs * members > options.MaxPerfectNHeats) {
          return "Perfect N would make " + std::to_string(runs * members) +
                 " heats in a round; it is not made above " +
                 std::to_string(options.MaxPerfectNHeats);
        }
        heats += runs * members;
        break;
    }
    if (heats > options.MaxHeats) {
      return "it would make more than " + std::to_string(options.MaxHeats) +
             " heats; the comparison stops there";
    }
  }
  return {};
}

}  // namespace

ScheduleFigures MeasureSchedule(const std::vector<THeats>& rounds, size_t roundCount,
                                int32_t laneCount, int32_t cars) {
  ScheduleFigures f;
  const size_t lanes = static_cast<size_t>(std::max(laneCount, 0));
  const size_t carCount = static_cast<size_t>(std::max(cars, 0));
  f.Cars = static_cast<int32_t>(carCount);
  f.Pairs = static_cast<int64_t>(carCount) * (static_cast<int64_t>(carCount) - 1) / 2;
  if (carCount == 0)
    f.Pairs = 0;

  std::vector<int64_t> heatsPerCar(carCount, 0);
  std::vector<int64_t> runsPerLane(carCount * lanes, 0);
  // The sequence number of each car's last heat; a gap of two between
  // rounds keeps the last heat of a round and the first of the next apart.
  std::vector<int64_t> lastHeat(carCount, -2);
  std::vector<bool> backToBack(carCount, false);
  std::vector<uint64_t> pairKeys;
  std::vector<int32_t> inHeat;
  int64_t sequence = 0;

  const size_t used = std::min(roundCount, rounds.size());
  for (size_t r = 0; r < used; ++r) {
    const THeats& round = rounds[r];
    sequence += 2;
    for (int32_t h = 0; h < HeatCount(round); ++h, ++sequence) {
      const THeat& heat = round.Heats[static_cast<size_t>(h)];
      ++f.Heats;
      inHeat.clear();
      const size_t heatLanes = std::min(lanes, heat.LaneCars.size());
      for (size_t l = 0; l < heatLanes; ++l) {
        const int32_t car = heat.LaneCars[l];
        if (car < 1 || static_cast<size_t>(car) > carCount)
          continue;
        ++runsPerLane[static_cast<size_t>(car - 1) * lanes + l];
        inHeat.push_back(car);
      }
      std::sort(inHeat.begin(), inHeat.end());
      const size_t entries = inHeat.size();
      inHeat.erase(std::unique(inHeat.begin(), inHeat.end()), inHeat.end());
      if (inHeat.size() < entries)
        ++f.HeatsWithCarTwice;
      for (size_t i = 0; i < inHeat.size(); ++i) {
        const size_t c = static_cast<size_t>(inHeat[i] - 1);
        ++heatsPerCar[c];
        if (lastHeat[c] == sequence - 1)
          backToBack[c] = true;
        lastHeat[c] = sequence;
        for (size_t j = i + 1; j < inHeat.size(); ++j) {
          pairKeys.push_back((static_cast<uint64_t>(inHeat[i]) << 32) |
                             static_cast<uint32_t>(inHeat[j]));
        }
      }
    }
  }

  f.HeatsPerCar = RangeOf(heatsPerCar);
  f.RunsPerLanePerCar = RangeOf(runsPerLane);
  f.CarsBackToBack = static_cast<int32_t>(std::count(backToBack.begin(), backToBack.end(), true));
  CountMeetings(pairKeys, f);
  return f;
}

int32_t ScheduledRoundCount(const RaceState& race) {
  const int32_t inUse =
      static_cast<int32_t>(std::min<size_t>(race.Rounds.size(), std::max(race.RoundCount, 0)));
  int32_t created = 1;
  if (race.RaceType != RaceType::Imported && (race.GroupsMethod == GroupsMethod::Finals ||
                                              race.GroupsMethod == GroupsMethod::NoIntergroup)) {
    created =
        std::max<int32_t>(1, static_cast<int32_t>(std::min<size_t>(
                                 race.GroupNames.size(), std::numeric_limits<int32_t>::max())));
  }
  return std::min(created, inUse);
}

RaceScheduleFairness MeasureRaceSchedule(const RaceState& race) {
  RaceScheduleFairness fairness;
  const int32_t inUse =
      static_cast<int32_t>(std::min<size_t>(race.Rounds.size(), std::max(race.RoundCount, 0)));
  fairness.RoundsCounted = ScheduledRoundCount(race);
  fairness.RoundsAdded = inUse - fairness.RoundsCounted;
  fairness.Figures = MeasureSchedule(race.Rounds, static_cast<size_t>(fairness.RoundsCounted),
                                     race.LaneCount, race.RacerCount);
  return fairness;
}

std::string GeneratorCaption(ScheduleGenerator generator) {
  switch (generator) {
    case ScheduleGenerator::LaneRotation:
      return "Lane Rotation";
    case ScheduleGenerator::Stearns:
      return "Stearns";
    case ScheduleGenerator::PerfectN:
      return "Perfect N";
  }
  return {};
}

std::string GeneratorKey(ScheduleGenerator generator) {
  switch (generator) {
    case ScheduleGenerator::LaneRotation:
      return "lane-rotation";
    case ScheduleGenerator::Stearns:
      return "stearns";
    case ScheduleGenerator::PerfectN:
      return "perfect-n";
  }
  return {};
}

std::vector<GeneratorFairness> CompareGenerators(const RaceState& race,
                                                 const ComparisonOptions& options) {
  std::vector<GeneratorFairness> result;
  const int64_t runs = std::max<int64_t>(race.Runs, 1);
  const EntryLists e = EntryListsOf(race);
  RaceRandom random;
  random.RandomSeed = options.RandomSeed;
  for (ScheduleGenerator generator :
       {ScheduleGenerator::LaneRotation, ScheduleGenerator::Stearns, ScheduleGenerator::PerfectN}) {
    GeneratorFairness g;
    g.Generator = generator;
    if (race.RacerCount < 1 || race.LaneCount < 1) {
      g.Note = "the race has no racers or no lanes";
    } else if (e.lists.empty()) {
      g.Note = "the race has no groups to make rounds for";
    } else {
      g.Note = Refusal(generator, e, race.LaneCount, runs, options);
    }
    if (g.Note.empty()) {
      std::vector<THeats> rounds;
      rounds.reserve(e.lists.size());
      const int32_t r = static_cast<int32_t>(runs);
      for (const TIntArray& entries : e.lists) {
        switch (generator) {
          case ScheduleGenerator::LaneRotation:
            rounds.push_back(GenerateLaneRotation(entries, race.LaneCount, r, random));
            break;
          case ScheduleGenerator::Stearns:
            rounds.push_back(GenerateStearns(entries, race.LaneCount, r));
            break;
          case ScheduleGenerator::PerfectN:
            rounds.push_back(GeneratePerfectN(entries, race.LaneCount, r));
            break;
        }
      }
      g.Made = true;
      g.Figures = MeasureSchedule(rounds, rounds.size(), race.LaneCount, race.RacerCount);
    }
    result.push_back(std::move(g));
  }
  return result;
}

}  // namespace velmora
