// Finding the timer by itself: every port is tried, all at the same time, at
// each model's port settings with its probe; a timer that answers is found
// by its answer. Models that cannot be asked are found by listening for a
// result line while someone runs a car down the track. Plain C++: the ports
// are behind ProbePorts, the time is given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "line_assembler.h"
#include "timer_kinds.h"

namespace velmora {

// What the detector does with the ports.
class ProbePorts {
 public:
  virtual ~ProbePorts() = default;
  // Opens port `index` with `settings`, or sets an open port to them,
  // discarding what it held; false when it cannot be opened.
  virtual bool Open(std::size_t index, const SerialSettings& settings) = 0;
  virtual void Close(std::size_t index) = 0;
  virtual void Send(std::size_t index, const std::string& bytes) = 0;
};

// One probe: at `Port` settings send `Bytes`, not before `NotBeforeMs` since
// the detection began, then listen `ListenMs` for the answers.
struct ProbeStep {
  SerialSettings Port;
  std::string Bytes;
  uint32_t NotBeforeMs = 0;
  uint32_t ListenMs = 0;
};

// The probes of every kind that can be asked who it is, from the timer
// table: grouped by port settings, each distinct probe once (a probe that
// ends with a carriage return starts with one, so that a timer that read
// the earlier probes as one command of its own starts afresh), and again
// after their settle time for timers that restart when the port opens.
std::vector<ProbeStep> DetectionPlan();

// The settings to listen at for the kinds that cannot be asked (their
// result lines), in turn.
std::vector<SerialSettings> ListeningSettings();

struct DetectedTimer {
  std::string Port;
  TimerKind Kind = TimerKind::NoTimer;
  std::string Model;  // as the timer named itself ("FastTrack K3")
  bool operator==(const DetectedTimer&) const = default;
};

// "Found a FastTrack K3 on /dev/ttyUSB0".
std::string FoundTimerMessage(const DetectedTimer& timer);

class TimerDetector {
 public:
  // How long each listening turn at one setting lasts.
  static constexpr uint32_t kListenTurnMs = 6000;

  explicit TimerDetector(std::vector<std::string> ports);

  // Probes from `now` on; then, when `listenMs` is above zero, listens that
  // long on the ports where no timer answered, until a result line shows a
  // timer.
  void Start(ProbePorts& ports, uint32_t now, uint32_t listenMs = 0);
  // Bytes that came from port `index`.
  void Received(std::size_t index, std::string_view bytes, uint32_t now);
  // Moves on at `now`; false once every port is done.
  bool Tick(ProbePorts& ports, uint32_t now);

  bool Done() const;
  // True while the detector listens for result lines (say so to the user).
  bool Listening() const;
  const std::vector<DetectedTimer>& Found() const { return found_; }
  // Ports that could not be opened, with the first failure.
  const std::vector<std::string>& Unopened() const { return unopened_; }

 private:
  struct PortState {
    std::string Name;
    std::size_t Step = 0;  // the probe being listened to
    bool Sent = false;     // its bytes went out
    uint32_t StepAt = 0;   // when they went out
    std::optional<SerialSettings> Settings;
    LineAssembler Lines{"\n"};
    std::optional<TimerKind> Answered;
    std::vector<std::string> Replies;  // of the probe that was answered
    bool Done = false;
    bool Failed = false;
    bool Listening = false;
    std::size_t ListenTurn = 0;
    uint32_t TurnAt = 0;
  };
  void Line(PortState& port, const std::string& text);
  void Finish(PortState& port);
  bool Reopen(ProbePorts& ports, std::size_t index, const SerialSettings& settings);
  void TickProbe(ProbePorts& ports, std::size_t index, uint32_t now);
  void TickListen(ProbePorts& ports, std::size_t index, uint32_t now);

  std::vector<ProbeStep> plan_;
  std::vector<SerialSettings> listening_;
  std::vector<PortState> ports_;
  std::vector<DetectedTimer> found_;
  std::vector<std::string> unopened_;
  uint32_t started_ = 0;
  uint32_t listenMs_ = 0;
  uint32_t listenUntil_ = 0;
};

}  // namespace velmora
