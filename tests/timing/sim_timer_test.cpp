// The simulated timers: what they send reads back as meant, and they answer
// commands as the models do, so the tests of the real serial link talk to
// something that behaves like the timer.
#include "sim_timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "line_assembler.h"
#include "race_builder.h"
#include "recording_notifier.h"
#include "timer_kinds.h"
#include "timer_reader.h"

namespace velmora::timersim {
namespace {

// These kinds' heat text must read back through TimerLineReader as the simulator meant it. Each is
// tried with 1, 4 and 8 lanes.
const TimerKind kLaterKinds[] = {TimerKind::FastTrackP,   TimerKind::ChampSRM,
                                 TimerKind::DerbyMagic,   TimerKind::DerbyMagic9600,
                                 TimerKind::PDT,          TimerKind::DerbyTimer,
                                 TimerKind::BertDrake,    TimerKind::JITRacemaster,
                                 TimerKind::SuperTimerII, TimerKind::NewBoldDT8000};

// Each instance pairs one kind with one lane count.
class LaterKindHeatTest : public ::testing::TestWithParam<std::tuple<TimerKind, int>> {};

TEST_P(LaterKindHeatTest, ReadsBackAsSent) {
  const auto [kind, lanes] = GetParam();
  // Seeded from lanes and kind, so every combination gets its own repeatable heats; 4 lanes gives
  // 68 plus the kind's value.
  std::mt19937 random(static_cast<unsigned>(lanes * 17 + static_cast<int>(kind)));
  // Thirty heats to match the loop below, so heat h is Heats[h - 1] of the first round.
  RaceState race = testing::MakeTimedRace(kind, lanes, 30);
  RaceRandom raceRandom;
  testing::RecordingNotifier notifier;
  TimerLineReader reader(kind);
  // Cuts the simulated text at the kind's terminator into whole lines, which reach the reader one
  // at a time.
  LineAssembler assembler{std::string(TimerKindInfo(kind).Terminator)};
  // Counts lines refused for having no time above zero. The final check expects exactly one
  // notifier message for each of them.
  std::size_t refused = 0;
  auto count = [&](TimerLineEffect effect) {
    refused += effect == TimerLineEffect::kNoTimeAboveZero ? 1 : 0;
  };
  for (int h = 1; h <= 30; ++h) {
    race.CurrentHeat = h;
    // One reader lives across all 30 heats, and each heat's lines follow a StartHeat on it.
    reader.StartHeat();
    HeatResult heat = RandomHeat(lanes, random);
    if (h == 1)
      heat.times[0].reset();  // one car that did not finish, for sure
    for (const std::string& line : assembler.Append(HeatText(kind, heat, false)))
      count(reader.Line(race, line, true, raceRandom, notifier));
    // A kind that leaves a car that did not finish out, and has no end mark
    // (JIT), waits for the heat to be overdue; that ends it here.
    if (!race.Rounds[0].Heats[h - 1].Raced && reader.HasReports())
      count(reader.RecordWhatCame(race, true, raceRandom, notifier));
    // ReportedTime gives what the kind would send for each lane, including a car that did not
    // finish. The format test below shows FastTrackP sending 9.999 for such a car, PDT 99.9990 and
    // DerbyTimer 0.0.
    std::vector<int64_t> expected;
    for (int l = 0; l < lanes; ++l)
      expected.push_back(ReportedTime(kind, heat.times[l]));
    const THeat& recorded = race.Rounds[0].Heats[h - 1];
    // When no lane reports above zero, the heat must stay unraced and there is nothing to compare.
    if (std::none_of(expected.begin(), expected.end(), [](int64_t t) { return t > 0; })) {
      EXPECT_FALSE(recorded.Raced) << h;
      continue;
    }
    ASSERT_TRUE(recorded.Raced) << "heat " << h;
    // Every lane, including the unfinished one in heat 1, must record exactly the raw value the
    // kind reported.
    for (int l = 0; l < lanes; ++l)
      EXPECT_EQ(recorded.Times[l].Raw(), expected[l]) << "heat " << h << " lane " << l + 1;
  }
  // Across the 30 heats, no message is expected other than the refusals.
  EXPECT_EQ(notifier.messages.size(), refused);
}

INSTANTIATE_TEST_SUITE_P(EveryLaterKind, LaterKindHeatTest,
                         ::testing::Combine(::testing::ValuesIn(kLaterKinds),
                                            ::testing::Values(1, 4, 8)));

TEST(SimulatedHeat, LaterKindsLookLikeTheTimersOwnOutput) {
  // Lanes one and two finish in 3.1230 and 3.0010 seconds, and lane three does not finish. The
  // expected texts show each kind's order and marks. FastTrackP cuts to thousandths and flags the
  // winner with ! and second place with a quote. ChampSRM and DerbyMagic use 9.9999 for the
  // missing car, and SuperTimerII sends raw counts such as 30010 after a lane mark. JIT leaves
  // lane three out, and NewBoldDT8000 gives it lane 0.
  const HeatResult heat{{31230, 30010, std::nullopt}};
  const std::pair<TimerKind, std::string> cases[] = {
      {TimerKind::FastTrackP, "A=3.123  B=3.001! C=9.999\n\r"},
      {TimerKind::ChampSRM, "S\r\n1=3.1230\" 2=3.0010! 3=9.9999 \r\n"},
      {TimerKind::DerbyMagic, "B\r\n2=3.0010!\r\n1=3.1230\"\r\n3=9.9999\r\n"},
      {TimerKind::PDT, "B\r\n1 - 3.1230\r\n2 - 3.0010\r\n3 - 99.9990\r\n"},
      {TimerKind::DerbyTimer, "RACE\r\n2 3.0010\r\n1 3.1230\r\n3 0.0\r\nFINISH\r\n"},
      {TimerKind::BertDrake, "B\r\n2 3.0010\r\n1 3.1230\r\n3 0.0000\r\nE\r\n"},
      {TimerKind::JITRacemaster,
       "First   Place Single Lane Number:    2    Time in Seconds:    3.0010\r\n"
       "Second  Place Single Lane Number:    1    Time in Seconds:    3.1230\r\n"},
      {TimerKind::SuperTimerII, "#2\r\n30010\r\n#1\r\n31230\r\n!\r\n"},
      {TimerKind::NewBoldDT8000, "2 3.0010  1 3.1230  0 0.0000\r\n"},
  };
  // The kind's list name labels a failing case.
  for (const auto& [kind, text] : cases)
    EXPECT_EQ(HeatText(kind, heat, false), text) << TimerListName(kind);
}

// A conversation: what the host sends, then what the timer answers at once.
struct Exchange {
  // Fed to the timer one byte at a time.
  std::string sent;
  // Everything the timer returned across all of those bytes, joined together.
  std::string answer;
};

// One simulated model's whole exchange with the host, plus what it sends unasked afterwards.
struct ConversationCase {
  const char* name;
  TimerKind kind;
  // Run in order, 0.1 simulated seconds apart.
  std::vector<Exchange> exchanges;
  std::string afterRace;  // what the timer sends when the race it started ends
};

// Gtest prints the row's name instead of its fields in failure output.
void PrintTo(const ConversationCase& c, std::ostream* os) {
  *os << c.name;
}

class ConversationTest : public ::testing::TestWithParam<ConversationCase> {};

TEST_P(ConversationTest, AnswersAsTheModelDoes) {
  const ConversationCase& c = GetParam();
  std::mt19937 random(1);
  // Three lanes, a one-second race and fixed times, so answers and results are the same on every
  // run.
  SimSettings settings;
  settings.Kind = c.kind;
  settings.Lanes = 3;
  settings.RaceSeconds = 1;
  settings.FixedHeat = HeatResult{{31230, 30010, 29000}};
  SimTimer timer(settings, random);
  double now = 0;
  for (const Exchange& e : c.exchanges) {
    // Commands may arrive in pieces: the answer comes with the last one.
    std::string got;
    // The answers are joined and compared whole, so a split command must neither answer early nor
    // answer twice.
    for (char byte : e.sent)
      got += timer.Receive(std::string(1, byte), now);
    EXPECT_EQ(got, e.answer) << "after " << e.sent;
    now += 0.1;
  }
  // Five seconds later is past the one-second race, so Tick returns whatever a started race sends
  // on its own. The result is empty where the exchanges start nothing, or where the result has to
  // be asked for, as PDT's "R" shows.
  EXPECT_EQ(timer.Tick(now + 5), c.afterRace);
}

// There is no name generator, so instances are numbered. Note that the FastTrack row runs the
// MicroWizard kind.
INSTANTIATE_TEST_SUITE_P(
    Simulator, ConversationTest,
    ::testing::Values(
        ConversationCase{"FastTrack",
                         TimerKind::MicroWizard,
                         {{"RV",
                           "RV\r\nCopyright (c) Micro Wizard 2002-2005\r\n"
                           "K3 Version 1.05A  Serial Number 15985\r\n*\r\n"},
                          {"MG", "MG\r\nAC"},
                          {"MB", "MB\r\n*\r\n"},
                          {"RG", "RG1\r\n"},
                          {"LG", "LG\r\n*\r\n"},
                          {"RG", "RG0\r\n"}},
                         "A=3.123\" B=9.999  C=2.900!\r\n"},
        ConversationCase{"SmartLine",
                         TimerKind::SmartLine,
                         {{"\r", ""},
                          {"v\r", "eTekGadget SmartLine Timer v20.06 (B0007)\r\n"},
                          {"on\r", "3\r\n"},
                          {"om0\r", "\r\n"},
                          {"om1\r", "\r\n"},
                          {"rs\r", "0\r\n"},
                          {"xx\r", "?\r\n"},
                          {"rg\r", ""}},
                         "A=9.999  B=3.001\" C=2.900!\r\n"},
        ConversationCase{"ChampSrm",
                         TimerKind::ChampSRM,
                         {{"\r", "?\r\n"}, {"v\r", "Rev H Copyright SRM Enterprises\r\n"}},
                         ""},
        ConversationCase{"TheJudge",
                         TimerKind::TheJudge,
                         {{"*\r",
                           "Race Number 1\r\nChecking Valid Lanes\r\nNumber of Lanes: 3\r\n"
                           "Ready to Start Race\r\n"}},
                         ""},
        ConversationCase{"Pdt",
                         TimerKind::PDT,
                         {{"V", "vert=3.40\r\n"},
                          {"N", "numl=3\r\n"},
                          {"U", ".\r\n"},
                          {"M2", ".\r\n"},
                          {"R", "K\r\n"},
                          {"G", ".\r\n"},
                          {"S", ".\r\nB\r\n"},
                          {"G", "O\r\n"},
                          {"R", "1 - 3.1230\r\n2 - 99.9990\r\n3 - 2.9000\r\n"},
                          {"G", ".\r\n"}},
                         ""},
        ConversationCase{"DerbyMagic",
                         TimerKind::DerbyMagic,
                         {{"V", "Derby Magic v3.00\r\n"}, {"R", "Ready\r\n"}, {"S", "B\r\n"}},
                         "3=2.9000!\r\n2=3.0010\"\r\n1=3.1230#\r\n"},
        ConversationCase{"DerbyTimer",
                         TimerKind::DerbyTimer,
                         {{"R", "RESET\r\nREADY 3 LANES\r\n"},
                          {"C", "OK\r\n"},
                          {"M3#", "MASKING LANE 3\r\n"},
                          {"G", "U\r\n"},
                          {"F", ""}},
                         ""},
        ConversationCase{"BertDrake",
                         TimerKind::BertDrake,
                         {{"V", "Pinewood Timer v1.26\r\nby Bert Drake\r\n"},
                          {"C", "Gc\r\n"},
                          {"S", "B\r\n"},
                          {"C", "Go\r\n"}},
                         "3 2.9000\r\n2 3.0010\r\n1 3.1230\r\nE\r\n"},
        ConversationCase{
            "SuperTimer", TimerKind::SuperTimerII, {{"UUUUc\r", "UUUUt"}, {"3E5A\r", ""}}, ""},
        ConversationCase{
            "JitRacemaster",
            TimerKind::JITRacemaster,
            {{"L", "\x1b[H\x1b[J Race Master Race Result Report\r\n"}, {"S", ""}},
            "First   Place Single Lane Number:    3    Time in Seconds:    2.9000\r\n"
            "Second  Place Single Lane Number:    2    Time in Seconds:    3.0010\r\n"
            "Third   Place Single Lane Number:    1    Time in Seconds:    3.1230\r\n"},
        ConversationCase{"NewBold", TimerKind::NewBoldDT8000, {{" ", ""}}, ""}));

TEST(SimTimer, PdtResetsOnlyWithTheGateClosed) {
  std::mt19937 random(1);
  // Designated initialisers leave every other setting at its default.
  SimTimer timer({.Kind = TimerKind::PDT, .Lanes = 2}, random);
  // With the gate open, a reset gets "O"; once SetGate(true) closes it, the same command gets "K".
  timer.SetGate(false);
  EXPECT_EQ(timer.Receive("R", 0), "O\r\n");
  timer.SetGate(true);
  EXPECT_EQ(timer.Receive("R", 0), "K\r\n");
}

// A car that never arrives: the result waits for the force command, which
// reports it as the model reports a car that did not finish.
struct StuckCase {
  TimerKind kind;
  std::string start;  // the release command
  std::string force;
  std::string atEnd;   // what comes when the others have finished
  std::string forced;  // what the force brings
};

class StuckTest : public ::testing::TestWithParam<StuckCase> {};

TEST_P(StuckTest, ForceBringsTheResult) {
  const StuckCase& c = GetParam();
  std::mt19937 random(1);
  // Lane 2 never finishes, while lanes 1 and 3 finish within the one-second race.
  SimTimer timer({.Kind = c.kind,
                  .Lanes = 3,
                  .RaceSeconds = 1,
                  .StuckLanes = {2},
                  .FixedHeat = HeatResult{{31230, 30010, 29000}}},
                 random);
  timer.Receive(c.start, 0);
  // At two seconds the others are done. Kinds that send each lane as it finishes have already sent
  // lanes 3 and 1; the rest have sent nothing yet.
  EXPECT_EQ(timer.Tick(2), c.atEnd);
  // The force at three seconds brings what remains, with lane 2 in the kind's not-finished form.
  // That is 99.9990 for PDT, 9.999 for MicroWizard and SmartLine, 0.0000 for BertDrake and 9.9999
  // for DerbyMagic.
  std::string forced = timer.Receive(c.force, 3);
  EXPECT_EQ(forced, c.forced);
  // Forcing leaves the gate closed.
  EXPECT_TRUE(timer.GateClosed());
  // Nothing more arrives afterwards, so a forced result is sent only once.
  EXPECT_EQ(timer.Tick(10), "");
}

// MicroWizard echoes the force command "RA" before its result, and PDT puts a dot line before its
// lanes.
INSTANTIATE_TEST_SUITE_P(
    Simulator, StuckTest,
    ::testing::Values(
        StuckCase{TimerKind::PDT, "S", "F", "", ".\r\n1 - 3.1230\r\n2 - 99.9990\r\n3 - 2.9000\r\n"},
        StuckCase{TimerKind::MicroWizard, "LG", "RA", "", "RA\r\nA=3.123\" B=9.999  C=2.900!\r\n"},
        StuckCase{TimerKind::SmartLine, "rg\r", "ra\r", "", "A=3.123\" B=9.999  C=2.900!\r\n"},
        StuckCase{TimerKind::BertDrake, "S", "F", "3 2.9000\r\n1 3.1230\r\n", "2 0.0000\r\nE\r\n"},
        StuckCase{TimerKind::DerbyMagic, "S", "F", "3=2.9000!\r\n1=3.1230\"\r\n", "2=9.9999\r\n"}));

}  // namespace
}  // namespace velmora::timersim
