// A whole race with finals under each scoring type, the way a race day goes:
// a car that never finishes, a heat recorded with nobody finishing, heats
// corrected after the fact, a tie before the finals and one after them. The
// rules of scoring, ties, finals and completion have to hold together.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "race_builder.h"
#include "race_completion.h"
#include "race_generation.h"
#include "race_module.h"
#include "recording_notifier.h"

namespace velmora {
namespace {

using testing::RecordingNotifier;
using testing::Seconds;

// Two lanes; Red is cars 1 to 4, Blue cars 5 to 8, each group raced in its
// own round, the finals method on. Car 4 never finishes.
RaceState TwoGroupRace(ScoringType scoring) {
  RaceState race;
  race.LaneCount = 2;
  race.Lanes.resize(2);
  race.ScoringType = scoring;
  race.RacerCount = 8;
  for (int32_t i = 1; i <= 8; ++i) {
    TCar car;
    car.CarName = "Car " + std::to_string(i);
    car.Times.assign(1, Currency());
    car.Group = i <= 4 ? 0 : 1;
    race.Cars.Items.push_back(car);
  }
  race.Cars.Items.emplace_back();  // the spare car
  race.GroupNames = {"Red", "Blue"};
  SetGroupsMethod(race, GroupsMethod::Finals);
  auto round = [](const std::string& name, const std::vector<TIntArray>& heats) {
    THeats r;
    r.Name = name;
    for (const TIntArray& cars : heats) {
      THeat heat;
      heat.LaneCars = cars;
      heat.Times.assign(2, Currency());
      r.Heats.push_back(heat);
    }
    r.Heats.emplace_back();
    return r;
  };
  race.Rounds.push_back(round("Red", {{1, 2}, {3, 4}, {2, 1}, {4, 3}}));
  // Blue also holds a heat without cars, which nobody races.
  race.Rounds.push_back(round("Blue", {{5, 6}, {7, 8}, {0, 0}, {6, 5}, {8, 7}}));
  race.RoundCount = 2;
  race.CurrentRound = 1;
  race.CurrentHeat = 1;
  race.TotalHeats = 4;
  return race;
}

class RaceDay : public ::testing::TestWithParam<ScoringType> {
 protected:
  RaceState race = TwoGroupRace(GetParam());
  RaceRandom random;
  RecordingNotifier notifier;

  RecordOutcome Record(int32_t round, int32_t heat, std::vector<double> seconds) {
    race.CurrentRound = round;
    const std::vector<Currency> times = testing::SecondsEach(seconds);
    return RecordHeatTimes(race, times, heat, random, notifier);
  }

  // Races every heat of a round the race added, each car at its time.
  void RaceRound(int32_t round, const std::map<int32_t, double>& timeOf) {
    // A copy: the last heat may append a round and move the rounds.
    const THeats heats = race.Rounds[static_cast<size_t>(round - 1)];
    for (int32_t h = 1; h <= HeatCount(heats); ++h) {
      std::vector<double> seconds;
      for (int32_t car : heats.Heats[static_cast<size_t>(h - 1)].LaneCars)
        seconds.push_back(car > 0 ? timeOf.at(car) : 0);
      ASSERT_EQ(Record(round, h, seconds), RecordOutcome::kRecorded) << "round " << round;
    }
  }

  std::set<int32_t> CarsOf(int32_t round) const {
    std::set<int32_t> cars;
    for (const THeat& heat : race.Rounds[static_cast<size_t>(round - 1)].Heats)
      cars.insert(heat.LaneCars.begin(), heat.LaneCars.end());
    cars.erase(0);
    return cars;
  }

  std::vector<std::string> RoundNames() const {
    std::vector<std::string> names;
    for (int32_t r = 0; r < race.RoundCount; ++r)
      names.push_back(race.Rounds[static_cast<size_t>(r)].Name);
    return names;
  }

  std::vector<int32_t> Standings() const {
    std::vector<int32_t> order;
    for (const TLeader& leader : race.Leaders.Items)
      order.push_back(leader.CarIndex + 1);
    return order;
  }
};

TEST_P(RaceDay, ScoringTiesFinalsAndCompletionHoldTogether) {
  const ScoringType scoring = GetParam();
  const std::string kRefused = "No lane has a time above zero, so the heat was not recorded.";

  // Red. Heat 1 is first recorded with a mistaken time for car 2.
  ASSERT_EQ(Record(1, 1, {3.0, 2.9}), RecordOutcome::kRecorded);
  ASSERT_EQ(Record(1, 1, {3.0, 3.2}), RecordOutcome::kRecorded);
  EXPECT_EQ(race.Cars.Items[1].AverageTime, Seconds(3.2));
  // Heat 2 comes in with nobody finishing, and is refused; then car 3 runs.
  EXPECT_EQ(Record(1, 2, {0, 0}), RecordOutcome::kNoTimeAboveZero);
  EXPECT_FALSE(race.Rounds[0].Heats[1].Raced);
  ASSERT_EQ(Record(1, 2, {3.1, 0}), RecordOutcome::kRecorded);
  ASSERT_EQ(Record(1, 3, {3.2, 3.0}), RecordOutcome::kRecorded);
  ASSERT_EQ(Record(1, 4, {0, 3.1}), RecordOutcome::kRecorded);

  // Blue. Car 8 is first given a time in its last heat, then corrected to
  // a non-finish: it has no finish at all, and no figure is left over.
  ASSERT_EQ(Record(2, 1, {3.0, 3.3}), RecordOutcome::kRecorded);
  ASSERT_EQ(Record(2, 2, {3.4, 0}), RecordOutcome::kRecorded);
  ASSERT_EQ(Record(2, 4, {3.3, 3.0}), RecordOutcome::kRecorded);
  ASSERT_EQ(Record(2, 5, {3.5, 3.4}), RecordOutcome::kRecorded);
  // Every heat with cars is raced: car 1 and car 5 share 3.0 and get a
  // tie-breaker. The two cars without a finish tie with nobody.
  EXPECT_EQ(RoundNames(), (std::vector<std::string>{"Red", "Blue", "Tie Breakers"}));
  EXPECT_EQ(CarsOf(3), (std::set<int32_t>{1, 5}));
  EXPECT_EQ(race.Cars.Items[7].AverageTime, Seconds(3.5));
  ASSERT_EQ(Record(2, 5, {0, 3.4}), RecordOutcome::kRecorded);
  for (int32_t car : {4, 8}) {
    const TCar& noShow = race.Cars.Items[static_cast<size_t>(car - 1)];
    EXPECT_EQ(noShow.AverageTime, Currency()) << car;
    EXPECT_EQ(noShow.CumulativeTime, Currency()) << car;
    EXPECT_EQ(noShow.FastestTime, Currency()) << car;
    EXPECT_EQ(noShow.WorstTime, Currency()) << car;
    EXPECT_EQ(noShow.TotalPoints, Currency::FromWhole(4)) << car;  // second in both heats
    EXPECT_EQ(noShow.AveragePoints, Currency::FromWhole(2)) << car;
    EXPECT_EQ(noShow.Score, scoring == ScoringType::Points ? Currency::FromWhole(2) : Currency())
        << car;
  }
  EXPECT_EQ(race.RoundCount, 3);  // the correction added nothing

  // The tie-breaker: car 1 is faster. No ties are left, so the finals come:
  // the best three of each group, never a car without a finish.
  RaceRound(3, {{1, 2.9}, {5, 3.0}});
  EXPECT_EQ(RoundNames(), (std::vector<std::string>{"Red", "Blue", "Tie Breakers", "Finals"}));
  EXPECT_EQ(CarsOf(4), (std::set<int32_t>{1, 2, 3, 5, 6, 7}));

  // The finals leave car 2 and car 6 on one average, 3.3: one more
  // tie-breaker, and after it the race is over.
  RaceRound(4, {{1, 2.9}, {2, 3.4}, {3, 3.1}, {5, 3.0}, {6, 3.3}, {7, 3.4}});
  EXPECT_EQ(RoundNames(),
            (std::vector<std::string>{"Red", "Blue", "Tie Breakers", "Finals", "Tie Breakers"}));
  EXPECT_EQ(CarsOf(5), (std::set<int32_t>{2, 6}));
  RaceRound(5, {{2, 3.2}, {6, 3.25}});
  EXPECT_EQ(race.RoundCount, 5);
  CheckRaceComplete(race, random, notifier);  // as loading the finished race does
  EXPECT_EQ(race.RoundCount, 5);
  EXPECT_EQ(notifier.messages, (std::vector<std::string>{kRefused, "0:4", "2", "1:5"}));

  // The standings.
  const TCar& car1 = race.Cars.Items[0];
  EXPECT_EQ(car1.AverageTime, Seconds(2.9333));  // 3.0, 3.0, 2.9, 2.9, 2.9, 2.9
  EXPECT_EQ(car1.CumulativeTime, Seconds(17.6));
  EXPECT_EQ(race.Cars.Items[1].AverageTime, Seconds(3.2667));
  EXPECT_EQ(race.Cars.Items[5].AverageTime, Seconds(3.2833));
  switch (scoring) {
    case ScoringType::AverageTime:
    case ScoringType::FastestTime:
      EXPECT_EQ(Standings(), (std::vector<int32_t>{1, 5, 3, 2, 6, 7, 4, 8}));
      break;
    case ScoringType::CumulativeTime:
      // Fewer runs, smaller sums: the cars that raced no extra round lead.
      EXPECT_EQ(Standings(), (std::vector<int32_t>{3, 7, 1, 5, 2, 6, 4, 8}));
      break;
    case ScoringType::Points: {
      // Ranked by average place; the two cars without a finish are ranked
      // by their places like every other car.
      std::vector<Currency> scores;
      for (const TLeader& leader : race.Leaders.Items) {
        EXPECT_EQ(leader.Score,
                  race.Cars.Items[static_cast<size_t>(leader.CarIndex)].AveragePoints);
        scores.push_back(leader.Score);
      }
      EXPECT_TRUE(std::is_sorted(scores.begin(), scores.end()));
      EXPECT_GT(scores.front(), Currency());
      break;
    }
  }

  // Every figure comes from the heats alone: computed again from figures
  // that are wrong, the standings are the same.
  RaceState again = race;
  for (TCar& car : again.Cars.Items) {
    car.AverageTime = car.CumulativeTime = car.Score = Seconds(99);
    car.AveragePoints = car.TotalPoints = car.FastestTime = car.WorstTime = Seconds(99);
  }
  ComputeStandings(again);
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(again.Cars.Items[i].AverageTime, race.Cars.Items[i].AverageTime) << i;
    EXPECT_EQ(again.Cars.Items[i].Score, race.Cars.Items[i].Score) << i;
    EXPECT_EQ(again.Cars.Items[i].AveragePoints, race.Cars.Items[i].AveragePoints) << i;
  }
  for (size_t k = 0; k < 8; ++k)
    EXPECT_EQ(again.Leaders.Items[k].CarIndex, race.Leaders.Items[k].CarIndex) << k;
}

std::string ScoringName(const ::testing::TestParamInfo<ScoringType>& info) {
  static const char* const kNames[] = {"AverageTime", "Points", "CumulativeTime", "FastestTime"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryScoring, RaceDay,
                         ::testing::Values(ScoringType::AverageTime, ScoringType::Points,
                                           ScoringType::CumulativeTime, ScoringType::FastestTime),
                         ScoringName);

}  // namespace
}  // namespace velmora
