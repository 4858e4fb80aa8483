/*
 * Measures how evenly a schedule spreads cars over heats, lanes and opponents. It does this for
 * the race's created rounds and for what each generator would build for the same field.
 * MeasureSchedule walks the given rounds once, counting heats per car, runs per car and lane and
 * consecutive heats, and it records one key per pair of cars in each heat. CountMeetings turns
 * those keys into meeting figures. CompareGenerators first checks each generator against the
 * refusals race creation would give and against size limits, and only then builds its rounds and
 * measures them the same way.
 */
#include "schedule_fairness.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "race_random.h"

namespace velmora {
namespace {

// A 128-bit integer, so the variance numerator, a product of sums, cannot overflow 64 bits.
__extension__ typedef __int128 Wide;

// An empty list, as with no cars, gives the zero range.
CountRange RangeOf(const std::vector<int64_t>& counts) {
  if (counts.empty())
    return {};
  const auto [lo, hi] = std::minmax_element(counts.begin(), counts.end());
  return {*lo, *hi};
}

// Meetings from the sorted pair keys of every heat (one key per pair of
// different cars in a heat).
void CountMeetings(std::vector<uint64_t>& keys, ScheduleFigures& f) {
  // Sorting puts equal keys side by side, so each run of equal keys is one pair, and the run's
  // length is how often that pair met.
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
  // Pairs counts every unordered pair of racers. Pairs with no key met 0 times: they force the
  // minimum to 0, because fewest only saw pairs that met.
  f.PairsNeverMet = f.Pairs - met;
  if (f.Pairs == 0)
    return;
  f.Meetings.Min = f.PairsNeverMet > 0 ? 0 : fewest;
  f.Meetings.Max = most;
  // For 3 cars, where A and B meet twice and A and C once: met 2, sum 3, squares 5 and one pair
  // never met. The mean is 3/3 = 1, and the deviation is sqrt(3*5 - 9)/3 ≈ 0.816.
  f.MeetingsMean = static_cast<double>(static_cast<long double>(sum) / f.Pairs);
  // Population variance (P * sum c^2 - (sum c)^2) / P^2, numerator exact.
  const Wide numerator = Wide{f.Pairs} * sumOfSquares - Wide{sum} * sum;
  f.MeetingsStdDev = static_cast<double>(std::sqrt(static_cast<long double>(numerator)) /
                                         static_cast<long double>(f.Pairs));
}

// The racers of the race: RacerCount, but never more than the cars held, so
// a damaged count cannot make the figures allocate for racers that are not
// there.
int32_t FieldSize(const RaceState& race) {
  // A negative count gives 0.
  return static_cast<int32_t>(std::min<int64_t>(std::max(race.RacerCount, 0),
                                                static_cast<int64_t>(race.Cars.Items.size())));
}

// The entry lists race creation would hand a generator for this race.
std::vector<TIntArray> EntryListsOf(const RaceState& race) {
  // Finals and NoIntergroup get one entry list per group; every other method gets one list of all
  // racers.
  if (race.GroupsMethod == GroupsMethod::Finals ||
      race.GroupsMethod == GroupsMethod::NoIntergroup) {
    return GroupMembersOfEach(race, race.GroupNames.size());
  }
  return {AllRacersList(FieldSize(race), race.LaneCount)};
}

std::string GroupLabel(const std::string& name) {
  return name.empty() ? std::string("a group") : "group " + name;
}

// Why race creation would refuse this generator for the race's groups, or
// empty. Creation checks every group of the race, whatever the groups
// method, once there is more than one racer.
std::string CreationRefusal(ScheduleGenerator generator, const RaceState& race) {
  // Too few racers for the lanes is refused first, for every generator. A single racer or Perfect
  // N skips the group checks.
  if (FieldSize(race) < race.LaneCount)
    return "race creation needs at least as many racers as lanes";
  if (FieldSize(race) <= 1 || generator == ScheduleGenerator::PerfectN)
    return {};
  // With 4 lanes, Stearns needs 7 racers in every group and lane rotation needs 4.
  const int64_t needed = generator == ScheduleGenerator::Stearns ? int64_t{race.LaneCount} + 3
                                                                 : int64_t{race.LaneCount};
  const std::vector<TIntArray> members = GroupMembersOfEach(race, race.GroupNames.size());
  for (size_t g = 0; g < members.size(); ++g) {
    const int64_t count = static_cast<int64_t>(members[g].size());
    if (count < needed) {
      return GroupLabel(race.GroupNames[g]) + " has " + std::to_string(count) +
             (count == 1 ? " racer; " : " racers; ") +
             (generator == ScheduleGenerator::Stearns ? "Stearns" : "lane rotation") +
             " needs at least " + std::to_string(needed);
    }
  }
  return {};
}

// Why a generator's rounds are too large or too small to make, or empty.
std::string SizeRefusal(ScheduleGenerator generator, const std::vector<TIntArray>& lists,
                        int64_t runs, const ComparisonOptions& options) {
  // Heats add up over the entry lists, and the total is checked after each list, so a refusal
  // comes as soon as the running total passes MaxHeats. With 10 entries and 3 runs, lane rotation
  // and Perfect N make 30 heats, while Stearns makes (10 - 1) * 3 + 2 = 29.
  int64_t heats = 0;
  for (const TIntArray& list : lists) {
    const int64_t entries = static_cast<int64_t>(list.size());
    switch (generator) {
      case ScheduleGenerator::LaneRotation:
        heats += runs * entries;
        break;
      case ScheduleGenerator::Stearns:
        if (entries < 2)
          return "Stearns needs at least 2 racers in a round";
        heats += (entries - 1) * runs + 2;
        break;
      case ScheduleGenerator::PerfectN:
        // Perfect N is held to its own per-list limit before the running total is checked.
        if (runs * entries > options.MaxPerfectNHeats) {
          return "Perfect N would make " + std::to_string(runs * entries) +
                 " heats in a round; it is not made above " +
                 std::to_string(options.MaxPerfectNHeats);
        }
        heats += runs * entries;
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
  // Negative lane or car counts are treated as 0.
  const size_t lanes = static_cast<size_t>(std::max(laneCount, 0));
  const size_t carCount = static_cast<size_t>(std::max(cars, 0));
  f.Cars = static_cast<int32_t>(carCount);
  // For example, 5 cars give 10 pairs.
  f.Pairs = static_cast<int64_t>(carCount) * (static_cast<int64_t>(carCount) - 1) / 2;
  if (carCount == 0)
    f.Pairs = 0;

  std::vector<int64_t> heatsPerCar(carCount, 0);
  // A flat table indexed by (car - 1) * lanes + lane.
  std::vector<int64_t> runsPerLane(carCount * lanes, 0);
  // The sequence number of each car's last heat; a gap of two between
  // rounds keeps the last heat of a round and the first of the next apart.
  std::vector<int64_t> lastHeat(carCount, -2);
  // Set at most once per car, so CarsBackToBack counts cars rather than occurrences.
  std::vector<bool> backToBack(carCount, false);
  std::vector<uint64_t> pairKeys;
  std::vector<int32_t> inHeat;
  int64_t sequence = 0;

  // Only the first roundCount rounds are measured, and never more rounds than are held.
  const size_t used = std::min(roundCount, rounds.size());
  for (size_t r = 0; r < used; ++r) {
    const THeats& round = rounds[r];
    sequence += 2;
    for (int32_t h = 0; h < HeatCount(round); ++h, ++sequence) {
      const THeat& heat = round.Heats[static_cast<size_t>(h)];
      ++f.Heats;
      inHeat.clear();
      // Lanes past laneCount or past the heat's list are ignored. Car numbers outside 1 to cars
      // count as empty lanes.
      const size_t heatLanes = std::min(lanes, heat.LaneCars.size());
      for (size_t l = 0; l < heatLanes; ++l) {
        const int32_t car = heat.LaneCars[l];
        if (car < 1 || static_cast<size_t>(car) > carCount)
          continue;
        // Lane runs are counted before duplicates are removed, so a car in two lanes of one heat
        // counts in both lanes. Heats per car and pairs count it only once.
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
          // Since inHeat is sorted and unique, the smaller car goes in the high 32 bits and the
          // larger in the low bits, giving each unordered pair one key.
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

RaceScheduleFairness MeasureRaceSchedule(const RaceState& race) {
  RaceScheduleFairness fairness;
  // The rounds held, capped at RoundCount, with a negative RoundCount treated as 0.
  const int32_t inUse =
      static_cast<int32_t>(std::min<size_t>(race.Rounds.size(), std::max(race.RoundCount, 0)));
  fairness.RoundsCounted = CreatedRoundCount(race);
  fairness.RoundsAdded = inUse - fairness.RoundsCounted;
  // Only the created rounds are measured, over the field capped by FieldSize.
  fairness.Figures = MeasureSchedule(race.Rounds, static_cast<size_t>(fairness.RoundsCounted),
                                     race.LaneCount, FieldSize(race));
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
  // Runs of 0 or less are treated as 1.
  const int64_t runs = std::max<int64_t>(race.Runs, 1);
  const std::vector<TIntArray> lists = EntryListsOf(race);
  // The comparison's own random source, seeded from the options and used for the lane-rotation
  // round of each list in turn.
  RaceRandom random;
  random.RandomSeed = options.RandomSeed;
  for (ScheduleGenerator generator :
       {ScheduleGenerator::LaneRotation, ScheduleGenerator::Stearns, ScheduleGenerator::PerfectN}) {
    GeneratorFairness g;
    g.Generator = generator;
    // The first non-empty note wins, checked in this order: no racers or lanes, then no lists,
    // then a creation refusal, then a size refusal. A generator with a note is not built.
    if (FieldSize(race) < 1 || race.LaneCount < 1) {
      g.Note = "the race has no racers or no lanes";
    } else if (lists.empty()) {
      g.Note = "the race has no groups to make rounds for";
    } else {
      g.Note = CreationRefusal(generator, race);
      if (g.Note.empty())
        g.Note = SizeRefusal(generator, lists, runs, options);
    }
    if (g.Note.empty()) {
      std::vector<THeats> rounds;
      rounds.reserve(lists.size());
      const int32_t r = static_cast<int32_t>(runs);
      for (const TIntArray& entries : lists) {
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
      // One round per entry list, in list order, measured over the same field size as the race's
      // own schedule.
      g.Figures = MeasureSchedule(rounds, rounds.size(), race.LaneCount, FieldSize(race));
    }
    result.push_back(std::move(g));
  }
  return result;
}

}  // namespace velmora
