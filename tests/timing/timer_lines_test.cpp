/*
 * Exercises the per-kind line decoders, the timer time helpers and TimerLineReader. DecodeTest
 * feeds a case's earlier lines and then its text through CleanTimerLine into one decoder with one
 * shared DecoderMemory, so a reading cut across lines can be joined, and compares the whole
 * TimerReading. The TimerTimes tests pin which texts are non-finishes, how times parse and how
 * lines are cleaned. ReaderRig pairs a race whose first heat holds given cars with a
 * TimerLineReader of one kind, and the reader tests follow how lane reports gather until every
 * lane with a car has reported.
 */
#include "timer_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "race_builder.h"
#include "race_module.h"
#include "recording_notifier.h"
#include "timer_kinds.h"
#include "timer_reader.h"

namespace velmora {
namespace {

using Lanes = std::vector<std::pair<int, int64_t>>;  // lane, time in ten-thousandths

// Every field after the text defaults to "nothing read", so a case naming only a decoder and a
// text asserts an empty reading. Cases fill the later fields by position: lanes, wholeHeat,
// heatEnd, raceStart, gateClosed, laneCount.
struct DecodeCase {
  const char* name = "";
  TimerLineDecoder decode = nullptr;
  std::vector<std::string> before{};  // lines read first with the same memory
  std::string text{};
  Lanes lanes{};
  bool wholeHeat = false;
  bool heatEnd = false;
  bool raceStart = false;
  // Unset means the line said nothing about the gate; false is an open gate, true a closed one.
  std::optional<bool> gateClosed{};
  std::optional<int> laneCount{};
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << c.name;
}

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, ReadsWhatTheLineSays) {
  const DecodeCase& c = GetParam();
  // One memory serves the earlier lines and the tested line, which is how a reading split over
  // several lines comes out as one heat.
  DecoderMemory memory;
  for (const std::string& line : c.before)
    c.decode(CleanTimerLine(line), memory);
  const TimerReading reading = c.decode(CleanTimerLine(c.text), memory);
  Lanes lanes;
  // Raw() is in ten-thousandths of a second, so "2.832" compares as 28320.
  for (const LaneReport& report : reading.Lanes)
    lanes.emplace_back(report.Lane, report.Time.Raw());
  EXPECT_EQ(lanes, c.lanes);
  EXPECT_EQ(reading.WholeHeat, c.wholeHeat);
  EXPECT_EQ(reading.HeatEnd, c.heatEnd);
  EXPECT_EQ(reading.RaceStart, c.raceStart);
  EXPECT_EQ(reading.GateClosed, c.gateClosed);
  EXPECT_EQ(reading.LaneCount, c.laneCount);
}

// In "KeyedEchoSplitJoined", lane 3's "2.160" is continued by the "1" that arrives after "LR" and
// "*", giving 21601. The rest of that line, read with no memory, gives nothing. In
// "PairsCutInATime", "3.0" and "743" join into 30743.
INSTANTIATE_TEST_SUITE_P(
    Lines, DecodeTest,
    ::testing::Values(
        // FastTrack P: all nines without a place mark, and zeros, did not
        // finish; with a mark nines are a time.
        DecodeCase{"KeyedMarksAndNonFinishes",
                   DecodeLetterKeyedLine,
                   {},
                   "A=2.832! B=9.999  C=0.000  D=9.999\" E=3.1\r\n",
                   {{1, 28320}, {2, 0}, {3, 0}, {4, 99990}, {5, 31000}},
                   true},
        DecodeCase{"KeyedResetMarkGlued",
                   DecodeLetterKeyedLine,
                   {},
                   "@A=1.234! B=2.345\n\r",
                   {{1, 12340}, {2, 23450}},
                   true},
        DecodeCase{"KeyedEchoSplitJoined",
                   DecodeLetterKeyedLine,
                   {"A=1.6412! B=2.0090\" C=2.160LR", "*"},
                   "1# D=2.3088$ E=0.0000  F=0.0000",
                   {{1, 16412}, {2, 20090}, {3, 21601}, {4, 23088}, {5, 0}, {6, 0}},
                   true},
        // A line's rest alone is no heat: it would leave out lanes A to C.
        DecodeCase{"KeyedRestAloneIsNothing", DecodeLetterKeyedLine, {}, "1# D=2.3088$ E=0.0000"},
        DecodeCase{"KeyedJunkIsNothing", DecodeLetterKeyedLine, {}, "A=x.123 B=2.000"},
        DecodeCase{"KeyedEchoAloneIsNothing", DecodeLetterKeyedLine, {}, "ACME"},
        DecodeCase{"DigitKeyed",
                   DecodeDigitKeyedLine,
                   {},
                   "1=2.3456! 2=9.9999  3=3.0001\"",
                   {{1, 23456}, {2, 0}, {3, 30001}},
                   true},
        DecodeCase{"DerbyMagicOneCar", DecodeDerbyMagicLine, {}, "2=2.8765!", {{2, 28765}}},
        DecodeCase{"DerbyMagicEighthPlace", DecodeDerbyMagicLine, {}, "8=3.5000@", {{8, 35000}}},
        DecodeCase{"DerbyMagicNoMarkNines", DecodeDerbyMagicLine, {}, "5=9.9999", {{5, 0}}},
        DecodeCase{"DerbyMagicStart", DecodeDerbyMagicLine, {}, "B", {}, false, false, true},
        DecodeCase{"PdtLane", DecodePdtLine, {}, "3 - 2.7015\r\n", {{3, 27015}}},
        DecodeCase{"PdtNullTime", DecodePdtLine, {}, "2 - 99.9990", {{2, 0}}},
        DecodeCase{"PdtOldThreeDecimals", DecodePdtLine, {}, "1 - 0.222", {{1, 2220}}},
        DecodeCase{"PdtGateOpen", DecodePdtLine, {}, "O", {}, false, false, false, false},
        DecodeCase{"PdtGateClosed", DecodePdtLine, {}, ".", {}, false, false, false, true},
        DecodeCase{"PdtLanes", DecodePdtLine, {}, "numl=6", {}, false, false, false, {}, 6},
        DecodeCase{"PdtVersionIsNothing", DecodePdtLine, {}, "vert=3.40"},
        DecodeCase{"DerbyTimerLane", DecodeDerbyTimerLine, {}, "2 1.7269", {{2, 17269}}},
        DecodeCase{"DerbyTimerForcedZero", DecodeDerbyTimerLine, {}, "3 0.0", {{3, 0}}},
        DecodeCase{"DerbyTimerFinish", DecodeDerbyTimerLine, {}, "FINISH", {}, false, true},
        DecodeCase{"DerbyTimerReady",
                   DecodeDerbyTimerLine,
                   {},
                   "READY 3 LANES",
                   {},
                   false,
                   false,
                   false,
                   {},
                   3},
        DecodeCase{
            "DerbyTimerGateUp", DecodeDerbyTimerLine, {}, "U", {}, false, false, false, true},
        DecodeCase{"DerbyTimerMaskAnswerIsNothing", DecodeDerbyTimerLine, {}, "MASKING LANE 2"},
        DecodeCase{"BertDrakeTimedOut", DecodeBertDrakeLine, {}, "5 0.0000", {{5, 0}}},
        DecodeCase{"BertDrakeEnd", DecodeBertDrakeLine, {}, "E", {}, false, true},
        DecodeCase{
            "BertDrakeGateOpen", DecodeBertDrakeLine, {}, "Go", {}, false, false, false, false},
        DecodeCase{"BertDrakeLaneZeroIsNothing", DecodeBertDrakeLine, {}, "0 2.1000"},
        DecodeCase{"JitOverTenSeconds",
                   DecodeJitLine,
                   {},
                   "Fourth  Place Single Lane Number:    2    Time in Seconds:   18.5514",
                   {{2, 185514}}},
        DecodeCase{"JitHeaderWithEscapes",
                   DecodeJitLine,
                   {},
                   "\x1b[H\x1b[J Race Master Race Result Report"},
        DecodeCase{"SuperTimerTimeAfterLane", DecodeSuperTimerLine, {"#3"}, "20948", {{3, 20948}}},
        DecodeCase{"SuperTimerNumberWithoutLane", DecodeSuperTimerLine, {}, "20948"},
        DecodeCase{"SuperTimerEnd", DecodeSuperTimerLine, {"#2"}, "!", {}, false, true},
        DecodeCase{"PairsFinishOrder",
                   DecodeLaneTimePairs,
                   {},
                   "4 3.0330  3 3.0743  2 3.1984  1 3.5315",
                   {{4, 30330}, {3, 30743}, {2, 31984}, {1, 35315}},
                   true},
        DecodeCase{"PairsDnfSlots",
                   DecodeLaneTimePairs,
                   {},
                   "2 2.1000  0 0.0000  0 0.0000",
                   {{2, 21000}},
                   true},
        DecodeCase{"PairsCutInATime",
                   DecodeLaneTimePairs,
                   {"4 3.0330  3 3.0"},
                   "743  2 3.1984  1 3.5315",
                   {{4, 30330}, {3, 30743}, {2, 31984}, {1, 35315}},
                   true},
        DecodeCase{"PairsCutAfterALane",
                   DecodeLaneTimePairs,
                   {"4 3.0330  3"},
                   "3.0743  2 3.1984",
                   {{4, 30330}, {3, 30743}, {2, 31984}},
                   true},
        DecodeCase{"PairsFirstPartAlone", DecodeLaneTimePairs, {}, "4 3.0330  3 3.0"},
        DecodeCase{"PairsBanner", DecodeLaneTimePairs, {}, "TURBO  NewBold Products"}));

// The listed all-nine and all-zero forms count as non-finishes. A different digit, a second
// integer digit before nines, or a missing side of the point makes the text an ordinary time or no
// time.
TEST(TimerTimes, NonFinishFormsAndLimits) {
  for (const char* text : {"9.999", "9.9999", "99.999", "99.9990", "0.000", "0.0", "00.0000"})
    EXPECT_TRUE(IsNonFinishTime(text)) << text;
  for (const char* text : {"9.998", "19.999", "9.099", "0.001", "9.", ".999", "9x999"})
    EXPECT_FALSE(IsNonFinishTime(text)) << text;
  // Extra decimals are cut, not rounded: 2.83215 gives 28321, where rounding would give 28322.
  EXPECT_EQ(ParseTimerTime("2.83215")->Raw(), 28321);  // cut to four decimals
  // 123.4 is 123.4000 seconds, so 1234000 ten-thousandths.
  EXPECT_EQ(ParseTimerTime("123.4")->Raw(), 1234000);
  // A time needs digits on both sides of one point and nothing else. A sign, a suffix or an empty
  // text fails, and so does a value as large as 1234567.0.
  for (const char* text : {"", "2", "2.", ".5", "1.2.3", "2.5s", "-1.0", "1234567.0"})
    EXPECT_FALSE(ParseTimerTime(text).has_value()) << text;
}

TEST(TimerTimes, CleanLineDropsLineEndsAndTerminalCodes) {
  // Carriage returns and terminal escape codes go, then the blanks left around the text are
  // trimmed.
  EXPECT_EQ(CleanTimerLine("\r\x1b[H\x1b[J JIT, Inc. \r\n"), "JIT, Inc.");
  // The length 4 keeps the NUL inside the string. The NUL and the bell code are both dropped.
  EXPECT_EQ(CleanTimerLine(std::string("A\0B\x07", 4)), "AB");
  // A lone escape with nothing after it leaves an empty line.
  EXPECT_EQ(CleanTimerLine("\x1b"), "");
}

// The reader on a race of `lanes` lanes whose first heat has cars in
// `cars` (0: no car).
struct ReaderRig {
  RaceState race;
  RaceRandom random;
  testing::RecordingNotifier notifier;
  TimerLineReader reader;
  // The race gets two heats with the same cars in the same lanes, one lane per entry of cars. Its
  // TimerKind is set to match the reader.
  ReaderRig(TimerKind kind, const TIntArray& cars)
      : race(testing::MakeRace(8, static_cast<int32_t>(cars.size()), {cars, cars})), reader(kind) {
    race.TimerKind = kind;
  }
  TimerLineEffect Line(const std::string& text, bool armed = true) {
    // The terminator is added here, so tests write bare lines.
    return reader.Line(race, text + "\r\n", armed, random, notifier);
  }
  // Raw times of round 1 heat 1, in lane order.
  std::vector<int64_t> Heat() const {
    std::vector<int64_t> raw;
    for (Currency t : race.Rounds[0].Heats[0].Times)
      raw.push_back(t.Raw());
    return raw;
  }
  bool Raced() const { return race.Rounds[0].Heats[0].Raced; }
};

// Derby Magic sends one car a line. "B" marks the start and records nothing. Lane 4's unmarked
// 9.9999 is a non-finish, giving 0. Lane 3, with no car, is not waited for and records 0.
TEST(TimerLineReader, OneCarALineRecordsWhenEveryLaneWithACarReported) {
  // Lane 3 has no car: the heat is whole without it.
  ReaderRig rig(TimerKind::DerbyMagic, {1, 2, 0, 3});
  EXPECT_EQ(rig.Line("B"), TimerLineEffect::kNoResult);
  EXPECT_EQ(rig.Line("2=2.8765!"), TimerLineEffect::kLaneReported);
  EXPECT_EQ(rig.Line("1=2.9012\""), TimerLineEffect::kLaneReported);
  EXPECT_FALSE(rig.Raced());
  EXPECT_EQ(rig.Line("4=9.9999"), TimerLineEffect::kRecorded);
  EXPECT_EQ(rig.Heat(), (std::vector<int64_t>{29012, 28765, 0, 0}));
  // A lane report alone does not end the wait for a result.
  EXPECT_FALSE(EndsTheWait(TimerLineEffect::kLaneReported));
}

TEST(TimerLineReader, LanesBeyondTheRaceAreIgnored) {
  ReaderRig rig(TimerKind::PDT, {1, 2});
  // Lane 3 does not exist in a two-lane race. It is not counted toward completing the heat.
  EXPECT_EQ(rig.Line("3 - 2.5000"), TimerLineEffect::kNoResult);
  EXPECT_EQ(rig.Line("1 - 3.0000"), TimerLineEffect::kLaneReported);
  EXPECT_EQ(rig.Line("2 - 3.1000"), TimerLineEffect::kRecorded);
  // Once the heat has recorded, a further lane line records nothing.
  EXPECT_EQ(rig.Line("4 - 2.9000"), TimerLineEffect::kNoResult);
  EXPECT_EQ(rig.Heat(), (std::vector<int64_t>{30000, 31000}));
  // A whole-heat line: its lanes 3 and 4 do not exist in this race.
  ReaderRig pairs(TimerKind::NewBoldDT8000, {1, 2});
  EXPECT_EQ(pairs.Line("4 2.0000  2 3.0000  3 3.1000  1 3.5000"), TimerLineEffect::kRecorded);
  // Lanes 4 and 3 are dropped, so lane 1 gets 3.5000 and lane 2 gets 3.0000.
  EXPECT_EQ(pairs.Heat(), (std::vector<int64_t>{35000, 30000}));
}

TEST(TimerLineReader, LaneLeftOutOfAWholeHeatDidNotFinish) {
  ReaderRig rig(TimerKind::NewBoldDT8000, {1, 2, 3});
  // The stale 7s show that lane 3, left out of the line, becomes 0 rather than keeping its old
  // value.
  rig.race.LaneTimes = {Currency::FromRaw(7), Currency::FromRaw(7), Currency::FromRaw(7)};
  EXPECT_EQ(rig.Line("2 3.0000  0 0.0000  1 3.2000"), TimerLineEffect::kRecorded);
  EXPECT_EQ(rig.Heat(), (std::vector<int64_t>{32000, 30000, 0}));
  // Only DNF slots: no lane of the race, no result.
  ReaderRig slots(TimerKind::NewBoldDT8000, {1, 2});
  // "0" slots name no lane, so no lane of the race has reported.
  EXPECT_EQ(slots.Line("0 0.0000  0 0.0000"), TimerLineEffect::kNoResult);
  EXPECT_FALSE(slots.Raced());
}

TEST(TimerLineReader, LastCarAfterTheEndMarkStillCounts) {
  ReaderRig rig(TimerKind::SuperTimerII, {1, 2, 3});
  rig.Line("#1");
  rig.Line("19491");
  // The end mark comes before lanes 2 and 3, so the reader keeps waiting for them instead of
  // recording.
  EXPECT_EQ(rig.Line("!"), TimerLineEffect::kLaneReported);
  EXPECT_TRUE(rig.reader.AwaitingLateLanes());
  rig.Line("#3");
  EXPECT_EQ(rig.Line("20376"), TimerLineEffect::kLaneReported);
  // A lane number without its time yet reports nothing.
  EXPECT_EQ(rig.Line("#2"), TimerLineEffect::kNoResult);
  EXPECT_EQ(rig.Line("27563"), TimerLineEffect::kRecorded);
  EXPECT_FALSE(rig.reader.AwaitingLateLanes());
  // Lanes took their times in the order they came: lane 3's 20376 before lane 2's 27563.
  EXPECT_EQ(rig.Heat(), (std::vector<int64_t>{19491, 27563, 20376}));
}

TEST(TimerLineReader, WhatCameIsRecordedWhenTheWaitEnds) {
  ReaderRig rig(TimerKind::BertDrake, {1, 2, 3});
  // With nothing gathered, ending the wait records nothing.
  EXPECT_EQ(rig.reader.RecordWhatCame(rig.race, true, rig.random, rig.notifier),
            TimerLineEffect::kNoResult);
  rig.Line("2 3.1000");
  EXPECT_EQ(rig.Line("E"), TimerLineEffect::kLaneReported);
  // Not armed, the gathered lane 2 is not recorded and the heat stays unraced.
  EXPECT_EQ(rig.reader.RecordWhatCame(rig.race, false, rig.random, rig.notifier),
            TimerLineEffect::kNotArmed);
  EXPECT_FALSE(rig.Raced());
  rig.Line("2 3.1000");
  EXPECT_EQ(rig.reader.RecordWhatCame(rig.race, true, rig.random, rig.notifier),
            TimerLineEffect::kRecorded);
  // Only lane 2 came, so lanes 1 and 3 are recorded as 0.
  EXPECT_EQ(rig.Heat(), (std::vector<int64_t>{0, 31000, 0}));
  // An end mark with nothing before it is no result.
  EXPECT_EQ(rig.Line("E"), TimerLineEffect::kNoResult);
}

TEST(TimerLineReader, NotArmedKeepsNothingAndANewStartForgets) {
  ReaderRig rig(TimerKind::DerbyTimer, {1, 2});
  // Not armed, the line is turned away.
  EXPECT_EQ(rig.Line("1 1.3186", false), TimerLineEffect::kNotArmed);
  EXPECT_EQ(rig.Line("2 1.7269"), TimerLineEffect::kLaneReported);
  // StartHeat forgets lane 2's 1.7269. That is why lane 2 must report again, and why its new
  // 1.6000 is the time recorded.
  rig.reader.StartHeat();
  EXPECT_EQ(rig.Line("1 1.5000"), TimerLineEffect::kLaneReported);
  EXPECT_FALSE(rig.Raced());
  EXPECT_EQ(rig.Line("2 1.6000"), TimerLineEffect::kRecorded);
  EXPECT_EQ(rig.Heat(), (std::vector<int64_t>{15000, 16000}));
}

TEST(TimerLineReader, HeatWithoutAFinishIsRefusedAndStaysArmed) {
  ReaderRig rig(TimerKind::FastTrackP, {1, 2});
  // An unmarked nine is a non-finish and a zero is no time, so nothing is above zero. The heat is
  // refused with one message and the reader stays armed, so the next line records.
  EXPECT_EQ(rig.Line("A=9.999  B=0.000 "), TimerLineEffect::kNoTimeAboveZero);
  EXPECT_EQ(rig.notifier.messages, (std::vector<std::string>{kNoTimeAboveZeroMessage}));
  EXPECT_EQ(rig.Line("A=3.000! B=0.000 "), TimerLineEffect::kRecorded);
  EXPECT_EQ(rig.Heat(), (std::vector<int64_t>{30000, 0}));
}

// The unusual-result check asks before a line records: the line that
// completes a heat of one car a line gives the whole heat's times, and
// asking changes nothing.
TEST(TimerLineReader, TimesALineWouldRecordChangeNothing) {
  ReaderRig rig(TimerKind::DerbyMagic, {1, 2, 0});
  // Lane 1 would still be missing, so the dry run gives no times.
  EXPECT_EQ(rig.reader.TimesIfRecorded(rig.race, "2=3.1000!\r\n"), std::nullopt);
  rig.Line("2=3.1000!");
  const RaceState before = rig.race;
  // With lane 2 gathered, lane 1's unmarked nines would complete the heat as a non-finish: 0,
  // 3.1000, and 0 for the lane without a car.
  EXPECT_EQ(rig.reader.TimesIfRecorded(rig.race, "1=9.9999\r\n"),
            (std::vector<Currency>{Currency(), Currency::FromRaw(31000), Currency()}));
  EXPECT_EQ(rig.reader.TimesIfRecorded(rig.race, "B\r\n"), std::nullopt);
  EXPECT_EQ(rig.race.LaneTimes, before.LaneTimes);
  EXPECT_FALSE(rig.Raced());
  // The reader still waits for lane 1.
  EXPECT_EQ(rig.Line("1=3.3000\""), TimerLineEffect::kRecorded);
  EXPECT_EQ(rig.Heat(), (std::vector<int64_t>{33000, 31000, 0}));
}

TEST(TimerLineReader, FirstFourKindsReadExactlyAsParseTimerLine) {
  // Same lines, same effects and times, through either door.
  const std::vector<std::string> lines = {"A=3.1  B=2.000\r\n", "junk\r\n", "A=1.000 B=2.000\r\n"};
  // The same race, copied before any line, with separate randoms and notifiers, so each path
  // starts from equal state.
  RaceState viaParser = testing::MakeTimedRace(TimerKind::MicroWizard, 3);
  RaceState viaReader = viaParser;
  RaceRandom random1;
  RaceRandom random2;
  testing::RecordingNotifier n1;
  testing::RecordingNotifier n2;
  TimerLineReader reader(TimerKind::MicroWizard);
  for (const std::string& line : lines) {
    EXPECT_EQ(reader.Line(viaReader, line, true, random2, n2),
              ParseTimerLine(viaParser, line, true, random1, n1));
    EXPECT_EQ(viaReader.LaneTimes, viaParser.LaneTimes);
  }
  EXPECT_EQ(n1.messages, n2.messages);
  // Its answers to the gate question are read on the side.
  reader.Line(viaReader, "RG1\r\n", true, random2, n2);
  // "RG1" is not a result, but the reader still keeps the reading, here a closed gate.
  EXPECT_EQ(reader.LastReading().GateClosed, true);
}

}  // namespace
}  // namespace velmora
