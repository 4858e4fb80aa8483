/*
 * Checks correcting recorded heat results. DiscardHeat undoes a raced heat, dropping an appended
 * tie-breaker round that is unraced and keeping one that has been raced. RecordHeatAt records a
 * chosen heat without moving the heat on show, and ReinstateHeat replays a history entry. The
 * Corrections fixture gives four cars on two lanes in heats {1, 2} and {3, 4}, so equal lane-one
 * times in both heats tie cars 1 and 3 and make the completion check append a tie-breaker round.
 * The history helpers build entries from a race or a discard outcome and write them as escaped
 * text lines.
 */
#include "heat_corrections.h"

#include <gtest/gtest.h>

#include "appended_rounds.h"
#include "heat_history.h"
#include "race_builder.h"
#include "race_completion.h"
#include "race_invariants.h"
#include "recording_notifier.h"

namespace velmora {
namespace {

using testing::MakeRace;
using testing::RecordingNotifier;
using testing::Secs;

// Four cars on two lanes in two heats; recording both with the times given
// ties cars 1 and 3 when they share a time.
class Corrections : public ::testing::Test {
 protected:
  void SetUp() override { race = MakeRace(4, 2, {{1, 2}, {3, 4}}); }

  void Record(int32_t round, int32_t heat, std::vector<double> seconds) {
    std::vector<Currency> times;
    for (double s : seconds)
      times.push_back(Secs(s));
    // A fatal assertion here returns only from this helper, so a refused recording stops Record
    // while the calling test carries on.
    ASSERT_EQ(RecordHeatAt(race, round, heat, times, random, notifier), RecordOutcome::kRecorded);
  }

  RaceState race;
  RaceRandom random;
  RecordingNotifier notifier;
};

TEST_F(Corrections, DiscardOfTheLastHeatRemovesTheTieBreakersItMade) {
  Record(1, 1, {3.0, 3.5});
  Record(1, 2, {3.0, 3.6});  // cars 1 and 3 tie
  ASSERT_EQ(race.RoundCount, 2);
  ASSERT_EQ(race.Rounds[1].Name, "Tie Breakers");
  race.CurrentRound = 2;  // the tie-breaker is on show
  race.CurrentHeat = 1;
  race.TotalHeats = HeatCount(race.Rounds[1]);

  // Discarding round 1 heat 2 takes back the result that tied cars 1 and 3, so the race is no
  // longer complete; the unraced tie-breaker round 2 is listed in RemovedRounds and dropped.
  const DiscardOutcome out = DiscardHeat(race, 1, 2, random, notifier);
  ASSERT_TRUE(out.Discarded) << out.Refusal;
  EXPECT_EQ(out.Cars, (TIntArray{3, 4}));
  EXPECT_EQ(out.Times, (std::vector<Currency>{Secs(3.0), Secs(3.6)}));
  EXPECT_EQ(out.RemovedRounds, (std::vector<int32_t>{2}));
  EXPECT_EQ(race.RoundCount, 1);
  EXPECT_EQ(race.Rounds.size(), 1u);
  const THeat& heat = race.Rounds[0].Heats[1];
  EXPECT_FALSE(heat.Raced);
  EXPECT_TRUE(heat.Places.empty());
  EXPECT_EQ(heat.Times, (std::vector<Currency>{Currency(), Currency()}));
  // The heat on show was in the removed round: the discarded heat shows.
  EXPECT_EQ(race.CurrentRound, 1);
  EXPECT_EQ(race.CurrentHeat, 2);
  EXPECT_EQ(race.TotalHeats, 2);
  // The standings come from the one raced heat.
  EXPECT_EQ(race.Cars.Items[2].AverageTime, Currency());
  // Car index 0 is car 1, which leads on its 3.0 from heat 1.
  EXPECT_EQ(race.Leaders.Items[0].CarIndex, 0);
  EXPECT_TRUE(CheckRaceInvariants(race).empty());

  // Recorded again, the race is complete again and appends its round again.
  Record(1, 2, {3.0, 3.6});
  EXPECT_EQ(race.RoundCount, 2);
  EXPECT_EQ(race.Rounds[1].Name, "Tie Breakers");
}

TEST_F(Corrections, AnAppendedRoundWithARacedHeatStays) {
  Record(1, 1, {3.0, 3.5});
  Record(1, 2, {3.0, 3.6});
  ASSERT_EQ(race.RoundCount, 2);
  Record(2, 1, {3.1, 3.2});  // the tie-breaker is raced
  // Once round 2 holds a raced heat it survives the discard, even though round 1 is then no longer
  // complete.
  ASSERT_TRUE(DiscardHeat(race, 1, 1, random, notifier).Discarded);
  EXPECT_EQ(race.RoundCount, 2);
  EXPECT_TRUE(race.Rounds[1].Heats[0].Raced);
}

struct RefusedDiscard {
  const char* name;
  int32_t round;
  int32_t heat;
  const char* refusal;
};

class DiscardRefusals : public Corrections, public ::testing::WithParamInterface<RefusedDiscard> {};

TEST_P(DiscardRefusals, ChangeNothing) {
  Record(1, 1, {3.0, 3.5});
  // A full copy taken after the one recording, so the checks below can compare against the state
  // before the refused discard.
  const RaceState before = race;
  const DiscardOutcome out = DiscardHeat(race, GetParam().round, GetParam().heat, random, notifier);
  EXPECT_FALSE(out.Discarded);
  EXPECT_EQ(out.Refusal, GetParam().refusal);
  EXPECT_EQ(race.Rounds[0].Heats[0].Times, before.Rounds[0].Heats[0].Times);
  EXPECT_TRUE(race.Rounds[0].Heats[0].Raced);
  EXPECT_EQ(race.RoundCount, before.RoundCount);
}

// Rounds and heats are numbered from 1, so round 0 and heat 0 are refused as missing, just like
// numbers past the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, DiscardRefusals,
    ::testing::Values(
        RefusedDiscard{"NotRaced", 1, 2,
                       "round 1 heat 2 is not raced: there is no result to discard"},
        RefusedDiscard{"NoRound", 2, 1, "round 2 does not exist: the race has 1 round(s)"},
        RefusedDiscard{"RoundZero", 0, 1, "round 0 does not exist: the race has 1 round(s)"},
        RefusedDiscard{"NoHeat", 1, 3, "heat 3 does not exist: round 1 has 2 heat(s)"},
        RefusedDiscard{"SpareHeat", 1, 0, "heat 0 does not exist: round 1 has 2 heat(s)"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Corrections, RecordHeatAtKeepsTheHeatOnShow) {
  race.CurrentHeat = 2;
  Record(1, 1, {3.0, 3.5});
  EXPECT_TRUE(race.Rounds[0].Heats[0].Raced);
  EXPECT_EQ(race.CurrentRound, 1);
  EXPECT_EQ(race.CurrentHeat, 2);
  // Heat 3 is past the two real heats of round 1, so the call reports kNoHeat instead of
  // recording.
  EXPECT_EQ(RecordHeatAt(race, 1, 3, {Secs(1), Secs(2)}, random, notifier), RecordOutcome::kNoHeat);
}

TEST_F(Corrections, ADiscardedResultIsReinstatedFromItsHistoryEntry) {
  Record(1, 1, {3.0, 3.5});
  HeatHistory history;
  // The entry copies the heat's cars and times as they stand in the race when it is made.
  history.push_back(RecordedEntry(race, 1, 1, "typed", "2024-05-11 10:00:00"));
  EXPECT_EQ(history[0].Cars, (TIntArray{1, 2}));
  EXPECT_EQ(history[0].Times, (std::vector<Currency>{Secs(3.0), Secs(3.5)}));

  const DiscardOutcome out = DiscardHeat(race, 1, 1, random, notifier);
  history.push_back(DiscardedEntry(out, 1, 1, "2024-05-11 10:01:00"));
  EXPECT_EQ(history[1].Kind, HeatHistoryKind::Discarded);
  EXPECT_EQ(history[1].Times, history[0].Times);
  // EntriesOfHeat returns the indices of the history entries for one round and heat, here the
  // recording and its discard.
  EXPECT_EQ(EntriesOfHeat(history, 1, 1), (std::vector<size_t>{0, 1}));
  EXPECT_TRUE(EntriesOfHeat(history, 1, 2).empty());

  // Reinstating replays the discarded entry's times into the heat, so places and averages are
  // computed again; it returns a new entry stamped with the time it is given.
  const ReinstateOutcome back =
      ReinstateHeat(race, history[1], "2024-05-11 10:02:00", random, notifier);
  ASSERT_TRUE(back.Reinstated) << back.Refusal;
  EXPECT_EQ(back.Entry.Kind, HeatHistoryKind::Reinstated);
  EXPECT_EQ(back.Entry.Time, "2024-05-11 10:02:00");
  EXPECT_EQ(back.Entry.Times, history[0].Times);
  EXPECT_TRUE(race.Rounds[0].Heats[0].Raced);
  EXPECT_EQ(race.Rounds[0].Heats[0].Places, (TIntArray{1, 2}));
  EXPECT_EQ(race.Cars.Items[0].AverageTime, Secs(3.0));
}

TEST_F(Corrections, ReinstateIsRefusedWhenTheHeatIsGoneOrHoldsOtherCars) {
  HeatHistoryEntry entry;
  entry.Time = "2024-05-11 10:00:00";
  entry.Round = 1;
  entry.Heat = 2;
  entry.Cars = {3, 0};  // the heat holds 3 and 4 now
  entry.Times = {Secs(3.0), Currency()};
  ReinstateOutcome out = ReinstateHeat(race, entry, "t", random, notifier);
  EXPECT_FALSE(out.Reinstated);
  EXPECT_EQ(out.Refusal,
            "The result cannot be reinstated: round 1 heat 2 holds other cars than it did at "
            "2024-05-11 10:00:00.");
  entry.Round = 3;
  out = ReinstateHeat(race, entry, "t", random, notifier);
  EXPECT_EQ(out.Refusal,
            "The result cannot be reinstated: round 3 heat 2 is no longer in the race.");
  EXPECT_FALSE(race.Rounds[0].Heats[1].Raced);

  // No time above zero: the recording refuses and tells.
  entry.Round = 1;
  entry.Cars = {3, 4};
  entry.Times = {Currency(), Currency()};
  out = ReinstateHeat(race, entry, "t", random, notifier);
  EXPECT_FALSE(out.Reinstated);
  EXPECT_EQ(notifier.messages.back(), kNoTimeAboveZeroMessage);
}

// A history line gives time, kind, round, heat, cars, and times in Currency's shortest text, then
// the source with control characters and backslashes written as backslash escapes, while the byte
// 0xe9 is kept unescaped. An empty source is written as "-", and each malformed escape listed
// makes UnescapeControls return no value.
TEST(HistoryText, EscapesTheSourceAndReadsItBack) {
  HeatHistoryEntry entry;
  entry.Time = "2024-05-11 10:00:00";
  entry.Kind = HeatHistoryKind::Recorded;
  entry.Round = 2;
  entry.Heat = 7;
  entry.Cars = {4, 0};
  entry.Times = {Secs(3.125), Currency()};
  entry.Source = "A=3.125! B=0.000\r\n\t\\\x01\xe9";
  EXPECT_EQ(HistoryEntryLine(entry),
            "2024-05-11 10:00:00 recorded round 2 heat 7 cars=4,0 times=3.125,0 "
            "source=A=3.125! B=0.000\\r\\n\\t\\\\\\x01\xe9");
  EXPECT_EQ(UnescapeControls(EscapeControls(entry.Source)), entry.Source);
  for (const char* bad : {"\\", "\\q", "\\x4", "\\xZZ", "a\\x0"})
    EXPECT_EQ(UnescapeControls(bad), std::nullopt) << bad;
  entry.Source.clear();
  EXPECT_EQ(HistoryEntryLine(entry).substr(HistoryEntryLine(entry).size() - 9), " source=-");
  // HistoryTimeNow gives text of the same 19-character length as the times written in these
  // entries.
  EXPECT_EQ(HistoryTimeNow().size(), 19u);
}

}  // namespace
}  // namespace velmora
