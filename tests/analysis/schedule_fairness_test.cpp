// Schedule fairness: the figures of a small schedule worked out by hand,
// which rounds are the race's schedule, and each generator's figures for a
// field, including the ones race creation would refuse.
#include <gtest/gtest.h>

#include <cmath>

#include "race_builder.h"
#include "schedule_fairness.h"

namespace velmora {
namespace {

using testing::MakeRace;

THeats RoundOf(const std::vector<TIntArray>& heats) {
  THeats round;
  for (const TIntArray& cars : heats)
    round.Heats.push_back(THeat{cars, std::vector<Currency>(cars.size()), {}, false});
  round.Heats.emplace_back();
  return round;
}

TEST(MeasureSchedule, FiguresOfAHandMadeSchedule) {
  // Four cars on two lanes. 9 and -1 are not racers; heat 5 holds car 1
  // twice; round 2 follows car 1's last heat of round 1 without being its
  // next heat.
  const std::vector<THeats> rounds = {
      RoundOf({{1, 2}, {2, 3}, {4, 1}, {3, 9}, {1, 1}}),
      RoundOf({{1, 4}, {-1, 0}}),
  };
  const ScheduleFigures f = MeasureSchedule(rounds, 2, 2, 4);
  EXPECT_EQ(f.Heats, 7);
  EXPECT_EQ(f.Cars, 4);
  // Heats: car 1 in 4, cars 2, 3 and 4 in 2 each.
  EXPECT_EQ(f.HeatsPerCar.Min, 2);
  EXPECT_EQ(f.HeatsPerCar.Max, 4);
  // Car 1 runs three times in lane 1 (heats 1, 5 and round 2's first).
  EXPECT_EQ(f.RunsPerLanePerCar.Min, 1);
  EXPECT_EQ(f.RunsPerLanePerCar.Max, 3);
  // Meetings 1-2: 1, 2-3: 1, 1-4: 2; 1-3, 2-4 and 3-4 never met.
  EXPECT_EQ(f.Pairs, 6);
  EXPECT_EQ(f.PairsNeverMet, 3);
  EXPECT_EQ(f.Meetings.Min, 0);
  EXPECT_EQ(f.Meetings.Max, 2);
  EXPECT_NEAR(f.MeetingsMean, 4.0 / 6.0, 1e-12);
  EXPECT_NEAR(f.MeetingsStdDev, std::sqrt(1.0 - 16.0 / 36.0), 1e-12);
  // Car 2 (heats 1 and 2) only.
  EXPECT_EQ(f.CarsBackToBack, 1);
  EXPECT_EQ(f.HeatsWithCarTwice, 1);
}

TEST(MeasureSchedule, EmptyFieldAndBoundedRounds) {
  const std::vector<THeats> rounds = {RoundOf({{1, 2}}), RoundOf({{2, 1}})};
  const ScheduleFigures none = MeasureSchedule(rounds, 2, 2, 0);
  EXPECT_EQ(none.Heats, 2);
  EXPECT_EQ(none.Pairs, 0);
  EXPECT_EQ(none.HeatsPerCar.Max, 0);
  EXPECT_EQ(none.MeetingsMean, 0);
  // Only the rounds asked for, and never beyond the list.
  EXPECT_EQ(MeasureSchedule(rounds, 1, 2, 2).Heats, 1);
  const ScheduleFigures all = MeasureSchedule(rounds, 9, 2, 2);
  EXPECT_EQ(all.Heats, 2);
  EXPECT_EQ(all.Meetings.Min, 2);
  EXPECT_EQ(all.MeetingsStdDev, 0);
}

TEST(MeasureRaceSchedule, ADamagedRacerCountCountsOnlyTheCarsHeld) {
  RaceState race = MakeRace(3, 2, {{1, 2}, {3, 1}});
  race.RacerCount = 1000000000;
  const RaceScheduleFairness fairness = MeasureRaceSchedule(race);
  EXPECT_EQ(fairness.Figures.Cars, 3);
  EXPECT_EQ(fairness.Figures.Pairs, 3);
  for (const GeneratorFairness& g : CompareGenerators(race))
    EXPECT_LE(g.Figures.Cars, 3);
}

struct RoundsCase {
  std::string name;
  GroupsMethod method;
  RaceType type;
  size_t groups;
  int32_t roundCount;
  int32_t counted;
};

class ScheduledRounds : public ::testing::TestWithParam<RoundsCase> {};

TEST_P(ScheduledRounds, AreTheRoundsOfCreation) {
  const RoundsCase& c = GetParam();
  RaceState race = MakeRace(4, 2, {{1, 2}});
  race.RaceType = c.type;
  SetGroupsMethod(race, c.method);
  race.GroupNames.assign(c.groups, "G");
  race.Rounds.assign(5, RoundOf({{1, 2}, {3, 4}}));
  race.RoundCount = c.roundCount;
  EXPECT_EQ(CreatedRoundCount(race), c.counted);
  const RaceScheduleFairness fairness = MeasureRaceSchedule(race);
  EXPECT_EQ(fairness.RoundsCounted, c.counted);
  EXPECT_EQ(fairness.RoundsAdded, c.roundCount - c.counted);
  EXPECT_EQ(fairness.Figures.Heats, 2 * c.counted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScheduledRounds,
    ::testing::Values(
        RoundsCase{"WholeFieldWithTieBreakers", GroupsMethod::NoGroups, RaceType::LaneRotation, 0,
                   3, 1},
        RoundsCase{"IntergroupIsOneRound", GroupsMethod::Intergroup, RaceType::PerfectN, 3, 2, 1},
        RoundsCase{"OneRoundPerGroup", GroupsMethod::NoIntergroup, RaceType::Stearns, 3, 3, 3},
        RoundsCase{"GroupsThenFinals", GroupsMethod::Finals, RaceType::LaneRotation, 2, 4, 2},
        RoundsCase{"ImportedIsOneRound", GroupsMethod::NoIntergroup, RaceType::Imported, 3, 2, 1},
        RoundsCase{"NoRounds", GroupsMethod::NoGroups, RaceType::LaneRotation, 0, 0, 0},
        RoundsCase{"FewerRoundsThanGroups", GroupsMethod::Finals, RaceType::PerfectN, 4, 2, 2}),
    [](const ::testing::TestParamInfo<RoundsCase>& row) { return row.param.name; });

// Six racers on three lanes, one run: the schedules the three
// generators make (lane rotation drawn from a fresh start), counted by hand.
struct GeneratorCase {
  ScheduleGenerator generator;
  int64_t heats;
  CountRange heatsPerCar, runsPerLane, meetings;
  int64_t neverMet;
  int32_t backToBack;
};

TEST(CompareGenerators, FiguresOfEachGeneratorForTheField) {
  RaceState race = MakeRace(6, 3, {{1, 2, 3}});
  race.Runs = 1;
  const GeneratorCase expected[] = {
      // 1 2 3; 5 3 6; 3 1 5; 4 5 1; 2 6 4; 6 4 2 (1-6, 2-5 and 3-4 never meet)
      {ScheduleGenerator::LaneRotation, 6, {3, 3}, {1, 1}, {0, 2}, 3, 6},
      // 1 3 5; 2 4 6; 3 5 2; 4 6 3; 5 2 4; 6 3 5; 2 4 6
      {ScheduleGenerator::Stearns, 7, {1, 4}, {0, 2}, {0, 3}, 3, 5},
      // 1 5 3; 2 6 4; 3 4 5; 4 2 6; 5 3 1; 6 1 2
      {ScheduleGenerator::PerfectN, 6, {3, 3}, {1, 1}, {0, 3}, 5, 2},
  };
  const std::vector<GeneratorFairness> result = CompareGenerators(race);
  ASSERT_EQ(result.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const GeneratorCase& e = expected[i];
    const GeneratorFairness& g = result[i];
    SCOPED_TRACE(GeneratorCaption(e.generator));
    EXPECT_EQ(g.Generator, e.generator);
    ASSERT_TRUE(g.Made) << g.Note;
    EXPECT_EQ(g.Figures.Heats, e.heats);
    EXPECT_EQ(g.Figures.HeatsPerCar.Min, e.heatsPerCar.Min);
    EXPECT_EQ(g.Figures.HeatsPerCar.Max, e.heatsPerCar.Max);
    EXPECT_EQ(g.Figures.RunsPerLanePerCar.Min, e.runsPerLane.Min);
    EXPECT_EQ(g.Figures.RunsPerLanePerCar.Max, e.runsPerLane.Max);
    EXPECT_EQ(g.Figures.Meetings.Min, e.meetings.Min);
    EXPECT_EQ(g.Figures.Meetings.Max, e.meetings.Max);
    EXPECT_EQ(g.Figures.PairsNeverMet, e.neverMet);
    EXPECT_EQ(g.Figures.CarsBackToBack, e.backToBack);
  }
  // 6 heats of three cars hold 18 meetings, over 15 pairs.
  EXPECT_NEAR(result[0].Figures.MeetingsMean, 1.2, 1e-12);
  // The race's own random generator and schedule are left alone.
  EXPECT_EQ(race.Rounds[0].Heats.size(), 2u);
}

TEST(CompareGenerators, RunsAndGroupsAsRaceCreation) {
  // Groups racing apart: one round per group, each from its members only.
  RaceState race = MakeRace(9, 3, {{1, 2, 3}});
  race.Runs = 2;
  SetGroupsMethod(race, GroupsMethod::NoIntergroup);
  race.GroupNames = {"Tigers", "Bears"};
  for (int32_t i = 0; i < 9; ++i)
    race.Cars.Items[static_cast<size_t>(i)].Group = i < 6 ? 0 : (i < 8 ? 1 : -1);
  // Bears has 2 racers: too few for lane rotation (3 lanes) and Stearns (6).
  std::vector<GeneratorFairness> result = CompareGenerators(race);
  EXPECT_FALSE(result[0].Made);
  EXPECT_EQ(result[0].Note, "group Bears has 2 racers; lane rotation needs at least 3");
  EXPECT_FALSE(result[1].Made);
  EXPECT_EQ(result[1].Note, "group Bears has 2 racers; Stearns needs at least 6");
  // Perfect N makes 2 runs x 6 + 2 runs x 2 heats; racer 9 is in no group.
  ASSERT_TRUE(result[2].Made);
  EXPECT_EQ(result[2].Figures.Heats, 16);
  EXPECT_EQ(result[2].Figures.HeatsPerCar.Min, 0);
  EXPECT_EQ(result[2].Figures.HeatsPerCar.Max, 6);
  // Tigers and Bears never meet: 6 * 2 pairs across, 8 with racer 9.
  EXPECT_GE(result[2].Figures.PairsNeverMet, 12 + 8);

  // Racing together, the groups are still checked, as race creation checks
  // them; Perfect N makes one round of the whole field.
  SetGroupsMethod(race, GroupsMethod::Intergroup);
  result = CompareGenerators(race);
  EXPECT_EQ(result[0].Note, "group Bears has 2 racers; lane rotation needs at least 3");
  ASSERT_TRUE(result[2].Made);
  EXPECT_EQ(result[2].Figures.Heats, 18);

  // Without groups every generator makes the whole field, over 2 runs.
  SetGroupsMethod(race, GroupsMethod::NoGroups);
  race.GroupNames.clear();
  result = CompareGenerators(race);
  for (const GeneratorFairness& g : result)
    EXPECT_TRUE(g.Made) << g.Note;
  EXPECT_EQ(result[0].Figures.Heats, 18);
  EXPECT_EQ(result[0].Figures.RunsPerLanePerCar.Min, 2);
  EXPECT_EQ(result[0].Figures.RunsPerLanePerCar.Max, 2);
  EXPECT_EQ(result[1].Figures.Heats, 8 * 2 + 2);

  // Fewer racers than lanes: race creation refuses every generator.
  race.LaneCount = 10;
  for (const GeneratorFairness& g : CompareGenerators(race))
    EXPECT_EQ(g.Note, "race creation needs at least as many racers as lanes");
}

TEST(CompareGenerators, LeavesOutWhatIsTooLarge) {
  RaceState race = MakeRace(101, 4, {{1, 2, 3, 4}});
  race.Runs = 50;  // Perfect N: 5050 heats in one round
  std::vector<GeneratorFairness> result = CompareGenerators(race);
  EXPECT_TRUE(result[0].Made);
  EXPECT_TRUE(result[1].Made);
  EXPECT_FALSE(result[2].Made);
  EXPECT_EQ(result[2].Note,
            "Perfect N would make 5050 heats in a round; it is not made above 5000");

  ComparisonOptions small;
  small.MaxHeats = 1000;
  result = CompareGenerators(race, small);
  for (const GeneratorFairness& g : result) {
    EXPECT_FALSE(g.Made);
    EXPECT_FALSE(g.Note.empty());
  }
  EXPECT_EQ(result[0].Note, "it would make more than 1000 heats; the comparison stops there");

  race.Runs = 0;  // below 1: one run
  result = CompareGenerators(race);
  EXPECT_EQ(result[0].Figures.Heats, 101);

  RaceState empty;
  for (const GeneratorFairness& g : CompareGenerators(empty)) {
    EXPECT_FALSE(g.Made);
    EXPECT_EQ(g.Note, "the race has no racers or no lanes");
  }
}

}  // namespace
}  // namespace velmora
