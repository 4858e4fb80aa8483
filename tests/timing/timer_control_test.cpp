#include "timer_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_hardware.h"
#include "race_builder.h"
#include "race_module.h"
#include "recording_notifier.h"

namespace velmora {
namespace {

// One log for the link, the port and the notifier, so order shows.
struct Log {
  std::vector<std::string> events;
};

class LoggingNotifier : public testing::RecordingNotifier {
 public:
  explicit LoggingNotifier(Log& log) : log_(log) {}
  void Inform(const std::string& text) override {
    log_.events.push_back("message " + text);
    RecordingNotifier::Inform(text);
  }

 private:
  Log& log_;
};

struct Rig {
  Log log;
  RaceState race;
  RaceRandom random;
  testing::FakeTimerLink link;
  testing::RecordingPortOutput port;
  testing::FakeClock clock{50, 50};
  LoggingNotifier notifier{log};
  TimerControl control{race, random, link, port, clock, notifier};
  explicit Rig(TimerKind kind, std::string portName = "/dev/ttyUSB0") {
    link.onEvent = [this](const std::string& event) { log.events.push_back(event); };
    port.onWrite = [this](uint16_t address, uint8_t value) {
      log.events.push_back("port " + std::to_string(address) + " " + std::to_string(value));
    };
    race = testing::MakeTimedRace(kind, 2);
    race.TimerPort = std::move(portName);
    race.ParallelPort = 888;
    race.SolenoidEnabled = true;
    race.SolenoidPin = 2;
    race.SolenoidDuration = 500;
  }
};

using Events = std::vector<std::string>;

TEST(TimerControl, StartRunsTheDevicesThenOpensThePortThenSendsTheSmartLineCommand) {
  Rig s(TimerKind::SmartLine);
  s.control.Start();
  EXPECT_TRUE(s.control.TimerRunning());
  EXPECT_EQ(s.log.events, (Events{"port 888 1", "open /dev/ttyUSB0", "send rg\r"}));
}

TEST(TimerControl, OtherTimersAreSentNothing) {
  for (TimerKind kind : {TimerKind::TheJudge, TimerKind::MicroWizard, TimerKind::NewBoldDTX000}) {
    Rig s(kind);
    s.control.Start();
    EXPECT_EQ(s.log.events, (Events{"port 888 1", "open /dev/ttyUSB0"}));
  }
}

TEST(TimerControl, NoTimerConfiguredTellsTheUserAndStillStarts) {
  for (auto [kind, portName] : {std::pair{TimerKind::NoTimer, std::string("/dev/ttyS0")},
                                std::pair{TimerKind::SmartLine, std::string()}}) {
    Rig s(kind, portName);
    s.control.Start();
    EXPECT_TRUE(s.control.TimerRunning());
    EXPECT_EQ(s.log.events, (Events{"port 888 1", std::string("message ") + kNoTimerMessage}));
    s.control.Stop();
    EXPECT_FALSE(s.control.TimerRunning());
  }
}

// A start that looks ready but is not would lose the next heat: a port that
// cannot be opened undoes the start, and the next Start tries again.
TEST(TimerControl, PortThatCannotOpenUndoesTheStart) {
  Rig s(TimerKind::SmartLine);
  s.link.failWith = "Permission denied";
  EXPECT_THROW(s.control.Start(), SerialPortError);
  EXPECT_FALSE(s.control.TimerRunning());
  EXPECT_FALSE(s.control.RecordingArmed());
  ASSERT_GE(s.log.events.size(), 2u);
  EXPECT_EQ(s.log.events[s.log.events.size() - 2], "open /dev/ttyUSB0");
  EXPECT_EQ(s.log.events.back(), "close");  // and no start command sent
  EXPECT_FALSE(s.link.IsOpen());

  s.link.failWith.clear();
  s.control.Start();
  EXPECT_TRUE(s.control.TimerRunning());
  EXPECT_EQ(s.log.events.back(), "send rg\r");
}

TEST(TimerControl, ALineRecordsAndEndsTheWaitButTheTimerStaysOpen) {
  Rig s(TimerKind::MicroWizard);
  s.control.Start();
  EXPECT_EQ(s.control.LineReceived("A=3.100 B=3.000\r\n"), TimerLineEffect::kRecorded);
  EXPECT_FALSE(s.control.TimerRunning());
  EXPECT_TRUE(s.link.IsOpen());
  EXPECT_TRUE(s.race.Rounds[0].Heats[0].Raced);
  // The next start keeps the port open under its first name.
  s.race.TimerPort = "/dev/ttyUSB1";
  s.control.Start();
  EXPECT_EQ(s.link.OpenName(), "/dev/ttyUSB0");
  s.control.Stop();
  EXPECT_FALSE(s.link.IsOpen());
}

// One Start, one recording: a car pushed through the gate or a timer that
// repeats its result after the heat used to record into whatever heat was
// on show, also one never started.
TEST(TimerControl, EachStartArmsOneRecording) {
  Rig s(TimerKind::MicroWizard);
  EXPECT_FALSE(s.control.RecordingArmed());
  EXPECT_EQ(s.control.LineReceived("A=3.100 B=3.000\r\n"), TimerLineEffect::kNotArmed);
  EXPECT_FALSE(s.race.Rounds[0].Heats[0].Raced);
  s.control.Start();
  EXPECT_TRUE(s.control.RecordingArmed());
  EXPECT_EQ(s.control.LineReceived("A=3.100 B=3.000\r\n"), TimerLineEffect::kRecorded);
  EXPECT_FALSE(s.control.RecordingArmed());
  // The timer repeats itself; the user moves on to heat 2 without a Start.
  s.race.CurrentHeat = 2;
  EXPECT_EQ(s.control.LineReceived("A=2.900 B=2.800\r\n"), TimerLineEffect::kNotArmed);
  EXPECT_FALSE(s.race.Rounds[0].Heats[1].Raced);
  EXPECT_EQ(s.race.Rounds[0].Heats[0].Times[0], Currency::FromRaw(31000));
  // Stop disarms a Start whose heat never came.
  s.control.Start();
  s.control.Stop();
  EXPECT_FALSE(s.control.RecordingArmed());
  EXPECT_EQ(s.control.LineReceived("A=2.900 B=2.800\r\n"), TimerLineEffect::kNotArmed);
  EXPECT_FALSE(s.race.Rounds[0].Heats[1].Raced);
}

// Lines that change nothing leave the wait as it was: junk, a result no
// Start waits for, and a heat without a finish, which stays armed so the
// timer's next good line of the same Start records it.
TEST(TimerControl, LinesThatChangeNothingKeepTheTimerRunning) {
  Rig s(TimerKind::SmartLine);
  s.control.Start();
  EXPECT_EQ(s.control.LineReceived("rg\r\n"), TimerLineEffect::kNoResult);
  EXPECT_TRUE(s.control.TimerRunning());
  EXPECT_EQ(s.control.LineReceived("A=0.000  B=9.999 \r\n"), TimerLineEffect::kNoTimeAboveZero);
  EXPECT_EQ(s.notifier.messages, (std::vector<std::string>{kNoTimeAboveZeroMessage}));
  EXPECT_TRUE(s.control.TimerRunning());
  EXPECT_TRUE(s.control.RecordingArmed());
  EXPECT_EQ(s.control.LineReceived("A=3.100b B=3.000a\r\n"), TimerLineEffect::kRecorded);
  EXPECT_FALSE(s.control.TimerRunning());
  EXPECT_TRUE(s.race.Rounds[0].Heats[0].Raced);
}

// TheJudge sends its lanes one line at a time: each "Lane" line ends the
// wait as every timer line did, and its "Race Over" records only while armed.
TEST(TimerControl, JudgeLanesFillTheBufferAndRaceOverRecordsWhenArmed) {
  Rig s(TimerKind::TheJudge);
  s.control.Start();
  EXPECT_EQ(s.control.LineReceived("Lane 1  3.1000\r\n"), TimerLineEffect::kLaneTimeSet);
  EXPECT_FALSE(s.control.TimerRunning());
  EXPECT_TRUE(s.control.RecordingArmed());
  EXPECT_EQ(s.control.LineReceived("Lane 2     25.0000   DNF\r\n"), TimerLineEffect::kLaneTimeSet);
  EXPECT_EQ(s.control.LineReceived("Race Over\r\n"), TimerLineEffect::kRecorded);
  EXPECT_EQ(s.race.Rounds[0].Heats[0].Times,
            (std::vector<Currency>{Currency::FromRaw(31000), Currency()}));
  EXPECT_EQ(s.control.LineReceived("Lane 1  2.0000\r\n"), TimerLineEffect::kLaneTimeSet);
  EXPECT_EQ(s.control.LineReceived("Race Over\r\n"), TimerLineEffect::kNotArmed);
  EXPECT_EQ(s.race.Rounds[0].Heats[0].Times[0], Currency::FromRaw(31000));
}

}  // namespace
}  // namespace velmora
