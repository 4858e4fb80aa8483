// Talking to a timer that takes commands, one heat at a time: identify it
// when the port opens, then before each heat wait until the crowd could read
// the last result, clear and set the lane masks, reset it with the gate
// closed, run the start devices and release the gate through the timer, and
// when the heat is overdue make the timer send its results. Plain C++ over
// the TimerLink and Clock interfaces; TimerControl drives it with the lines
// that arrive and with regular ticks.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "notifier.h"
#include "race_types.h"
#include "start_devices.h"
#include "timer_kinds.h"
#include "timer_link.h"

namespace velmora {

// The operator's choices about timer control (the preferences).
struct TimerControlSettings {
  // Control the first four kinds too (FastTrack K/Q read as "MicroWizard",
  // the Champ read as "SmartLine"); the later kinds are always controlled.
  bool ControlFirstKinds = false;
  // Seconds after the start at which a heat without a result is overdue;
  // 0 or less: never.
  int32_t OverdueSeconds = 15;
};

// Whether Velmora talks to a timer of `kind` beyond the first four kinds'
// own behaviour.
bool IsControlled(TimerKind kind, const TimerControlSettings& settings);

// The texts the operator reads.
std::string TimerNotAnsweringMessage(const std::string& port, TimerKind kind);
inline constexpr const char* kCloseGateMessage =
    "Close the start gate: the timer is reset for the next heat only while the gate is closed.";
std::string OverdueForcedMessage(int32_t seconds);
std::string OverdueNoForceMessage(int32_t seconds);
std::string OverdueNoResultMessage(int32_t seconds);

// What the session waits for (shown to the operator).
enum class SessionPhase : uint8_t {
  kIdle,         // nothing to do; results are read
  kSettling,     // the port just opened: the timer gets time to start
  kProbing,      // asked who it is
  kHolding,      // the last result stays on the timer's display a little
  kPreparing,    // masks and reset, one command at a time
  kWaitingGate,  // the gate must close before the reset
  kStarting,     // start devices and release next
  kRunning,      // the heat is on: only results now
  kForcing,      // the heat was overdue: the timer was told to send results
};

class TimerSession {
 public:
  // Times the session keeps, in milliseconds.
  static constexpr uint32_t kCommandGapMs = 100;
  static constexpr uint32_t kGatePollMs = 500;
  static constexpr uint32_t kDisplayHoldMs = 10000;
  static constexpr uint32_t kForceAnswerMs = 3000;

  TimerSession(TimerLink& link, Notifier& notifier);

  // A Start at `now` for the heat on show: `portOpened` when the port
  // opened for it (the timer is asked who it is again); the heat is overdue
  // `overdueSeconds` after the release (never when 0 or less).
  void Begin(const RaceState& race, bool portOpened, int32_t overdueSeconds, uint32_t now);
  // Stop, or the port closed: forget the timer.
  void End();

  SessionPhase Phase() const { return phase_; }
  // The timer answered its probe since the port opened.
  bool Identified() const { return identified_; }
  // What the timer said its model is, from its answer ("FastTrack K3").
  const std::string& Model() const { return model_; }
  // The gate as last read; none when unknown.
  std::optional<bool> GateClosed() const { return gateClosed_; }

  // Every line from the timer: the answers to the session's commands are
  // read here (its name, the gate, its lane count). Results are not: every
  // line also goes to the results, so a heat run while the timer is being
  // prepared is not lost.
  void Observe(const std::string& line, uint32_t now);

  // What the tick asks of the race controller.
  enum class Due : uint8_t {
    kNothing,
    kStartDevices,  // run the start devices now, then call Released
    kOverdue,       // the heat is overdue and the timer cannot be made to answer
    kForceExpired,  // the timer was told to send its results and the wait is over
  };
  Due Tick(uint32_t now);
  // The start devices ran: release the gate through the timer, arm it, and
  // count the time to overdue from `now`.
  void Released(uint32_t now);
  // A result was recorded at `now` (the display hold counts from it).
  void ResultRecorded(uint32_t now);

 private:
  struct Step {
    // A command; the gate must be closed; the heat's masks and reset are
    // planned (after the set-up told the timer's lane count).
    enum class Kind : uint8_t { kSend, kGateClosed, kPlanHeat } Type = Kind::kSend;
    std::string Bytes;
  };
  void Send(std::string_view command);
  void Prepare(uint32_t now);
  void PlanHeat();
  Due NextStep(uint32_t now);
  // The probe's time is over: identified, or told as not answering.
  void ProbeDone(uint32_t now);
  // Waiting for a closed gate: asks, tells the operator once, asks again.
  void WaitForGate(uint32_t now);

  TimerLink& link_;
  Notifier& notifier_;
  const TimerKindRow* row_ = nullptr;
  TimerKind kind_ = TimerKind::NoTimer;
  std::string port_;
  int32_t overdueSeconds_ = 15;
  std::vector<int32_t> cars_;
  int32_t raceLanes_ = 0;

  SessionPhase phase_ = SessionPhase::kIdle;
  uint32_t until_ = 0;  // the phase's own deadline
  std::deque<Step> steps_;
  bool identified_ = false;
  bool silent_ = false;  // the timer did not answer: no more commands
  std::string lastSent_;
  std::optional<uint32_t> overdueAt_;
  std::string model_;
  std::vector<std::string> probeReplies_;
  std::optional<int32_t> timerLanes_;
  std::optional<bool> gateClosed_;
  bool gateAsked_ = false;
  bool gateToldOpen_ = false;
  bool haveResult_ = false;
  uint32_t resultAt_ = 0;
  DecoderMemory replies_;
};

}  // namespace velmora
