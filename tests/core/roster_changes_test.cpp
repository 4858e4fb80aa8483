/*
 * Checks the roster changes made after a race has begun: adding a late racer, withdrawing a racer,
 * and the sentence that tells how often each car runs each lane. Each RosterChanges test starts
 * from the five-car, four-lane rotation or its own MakeRace, and records heats through
 * RecordHeatAt. It then applies AddLateRacer or WithdrawRacer and checks the returned RosterChange
 * (its Done flag, counts, removed rounds and message) against the round's lane cars, the standings
 * and any appended tie-breaker or finals round. DescribeLaneRuns and LaneFairnessText are tested
 * on their own, without recording a race.
 */
#include "roster_changes.h"

#include <gtest/gtest.h>

#include "appended_rounds.h"
#include "heat_corrections.h"
#include "lane_fairness.h"
#include "race_builder.h"
#include "race_completion.h"
#include "race_generation.h"
#include "race_invariants.h"
#include "recording_notifier.h"

namespace velmora {
namespace {

using testing::MakeRace;
using testing::RecordingNotifier;
using testing::Secs;

// Five cars on four lanes in the plain rotation: every car runs every lane
// once, in four of the five heats.
RaceState Rotation() {
  // Each heat shifts the one before it left by a lane, so car 5 sits out heat 1 and car 1 sits out
  // heat 2.
  return MakeRace(5, 4, {{1, 2, 3, 4}, {2, 3, 4, 5}, {3, 4, 5, 1}, {4, 5, 1, 2}, {5, 1, 2, 3}});
}

// Copies the lane cars of the heats HeatCount counts in a 1-based round, so the results compare
// directly with plain lists.
std::vector<TIntArray> CarsOf(const RaceState& race, int32_t round) {
  std::vector<TIntArray> cars;
  const THeats& r = race.Rounds[static_cast<size_t>(round - 1)];
  for (int32_t h = 0; h < HeatCount(r); ++h)
    cars.push_back(r.Heats[static_cast<size_t>(h)].LaneCars);
  return cars;
}

class RosterChanges : public ::testing::Test {
 protected:
  // The ASSERT ends only this helper when a heat is not recorded, and the calling test goes on.
  void Record(int32_t round, int32_t heat, std::vector<double> seconds) {
    std::vector<Currency> times;
    for (double s : seconds)
      times.push_back(Secs(s));
    ASSERT_EQ(RecordHeatAt(race, round, heat, times, random, notifier), RecordOutcome::kRecorded);
  }
  // Builds a late racer whose car name is "Late " plus the number. The group defaults to empty,
  // which the rotation race accepts.
  RosterChange Late(const std::string& number, const std::string& group = "") {
    return AddLateRacer(race, {"Late " + number, "Kid " + number, number, group}, random, notifier);
  }

  RaceState race = Rotation();
  RaceRandom random;
  RecordingNotifier notifier;
};

TEST_F(RosterChanges, ASecondLateRacerFillsTheFirstOnesNewHeats) {
  Record(1, 1, {3.1, 3.2, 3.3, 3.4});
  const RosterChange first = Late("6");
  ASSERT_TRUE(first.Done) << first.Message;
  EXPECT_EQ(first.Position, 6);
  EXPECT_EQ(first.Round, 1);
  // With four lanes, car 6 needs one heat per lane to run every lane once. So four heats each hold
  // it alone in a different lane, and TotalHeats goes from 5 to 9.
  EXPECT_EQ(first.HeatsAdded, 4);
  EXPECT_EQ(first.Message, "Added 4 heats; every car runs every lane once");
  EXPECT_EQ(race.RacerCount, 6);
  EXPECT_EQ(race.Cars.Items[5].CarName, "Late 6");
  EXPECT_EQ(race.TotalHeats, 9);
  std::vector<TIntArray> expected = CarsOf(Rotation(), 1);
  for (TIntArray heat : {TIntArray{6, 0, 0, 0}, {0, 6, 0, 0}, {0, 0, 6, 0}, {0, 0, 0, 6}})
    expected.push_back(heat);
  EXPECT_EQ(CarsOf(race, 1), expected);

  // Car 7 finds four empty lanes in car 6's new heats, so no heat is added. In each pair of heats
  // the two cars swap lanes, and car 7 runs lanes 2, 1, 4 and 3.
  const RosterChange second = Late("7");
  ASSERT_TRUE(second.Done) << second.Message;
  EXPECT_EQ(second.HeatsAdded, 0);
  EXPECT_EQ(second.LanesChanged, 4);
  EXPECT_EQ(second.Message, "Filled 4 empty lanes; added no heat; every car runs every lane once");
  // Keeps the five rotation heats and replaces the four added heats with their filled form.
  expected.resize(5);
  for (TIntArray heat : {TIntArray{6, 7, 0, 0}, {7, 6, 0, 0}, {0, 0, 6, 7}, {0, 0, 7, 6}})
    expected.push_back(heat);
  EXPECT_EQ(CarsOf(race, 1), expected);
  // The raced heat keeps its result.
  EXPECT_TRUE(race.Rounds[0].Heats[0].Raced);
  EXPECT_EQ(race.Rounds[0].Heats[0].Times[0], Secs(3.1));
  EXPECT_TRUE(CheckRaceInvariants(race).empty());
  // Seven leaders, one per racer, the two late ones included.
  EXPECT_EQ(race.Leaders.Items.size(), 7u);
}

TEST_F(RosterChanges, ALateRacerTakesTheLanesAWithdrawnRacerLeft) {
  Record(1, 1, {3.1, 3.2, 3.3, 3.4});
  // Car 5 sat in heats 2 to 5, none of them raced, so one lane in each of those four heats is
  // emptied. Heat 1 never held it.
  const RosterChange out = WithdrawRacer(race, 5, random, notifier);
  ASSERT_TRUE(out.Done) << out.Message;
  EXPECT_EQ(out.LanesChanged, 4);
  EXPECT_EQ(out.Message, "Emptied 4 lanes; every car runs every lane once");
  EXPECT_EQ(CarsOf(race, 1),
            (std::vector<TIntArray>{
                {1, 2, 3, 4}, {2, 3, 4, 0}, {3, 4, 0, 1}, {4, 0, 1, 2}, {0, 1, 2, 3}}));

  // Car 6 takes exactly the emptied lanes, so the rotation is whole again without adding a heat.
  const RosterChange late = Late("6");
  ASSERT_TRUE(late.Done) << late.Message;
  EXPECT_EQ(late.Message, "Filled 4 empty lanes; added no heat; every car runs every lane once");
  EXPECT_EQ(CarsOf(race, 1),
            (std::vector<TIntArray>{
                {1, 2, 3, 4}, {2, 3, 4, 6}, {3, 4, 6, 1}, {4, 6, 1, 2}, {6, 1, 2, 3}}));
}

TEST_F(RosterChanges, WithdrawalKeepsRacedResultsAndListsTheRacerLast) {
  Record(1, 1, {3.1, 3.2, 3.3, 3.4});  // cars 1 to 4
  Record(1, 2, {2.8, 3.6, 3.7, 3.8});  // cars 2 to 5; car 2 best
  // Car 2 is withdrawn first, after racing heats 1 and 2. Car 1 raced only heat 1.
  ASSERT_TRUE(WithdrawRacer(race, 2, random, notifier).Done);
  ASSERT_TRUE(WithdrawRacer(race, 1, random, notifier).Done);
  // Raced heats keep car 2, the heats still to race lose cars 1 and 2.
  EXPECT_EQ(race.Rounds[0].Heats[1].LaneCars, (TIntArray{2, 3, 4, 5}));
  EXPECT_EQ(race.Rounds[0].Heats[3].LaneCars, (TIntArray{4, 5, 0, 0}));
  // Cars 3, 4, 5 by their averages, then the withdrawn 1 and 2 by theirs.
  std::vector<int32_t> order;
  for (const TLeader& leader : race.Leaders.Items)
    order.push_back(leader.CarIndex + 1);
  // Cars 3, 4 and 5 average 3.45, 3.55 and 3.8. Withdrawn car 2 averages 3.0 over 3.2 and 2.8, and
  // car 1 has 3.1.
  EXPECT_EQ(order, (std::vector<int32_t>{3, 4, 5, 2, 1}));

  // Withdrawing the same racer a second time is refused, and the message names the racer by
  // position and car name.
  const RosterChange again = WithdrawRacer(race, 2, random, notifier);
  EXPECT_FALSE(again.Done);
  EXPECT_EQ(again.Message, "Racer 2 (Car 2) is already withdrawn.");
  // Positions are 1-based and bounded by the five racers, so 0, 6 and -1 are all refused.
  for (int32_t position : {0, 6, -1}) {
    const RosterChange none = WithdrawRacer(race, position, random, notifier);
    EXPECT_FALSE(none.Done);
    EXPECT_EQ(none.Message,
              "There is no racer " + std::to_string(position) + ": the race has 5 racers.");
  }
}

TEST_F(RosterChanges, WithdrawingTheLastOpenCarCompletesTheRaceWithoutItsTie) {
  race = MakeRace(3, 1, {{1}, {2}, {3}});
  Record(1, 1, {3.0});
  Record(1, 2, {3.0});  // car 2 ties car 1, but car 3's heat is still open
  ASSERT_EQ(race.RoundCount, 1);
  // Car 2's only heat is already raced, so no lane is emptied and the tie with car 1 stays for
  // now.
  const RosterChange out = WithdrawRacer(race, 2, random, notifier);
  ASSERT_TRUE(out.Done);
  EXPECT_EQ(out.Message, "No heat still to race held the car; every car runs lane 1 once");
  // Car 3's heat is open: nothing appended yet. Withdrawing car 3 empties it,
  // the race is complete, and car 1 has nobody left to tie with.
  ASSERT_TRUE(WithdrawRacer(race, 3, random, notifier).Done);
  EXPECT_EQ(race.RoundCount, 1);
  EXPECT_TRUE(IsRaceComplete(race));
}

TEST_F(RosterChanges, WithdrawalTakesBackAnUnracedTieBreakerAndLeavesTheCarOut) {
  race = MakeRace(4, 1, {{1}, {2}, {3}, {4}});
  Record(1, 1, {3.0});
  Record(1, 2, {3.0});
  Record(1, 3, {3.0});
  Record(1, 4, {3.5});
  ASSERT_EQ(race.RoundCount, 2);  // cars 1, 2 and 3 tie
  const RosterChange out = WithdrawRacer(race, 3, random, notifier);
  ASSERT_TRUE(out.Done);
  // The unraced tie-breaker that held car 3 is taken back, and RemovedRounds lists it by its round
  // number.
  EXPECT_EQ(out.RemovedRounds, (std::vector<int32_t>{2}));
  EXPECT_EQ(out.Message,
            "Emptied 1 lane and removed round 2 (Tie Breakers); every car runs lane 1 once");
  // Appended again at once for the two left.
  ASSERT_EQ(race.RoundCount, 2);
  TIntArray tied;
  for (int32_t h = 0; h < HeatCount(race.Rounds[1]); ++h)
    tied.push_back(race.Rounds[1].Heats[static_cast<size_t>(h)].LaneCars[0]);
  // The new tie-breaker holds only cars 1 and 2, one per single-lane heat. Car 3 is no longer in
  // it.
  EXPECT_EQ(tied, (TIntArray{2, 1}));
}

TEST_F(RosterChanges, FinalsLeaveWithdrawnCarsOut) {
  race = MakeRace(4, 2, {{1, 2}, {3, 4}});
  SetGroupsMethod(race, GroupsMethod::Intergroup);
  race.GroupNames = {"Red"};
  for (TCar& car : race.Cars.Items)
    car.Group = 0;
  SetGroupsMethod(race, GroupsMethod::Finals);
  // Car 1 is marked withdrawn directly, without WithdrawRacer, so only the finals selection is
  // tested.
  race.Cars.Items[0].Withdrawn = true;
  Record(1, 1, {3.0, 3.1});
  Record(1, 2, {3.2, 3.3});
  // Once both heats of round 1 are raced, the finals are appended as round 2.
  ASSERT_EQ(race.RoundCount, 2);
  EXPECT_EQ(race.Rounds[1].Name, "Finals");
  for (int32_t h = 0; h < HeatCount(race.Rounds[1]); ++h) {
    for (int32_t car : race.Rounds[1].Heats[static_cast<size_t>(h)].LaneCars)
      EXPECT_NE(car, 1);
  }

  // Once the finals are raced, nobody joins any more.
  Record(2, 1, {3.0, 3.1});
  const RosterChange late = Late("9", "Red");
  EXPECT_FALSE(late.Done);
  EXPECT_EQ(late.Message, "The finals have begun: a racer can no longer be added.");
  // The refused racer leaves RacerCount at 4.
  EXPECT_EQ(race.RacerCount, 4);
}

TEST_F(RosterChanges, GroupsRacingApartSendTheLateRacerToItsGroupsRound) {
  // Round 1 holds Red's cars 1 and 2, and round 2 holds Blue's cars 3 to 5. Car 6 is in no group
  // and races in no round.
  race = MakeRace(6, 2, {{1, 2}, {2, 1}});
  SetGroupsMethod(race, GroupsMethod::NoIntergroup);
  race.GroupNames = {"Red", "Blue"};
  race.Rounds[0].Name = "Red";
  race.Rounds.push_back(MakeRace(6, 2, {{3, 4}, {4, 5}, {5, 3}}).Rounds[0]);
  race.Rounds[1].Name = "Blue";
  race.RoundCount = 2;
  for (int32_t i = 0; i < 6; ++i)
    race.Cars.Items[static_cast<size_t>(i)].Group = i < 2 ? 0 : 1;
  race.Cars.Items[5].Group = -1;  // in no round

  // "blue" finds the group Blue despite the case, and only round 2 receives the late car.
  const RosterChange late = Late("7", "blue");
  ASSERT_TRUE(late.Done) << late.Message;
  EXPECT_EQ(late.Round, 2);
  EXPECT_EQ(race.Cars.Items[6].Group, 1);
  // Cars 3, 4, 5 each run both lanes once: car 7 gets two heats of its own.
  EXPECT_EQ(CarsOf(race, 2), (std::vector<TIntArray>{{3, 4}, {4, 5}, {5, 3}, {7, 0}, {0, 7}}));
  EXPECT_EQ(CarsOf(race, 1), (std::vector<TIntArray>{{1, 2}, {2, 1}}));
  EXPECT_EQ(late.Message, "Added 2 heats; every car runs every lane once");

  struct Refused {
    LateRacer racer;
    const char* message;
  };
  // Refused entries: a missing group when each group has its own round, an unknown group, and a
  // line break in the name or in the number.
  const Refused refused[] = {
      {{"A", "B", "8", ""},
       "The racer needs a group: in this race each group races in a round of its own."},
      {{"A", "B", "8", "Green"}, "The race has no group \"Green\" (its groups: Red, Blue)."},
      {{"A\nB", "B", "8", "Red"}, "Text with a line break cannot be used in a race: \"A\nB\""},
      {{"A", "B", "8\r", "Red"}, "Text with a line break cannot be used in a race: \"8\r\""},
  };
  for (const Refused& r : refused) {
    const RosterChange out = AddLateRacer(race, r.racer, random, notifier);
    EXPECT_FALSE(out.Done);
    EXPECT_EQ(out.Message, r.message);
  }
  // Only car 7 was added; none of the refused entries raised RacerCount.
  EXPECT_EQ(race.RacerCount, 7);
}

TEST_F(RosterChanges, UnevenRunsAreToldAsTheyAre) {
  // Car 1 runs lane 1 twice; the least of lane 1 is still once.
  race = MakeRace(3, 2, {{1, 2}, {2, 3}, {3, 1}, {1, 0}});
  const RosterChange late = Late("4");
  ASSERT_TRUE(late.Done);
  // Car 4 fills the empty lane 2 of heat 4 and gets one new heat for lane 1, so it runs each lane
  // once.
  EXPECT_EQ(CarsOf(race, 1), (std::vector<TIntArray>{{1, 2}, {2, 3}, {3, 1}, {1, 4}, {4, 0}}));
  EXPECT_EQ(late.Message,
            "Filled 1 empty lane and added 1 heat; car 1 runs lane 1 twice and lane 2 once; every "
            "other car runs every lane once");
}

TEST_F(RosterChanges, AnEmptyRaceRefuses) {
  RaceState empty;
  // A race with no rounds is refused outright.
  const RosterChange out = AddLateRacer(empty, {"A", "B", "1", ""}, random, notifier);
  EXPECT_FALSE(out.Done);
  EXPECT_EQ(out.Message, "There is no race to add a racer to.");
}

TEST_F(RosterChanges, AnAppendedRoundAfterTheRacersRoundIsTakenBack) {
  // Cars 1 and 2 both finish in 3.0, so round 2 is a tie-breaker. Adding car 3 to round 1 reopens
  // that round, so the tie-breaker is removed and CurrentRound falls back to 1.
  race = MakeRace(2, 1, {{1}, {2}});
  Record(1, 1, {3.0});
  Record(1, 2, {3.0});
  ASSERT_EQ(race.RoundCount, 2);
  const RosterChange late = Late("3");
  ASSERT_TRUE(late.Done);
  EXPECT_EQ(late.RemovedRounds, (std::vector<int32_t>{2}));
  EXPECT_EQ(late.Message,
            "Added 1 heat and removed round 2 (Tie Breakers); every car runs lane 1 once");
  EXPECT_EQ(race.RoundCount, 1);
  EXPECT_EQ(race.CurrentRound, 1);
}

// Pairs a per-lane run count with the phrase DescribeLaneRuns must give for it.
struct DescribeCase {
  std::vector<int32_t> perLane;
  const char* text;
};

class DescribeRuns : public ::testing::TestWithParam<DescribeCase> {};

TEST_P(DescribeRuns, InShortWords) {
  EXPECT_EQ(DescribeLaneRuns(GetParam().perLane), GetParam().text);
}

// Equal counts become "every lane". Counts of one and two read "once" and "twice", higher counts
// read as a number of times, and zero reads "not at all". Neighbouring lanes with equal counts
// merge into "lanes a to b" or "lanes a and b".
INSTANTIATE_TEST_SUITE_P(
    Cases, DescribeRuns,
    ::testing::Values(
        DescribeCase{{1, 1, 1, 1}, "every lane once"}, DescribeCase{{2, 2}, "every lane twice"},
        DescribeCase{{3, 3, 3}, "every lane 3 times"}, DescribeCase{{0, 0}, "no lane"},
        DescribeCase{{1}, "lane 1 once"},
        DescribeCase{{1, 1, 1, 0}, "lanes 1 to 3 once and lane 4 not at all"},
        DescribeCase{{2, 1, 1, 0}, "lane 1 twice, lanes 2 and 3 once and lane 4 not at all"},
        DescribeCase{{0, 1, 0}, "lane 1 not at all, lane 2 once and lane 3 not at all"}));

// With four uneven cars out of six, the text counts them and gives the range of their runs, 0 to
// 3, rather than naming each car.
TEST(LaneFairness, ManyDifferentCarsAreCountedNotNamed) {
  RaceState race = MakeRace(6, 2, {});
  std::vector<CarLaneRuns> runs = {{1, {1, 1}}, {2, {1, 1}}, {3, {2, 0}},
                                   {4, {0, 2}}, {5, {3, 1}}, {6, {1, 0}}};
  EXPECT_EQ(LaneFairnessText(race, runs),
            "2 of 6 cars run every lane once; the other 4 run each lane from 0 to 3 times");
  // Of the first three cars only car 3 is uneven. Its number is cleared, so it is named by
  // position as racer 3.
  runs.resize(3);
  race.Cars.Items[2].CarNumber.clear();
  EXPECT_EQ(
      LaneFairnessText(race, runs),
      "racer 3 runs lane 1 twice and lane 2 not at all; every other car runs every lane once");
  // An empty list gives the sentence for a round with no cars.
  EXPECT_EQ(LaneFairnessText(race, {}), "no car races in the round");
}

}  // namespace
}  // namespace velmora
