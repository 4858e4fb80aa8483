// The small rules of race day: which rounds the race appended itself and
// which of them go, the next heat still to race, and unusual results.
#include <gtest/gtest.h>

#include "appended_rounds.h"
#include "race_builder.h"
#include "race_navigation.h"
#include "result_guard.h"

namespace velmora {
namespace {

using testing::MakeRace;
using testing::Secs;

// Builds a round of two-lane heats for cars 1 and 2, one per flag. A raced heat gets 3 seconds on
// lane 1 and places {1, 2}; an unraced heat keeps zero times and no places.
THeats Round(const std::string& name, std::vector<bool> raced) {
  THeats round;
  round.Name = name;
  for (bool r : raced) {
    THeat heat;
    heat.LaneCars = {1, 2};
    heat.Times = {r ? Secs(3) : Currency(), Currency()};
    heat.Raced = r;
    if (r)
      heat.Places = {1, 2};
    round.Heats.push_back(heat);
  }
  // Each round also gets a trailing default heat with no cars, as the other rounds built in these
  // tests do.
  round.Heats.emplace_back();
  return round;
}

// method and groups decide how many leading rounds count as rounds of creation. removed lists the
// 1-based numbers of the rounds expected to be returned, and shownRound is CurrentRound before the
// call.
struct RemovalCase {
  const char* name;
  GroupsMethod method;
  size_t groups;
  // Per round: its heats raced or not; the first rounds are those of creation.
  std::vector<std::vector<bool>> rounds;
  int32_t afterRound;
  int32_t shownRound;
  std::vector<int32_t> removed;
  int32_t roundsLeft;
  int32_t shownAfter;  // CurrentRound afterwards
};

class RemoveAppendedRounds : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(RemoveAppendedRounds, TakesBackOnlyUnracedRoundsAfterTheGivenOne) {
  const RemovalCase& c = GetParam();
  RaceState race = MakeRace(2, 2, {});
  SetGroupsMethod(race, c.method);
  // Only the number of group names matters here, not the names themselves.
  race.GroupNames.assign(c.groups, "G");
  race.Rounds.clear();
  for (size_t r = 0; r < c.rounds.size(); ++r)
    race.Rounds.push_back(Round(r == 0 ? "" : "Tie Breakers", c.rounds[r]));
  race.RoundCount = static_cast<int32_t>(race.Rounds.size());
  race.CurrentRound = c.shownRound;
  race.CurrentHeat = 1;
  // TotalHeats starts out matching the shown round, so the final check proves it follows
  // CurrentRound once rounds are renumbered.
  race.TotalHeats = HeatCount(race.Rounds[static_cast<size_t>(c.shownRound - 1)]);

  EXPECT_EQ(RemoveUnracedAppendedRounds(race, c.afterRound), c.removed);
  EXPECT_EQ(race.RoundCount, c.roundsLeft);
  EXPECT_EQ(race.Rounds.size(), static_cast<size_t>(c.roundsLeft));
  EXPECT_EQ(race.CurrentRound, c.shownAfter);
  EXPECT_EQ(race.TotalHeats, HeatCount(race.Rounds[static_cast<size_t>(c.shownAfter - 1)]));
}

// Rows show that the method changes which rounds count as rounds of creation. With NoIntergroup
// and 3 groups, rounds 1 to 3 stay and only round 4 goes. With Finals and 2 groups, rounds 1 and 2
// stay even unraced. When the round on show is removed, CurrentRound becomes 1 in both rows, even
// from round 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveAppendedRounds,
    ::testing::Values(RemovalCase{"UnracedTieBreakersGo",
                                  GroupsMethod::NoGroups,
                                  0,
                                  {{true}, {false, false}},
                                  1,
                                  2,
                                  {2},
                                  1,
                                  1},
                      RemovalCase{"RacedTieBreakersStay",
                                  GroupsMethod::NoGroups,
                                  0,
                                  {{true}, {true, false}},
                                  1,
                                  2,
                                  {},
                                  2,
                                  2},
                      // A raced round between two unraced ones stays, and the heat on show
                      // keeps its round under its new number.
                      RemovalCase{"OnlyTheUnracedOfSeveral",
                                  GroupsMethod::NoGroups,
                                  0,
                                  {{true}, {false}, {true}, {false}},
                                  1,
                                  3,
                                  {2, 4},
                                  2,
                                  2},
                      RemovalCase{"OnlyAfterTheGivenRound",
                                  GroupsMethod::NoGroups,
                                  0,
                                  {{true}, {true}, {false}, {false}},
                                  3,
                                  1,
                                  {4},
                                  3,
                                  1},
                      // Rounds of creation (one per group) are never taken back.
                      RemovalCase{"GroupRoundsStay",
                                  GroupsMethod::NoIntergroup,
                                  3,
                                  {{true}, {false}, {false}, {false}},
                                  1,
                                  3,
                                  {4},
                                  3,
                                  3},
                      RemovalCase{"FinalsGroupRoundsStay",
                                  GroupsMethod::Finals,
                                  2,
                                  {{false}, {false}, {false}},
                                  1,
                                  3,
                                  {3},
                                  2,
                                  1}),
    [](const auto& test) { return std::string(test.param.name); });

struct OpenHeatCase {
  const char* name;
  // Every round also gets a trailing default heat after the listed ones.
  std::vector<std::vector<int>> rounds;  // per heat: 0 open, 1 raced, 2 no car
  int32_t shownRound;
  int32_t shownHeat;
  std::optional<HeatPlace> next;
};

class NextOpenHeats : public ::testing::TestWithParam<OpenHeatCase> {};

TEST_P(NextOpenHeats, LookOnFromTheHeatOnShowAndComeRound) {
  const OpenHeatCase& c = GetParam();
  RaceState race = MakeRace(2, 2, {});
  race.Rounds.clear();
  for (const auto& heats : c.rounds) {
    THeats round;
    for (int state : heats) {
      THeat heat;
      // A heat with no car holds car 0 in both lanes.
      heat.LaneCars = state == 2 ? TIntArray{0, 0} : TIntArray{1, 2};
      heat.Times.assign(2, state == 1 ? Secs(3) : Currency());
      heat.Raced = state == 1;
      round.Heats.push_back(heat);
    }
    round.Heats.emplace_back();
    race.Rounds.push_back(round);
  }
  race.RoundCount = static_cast<int32_t>(race.Rounds.size());
  race.CurrentRound = c.shownRound;
  race.CurrentHeat = c.shownHeat;
  race.TotalHeats = HeatCount(race.Rounds[static_cast<size_t>(c.shownRound - 1)]);
  EXPECT_EQ(NextOpenHeat(race), c.next);
  // The copy lets a failed move be checked to leave the heat on show untouched.
  const RaceState before = race;
  // GoToNextOpenHeat returns whether it moved; on a move it must also reset TotalHeats to the new
  // round.
  EXPECT_EQ(GoToNextOpenHeat(race), c.next.has_value());
  if (c.next) {
    EXPECT_EQ(race.CurrentRound, c.next->Round);
    EXPECT_EQ(race.CurrentHeat, c.next->Heat);
    EXPECT_EQ(race.TotalHeats, HeatCount(race.Rounds[static_cast<size_t>(c.next->Round - 1)]));
  } else {
    EXPECT_EQ(race.CurrentRound, before.CurrentRound);
    EXPECT_EQ(race.CurrentHeat, before.CurrentHeat);
  }
}

// The search starts after the heat on show and comes round through earlier rounds. In
// ComesRoundToAnEarlierOne, the search starts from round 2 heat 2 and finds round 1 heat 1. In
// TheHeatOnShowItselfLast, the heat on show is the only open heat, so it is found last.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextOpenHeats,
    ::testing::Values(OpenHeatCase{"LaterInTheRound", {{1, 1, 0, 0}}, 1, 1, HeatPlace{1, 3}},
                      OpenHeatCase{"InALaterRound", {{1, 1}, {1, 0}}, 1, 1, HeatPlace{2, 2}},
                      OpenHeatCase{
                          "ComesRoundToAnEarlierOne", {{0, 1}, {1, 1}}, 2, 2, HeatPlace{1, 1}},
                      OpenHeatCase{"TheHeatOnShowItselfLast", {{1, 0, 1}}, 1, 2, HeatPlace{1, 2}},
                      OpenHeatCase{"AHeatWithoutCarIsSkipped", {{1, 2, 0}}, 1, 1, HeatPlace{1, 3}},
                      OpenHeatCase{"EverythingRaced", {{1, 2}, {1}}, 1, 1, std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

// Cars are given per lane, with 0 for an empty lane. lanes lists the 1-based lanes expected to be
// flagged, and question is the expected prompt text, empty when nothing is flagged.
struct GuardCase {
  const char* name;
  TIntArray cars;
  std::vector<double> times;
  ResultGuard guard;
  std::vector<int32_t> lanes;
  const char* question;
};

class UnusualResults : public ::testing::TestWithParam<GuardCase> {};

TEST_P(UnusualResults, NameTheLanes) {
  const GuardCase& c = GetParam();
  std::vector<Currency> times;
  for (double t : c.times)
    times.push_back(Secs(t));
  // The lane count passed is the number of cars given, so every listed lane is examined.
  const UnusualResult result =
      FindUnusualLanes(c.cars, times, static_cast<int32_t>(c.cars.size()), c.guard);
  EXPECT_EQ(result.Lanes, c.lanes);
  EXPECT_EQ(result.Question, c.question);
}

// The guard fields are a minimum, a maximum and whether identical times are flagged. kOff checks
// nothing, kRange flags times outside 2 to 9 seconds, and kSame flags only identical times.
const ResultGuard kOff{};
const ResultGuard kRange{Secs(2.0), Secs(9.0), false};
const ResultGuard kSame{std::nullopt, std::nullopt, true};

// In NoFinishAndEmptyLanes, lane 1's 0 counts as no finish, not as below the minimum, and lane 2's
// 0.1 is ignored because the lane has no car. A single car in OneCarIsNeverAllTheSame is not
// flagged.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnusualResults,
    ::testing::Values(
        GuardCase{"AllOffAcceptsAnything", {1, 2, 3}, {0.5, 50, 0.5}, kOff, {}, ""},
        GuardCase{"BelowAndAbove",
                  {1, 2, 3, 4},
                  {1.5, 3.0, 9.5, 2.0},
                  kRange,
                  {1, 3},
                  "Lane 1: 1.5 is below the minimum of 2.\nLane 3: 9.5 is above the maximum of "
                  "9.\nRecord these times anyway?"},
        // No finish is not a time out of range, and an empty lane is never looked at.
        GuardCase{"NoFinishAndEmptyLanes", {1, 0, 3}, {0, 0.1, 3}, kRange, {}, ""},
        GuardCase{"AllTheSame",
                  {1, 0, 3},
                  {3.2, 0, 3.2},
                  kSame,
                  {1, 3},
                  "Lane 1: 3.2, the same time as every other car.\nLane 3: 3.2, the same time as "
                  "every other car.\nRecord these times anyway?"},
        GuardCase{"OneCarIsNeverAllTheSame", {1, 0}, {3.2, 3.2}, kSame, {}, ""},
        GuardCase{"DifferentTimes", {1, 2}, {3.2, 3.3}, kSame, {}, ""}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace velmora
