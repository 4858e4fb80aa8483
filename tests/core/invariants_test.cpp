/*
 * Tests that CheckRaceInvariants reports nothing for a default race or a raced one, and that each
 * deliberate breakage of a raced race yields a problem line containing an expected fragment.
 * Withdrawn racers are checked on their own: with a score, they must still follow a racer still in
 * the race whose score is 0.
 */
#include "race_invariants.h"

#include <gtest/gtest.h>

#include <functional>

#include "race_builder.h"
#include "race_module.h"
#include "recording_notifier.h"

namespace velmora {
namespace {

RaceState RacedRace() {
  RaceState race = testing::MakeRace(3, 2, {{1, 2}, {3, 1}, {2, 3}});
  RaceRandom random;
  testing::RecordingNotifier notifier;
  RecordHeatTimes(race, {testing::Seconds(3.1), testing::Seconds(3.2)}, 1, random, notifier);
  return race;
}

TEST(CheckRaceInvariants, AConsistentRaceHasNoProblems) {
  EXPECT_TRUE(CheckRaceInvariants(RaceState()).empty());
  std::vector<std::string> problems = CheckRaceInvariants(RacedRace());
  // GoogleTest evaluates the streamed message only on failure, when problems is non-empty, so
  // front() is never taken on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

// Withdrawn racers come after every racer still in the race, a score of
// theirs after one of 0 included; one of them before a racer still in the
// race is reported.
TEST(CheckRaceInvariants, WithdrawnRacersComeLast) {
  RaceState race = RacedRace();
  // The first leader's car is withdrawn; after re-sorting, it must come after car 3, which still
  // has a score of 0.
  race.Cars.Items[static_cast<size_t>(race.Leaders.Items[0].CarIndex)].Withdrawn = true;
  SortLeadersWithdrawnLast(race, race.Leaders);
  ASSERT_EQ(race.Leaders.Items[1].Score, Currency());
  ASSERT_NE(race.Leaders.Items[2].Score, Currency());
  std::vector<std::string> problems = CheckRaceInvariants(race);
  EXPECT_TRUE(problems.empty()) << problems.front();

  // The swap puts the withdrawn racer second and the 0-score racer third; leaders are numbered
  // from 1 in the message.
  std::swap(race.Leaders.Items[1], race.Leaders.Items[2]);
  problems = CheckRaceInvariants(race);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "leader 3 follows a withdrawn racer");
}

struct Breakage {
  std::string name;
  // Mutates a freshly raced race so that one rule no longer holds.
  std::function<void(RaceState&)> breakIt;
  std::string expected;  // a part of the reported line
};

class BrokenRace : public ::testing::TestWithParam<Breakage> {};

TEST_P(BrokenRace, IsReported) {
  RaceState race = RacedRace();
  GetParam().breakIt(race);
  std::vector<std::string> problems = CheckRaceInvariants(race);
  ASSERT_FALSE(problems.empty());
  bool found = false;
  // One breakage may upset several rules at once, so it is enough that any reported line holds the
  // fragment.
  for (const std::string& p : problems)
    found |= p.find(GetParam().expected) != std::string::npos;
  EXPECT_TRUE(found) << problems.front();
}

// Each breakage goes beyond what the three-car, one-round, three-heat race holds: three rounds
// counted, seven racers, car 4, round 2, heat 4 and five heats.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenRace,
    ::testing::Values(
        Breakage{"RoundCount", [](RaceState& r) { r.RoundCount = 3; }, "rounds list"},
        Breakage{"RacerCount", [](RaceState& r) { r.RacerCount = 7; }, "cars list"},
        Breakage{"CarReference", [](RaceState& r) { r.Rounds[0].Heats[1].LaneCars[0] = 4; },
                 "names car 4"},
        Breakage{"HeatLanes", [](RaceState& r) { r.Rounds[0].Heats[2].LaneCars.pop_back(); },
                 "round 1 heat 3 lane cars"},
        Breakage{"RacedWithoutPlaces", [](RaceState& r) { r.Rounds[0].Heats[0].Places.clear(); },
                 "places"},
        Breakage{"CurrentRound", [](RaceState& r) { r.CurrentRound = 2; }, "current round"},
        Breakage{"CurrentHeat", [](RaceState& r) { r.CurrentHeat = 4; }, "current heat"},
        Breakage{"TotalHeats", [](RaceState& r) { r.TotalHeats = 5; }, "total heats"},
        Breakage{"SpareHeat", [](RaceState& r) { r.Rounds[0].Heats.back().LaneCars = {1}; },
                 "spare heat"},
        Breakage{"NoFinals", [](RaceState& r) { r.NoFinals = false; }, "NoFinals"},
        Breakage{"Group", [](RaceState& r) { r.Cars.Items[0].Group = 2; }, "group"},
        Breakage{"Lanes", [](RaceState& r) { r.Lanes.resize(3); }, "lanes"},
        Breakage{"LeaderOrder",
                 [](RaceState& r) { std::swap(r.Leaders.Items[0], r.Leaders.Items[1]); },
                 "out of order"},
        Breakage{"LeaderTwice",
                 [](RaceState& r) { r.Leaders.Items[1].CarIndex = r.Leaders.Items[0].CarIndex; },
                 "leader 2"}),
    [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace velmora
