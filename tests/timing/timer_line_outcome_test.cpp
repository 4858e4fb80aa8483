/*
 * Checks what the program says and keeps about each timer line. A table pins the text each
 * TimerLineOutcome gives. ResultSource is fed lines with their outcomes and must hand back the raw
 * lines a recorded result came from. A parameterized suite runs TimesALineWouldRecord on a race
 * before ParseTimerLine parses the same line, and checks that the dry run leaves the race as it
 * was and gives exactly the times the real parse records, or none when nothing is recorded.
 */
#include "timer_line_outcome.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "race_builder.h"
#include "recording_notifier.h"

namespace velmora {
namespace {

using testing::MakeTimedRace;

// The declined flag wins over the effect. kIgnored reads "not a result" when not declined, but
// "refused: unusual result not recorded" when declined. kNoResult and kIgnored share one text.
TEST(TimerLineOutcomeText, SaysWhatEachLineDid) {
  const struct {
    TimerLineOutcome outcome;
    const char* text;
  } cases[] = {
      {{TimerLineEffect::kRecorded, false, 2, 7}, "recorded into round 2 heat 7"},
      {{TimerLineEffect::kNotArmed, false, 1, 1}, "ignored: no heat started"},
      {{TimerLineEffect::kNoResult, false, 1, 1}, "ignored: not a result"},
      {{TimerLineEffect::kIgnored, false, 1, 1}, "ignored: not a result"},
      {{TimerLineEffect::kNoTimeAboveZero, false, 1, 1}, "refused: no time above zero"},
      {{TimerLineEffect::kLaneCountMismatch, false, 1, 1}, "lane count error"},
      {{TimerLineEffect::kLaneTimeSet, false, 1, 1}, "lane time kept for the result"},
      {{TimerLineEffect::kNoHeat, false, 1, 1}, "ignored: no heat on show"},
      {{TimerLineEffect::kIgnored, true, 1, 1}, "refused: unusual result not recorded"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TimerLineOutcomeText(c.outcome), c.text);
}

// Round and heat are fixed at 1 because the ResultSource cases vary only the effect and the
// declined flag.
TimerLineOutcome Did(TimerLineEffect effect, bool declined = false) {
  return {effect, declined, 1, 1};
}

TEST(ResultSource, GivesTheLinesAResultCameFrom) {
  ResultSource source;
  // One line a result.
  EXPECT_EQ(source.Add("junk\r\n", Did(TimerLineEffect::kNoResult)), "");
  // A recorded line with no lane lines waiting is its own source; the junk line before it was not
  // kept.
  EXPECT_EQ(source.Add("A=3.1 B=3.2\r\n", Did(TimerLineEffect::kRecorded)), "A=3.1 B=3.2\r\n");
  // A line a lane, then the end of the race; lines that did nothing left out.
  source.Add("Lane 1 3.1\r\n", Did(TimerLineEffect::kLaneTimeSet));
  source.Add("Hello\r\n", Did(TimerLineEffect::kIgnored));
  source.Add("Lane 2 3.2\r\n", Did(TimerLineEffect::kLaneTimeSet));
  // Lane lines wait until a line records, and lines that did nothing are dropped. The recording
  // line is joined after the waiting lines: here two lane lines plus "Race Over".
  EXPECT_EQ(source.Add("Race Over\r\n", Did(TimerLineEffect::kRecorded)),
            "Lane 1 3.1\r\nLane 2 3.2\r\nRace Over\r\n");
  // A result not taken leaves its lane lines behind.
  const TimerLineEffect notTaken[] = {TimerLineEffect::kNotArmed, TimerLineEffect::kNoHeat,
                                      TimerLineEffect::kNoTimeAboveZero,
                                      TimerLineEffect::kLaneCountMismatch};
  // After each ending that recorded nothing, the waiting lane line is gone, so the next recorded
  // line comes back alone.
  for (TimerLineEffect effect : notTaken) {
    source.Add("Lane 1 9.9\r\n", Did(TimerLineEffect::kLaneTimeSet));
    source.Add("Race Over\r\n", Did(effect));
    EXPECT_EQ(source.Add("A=3\r\n", Did(TimerLineEffect::kRecorded)), "A=3\r\n");
  }
  source.Add("Lane 1 9.9\r\n", Did(TimerLineEffect::kLaneTimeSet));
  // A declined result counts as not taken. Without the flag, kIgnored would keep the waiting
  // lines, as the "Hello" line did above.
  source.Add("Race Over\r\n", Did(TimerLineEffect::kIgnored, /*declined=*/true));
  EXPECT_EQ(source.Add("A=3\r\n", Did(TimerLineEffect::kRecorded)), "A=3\r\n");
  source.Add("Lane 1 9.9\r\n", Did(TimerLineEffect::kLaneTimeSet));
  // Clear drops the lane line just added, so the next recorded line again stands alone.
  source.Clear();
  EXPECT_EQ(source.Add("A=3\r\n", Did(TimerLineEffect::kRecorded)), "A=3\r\n");
}

struct WouldRecordCase {
  const char* name;
  TimerKind kind;
  int lanes;
  std::vector<std::string> before;  // lines parsed first (lane lines)
  std::string line;
};

void PrintTo(const WouldRecordCase& c, std::ostream* os) {
  *os << c.name;
}

class WouldRecord : public ::testing::TestWithParam<WouldRecordCase> {};

// The cases mix keyed, Judge and field lines with a NoTimer race, and include lines that record
// and lines that should not. Each case's name becomes its test's name.
INSTANTIATE_TEST_SUITE_P(
    Lines, WouldRecord,
    ::testing::Values(
        WouldRecordCase{"KeyedResult", TimerKind::MicroWizard, 4, {}, "A=3.101 B=3.202 C=2.9\r\n"},
        WouldRecordCase{"KeyedNonFinish", TimerKind::SmartLine, 2, {}, "A=9.999 B=3.2\r\n"},
        WouldRecordCase{"KeyedNobodyFinished", TimerKind::MicroWizard, 2, {}, "A=0 B=0\r\n"},
        WouldRecordCase{"KeyedJunk", TimerKind::MicroWizard, 4, {}, "hello\r\n"},
        WouldRecordCase{"JudgeRaceOver",
                        TimerKind::TheJudge,
                        3,
                        {"Lane 1 3.1\r\n", "Lane 3 DNF\r\n"},
                        "Race Over\r\n"},
        WouldRecordCase{"JudgeLaneLine", TimerKind::TheJudge, 3, {}, "Lane 2 3.3\r\n"},
        WouldRecordCase{"JudgeWrongLaneCount", TimerKind::TheJudge, 3, {}, "Number of Lanes 4\r\n"},
        WouldRecordCase{"FieldResult", TimerKind::NewBoldDTX000, 2, {}, "1 3.1000 2 3.2000\r\n"},
        WouldRecordCase{"NoTimer", TimerKind::NoTimer, 2, {}, "A=3.1 B=3.2\r\n"}),
    [](const ::testing::TestParamInfo<WouldRecordCase>& row) { return row.param.name; });

// The dry run agrees with the real parse: the times it gives are the times
// recorded, and it gives none for a line that records nothing.
TEST_P(WouldRecord, AgreesWithTheRecordingAndChangesNothing) {
  const WouldRecordCase& c = GetParam();
  RaceState race = MakeTimedRace(c.kind, c.lanes);
  RaceRandom random;
  testing::RecordingNotifier notifier;
  for (const std::string& line : c.before)
    ParseTimerLine(race, line, /*armed=*/true, random, notifier);
  // The copy is taken after the lane lines, so the dry run is checked against a buffer that
  // already holds them.
  const RaceState before = race;

  // The dry run comes first on the same race. Had it touched LaneTimes or Raced, the real parse
  // below would start from changed state and the comparison would prove nothing.
  const std::optional<std::vector<Currency>> would = TimesALineWouldRecord(race, c.line);
  EXPECT_EQ(race.LaneTimes, before.LaneTimes);
  EXPECT_EQ(race.Rounds[0].Heats[0].Raced, before.Rounds[0].Heats[0].Raced);

  const TimerLineEffect effect = ParseTimerLine(race, c.line, /*armed=*/true, random, notifier);
  if (effect == TimerLineEffect::kRecorded) {
    ASSERT_TRUE(would.has_value());
    EXPECT_EQ(*would, race.Rounds[0].Heats[0].Times);
  } else if (effect == TimerLineEffect::kNoTimeAboveZero) {
    // Refused when recorded: no time the guard would look at.
    ASSERT_TRUE(would.has_value());
    EXPECT_TRUE(
        std::none_of(would->begin(), would->end(), [](Currency t) { return t > Currency(); }));
  } else {
    // Any other effect, such as not armed, ignored or a lone lane line, must give no times at all.
    EXPECT_FALSE(would.has_value());
  }
}

}  // namespace
}  // namespace velmora
