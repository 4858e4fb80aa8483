#include "timer_detector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr SerialSettings k9600{};
constexpr SerialSettings k19200{.BaudRate = 19200};
constexpr SerialSettings k1200{1200, 7, SerialParity::None, 2};

TEST(DetectionPlan, EveryProbeOnceAtItsSettingsAndTheArduinoAgainLater) {
  std::vector<std::pair<int32_t, std::string>> steps;
  for (const ProbeStep& step : DetectionPlan())
    steps.emplace_back(step.Port.BaudRate, step.Bytes);
  const std::vector<std::pair<int32_t, std::string>> expected = {
      {9600, "RV"}, {9600, "\r*\r"},     {9600, "\rv\r"}, {9600, "V"},
      {9600, "R"},  {9600, "\rUUUUc\r"}, {9600, "V"},     {19200, "V"}};
  EXPECT_EQ(steps, expected);
  // The second "V" waits for a PDT that restarted when its port opened.
  EXPECT_EQ(DetectionPlan()[6].NotBeforeMs, 2000u);
  EXPECT_EQ(ListeningSettings(), (std::vector<SerialSettings>{k9600, k1200}));
}

// Ports that answer from a script: what each port says to each probe at
// the settings it is open with.
class ScriptedPorts : public ProbePorts {
 public:
  using Answer = std::function<std::string(const SerialSettings&, const std::string&)>;
  explicit ScriptedPorts(std::vector<Answer> answers) : answers_(std::move(answers)) {
    settings_.resize(answers_.size());
  }
  bool Open(std::size_t index, const SerialSettings& settings) override {
    if (!answers_[index])
      return false;  // a port that cannot be opened
    settings_[index] = settings;
    opens.push_back(index);
    return true;
  }
  void Close(std::size_t index) override { closes.push_back(index); }
  void Send(std::size_t index, const std::string& bytes) override {
    pending_.emplace_back(index, answers_[index](*settings_[index], bytes));
  }
  // Hands the answers to the detector.
  void Deliver(TimerDetector& detector, uint32_t now) {
    auto pending = std::move(pending_);
    pending_.clear();
    for (const auto& [index, text] : pending)
      detector.Received(index, text, now);
  }
  std::vector<std::size_t> opens;
  std::vector<std::size_t> closes;

 private:
  std::vector<Answer> answers_;
  std::vector<std::optional<SerialSettings>> settings_;
  std::vector<std::pair<std::size_t, std::string>> pending_;
};

// Runs a search in steps of 50 ms; returns how long it took.
uint32_t Search(TimerDetector& detector, ScriptedPorts& ports, uint32_t listenMs = 0,
                const std::function<void(uint32_t)>& each = {}) {
  uint32_t now = 0;
  detector.Start(ports, now, listenMs);
  while (!detector.Done() && now < 120000) {
    now += 50;
    ports.Deliver(detector, now);
    if (each)
      each(now);
    detector.Tick(ports, now);
  }
  return now;
}

std::string Silent(const SerialSettings&, const std::string&) {
  return {};
}

TEST(TimerDetector, FindsEachAnsweringTimerByItsAnswer) {
  ScriptedPorts ports(
      {Silent,
       [](const SerialSettings& s, const std::string& sent) -> std::string {
         if (s == k9600 && sent == "RV")
           return "RV\r\nCopyright Micro Wizard 2021\r\nModel: Q1 v0.07.12\r\n*\r\n";
         return {};
       },
       nullptr,
       [](const SerialSettings& s, const std::string& sent) -> std::string {
         // Answers only at 19200, and without a line end.
         return s == k19200 && sent == "V" ? "Derby Magic v3.00" : "";
       }});
  TimerDetector detector({"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2"});
  const uint32_t took = Search(detector, ports);
  EXPECT_LT(took, 5000u);
  EXPECT_EQ(detector.Found(),
            (std::vector<DetectedTimer>{{"/dev/ttyUSB0", TimerKind::MicroWizard, "FastTrack Q1"},
                                        {"/dev/ttyUSB2", TimerKind::DerbyMagic, "Derby Magic"}}));
  EXPECT_EQ(FoundTimerMessage(detector.Found()[0]), "Found a FastTrack Q1 on /dev/ttyUSB0");
  EXPECT_EQ(detector.Unopened(), (std::vector<std::string>{"/dev/ttyUSB1"}));
  // The port that answered was asked nothing after its answer.
  EXPECT_EQ(std::count(ports.opens.begin(), ports.opens.end(), 1u), 1);
}

TEST(TimerDetector, ListensInTurnsForTimersThatCannotBeAsked) {
  // The same line of lane-time pairs is a NewBold DTX000 (a Champ posing as
  // one) at 9600 baud, and a NewBold DT8000 during the 1200-baud turn; the
  // turns follow each other until the listening time is over.
  const std::pair<uint32_t, TimerKind> cases[] = {{5000, TimerKind::NewBoldDTX000},
                                                  {11000, TimerKind::NewBoldDT8000},
                                                  {17000, TimerKind::NewBoldDTX000}};
  for (const auto& [at, kind] : cases) {
    ScriptedPorts ports({Silent, Silent});
    TimerDetector detector({"/dev/ttyUSB0", "/dev/ttyUSB1"});
    bool sent = false;
    const uint32_t took = Search(detector, ports, 30000, [&](uint32_t now) {
      if (!sent && now >= at) {
        sent = true;
        detector.Received(1, "4 3.0330  3 3.0743  2 3.1984  1 3.5315\r\n", now);
      }
      if (now > 4000 && now < at) {
        EXPECT_TRUE(detector.Listening()) << now;
      }
    });
    ASSERT_EQ(detector.Found().size(), 1u) << at;
    EXPECT_EQ(detector.Found()[0].Kind, kind) << at;
    EXPECT_EQ(detector.Found()[0].Port, "/dev/ttyUSB1");
    // Listening ends with the timer found, on every port.
    EXPECT_LT(took, at + 200);
  }
  // A probe's echo or junk is no result: the listening runs its time.
  ScriptedPorts ports({Silent});
  TimerDetector detector({"/dev/ttyUSB0"});
  const uint32_t took = Search(detector, ports, 20000, [&](uint32_t now) {
    detector.Received(0, "RV\r\n*\r\nA=x\r\n", now);
  });
  EXPECT_TRUE(detector.Found().empty());
  EXPECT_GE(took, 20000u);
}

}  // namespace
}  // namespace velmora
