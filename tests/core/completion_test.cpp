#include "race_completion.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "race_builder.h"
#include "race_generation.h"
#include "race_module.h"
#include "recording_notifier.h"

namespace velmora {
namespace {

using testing::MakeRace;
using testing::RecordingNotifier;
using testing::Seconds;

// Ten racers, one heat each on a single lane, all raced with distinct times
// unless `averages` says otherwise.
RaceState TenRacersRaced(std::vector<double> averages) {
  std::vector<TIntArray> heats;
  for (int32_t i = 1; i <= 10; ++i)
    heats.push_back({i});
  RaceState race = MakeRace(10, 1, heats);
  for (size_t h = 0; h < 10; ++h) {
    race.Rounds[0].Heats[h].Times = {Seconds(averages[h])};
    race.Rounds[0].Heats[h].Raced = true;
    race.Rounds[0].Heats[h].Places = {1};
  }
  ComputeStandings(race);
  return race;
}

const std::vector<double> kDistinct = {3.0, 3.1, 3.2, 3.3, 3.4, 3.5, 3.6, 3.7, 3.8, 3.9};

TEST(CheckRaceComplete, NothingAppendedWithoutTies) {
  RaceState race = TenRacersRaced(kDistinct);
  RaceRandom random;
  RecordingNotifier notifier;
  CheckRaceComplete(race, random, notifier);
  EXPECT_EQ(race.RoundCount, 1);
  EXPECT_TRUE(notifier.messages.empty());
}

TEST(CheckRaceComplete, TiedAveragesGetATieBreakerRound) {
  std::vector<double> averages = kDistinct;
  averages[8] = averages[3];  // cars 4 and 9
  RaceState race = TenRacersRaced(averages);
  RaceRandom random;
  RecordingNotifier notifier;
  CheckRaceComplete(race, random, notifier);
  EXPECT_EQ(notifier.messages, (std::vector<std::string>{"3:8"}));
  ASSERT_EQ(race.RoundCount, 2);
  ASSERT_EQ(race.Rounds.size(), 2u);
  EXPECT_EQ(race.Rounds[1].Name, "Tie Breakers");
  THeats expected = GeneratePerfectN({9, 4}, 1, 1);
  ASSERT_EQ(race.Rounds[1].Heats.size(), expected.Heats.size());
  for (size_t h = 0; h < expected.Heats.size(); ++h) {
    EXPECT_EQ(race.Rounds[1].Heats[h].LaneCars, expected.Heats[h].LaneCars);
  }
}

TEST(AddTieBreakers, ListsLaterMembersThenTheFirstOfEachGroup) {
  // Cars 2, 5 and 7 share one average and cars 3 and 4 another.
  RaceState race = MakeRace(7, 4, {});
  double averages[] = {3.0, 3.3, 3.5, 3.5, 3.3, 3.9, 3.3};
  for (size_t i = 0; i < 7; ++i)
    race.Cars.Items[i].AverageTime = Seconds(averages[i]);
  RecordingNotifier notifier;
  ASSERT_TRUE(AddTieBreakers(race, notifier));
  EXPECT_EQ(notifier.messages, (std::vector<std::string>{"1:4", "1:6", "2:3"}));
  THeats expected = GeneratePerfectN({5, 7, 2, 4, 3}, 4, 1);
  ASSERT_EQ(race.Rounds.size(), 2u);
  for (size_t h = 0; h < expected.Heats.size(); ++h) {
    EXPECT_EQ(race.Rounds[1].Heats[h].LaneCars, expected.Heats[h].LaneCars);
  }
}

// Two no-shows used to get a tie-breaker round of their own: a car without
// a finish has no result to tie with.
TEST(AddTieBreakers, CarsWithoutAFinishTieWithNobody) {
  RaceState race = MakeRace(4, 2, {});
  race.Cars.Items[0].AverageTime = Seconds(3.1);
  race.Cars.Items[3].AverageTime = Seconds(-2);  // a damaged value is no finish either
  RecordingNotifier notifier;
  EXPECT_FALSE(AddTieBreakers(race, notifier));
  EXPECT_TRUE(notifier.messages.empty());
  EXPECT_EQ(race.RoundCount, 1);
  race.Cars.Items[2].AverageTime = Seconds(3.1);
  EXPECT_TRUE(AddTieBreakers(race, notifier));
  EXPECT_EQ(notifier.messages, (std::vector<std::string>{"0:2"}));
  EXPECT_EQ(race.Rounds[1].Heats[0].LaneCars, GeneratePerfectN({3, 1}, 2, 1).Heats[0].LaneCars);
}

TEST(AddTieBreakers, ATieTooLargeForPerfectNIsToldOnce) {
  // A huge field on one average: thousands of pair messages and a Perfect N
  // round that would take most of an hour.
  const int32_t racers = static_cast<int32_t>(kMaxPerfectNHeats) + 3;
  RaceState race = MakeRace(racers, 4, {});
  for (int32_t i = 1; i < racers; ++i)
    race.Cars.Items[static_cast<size_t>(i)].AverageTime = Seconds(3.1);
  RecordingNotifier notifier;
  EXPECT_FALSE(AddTieBreakers(race, notifier));
  EXPECT_EQ(notifier.messages,
            (std::vector<std::string>{std::to_string(racers - 1) +
                                      " cars share an average time: too many for a "
                                      "tie-breaker round."}));
  EXPECT_EQ(race.RoundCount, 1);
}

// Three groups of three racers, each heat raced with the given times.
RaceState ThreeGroupsWithFinals() {
  std::vector<TIntArray> heats = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  RaceState race = MakeRace(9, 3, heats);
  race.GroupNames = {"Tigers", "Wolves", "Bears"};
  SetGroupsMethod(race, GroupsMethod::Finals);
  for (int32_t i = 0; i < 9; ++i)
    race.Cars.Items[i].Group = i / 3;
  return race;
}

// "Top 3 in each group progress to finals": the best three of each group by
// its own standings, fewer for a group of fewer racers.
TEST(CheckRaceComplete, FinalsTakeTheBestThreeOfEachGroup) {
  std::vector<TIntArray> heats;
  for (int32_t car = 1; car <= 7; ++car)
    heats.push_back({car});
  RaceState race = MakeRace(7, 1, heats);
  race.GroupNames = {"Tigers", "Wolves"};
  SetGroupsMethod(race, GroupsMethod::Finals);
  const double times[] = {3.5, 3.1, 3.4, 3.2, 3.3, 3.6, 3.0};
  for (int32_t i = 0; i < 7; ++i)
    race.Cars.Items[static_cast<size_t>(i)].Group = i < 5 ? 0 : 1;
  RaceRandom random;
  RecordingNotifier notifier;
  for (int32_t h = 1; h <= 7; ++h)
    RecordHeatTimes(race, {Seconds(times[h - 1])}, h, random, notifier);
  EXPECT_EQ(notifier.messages, (std::vector<std::string>{"2"}));
  ASSERT_EQ(race.RoundCount, 2);
  EXPECT_EQ(race.Rounds[1].Name, "Finals");
  RaceRandom fresh;
  THeats expected = GenerateLaneRotation({2, 4, 5, 7, 6}, 1, 1, fresh);
  ASSERT_EQ(HeatCount(race.Rounds[1]), 5);
  for (size_t h = 0; h < 5; ++h)
    EXPECT_EQ(race.Rounds[1].Heats[h].LaneCars, expected.Heats[h].LaneCars) << "heat " << h + 1;
}

// Three groups of one racer on four lanes, each group raced in its own
// round: the finals used to put the first finalist in lanes 1 and 4 of the
// first heat.
TEST(CheckRaceComplete, FewerFinalistsThanLanesLeaveLanesEmpty) {
  RaceState race = MakeRace(3, 4, {});
  race.GroupNames = {"A", "B", "C"};
  SetGroupsMethod(race, GroupsMethod::Finals);
  race.Rounds.clear();
  for (int32_t g = 0; g < 3; ++g) {
    race.Cars.Items[g].Group = g;
    THeats round;
    round.Heats.resize(2);
    round.Heats[0].LaneCars = {g + 1, 0, 0, 0};
    race.Rounds.push_back(round);
  }
  race.RoundCount = 3;
  RaceRandom random;
  RecordingNotifier notifier;
  for (int32_t r = 1; r <= 3; ++r) {
    race.CurrentRound = r;
    RecordHeatTimes(race, {Seconds(3.1 + r * 0.01), Currency(), Currency(), Currency()}, 1, random,
                    notifier);
  }
  ASSERT_EQ(race.RoundCount, 4);
  const THeats& finals = race.Rounds[3];
  EXPECT_EQ(finals.Name, "Finals");
  ASSERT_EQ(HeatCount(finals), 4);
  const std::vector<TIntArray> expected = {{1, 2, 3, 0}, {2, 3, 0, 1}, {3, 0, 1, 2}, {0, 1, 2, 3}};
  for (size_t h = 0; h < expected.size(); ++h)
    EXPECT_EQ(finals.Heats[h].LaneCars, expected[h]) << "heat " << h + 1;
}

// Whatever the lane count, no finalist is ever twice in one heat, and each
// runs once in every lane.
TEST(BuildFinals, NoCarTwiceInAHeat) {
  for (int32_t lanes = 1; lanes <= 8; ++lanes) {
    for (int32_t groups = 1; groups <= 9; ++groups) {
      RaceState race = MakeRace(groups, lanes, {});
      SetGroupsMethod(race, GroupsMethod::Finals);
      for (int32_t g = 0; g < groups; ++g) {
        race.GroupNames.push_back("G" + std::to_string(g));
        race.Cars.Items[g].Group = g;
        race.Cars.Items[g].Score = Seconds(3 + g * 0.1);
      }
      RaceRandom random;
      RecordingNotifier notifier;
      THeats finals = BuildFinals(race, 1, random, notifier);
      const int32_t entries = std::max(groups, lanes);
      ASSERT_EQ(HeatCount(finals), entries) << lanes << " lanes, " << groups << " groups";
      std::vector<std::vector<int>> runsInLane(groups + 1, std::vector<int>(lanes));
      for (int32_t h = 0; h < entries; ++h) {
        const TIntArray& cars = finals.Heats[h].LaneCars;
        for (int32_t l = 0; l < lanes; ++l) {
          if (cars[l] == 0)
            continue;
          EXPECT_EQ(std::count(cars.begin(), cars.end(), cars[l]), 1)
              << lanes << " lanes, " << groups << " groups, heat " << h + 1;
          ++runsInLane[cars[l]][l];
        }
      }
      for (int32_t car = 1; car <= groups; ++car) {
        for (int32_t l = 0; l < lanes; ++l)
          EXPECT_EQ(runsInLane[car][l], 1) << "car " << car << " lane " << l + 1;
      }
    }
  }
}

TEST(BuildFinals, EmptyGroupContributesNobody) {
  RaceState race = ThreeGroupsWithFinals();
  race.GroupNames.push_back("Nobody");
  for (int32_t i = 0; i < 9; ++i)
    race.Cars.Items[i].Score = Seconds(3.0 + i * 0.01);
  race.Cars.Items[1].Score = Seconds(2.9);
  race.Cars.Items[3].Score = Currency();  // never raced: ranks last in its group
  RaceRandom random;
  RecordingNotifier notifier;
  THeats finals = BuildFinals(race, 1, random, notifier);
  EXPECT_EQ(notifier.messages, (std::vector<std::string>{"4"}));
  EXPECT_EQ(finals.Name, "Finals");
  ASSERT_EQ(HeatCount(finals), 3);
  TIntArray finalists;
  for (int32_t h = 0; h < 3; ++h)
    finalists.push_back(finals.Heats[h].LaneCars[0]);
  std::sort(finalists.begin(), finalists.end());
  EXPECT_EQ(finalists, (TIntArray{2, 5, 7}));
}

// Found by fuzzing the race file reader: with no racer in any group the
// finals round had no heats, so the race stayed complete and every later
// check (each load, each recorded heat) appended one more empty round.
TEST(CheckRaceComplete, FinalsWithoutFinalistsAppendNothing) {
  RaceState race = ThreeGroupsWithFinals();
  for (TCar& car : race.Cars.Items)
    car.Group = -1;
  RaceRandom random;
  RecordingNotifier notifier;
  for (int32_t h = 1; h <= 3; ++h) {
    RecordHeatTimes(race, {Seconds(3.1 + h), Seconds(3.2 + h), Seconds(3.3 + h)}, h, random,
                    notifier);
  }
  CheckRaceComplete(race, random, notifier);
  EXPECT_EQ(race.RoundCount, 1);
  EXPECT_EQ(race.Rounds.size(), 1u);
}

// A finished race with finals used to append another "Finals" round at every
// check (each recorded heat, each load), whose finalists could differ from
// those who had just raced: the race never ended.
TEST(CheckRaceComplete, TheFinalsAreRacedOnce) {
  RaceState race = ThreeGroupsWithFinals();
  RaceRandom random;
  RecordingNotifier notifier;
  // Each car runs its own time everywhere, so no two averages are equal.
  auto timeOf = [](int32_t car) { return Seconds(3.0 + car * 0.01); };
  auto raceRound = [&](int32_t round) {
    race.CurrentRound = round;
    // A copy: the last heat may append a round and move the rounds.
    const THeats heats = race.Rounds[static_cast<size_t>(round - 1)];
    for (int32_t h = 1; h <= HeatCount(heats); ++h) {
      std::vector<Currency> times;
      for (int32_t car : heats.Heats[static_cast<size_t>(h - 1)].LaneCars)
        times.push_back(car > 0 ? timeOf(car) : Currency());
      ASSERT_EQ(RecordHeatTimes(race, times, h, random, notifier), RecordOutcome::kRecorded);
    }
  };
  raceRound(1);
  ASSERT_EQ(race.RoundCount, 2);
  EXPECT_EQ(race.Rounds[1].Name, "Finals");
  raceRound(2);
  EXPECT_EQ(race.RoundCount, 2);
  CheckRaceComplete(race, random, notifier);  // as a load of the finished race does
  EXPECT_EQ(race.RoundCount, 2);
  EXPECT_EQ(race.Rounds.size(), 2u);
  EXPECT_EQ(notifier.messages, (std::vector<std::string>{"3"}));
}

TEST(IsRaceComplete, AHeatWithoutCarsHoldsNothingUp) {
  RaceState race = TenRacersRaced(kDistinct);
  THeat empty;
  empty.LaneCars = {0};
  empty.Times = {Currency()};
  std::vector<THeat>& heats = race.Rounds[0].Heats;
  heats.insert(heats.begin() + 4, empty);
  EXPECT_TRUE(IsRaceComplete(race));
  // A race of such heats alone has nothing to settle.
  RaceState carless = MakeRace(2, 2, {{0, 0}, {0, 0}});
  EXPECT_FALSE(IsRaceComplete(carless));
}

TEST(CheckRaceComplete, RoundsGrowOnlyWhenEveryRoundIsRaced) {
  RaceState race = TenRacersRaced(kDistinct);
  race.Cars.Items[8].AverageTime = race.Cars.Items[3].AverageTime;
  // A second round with an unraced heat holds the check back.
  THeats second;
  second.Heats.resize(3);
  second.Heats[0].LaneCars = {1};
  second.Heats[0].Raced = true;
  second.Heats[1].LaneCars = {2};
  race.Rounds.push_back(second);
  race.RoundCount = 2;
  RaceRandom random;
  RecordingNotifier notifier;
  CheckRaceComplete(race, random, notifier);
  EXPECT_EQ(race.RoundCount, 2);
  race.Rounds[1].Heats[1].Raced = true;
  CheckRaceComplete(race, random, notifier);
  EXPECT_EQ(race.RoundCount, 3);
  EXPECT_EQ(race.Rounds[2].Name, "Tie Breakers");
}

TEST(IsRaceComplete, NeedsAtLeastOneRealHeat) {
  RaceState empty;
  EXPECT_FALSE(IsRaceComplete(empty));
  RaceState noHeats = MakeRace(4, 2, {});
  EXPECT_FALSE(IsRaceComplete(noHeats));
  RaceRandom random;
  RecordingNotifier notifier;
  CheckRaceComplete(noHeats, random, notifier);
  EXPECT_EQ(noHeats.RoundCount, 1);
  EXPECT_TRUE(notifier.messages.empty());
}

TEST(IsRaceComplete, IgnoresRoundsBeyondRoundCount) {
  RaceState race = TenRacersRaced(kDistinct);
  THeats spare;
  spare.Heats.resize(2);  // one unraced heat in a round that is not in use
  race.Rounds.push_back(spare);
  EXPECT_TRUE(IsRaceComplete(race));
}

}  // namespace
}  // namespace velmora
