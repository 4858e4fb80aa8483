#include <gtest/gtest.h>

#include <limits>

#include "race_builder.h"
#include "race_module.h"
#include "recording_notifier.h"

namespace velmora {
namespace {

using testing::MakeRace;
using testing::RecordingNotifier;
using testing::Seconds;

std::vector<Currency> Times(std::initializer_list<double> seconds) {
  return testing::SecondsEach(seconds);
}

struct PlaceCase {
  std::string name;
  std::vector<Currency> times;
  TIntArray places;
};

class AssignPlacesTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(AssignPlacesTest, PlacesTimedLanesFirst) {
  const PlaceCase& c = GetParam();
  RaceState race = MakeRace(4, 4, {{1, 2, 3, 4}});
  race.Rounds[0].Heats[0].Times = c.times;
  AssignPlaces(race, 0);
  EXPECT_EQ(race.Rounds[0].Heats[0].Places, c.places);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssignPlacesTest,
    ::testing::Values(
        PlaceCase{"EqualTimesLowerLaneFirst", Times({3.21, 3.1, 3.1, 3.5}), {3, 1, 2, 4}},
        PlaceCase{"UntimedLaneLast", Times({3.3, 3.1, 3.2, 0}), {3, 1, 2, 4}},
        PlaceCase{"UntimedLanesInLaneOrder", Times({0, 3.1, -1, 0}), {2, 1, 3, 4}},
        PlaceCase{"NoTimesAtAll", Times({0, 0, 0, 0}), {1, 2, 3, 4}},
        PlaceCase{"AllEqual", Times({3, 3, 3, 3}), {1, 2, 3, 4}},
        PlaceCase{"MissingTimesCountAsUntimed", Times({3.5, 3.4}), {2, 1, 3, 4}}),
    [](const auto& row) { return row.param.name; });

TEST(FastestIndex, FirstSmallestBelowTheSentinel) {
  EXPECT_EQ(FastestIndex(Times({3.2, 3.1, 3.1})), 1);
  EXPECT_EQ(FastestIndex(Times({0, 3.1})), 0);
  EXPECT_EQ(FastestIndex({}), 0);
  EXPECT_EQ(FastestIndex({kSentinelTime, Seconds(2)}), 1);
}

TEST(RecordHeatTimes, EmptyLaneNoLongerTakesTheWin) {
  RaceState race = MakeRace(3, 4, {{1, 2, 3, 0}});
  RaceRandom random;
  RecordingNotifier notifier;
  ASSERT_EQ(RecordHeatTimes(race, Times({3.3, 3.1, 3.2, 0}), 1, random, notifier),
            RecordOutcome::kRecorded);
  const THeat& heat = race.Rounds[0].Heats[0];
  EXPECT_TRUE(heat.Raced);
  EXPECT_EQ(heat.Places, (TIntArray{3, 1, 2, 4}));
  EXPECT_EQ(race.Cars.Items[1].Wins, 1);
  EXPECT_EQ(race.Cars.Items[0].Losses, 1);
  EXPECT_EQ(race.Cars.Items[2].Losses, 1);
}

TEST(RecordHeatTimes, UnknownHeatChangesNothing) {
  RaceState race = MakeRace(2, 2, {{1, 2}});
  RaceRandom random;
  RecordingNotifier notifier;
  // The spare heat, heat 0, and a round beyond the race.
  EXPECT_EQ(RecordHeatTimes(race, Times({3, 3}), 2, random, notifier), RecordOutcome::kNoHeat);
  EXPECT_EQ(RecordHeatTimes(race, Times({3, 3}), 0, random, notifier), RecordOutcome::kNoHeat);
  race.CurrentRound = 2;
  EXPECT_EQ(RecordHeatTimes(race, Times({3, 3}), 1, random, notifier), RecordOutcome::kNoHeat);
  EXPECT_FALSE(race.Rounds[0].Heats[0].Raced);
}

TEST(RecordHeatTimes, RecordingAgainReplacesTheResult) {
  RaceState race = MakeRace(2, 2, {{1, 2}, {2, 1}});
  RaceRandom random;
  RecordingNotifier notifier;
  RecordHeatTimes(race, Times({3.0, 3.5}), 1, random, notifier);
  RecordHeatTimes(race, Times({4.0, 2.5}), 1, random, notifier);
  const TCar& car1 = race.Cars.Items[0];
  EXPECT_EQ(car1.AverageTime, Seconds(4.0));
  EXPECT_EQ(car1.Wins, 0);
  EXPECT_EQ(car1.Losses, 1);
  EXPECT_EQ(car1.Places, (TIntArray{2, 0}));
  EXPECT_EQ(race.Leaders.Items[0].CarIndex, 1);
}

// One car raced in three heats with the given times; the statistics under
// each scoring type, with and without ignore-worst.
struct StatsCase {
  std::string name;
  ScoringType scoring;
  bool ignoreWorst;
  std::vector<Currency> times;
  double average, worst, cumulative, fastest, score;
};

class CarStatisticsTest : public ::testing::TestWithParam<StatsCase> {};

TEST_P(CarStatisticsTest, FollowTheRecordedHeats) {
  const StatsCase& c = GetParam();
  std::vector<TIntArray> heats(c.times.size(), TIntArray{1, 2});
  RaceState race = MakeRace(2, 2, heats, c.scoring);
  race.IgnoreWorst = c.ignoreWorst;
  for (size_t h = 0; h < c.times.size(); ++h) {
    THeat& heat = race.Rounds[0].Heats[h];
    heat.Times = {c.times[h], Seconds(9)};
    heat.Raced = true;
    AssignPlaces(race, static_cast<int32_t>(h));
  }
  ComputeStandings(race);
  const TCar& car = race.Cars.Items[0];
  EXPECT_EQ(car.AverageTime, Seconds(c.average));
  EXPECT_EQ(car.WorstTime, Seconds(c.worst));
  EXPECT_EQ(car.CumulativeTime, Seconds(c.cumulative));
  EXPECT_EQ(car.FastestTime, Seconds(c.fastest));
  EXPECT_EQ(car.Score, Seconds(c.score));
  EXPECT_EQ(car.Times.size(), 1u);
  EXPECT_EQ(car.Places.size(), c.times.size() + 1);
  EXPECT_EQ(car.Places.back(), 0);
}

const auto kThree = Times({3.0, 3.2, 3.4});

INSTANTIATE_TEST_SUITE_P(
    Cases, CarStatisticsTest,
    ::testing::Values(
        StatsCase{"AverageIgnoreWorst", ScoringType::AverageTime, true, kThree, 2.0667, 3.4, 6.2, 0,
                  2.0667},
        StatsCase{"Average", ScoringType::AverageTime, false, kThree, 3.2, 3.4, 9.6, 0, 3.2},
        StatsCase{"Cumulative", ScoringType::CumulativeTime, false, kThree, 3.2, 3.4, 9.6, 0, 9.6},
        StatsCase{"CumulativeIgnoreWorst", ScoringType::CumulativeTime, true, kThree, 2.0667, 3.4,
                  6.2, 0, 6.2},
        StatsCase{"Fastest", ScoringType::FastestTime, false, kThree, 3.2, 3.4, 9.6, 3.0, 3.0},
        StatsCase{"PointsScoreIsAveragePlace", ScoringType::Points, false, kThree, 3.2, 3.4, 9.6, 0,
                  1},
        StatsCase{"SingleTimeHasNoWorst", ScoringType::AverageTime, true, Times({3.3}), 3.3, 0, 3.3,
                  0, 3.3},
        // A time of zero or less is a car that did not finish: no time
        // statistic counts it, not even the number of times.
        StatsCase{"NonFinishFirstUnderFastest", ScoringType::FastestTime, false,
                  Times({0, 3.1, 3.3}), 3.2, 3.3, 6.4, 3.1, 3.1},
        StatsCase{"NonFinishLastUnderFastest", ScoringType::FastestTime, false, Times({3.1, 0}),
                  3.1, 0, 3.1, 3.1, 3.1},
        StatsCase{"NonFinishLeavesTheAverage", ScoringType::AverageTime, false, Times({4, 0}), 4, 0,
                  4, 0, 4},
        StatsCase{"FastestOfTheFinishes", ScoringType::FastestTime, false, Times({3.4, 3.3, 0}),
                  3.35, 3.4, 6.7, 3.3, 3.3},
        StatsCase{"NegativeTimeIsANonFinish", ScoringType::CumulativeTime, false,
                  Times({3.0, -2.0, 3.4}), 3.2, 3.4, 6.4, 0, 6.4},
        // Ignore-worst takes the worst finish, and divides by the finishes.
        StatsCase{"IgnoreWorstAmongFinishes", ScoringType::AverageTime, true, Times({3.0, 0, 3.4}),
                  1.5, 3.4, 3.0, 0, 1.5},
        StatsCase{"IgnoreWorstNeedsTwoFinishes", ScoringType::AverageTime, true, Times({3.0, 0, 0}),
                  3.0, 0, 3.0, 0, 3.0},
        // Points count every run, finished or not: places 1, 2, 1.
        StatsCase{"PointsCountNonFinishes", ScoringType::Points, false, Times({3.0, 0, 3.4}), 3.2,
                  3.4, 6.4, 0, 1.3333},
        StatsCase{"AverageHalfToEven", ScoringType::AverageTime, false, Times({3.0002, 3.0003}),
                  3.0002, 3.0003, 6.0005, 0, 3.0002}),
    [](const auto& row) { return row.param.name; });

TEST(ComputeStandings, PointsAverageThePlaces) {
  RaceState race = MakeRace(3, 3, {{1, 2, 3}, {2, 1, 3}, {2, 1, 3}}, ScoringType::Points);
  std::vector<std::vector<Currency>> times = {Times({3.0, 3.1, 3.2}), Times({3.0, 3.1, 3.2}),
                                              Times({3.0, 3.1, 3.2})};
  for (size_t h = 0; h < 3; ++h) {
    race.Rounds[0].Heats[h].Times = times[h];
    race.Rounds[0].Heats[h].Raced = true;
    AssignPlaces(race, static_cast<int32_t>(h));
  }
  ComputeStandings(race);
  const TCar& car1 = race.Cars.Items[0];  // places 1, 2, 2
  EXPECT_EQ(car1.TotalPoints, Currency::FromWhole(5));
  EXPECT_EQ(car1.AveragePoints, Seconds(1.6667));
  EXPECT_EQ(car1.Score, Seconds(1.6667));
  EXPECT_EQ(car1.Wins, 1);
  EXPECT_EQ(car1.Losses, 2);
}

// A car whose times were corrected to non-finishes used to keep its old
// average until the race was loaded again: the same race showed two
// standings. Under every scoring type, a car without a finish has no time
// figures, its points count every run, and a car without runs has nothing.
class NoFinishTest : public ::testing::TestWithParam<ScoringType> {};

TEST_P(NoFinishTest, FiguresComeFromTheHeatsAlone) {
  RaceState race = MakeRace(3, 2, {{1, 2}, {2, 1}}, GetParam());
  race.IgnoreWorst = true;
  RaceRandom random;
  RecordingNotifier notifier;
  ASSERT_EQ(RecordHeatTimes(race, Times({3.0, 3.2}), 1, random, notifier),
            RecordOutcome::kRecorded);
  ASSERT_EQ(RecordHeatTimes(race, Times({3.1, 2.9}), 2, random, notifier),
            RecordOutcome::kRecorded);
  ASSERT_GT(race.Cars.Items[0].AverageTime, Currency());
  // Car 1 did not finish after all: both heats corrected.
  ASSERT_EQ(RecordHeatTimes(race, Times({0, 3.2}), 1, random, notifier), RecordOutcome::kRecorded);
  ASSERT_EQ(RecordHeatTimes(race, Times({3.1, -1}), 2, random, notifier), RecordOutcome::kRecorded);
  const TCar& car = race.Cars.Items[0];
  EXPECT_EQ(car.AverageTime, Currency());
  EXPECT_EQ(car.CumulativeTime, Currency());
  EXPECT_EQ(car.FastestTime, Currency());
  EXPECT_EQ(car.WorstTime, Currency());
  EXPECT_EQ(car.TotalPoints, Currency::FromWhole(4));  // last in both heats
  EXPECT_EQ(car.AveragePoints, Currency::FromWhole(2));
  EXPECT_EQ(car.Score, GetParam() == ScoringType::Points ? Currency::FromWhole(2) : Currency());
  EXPECT_EQ(car.Losses, 2);
  // Car 3 never ran: nothing at all.
  const TCar& idle = race.Cars.Items[2];
  EXPECT_EQ(idle.AveragePoints, Currency());
  EXPECT_EQ(idle.TotalPoints, Currency());
  EXPECT_EQ(idle.Score, Currency());
  // Car 2 leads, and the standings are those a load of the race gives.
  EXPECT_EQ(race.Leaders.Items[0].CarIndex, 1);
  const TLeaders shown = race.Leaders;
  const TCar before = car;
  ComputeStandings(race);
  EXPECT_EQ(race.Cars.Items[0].AverageTime, before.AverageTime);
  EXPECT_EQ(race.Cars.Items[0].Score, before.Score);
  for (size_t k = 0; k < shown.Items.size(); ++k)
    EXPECT_EQ(race.Leaders.Items[k].CarIndex, shown.Items[k].CarIndex);
}

INSTANTIATE_TEST_SUITE_P(EveryScoring, NoFinishTest,
                         ::testing::Values(ScoringType::AverageTime, ScoringType::Points,
                                           ScoringType::CumulativeTime, ScoringType::FastestTime),
                         [](const auto& row) {
                           switch (row.param) {
                             case ScoringType::AverageTime:
                               return std::string("AverageTime");
                             case ScoringType::Points:
                               return std::string("Points");
                             case ScoringType::CumulativeTime:
                               return std::string("CumulativeTime");
                             case ScoringType::FastestTime:
                               return std::string("FastestTime");
                           }
                           return std::string();
                         });

// A heat without any finish counted as raced, with places, but came back
// unraced from the file: it is refused and nothing changes.
TEST(RecordHeatTimes, AHeatWithoutATimeAboveZeroIsRefused) {
  RaceState race = MakeRace(3, 4, {{1, 2, 3, 0}, {2, 3, 1, 0}});
  RaceRandom random;
  RecordingNotifier notifier;
  ASSERT_EQ(RecordHeatTimes(race, Times({3.0, 3.1, 3.2, 0}), 1, random, notifier),
            RecordOutcome::kRecorded);
  const RaceState before = race;
  for (const std::vector<Currency>& times :
       {Times({0, 0, 0, 0}), Times({0, -2, 0, -0.0001}), Times({0, 0, 0}), Times({})}) {
    EXPECT_EQ(RecordHeatTimes(race, times, 1, random, notifier), RecordOutcome::kNoTimeAboveZero);
    EXPECT_EQ(RecordHeatTimes(race, times, 2, random, notifier), RecordOutcome::kNoTimeAboveZero);
  }
  EXPECT_EQ(notifier.messages,
            std::vector<std::string>(8,
                                     "No lane has a time above zero, so the heat was not "
                                     "recorded."));
  EXPECT_EQ(race.Rounds[0].Heats[0].Times, before.Rounds[0].Heats[0].Times);
  EXPECT_TRUE(race.Rounds[0].Heats[0].Raced);
  EXPECT_FALSE(race.Rounds[0].Heats[1].Raced);
  EXPECT_EQ(race.Cars.Items[0].AverageTime, Seconds(3.0));
  // Only the lanes of the track count: a time beyond them is no finish.
  EXPECT_EQ(RecordHeatTimes(race, Times({0, 0, 0, 0, 5}), 2, random, notifier),
            RecordOutcome::kNoTimeAboveZero);
  // One finish is enough; an empty lane may hold it.
  EXPECT_EQ(RecordHeatTimes(race, Times({0, 0, 0, 3.5}), 2, random, notifier),
            RecordOutcome::kRecorded);
  EXPECT_TRUE(race.Rounds[0].Heats[1].Raced);
}

// Two times of 922337203685477.5807 used to wrap the sum to a negative
// number: the car kept a score of 0, tied with car 3, which has no heat, and
// a "Tie Breakers" round was added.
TEST(RecordHeatTimes, LargestTimesSaturateInsteadOfWrapping) {
  constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();
  for (bool ignoreWorst : {false, true}) {
    RaceState race = MakeRace(3, 1, {{1}, {1}, {2}});
    race.IgnoreWorst = ignoreWorst;
    RaceRandom random;
    RecordingNotifier notifier;
    RecordHeatTimes(race, {Currency::FromRaw(kLargest)}, 1, random, notifier);
    RecordHeatTimes(race, {Currency::FromRaw(kLargest)}, 2, random, notifier);
    RecordHeatTimes(race, {Seconds(3)}, 3, random, notifier);
    const TCar& car = race.Cars.Items[0];
    // The sum is exact before it is stored: less the worst time it is the
    // largest value again, and halved it is right too.
    EXPECT_EQ(car.CumulativeTime.Raw(), kLargest) << "ignore worst " << ignoreWorst;
    EXPECT_EQ(car.AverageTime.Raw(), ignoreWorst ? kLargest / 2 + 1 : kLargest);
    EXPECT_EQ(car.Score, car.AverageTime);
    EXPECT_EQ(race.RoundCount, 1) << "no tie-breakers";
    EXPECT_TRUE(notifier.messages.empty());
    EXPECT_EQ(race.Leaders.Items[1].CarIndex, 0);
  }
}

TEST(ComputeStandings, ReadsNothingOutsideTheRace) {
  // Car references beyond RacerCount, short lane lists and a RoundCount
  // larger than the list are skipped, not read.
  RaceState race = MakeRace(2, 3, {{1, 9, -4}, {2}});
  race.Rounds[0].Heats[0].Times = Times({3, 3});
  race.Rounds[0].Heats[0].Raced = true;
  race.Rounds[0].Heats[1].Raced = true;
  race.RoundCount = 3;
  ComputeStandings(race);
  EXPECT_EQ(race.Cars.Items[0].Losses + race.Cars.Items[0].Wins, 1);
  EXPECT_EQ(race.Cars.Items[1].Losses + race.Cars.Items[1].Wins, 1);
  EXPECT_EQ(race.Leaders.Items.size(), 2u);
}

TLeaders Leaders(std::initializer_list<double> scores) {
  TLeaders leaders;
  int32_t index = 0;
  for (double s : scores) {
    leaders.Items.push_back({"Car " + std::to_string(index + 1), Seconds(s), index});
    ++index;
  }
  return leaders;
}

TIntArray Order(const TLeaders& leaders) {
  TIntArray order;
  for (const TLeader& l : leaders.Items)
    order.push_back(l.CarIndex);
  return order;
}

struct SortCase {
  std::string name;
  TLeaders leaders;
  TIntArray order;
};

class SortLeadersTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortLeadersTest, BestFirstCarsWithoutResultsLast) {
  SortCase c = GetParam();
  std::vector<Currency> scoresBefore;
  for (const TLeader& l : c.leaders.Items)
    scoresBefore.push_back(l.Score);
  SortLeaders(c.leaders, 0, static_cast<int32_t>(c.leaders.Items.size()) - 1);
  EXPECT_EQ(Order(c.leaders), c.order);
  for (const TLeader& l : c.leaders.Items) {
    EXPECT_EQ(l.Score, scoresBefore[l.CarIndex]) << "scores are never altered";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SortLeadersTest,
    ::testing::Values(SortCase{"TenWithTwoUnraced",
                               Leaders({3.1, 0, 2.9, 3.0, 3.3, 0, 3.2, 2.95, 3.05, 3.15}),
                               {2, 7, 3, 8, 0, 9, 6, 4, 1, 5}},
                      // With three racers an unraced car used to rank first.
                      SortCase{"ThreeWithOneUnraced", Leaders({2.5, 0, 2.4}), {2, 0, 1}},
                      // A real score equal to the last index keeps its value and rank.
                      SortCase{"ScoreEqualToHi", Leaders({2.0, 1.0, 3.0}), {1, 0, 2}},
                      // Equal scores: the selection procedure's exchanges decide.
                      SortCase{"EqualScores", Leaders({3.0, 3.0, 2.0, 3.0}), {2, 1, 0, 3}},
                      SortCase{"NegativeBeforePositive", Leaders({3.0, -1.0, 0}), {1, 0, 2}},
                      SortCase{"AllUnraced", Leaders({0, 0, 0}), {0, 1, 2}}),
    [](const auto& row) { return row.param.name; });

TEST(SortLeaders, SortsOnlyTheGivenRangeAndToleratesBadBounds) {
  TLeaders leaders = Leaders({5, 4, 3, 2, 1});
  SortLeaders(leaders, 1, 3);
  EXPECT_EQ(Order(leaders), (TIntArray{0, 3, 2, 1, 4}));
  SortLeaders(leaders, -3, 99);
  EXPECT_EQ(Order(leaders), (TIntArray{4, 3, 2, 1, 0}));
  TLeaders empty;
  SortLeaders(empty, 0, -1);
  EXPECT_TRUE(empty.Items.empty());
}

}  // namespace
}  // namespace velmora
