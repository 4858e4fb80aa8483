/*
 * Tests that replaying a heat history applies only the entries whose round, heat and cars match
 * the race, and gives a reason for each entry it skips. In the parameterised cases, heat 1 of a
 * three-car race is recorded first, and then each case's entries are replayed over it. Each case
 * then compares the Raced flag and lane times of every heat in round 1, and checks that the heat
 * on show and the race's invariants are unchanged. A second test replays the last heat with tied
 * times, which must append the tie-breaker round again, and then replays an entry for that
 * appended round.
 */
#include "history_replay.h"

#include <gtest/gtest.h>

#include "heat_corrections.h"
#include "race_builder.h"
#include "race_invariants.h"
#include "recording_notifier.h"

namespace velmora {
namespace {

using testing::MakeRace;
using testing::RecordingNotifier;
using testing::Seconds;

// Builds a history entry with a fixed timestamp and the text "typed"; cars and seconds are given
// in lane order, one per lane.
HeatHistoryEntry Entry(HeatHistoryKind kind, int32_t round, int32_t heat, TIntArray cars,
                       std::vector<double> seconds) {
  return {"2024-05-11 10:00:00",         kind,   round, heat, std::move(cars),
          testing::SecondsEach(seconds), "typed"};
}

// replayed is the expected ReplayOutcome::Replayed count, and skipped is the expected number of
// skip messages.
struct ReplayCase {
  const char* name;
  HeatHistory entries;
  size_t replayed;
  size_t skipped;
  // The heats' times afterwards, heat 1 first; empty: not raced.
  std::vector<std::vector<double>> times;
};

class Replay : public ::testing::TestWithParam<ReplayCase> {};

const auto kRecorded = HeatHistoryKind::Recorded;
const auto kDiscarded = HeatHistoryKind::Discarded;
const auto kReinstated = HeatHistoryKind::Reinstated;

// Three cars on two lanes; heat 1 holds cars 1 and 2 and is raced before the
// entries are replayed, heats 2 and 3 are not.
INSTANTIATE_TEST_SUITE_P(
    Entries, Replay,
    ::testing::Values(ReplayCase{"RecordingsComeBack",
                                 {Entry(kRecorded, 1, 2, {2, 3}, {3.2, 3.3}),
                                  Entry(kRecorded, 1, 3, {3, 1}, {3.4, 3.5})},
                                 2,
                                 0,
                                 {{3.0, 3.1}, {3.2, 3.3}, {3.4, 3.5}}},
                      ReplayCase{"ALaterRecordingReplacesAnEarlierOne",
                                 {Entry(kRecorded, 1, 1, {1, 2}, {2.9, 2.8})},
                                 1,
                                 0,
                                 {{2.9, 2.8}, {}, {}}},
                      ReplayCase{"ADiscardTakesTheResultBack",
                                 {Entry(kDiscarded, 1, 1, {1, 2}, {3.0, 3.1})},
                                 1,
                                 0,
                                 {{}, {}, {}}},
                      ReplayCase{"RecordDiscardAndReinstateInOrder",
                                 {Entry(kRecorded, 1, 2, {2, 3}, {3.2, 3.3}),
                                  Entry(kDiscarded, 1, 2, {2, 3}, {3.2, 3.3}),
                                  Entry(kReinstated, 1, 2, {2, 3}, {3.2, 3.3})},
                                 3,
                                 0,
                                 {{3.0, 3.1}, {3.2, 3.3}, {}}},
                      ReplayCase{"AHeatNoLongerInTheRaceIsSkipped",
                                 {Entry(kRecorded, 2, 1, {1, 2}, {3.0, 3.0}),
                                  Entry(kRecorded, 1, 9, {1, 2}, {3.0, 3.0})},
                                 0,
                                 2,
                                 {{3.0, 3.1}, {}, {}}},
                      ReplayCase{"AHeatWithOtherCarsIsSkipped",
                                 {Entry(kRecorded, 1, 2, {3, 2}, {3.2, 3.3}),
                                  Entry(kDiscarded, 1, 1, {2, 1}, {3.0, 3.1})},
                                 0,
                                 2,
                                 {{3.0, 3.1}, {}, {}}},
                      ReplayCase{"ADiscardOfAHeatNotRacedIsSkipped",
                                 {Entry(kDiscarded, 1, 2, {2, 3}, {3.2, 3.3})},
                                 0,
                                 1,
                                 {{3.0, 3.1}, {}, {}}},
                      ReplayCase{"NoTimeAboveZeroIsSkipped",
                                 {Entry(kRecorded, 1, 2, {2, 3}, {0, 0})},
                                 0,
                                 1,
                                 {{3.0, 3.1}, {}, {}}}),
    [](const ::testing::TestParamInfo<ReplayCase>& row) { return row.param.name; });

TEST_P(Replay, AppliesWhatFitsTheRaceAndSkipsTheRest) {
  const ReplayCase& c = GetParam();
  // Three cars on two lanes in three heats of one round, with cars in the lane order listed.
  RaceState race = MakeRace(3, 2, {{1, 2}, {2, 3}, {3, 1}});
  RaceRandom random;
  RecordingNotifier notifier;
  // Heat 1 is recorded before the replay so that the replacing and discarding cases have a raced
  // heat to act on.
  ASSERT_EQ(RecordHeatAt(race, 1, 1, {Seconds(3.0), Seconds(3.1)}, random, notifier),
            RecordOutcome::kRecorded);
  // The heat on show is moved away from heat 1; the checks at the end prove the replay leaves it
  // where it is.
  race.CurrentHeat = 3;

  const ReplayOutcome outcome = ReplayHistoryEntries(race, c.entries, random, notifier);
  EXPECT_EQ(outcome.Replayed, c.replayed);
  ASSERT_EQ(outcome.Skipped.size(), c.skipped);
  // Every skip reason must name the round, whatever made the entry unfit.
  for (const std::string& why : outcome.Skipped)
    EXPECT_NE(why.find("round "), std::string::npos) << why;
  // c.times holds one entry per heat of round 1. In AHeatWithOtherCarsIsSkipped, cars {3, 2} in
  // heat 2 are the right cars in the wrong lanes and still count as other cars.
  for (size_t h = 0; h < c.times.size(); ++h) {
    const THeat& heat = race.Rounds[0].Heats[h];
    EXPECT_EQ(heat.Raced, !c.times[h].empty()) << "heat " << h + 1;
    if (c.times[h].empty())
      continue;
    ASSERT_EQ(heat.Times.size(), c.times[h].size());
    for (size_t lane = 0; lane < c.times[h].size(); ++lane)
      EXPECT_EQ(heat.Times[lane], Seconds(c.times[h][lane])) << "heat " << h + 1;
  }
  // The heat on show stays; the race is whole.
  EXPECT_EQ(race.CurrentRound, 1);
  EXPECT_EQ(race.CurrentHeat, 3);
  EXPECT_TRUE(CheckRaceInvariants(race).empty());
}

// Both entries give 3.0 seconds to car 1 and to car 3, so replaying them ties those cars and must
// create round 2.
TEST(ReplayTieBreakers, AReplayedLastHeatAppendsTheTieBreakersAgain) {
  // Recording the last heat ties cars 1 and 3; the replay appends the
  // round the crashed program had appended, and an entry of that round,
  // when its heat holds the same cars, replays too.
  RaceState race = MakeRace(4, 2, {{1, 2}, {3, 4}});
  RaceRandom random;
  RecordingNotifier notifier;
  HeatHistory entries = {Entry(kRecorded, 1, 1, {1, 2}, {3.0, 3.5}),
                         Entry(kRecorded, 1, 2, {3, 4}, {3.0, 3.6})};
  ASSERT_EQ(ReplayHistoryEntries(race, entries, random, notifier).Replayed, 2u);
  ASSERT_EQ(race.RoundCount, 2);
  // The replayed entry must name the same cars in the same lanes, so they are read back from the
  // generated tie-breaker heat rather than assumed.
  const TIntArray cars = race.Rounds[1].Heats[0].LaneCars;
  const ReplayOutcome more = ReplayHistoryEntries(
      race, {Entry(kRecorded, 2, 1, {cars[0], cars[1]}, {2.9, 3.1})}, random, notifier);
  EXPECT_EQ(more.Replayed, 1u);
  EXPECT_TRUE(race.Rounds[1].Heats[0].Raced);
  EXPECT_TRUE(CheckRaceInvariants(race).empty());
}

}  // namespace
}  // namespace velmora
