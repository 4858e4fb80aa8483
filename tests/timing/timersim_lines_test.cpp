/*
 * Checks the timer simulator against the program's own parsing. Random heats are rendered with
 * HeatText, split into lines by a LineAssembler and fed to ParseTimerLine, and the recorded times
 * must equal ReportedTime. Fixed heats pin the exact text each timer kind sends. ParseTypedHeat is
 * checked to accept or refuse typed times, and ParseCapture to handle pauses, escapes and line
 * ends and to report which line is bad.
 */
#include "heat_lines.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "line_assembler.h"
#include "race_builder.h"
#include "recording_notifier.h"
#include "timer_protocols.h"

namespace velmora::timersim {
namespace {

// What the simulator sends must read back exactly as the timer meant it.
class SimulatedHeatTest : public ::testing::TestWithParam<std::tuple<TimerKind, int>> {};

TEST_P(SimulatedHeatTest, ReadsBackAsSent) {
  const auto [kind, lanes] = GetParam();
  // The seed comes from the lane count and the kind, so each combination replays the same heats;
  // with 3 lanes it is 93 plus the kind's enum value.
  std::mt19937 random(static_cast<unsigned>(lanes * 31 + static_cast<int>(kind)));
  RaceState race = testing::MakeTimedRace(kind, lanes, 40);
  RaceRandom raceRandom;
  testing::RecordingNotifier notifier;
  LineAssembler assembler;
  std::size_t refused = 0;
  for (int h = 1; h <= 40; ++h) {
    race.CurrentHeat = h;
    HeatResult heat = RandomHeat(lanes, random);
    if (h == 1)
      heat.times[0].reset();  // one car that did not finish, for sure
    for (const std::string& line : assembler.Append(HeatText(kind, heat, h == 1))) {
      ParseTimerLine(race, line, true, raceRandom, notifier);
    }
    const THeat& recorded = race.Rounds[0].Heats[h - 1];
    // For MicroWizard and SmartLine any lane past the sixth is expected as 0, so with 8 lanes,
    // lanes 7 and 8 read back as no time.
    const bool keyed = kind == TimerKind::MicroWizard || kind == TimerKind::SmartLine;
    std::vector<int64_t> expected;
    for (int l = 0; l < lanes; ++l)
      expected.push_back(keyed && l >= 6 ? 0 : ReportedTime(kind, heat.times[l]));
    // A heat in which no car finished is not recorded, and says so.
    if (std::none_of(expected.begin(), expected.end(), [](int64_t t) { return t > 0; })) {
      // A refused heat must stay unraced; the message it leaves is counted at the end.
      EXPECT_FALSE(recorded.Raced) << h;
      ++refused;
      continue;
    }
    ASSERT_TRUE(recorded.Raced) << h;
    for (int l = 0; l < lanes; ++l)
      EXPECT_EQ(recorded.Times[l].Raw(), expected[l]) << "heat " << h << " lane " << l + 1;
  }
  // Every line HeatText sent ended with its terminator, so nothing is left half-assembled.
  EXPECT_TRUE(assembler.Pending().empty());
  // Exactly one notice per refused heat and none for any recorded heat.
  EXPECT_EQ(notifier.messages.size(), refused);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, SimulatedHeatTest,
    ::testing::Combine(::testing::Values(TimerKind::MicroWizard, TimerKind::SmartLine,
                                         TimerKind::TheJudge, TimerKind::NewBoldDTX000),
                       ::testing::Values(1, 3, 6, 8)));

TEST(SimulatedHeat, LooksLikeTheTimersOwnOutput) {
  // Raw times are in ten-thousandths: 31230 is 3.1230 s. The missing lane becomes 9.999, 25.0000
  // DNF or 9.9999 depending on the kind, and NewBoldDTX000 lists lanes fastest first, the tied
  // lanes 2 and 4 ahead of 1.
  HeatResult heat{{31230, 30010, std::nullopt, 30010}};
  EXPECT_EQ(HeatText(TimerKind::MicroWizard, heat, false),
            "A=3.123# B=3.001! C=9.999  D=3.001\"\r\n");
  EXPECT_EQ(HeatText(TimerKind::TheJudge, heat, true),
            "Number of Lanes: 4\r\nLane 1  3.1230\r\nLane 2  3.0010\r\nLane 3  25.0000   DNF\r\n"
            "Lane 4  3.0010\r\nRace Over\r\n");
  EXPECT_EQ(HeatText(TimerKind::NewBoldDTX000, heat, false),
            "2 3.0010   4 3.0010   1 3.1230   3 9.9999\r\n");
}

// Times are raw ten-thousandths: "3.1012" gives 31012, "3.2" gives 32000 and "-" gives no time.
struct TypedHeatCase {
  const char* text;
  int lanes;
  std::vector<std::optional<int64_t>> times;  // empty: refused
};

class TypedHeatTest : public ::testing::TestWithParam<TypedHeatCase> {};

TEST_P(TypedHeatTest, ReadsTimesOrRefuses) {
  const TypedHeatCase& c = GetParam();
  HeatResult heat;
  std::string error;
  const bool read = ParseTypedHeat(c.text, c.lanes, heat, error);
  // A refusal must also leave an error message.
  EXPECT_EQ(read, !c.times.empty()) << error;
  if (read)
    EXPECT_EQ(heat.times, c.times);
  else
    EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Simulator, TypedHeatTest,
    ::testing::Values(TypedHeatCase{"3.1012 3.2 - 2.95", 4, {31012, 32000, std::nullopt, 29500}},
                      TypedHeatCase{"  0 12.5\r", 2, {0, 125000}},
                      TypedHeatCase{"3.1 3.2", 3, {}},      // too few
                      TypedHeatCase{"3.1 3.2 3.3", 2, {}},  // too many
                      TypedHeatCase{"3.12345 3.2", 2, {}},  // five decimals
                      TypedHeatCase{"-3.1 3.2", 2, {}},     // negative
                      TypedHeatCase{"100 3.2", 2, {}},      // beyond what a timer shows
                      TypedHeatCase{"3..1 3.2", 2, {}},     // two points
                      TypedHeatCase{"nan 3.2", 2, {}},      // not a number
                      TypedHeatCase{".5 3.2", 2, {}}));     // no whole seconds

// Six input lines give four: the comment and the empty line send nothing. A leading number and a
// tab make a pause, and each sent line ends in "\r\n", with a closing "\r" not doubled.
TEST(Capture, PausesEscapesAndTerminators) {
  std::vector<CaptureLine> out;
  std::string error;
  ASSERT_TRUE(ParseCapture({"# comment", "", "A=3.001! B=3.002\"", "1.5\tLane 1\\t3.1\\r\\n",
                            "0\t\\x00\\xffRace Over\r", "x\ty"},
                           out, error))
      << error;
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].pause, 0);
  EXPECT_EQ(out[0].bytes, "A=3.001! B=3.002\"\r\n");
  EXPECT_EQ(out[1].pause, 1.5);
  EXPECT_EQ(out[1].bytes, "Lane 1\t3.1\r\n");
  // The length 13 keeps the leading zero byte in the expected string.
  EXPECT_EQ(out[2].bytes, std::string("\x00\xffRace Over\r\n", 13));
  EXPECT_EQ(out[3].bytes, "x\ty\r\n");  // not a pause: the whole line is sent

  for (const char* bad : {"A=\\q", "0.1\t\\x4", "trailing\\", "\\xZZ"}) {
    EXPECT_FALSE(ParseCapture({"ok", bad}, out, error)) << bad;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace velmora::timersim
