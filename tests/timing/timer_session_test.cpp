// Timer control of the kinds that take commands, on a fake link and a clock
// the test moves: identify, prepare the heat (masks, gate, reset), start,
// results, overdue heats. Every byte sent and every message is checked in
// order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fake_hardware.h"
#include "race_builder.h"
#include "race_module.h"
#include "recording_notifier.h"
#include "timer_control.h"

namespace velmora {
namespace {

using Events = std::vector<std::string>;

class LoggingNotifier : public testing::RecordingNotifier {
 public:
  explicit LoggingNotifier(Events& log) : log_(log) {}
  void Inform(const std::string& text) override {
    log_.push_back("message " + text);
    RecordingNotifier::Inform(text);
  }

 private:
  Events& log_;
};

// A race whose first heat has cars in `cars` (0: an empty lane), with the
// solenoid on the parallel port, and the timer on /dev/ttyUSB0. `timer`
// plays the timer: its answers to a command arrive at the next tick.
struct Rig {
  Events log;
  RaceState race;
  RaceRandom random;
  testing::FakeTimerLink link;
  testing::RecordingPortOutput port;
  testing::FakeClock clock{1000, 0};  // moves only when the test waits
  LoggingNotifier notifier{log};
  TimerControl control{race, random, link, port, clock, notifier};
  std::vector<TimerLineEffect> effects;  // of ticks and lines
  std::function<std::vector<std::string>(const std::string& sent)> timer;
  std::vector<std::string> due;

  Rig(TimerKind kind, const TIntArray& cars, TimerControlSettings settings = {}) {
    race = testing::MakeRace(8, static_cast<int32_t>(cars.size()), {cars, cars});
    race.TimerKind = kind;
    race.TimerType = TimerTypeText(kind);
    race.TimerPort = "/dev/ttyUSB0";
    race.ParallelPort = 888;
    race.SolenoidEnabled = true;
    race.SolenoidPin = 2;
    race.SolenoidDuration = 0;  // the pulse without its wait
    link.onEvent = [this](const std::string& event) {
      log.push_back(event);
      if (timer && event.rfind("send ", 0) == 0) {
        for (const std::string& answer : timer(event.substr(5)))
          due.push_back(answer);
      }
    };
    port.onWrite = [this](uint16_t, uint8_t value) {
      log.push_back("solenoid " + std::to_string(value));
    };
    control.SetSettings(settings);
  }
  // Time passes in ticks of 50 ms; the timer's answers come in between.
  void Wait(uint32_t ms) {
    for (uint32_t waited = 0; waited < ms; waited += 50) {
      clock.Advance(50);
      std::vector<std::string> lines;
      lines.swap(due);
      for (const std::string& line : lines)
        Line(line);
      if (std::optional<TimerLineEffect> effect = control.Tick())
        effects.push_back(*effect);
    }
  }
  void Line(const std::string& text) { effects.push_back(control.LineReceived(text + "\r\n")); }
  // The events since the last call.
  Events Take() {
    Events out;
    out.swap(log);
    return out;
  }
  bool Raced() const { return race.Rounds[0].Heats[0].Raced; }
  std::vector<int64_t> Times() const {
    std::vector<int64_t> raw;
    for (Currency t : race.Rounds[0].Heats[0].Times)
      raw.push_back(t.Raw());
    return raw;
  }
};

// A PDT whose gate is `gate` ("." closed, "O" open), answering as the
// firmware does.
std::function<std::vector<std::string>(const std::string&)> Pdt(const std::string& gate,
                                                                int lanes) {
  return [gate, lanes](const std::string& sent) -> std::vector<std::string> {
    if (sent == "V")
      return {"vert=3.40"};
    if (sent == "N")
      return {"numl=" + std::to_string(lanes)};
    if (sent == "G")
      return {gate};
    if (sent == "R")
      return {gate == "." ? "K" : "O"};
    return {"."};
  };
}

TEST(TimerSession, PdtHeatFromIdentificationToResult) {
  Rig s(TimerKind::PDT, {1, 0, 2, 3});
  s.timer = Pdt(".", 6);
  s.control.Start();
  EXPECT_TRUE(s.control.TimerRunning());
  // The Arduino restarts when the port opens: nothing is sent meanwhile,
  // and what it prints then is no answer.
  s.Wait(1950);
  s.Line("P");
  EXPECT_EQ(s.Take(), (Events{"open /dev/ttyUSB0"}));
  s.Wait(100);
  EXPECT_EQ(s.Take(), (Events{"send V"}));
  s.Wait(2000);
  EXPECT_TRUE(s.control.Session().Identified());
  EXPECT_EQ(s.control.Session().Model(), "PDT");
  // The lane count, the masks of lane 2 and of the timer's lanes 5 and 6,
  // the gate, the reset; then the start devices and the timer's solenoid.
  EXPECT_EQ(s.Take(), (Events{"send N", "send U", "send M2", "send M5", "send M6", "send G",
                              "send R", "solenoid 1", "send S"}));
  EXPECT_EQ(s.control.Session().Phase(), SessionPhase::kRunning);
  s.Line("B");
  EXPECT_TRUE(s.control.TimerRunning());
  s.Line("1 - 2.8123");
  s.Line("2 - 99.9990");
  s.Line("3 - 2.7015");
  EXPECT_FALSE(s.Raced());
  s.Line("4 - 3.0442");
  EXPECT_TRUE(s.Raced());
  EXPECT_EQ(s.Times(), (std::vector<int64_t>{28123, 0, 27015, 30442}));
  EXPECT_FALSE(s.control.TimerRunning());
  EXPECT_FALSE(s.control.RecordingArmed());
  // The timer's lanes beyond the race are ignored; lines after the heat
  // change nothing.
  s.Line("5 - 99.9990");
  EXPECT_EQ(s.effects.back(), TimerLineEffect::kNoResult);
  s.Line("1 - 2.0000");
  EXPECT_EQ(s.effects.back(), TimerLineEffect::kNotArmed);
  EXPECT_TRUE(s.notifier.messages.empty());
}

TEST(TimerSession, OpenGateIsToldAndWaitedFor) {
  Rig s(TimerKind::BertDrake, {1, 2});
  std::string gate = "Go";
  s.timer = [&gate](const std::string& sent) -> std::vector<std::string> {
    if (sent == "V")
      return {"Pinewood Timer v1.26", "by Bert Drake"};
    if (sent == "C")
      return {gate};
    return {};
  };
  s.control.Start();
  s.Wait(3700);
  // Told once; asked again every half second.
  EXPECT_EQ(s.Take(), (Events{"open /dev/ttyUSB0", "send R", "send V", "send C",
                              std::string("message ") + kCloseGateMessage, "send C", "send C"}));
  EXPECT_EQ(s.control.Session().GateClosed(), false);
  gate = "Gc";
  s.Wait(1000);
  EXPECT_EQ(s.Take(), (Events{"send C", "send R", "solenoid 1", "send S"}));
  EXPECT_EQ(s.control.Session().GateClosed(), true);
}

TEST(TimerSession, ResetRefusedWithTheGateOpenIsTriedAgain) {
  Rig s(TimerKind::PDT, {1, 2});
  // The gate answers closed, but opens before the reset.
  int resets = 0;
  s.timer = [&resets](const std::string& sent) -> std::vector<std::string> {
    if (sent == "V")
      return {"vert=3.40"};
    if (sent == "N")
      return {"numl=2"};
    if (sent == "R")
      return {++resets == 1 ? "O" : "K"};
    return {"."};
  };
  s.control.Start();
  s.Wait(4000);
  EXPECT_EQ(s.Take(), (Events{"open /dev/ttyUSB0", "send V", "send N", "send U", "send G", "send R",
                              "send G", "send R", "solenoid 1", "send S"}));
}

TEST(TimerSession, OverdueHeatIsForcedAndTheOperatorTold) {
  Rig s(TimerKind::DerbyMagic9600, {1, 2, 3});
  s.timer = [](const std::string& sent) -> std::vector<std::string> {
    if (sent == "V")
      return {"Derby Magic v3.00"};
    if (sent == "S")
      return {"B", "3=2.9000!"};
    if (sent == "F")
      return {"1=3.1234\"", "2=9.9999"};
    return {};
  };
  s.control.Start();
  s.Wait(1000);
  EXPECT_EQ(s.Take(), (Events{"open /dev/ttyUSB0", "send V", "send R", "solenoid 1", "send S"}));
  s.Wait(14000);
  EXPECT_EQ(s.Take(), Events{});
  EXPECT_FALSE(s.Raced());
  s.Wait(1000);
  EXPECT_EQ(s.Take(), (Events{"send F", "message " + OverdueForcedMessage(15)}));
  EXPECT_EQ(s.Times(), (std::vector<int64_t>{31234, 0, 29000}));
  EXPECT_FALSE(s.control.TimerRunning());
}

TEST(TimerSession, ForceWithoutAnAnswerRecordsWhatCame) {
  Rig s(TimerKind::DerbyMagic, {1, 2, 3}, {.OverdueSeconds = 5});
  s.timer = [](const std::string& sent) -> std::vector<std::string> {
    if (sent == "V")
      return {"Derby Magic v3.00"};
    if (sent == "S")
      return {"2=3.0000!"};
    return {};
  };
  s.control.Start();
  s.Wait(1000);
  s.Take();
  s.Wait(5000);
  EXPECT_EQ(s.Take(), (Events{"send F"}));
  s.Wait(3000);
  EXPECT_EQ(s.Take(), (Events{"message " + OverdueForcedMessage(5)}));
  EXPECT_EQ(s.Times(), (std::vector<int64_t>{0, 30000, 0}));
  EXPECT_EQ(s.effects.back(), TimerLineEffect::kRecorded);
}

TEST(TimerSession, OverdueWithoutAnyResultLeavesTheHeatWaiting) {
  // FastTrack P takes no command: nothing is sent, the heat is watched.
  Rig s(TimerKind::FastTrackP, {1, 2});
  s.control.Start();
  s.Wait(15100);
  EXPECT_EQ(s.Take(),
            (Events{"open /dev/ttyUSB0", "solenoid 1", "message " + OverdueNoResultMessage(15)}));
  EXPECT_TRUE(s.control.TimerRunning());
  EXPECT_TRUE(s.control.RecordingArmed());
  // The timer's late line still records the heat.
  s.Line("A=3.000! B=3.100 ");
  EXPECT_TRUE(s.Raced());
}

TEST(TimerSession, OverdueWithoutAForceRecordsTheLanesThatCame) {
  Rig s(TimerKind::JITRacemaster, {1, 2, 3}, {.OverdueSeconds = 10});
  s.timer = [](const std::string& sent) -> std::vector<std::string> {
    if (sent == "V")
      return {"\x1b[H\x1b[J JIT, Inc. Racemaster Software Copyright January 2002",
              "Software Version 0.0 Hardware Version 0.0"};
    return {};
  };
  s.control.Start();
  s.Wait(1000);
  EXPECT_EQ(s.Take(), (Events{"open /dev/ttyUSB0", "send V", "send L", "send R", "solenoid 1"}));
  s.Line("First   Place Single Lane Number:    3    Time in Seconds:    4.3726");
  s.Wait(10000);
  EXPECT_EQ(s.Times(), (std::vector<int64_t>{0, 0, 43726}));
  EXPECT_EQ(s.Take(), (Events{"message " + OverdueNoForceMessage(10)}));
}

TEST(TimerSession, SilentTimerIsToldAndThenLeftAlone) {
  Rig s(TimerKind::SuperTimerII, {1, 2});
  s.control.Start();
  s.Wait(600);
  EXPECT_EQ(s.Take(),
            (Events{"open /dev/ttyUSB0", "send UUUUc\r",
                    "message " + TimerNotAnsweringMessage("/dev/ttyUSB0", TimerKind::SuperTimerII),
                    "solenoid 1"}));
  EXPECT_FALSE(s.control.Session().Identified());
  // Its results still count; the next heat sends nothing.
  s.Line("#1");
  s.Line("21000");
  s.Line("#2");
  s.Line("22000");
  EXPECT_TRUE(s.Raced());
  s.race.CurrentHeat = 2;
  s.control.Start();
  s.Wait(12000);
  EXPECT_EQ(s.Take(), (Events{"open /dev/ttyUSB0", "solenoid 1"}));
}

TEST(TimerSession, LastCarAfterTheEndMarkIsWaitedForBriefly) {
  Rig s(TimerKind::SuperTimerII, {1, 2, 3});
  s.timer = [](const std::string& sent) -> std::vector<std::string> {
    if (sent == "UUUUc\r")
      return {"UUUUt"};
    return {};
  };
  s.control.Start();
  s.Wait(1000);
  EXPECT_EQ(s.Take(), (Events{"open /dev/ttyUSB0", "send UUUUc\r", "send 3G5A\r", "solenoid 1"}));
  s.Line("#3");
  s.Line("20948");
  s.Line("!");
  s.Line("#1");
  s.Line("25078");
  EXPECT_FALSE(s.Raced());
  s.Wait(450);
  EXPECT_FALSE(s.Raced());
  s.Wait(100);
  EXPECT_EQ(s.Times(), (std::vector<int64_t>{25078, 0, 20948}));
  EXPECT_EQ(s.effects.back(), TimerLineEffect::kRecorded);
}

TEST(TimerSession, NextHeatWaitsWhileTheCrowdReadsTheDisplay) {
  Rig s(TimerKind::NewBoldDT8000, {1, 2});
  s.control.Start();
  s.Wait(200);
  EXPECT_EQ(s.Take(), (Events{"open /dev/ttyUSB0", "send  ", "solenoid 1"}));
  s.Line("2 3.0000  1 3.1000");
  EXPECT_TRUE(s.Raced());
  s.race.CurrentHeat = 2;
  s.Wait(3000);
  s.control.Start();
  s.Wait(6900);
  EXPECT_EQ(s.Take(), (Events{"open /dev/ttyUSB0"}));
  s.Wait(300);
  EXPECT_EQ(s.Take(), (Events{"send  ", "solenoid 1"}));
}

TEST(TimerSession, HeatRunWhileTheTimerIsPreparedStillRecords) {
  Rig s(TimerKind::NewBoldDT8000, {1, 2});
  s.control.Start();
  s.Wait(200);
  s.Line("2 3.0000  1 3.1000");
  s.race.CurrentHeat = 2;
  s.control.Start();
  // Within the display hold the gate was dropped by hand.
  s.Wait(1000);
  s.Line("1 2.9000  2 3.2000");
  EXPECT_TRUE(s.race.Rounds[0].Heats[1].Raced);
  s.Take();
  // The timer is not reset afterwards: its display shows the heat.
  s.Wait(12000);
  EXPECT_EQ(s.Take(), Events{});
}

// What each kind is sent before a heat with lanes 1 and 3 of four in use,
// once identified, up to its release.
struct PreparationCase {
  const char* name;
  TimerKind kind;
  std::vector<std::string> answers;  // to the probe
  Events sent;                       // after the probe, in order
};

void PrintTo(const PreparationCase& c, std::ostream* os) {
  *os << c.name;
}

class PreparationTest : public ::testing::TestWithParam<PreparationCase> {};

TEST_P(PreparationTest, MasksAndResetsAsTheModelWants) {
  const PreparationCase& c = GetParam();
  Rig s(c.kind, {1, 0, 2, 0}, {.ControlFirstKinds = true});
  const TimerCommandSet& commands = TimerKindInfo(c.kind).Commands;
  const std::string probe = std::string(commands.Probe) + std::string(commands.LineEnd);
  const std::string gate = std::string(commands.GateQuery) + std::string(commands.LineEnd);
  // The gate is closed whenever it is asked.
  const std::string closed = c.kind == TimerKind::MicroWizard  ? "RG1"
                             : c.kind == TimerKind::SmartLine  ? "0"
                             : c.kind == TimerKind::DerbyTimer ? "U"
                             : c.kind == TimerKind::BertDrake  ? "Gc"
                                                               : ".";
  s.timer = [&](const std::string& sent) -> std::vector<std::string> {
    if (sent == probe)
      return c.answers;
    if (sent == gate)
      return {closed};
    return {};
  };
  s.control.Start();
  s.Wait(5000);
  EXPECT_EQ(s.control.Session().Phase(), SessionPhase::kRunning);
  Events sent;
  for (const std::string& event : s.Take()) {
    if (event.rfind("send ", 0) == 0)
      sent.push_back(event.substr(5));
  }
  ASSERT_FALSE(sent.empty());
  sent.erase(sent.begin(),
             sent.begin() + (TimerKindInfo(c.kind).Commands.PreProbe.empty() ? 1 : 2));
  EXPECT_EQ(sent, c.sent);
  EXPECT_TRUE(s.control.Session().Identified());
}

INSTANTIATE_TEST_SUITE_P(
    EveryControlledKind, PreparationTest,
    ::testing::Values(
        PreparationCase{
            "FastTrack",
            TimerKind::MicroWizard,
            {"RV", "Copyright (c) Micro Wizard 2002-2005", "K3 Version 1.05A  Serial Number 15985"},
            {"MG", "MB", "MD", "RG", "LG"}},
        PreparationCase{"SmartLine",
                        TimerKind::SmartLine,
                        {"eTekGadget SmartLine Timer v20.06 (B0007)"},
                        {"ol0\r", "on\r", "om0\r", "om2\r", "om4\r", "rs\r", "r\r", "rg\r"}},
        PreparationCase{
            "ChampSrm", TimerKind::ChampSRM, {"Rev H Copyright SRM Enterprises"}, {"v\r"}},
        PreparationCase{"DerbyTimer",
                        TimerKind::DerbyTimer,
                        {"RESET", "READY 4 LANES"},
                        {"C", "M2#", "M4#", "G", "R"}},
        PreparationCase{
            "Pdt", TimerKind::PDT, {"vert=3.40"}, {"N", "U", "M2", "M4", "G", "R", "S"}},
        PreparationCase{"BertDrake", TimerKind::BertDrake, {"by Bert Drake"}, {"C", "R", "S"}},
        PreparationCase{
            "Jit", TimerKind::JITRacemaster, {"JIT, Inc. Racemaster Software"}, {"L", "R"}},
        PreparationCase{"SuperTimer", TimerKind::SuperTimerII, {"UUUUt"}, {"3E5A\r"}}));

TEST(TimerSession, FirstFourKindsAreControlledOnlyWhenAsked) {
  for (TimerKind kind : {TimerKind::MicroWizard, TimerKind::SmartLine, TimerKind::TheJudge,
                         TimerKind::NewBoldDTX000}) {
    EXPECT_FALSE(IsControlled(kind, {}));
  }
  EXPECT_TRUE(IsControlled(TimerKind::MicroWizard, {.ControlFirstKinds = true}));
  EXPECT_TRUE(IsControlled(TimerKind::SmartLine, {.ControlFirstKinds = true}));
  // TheJudge and NewBold DTX000 take no command Velmora would send.
  EXPECT_FALSE(IsControlled(TimerKind::TheJudge, {.ControlFirstKinds = true}));
  EXPECT_FALSE(IsControlled(TimerKind::NewBoldDTX000, {.ControlFirstKinds = true}));
  EXPECT_FALSE(IsControlled(TimerKind::NoTimer, {.ControlFirstKinds = true}));
  EXPECT_TRUE(IsControlled(TimerKind::FastTrackP, {}));

  // Not controlled, a SmartLine start is the devices, the port and "rg".
  Rig s(TimerKind::SmartLine, {1, 2});
  s.control.Start();
  EXPECT_FALSE(s.control.Ticking());
  EXPECT_EQ(s.Take(), (Events{"solenoid 1", "open /dev/ttyUSB0", "send rg\r"}));
  s.Wait(20000);
  EXPECT_EQ(s.Take(), Events{});
}

TEST(TimerSession, EchoThatCutTheResultIsJoinedWhenControlled) {
  Rig s(TimerKind::MicroWizard, {1, 2, 3, 4}, {.ControlFirstKinds = true});
  s.timer = [](const std::string& sent) -> std::vector<std::string> {
    if (sent == "RV")
      return {"RV", "Copyright (c) Micro Wizard 2002-2005"};
    if (sent == "RG")
      return {"RG1"};
    return {sent, "*"};
  };
  s.control.Start();
  s.Wait(2000);
  ASSERT_EQ(s.control.Session().Phase(), SessionPhase::kRunning);
  s.Line("A=1.6412! B=2.0090\" C=2.160LR");
  s.Line("*");
  EXPECT_FALSE(s.Raced());
  s.Line("1# D=2.3088$ E=0.0000  F=0.0000");
  EXPECT_EQ(s.Times(), (std::vector<int64_t>{16410, 20090, 21600, 23080}));
}

TEST(TimerSession, StopForgetsTheTimer) {
  Rig s(TimerKind::PDT, {1, 2});
  s.timer = Pdt(".", 2);
  s.control.Start();
  s.Wait(3000);
  EXPECT_TRUE(s.control.Session().Identified());
  s.control.Stop();
  EXPECT_FALSE(s.control.Ticking());
  EXPECT_FALSE(s.link.IsOpen());
  s.Take();
  // The next Start opens the port again and asks again.
  s.control.Start();
  s.Wait(2100);
  EXPECT_EQ(s.Take(), (Events{"open /dev/ttyUSB0", "send V"}));
}

}  // namespace
}  // namespace velmora
