/*
 * Drives a command-taking timer through one heat at a time as a phase machine that the caller
 * advances with Tick and feeds with Observe. Begin either starts the settle-and-probe path, where
 * the timer's replies decide whether it is identified or marked silent, or goes straight to
 * Prepare, which may first hold the last result on the display. Preparation is a queue of steps
 * (commands sent 100 ms apart, a closed-gate wait, and a planning step that expands into masks,
 * gate check and reset) drained by NextStep; an empty queue means the start devices are due.
 * Released arms the timer and starts the overdue clock, and ResultRecorded or the overdue and
 * force deadlines return the session to idle.
 */
#include "timer_session.h"

#include <algorithm>
#include <cctype>

namespace velmora {
namespace {

// Whether `now` has reached `at` on the wrapping millisecond clock.
bool Reached(uint32_t now, uint32_t at) {
  // The difference is read as signed so a deadline just past the 32-bit wrap still counts: at =
  // 0xFFFFFFF0 and now = 5 give 21, so reached, while now = 0xFFFFFFE0 gives -16, not yet.
  return static_cast<int32_t>(now - at) >= 0;
}

// Singular only for exactly 1: 1 gives "1 second", while 15 and 0 give "15 seconds" and "0
// seconds".
std::string Seconds(int32_t seconds) {
  return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

}  // namespace

// NoTimer is never controlled; any other kind is when its row says so by default, or when the
// operator's setting is on and the kind's command set accepts commands.
bool IsControlled(TimerKind kind, const TimerControlSettings& settings) {
  const TimerKindRow& row = TimerKindInfo(kind);
  if (kind == TimerKind::NoTimer)
    return false;
  return row.ControlledByDefault || (settings.ControlFirstKinds && row.Commands.Accepts());
}

std::string TimerNotAnsweringMessage(const std::string& port, TimerKind kind) {
  return "The timer on " + port + " did not answer as a " + TimerListName(kind) +
         " timer. Velmora still records what it sends, but sends it no more commands until the "
         "port is opened again.";
}

std::string OverdueForcedMessage(int32_t seconds) {
  return "The heat was overdue: the timer had sent no result " + Seconds(seconds) +
         " after the start, so Velmora made it send its results. Lanes without a time count as "
         "not finished.";
}

std::string OverdueNoForceMessage(int32_t seconds) {
  return "The heat was overdue: " + Seconds(seconds) +
         " after the start the lanes without a time were recorded as not finished.";
}

std::string OverdueNoResultMessage(int32_t seconds) {
  return "The heat is overdue: the timer has sent no result " + Seconds(seconds) +
         " after the start. Check the timer, then run the heat again or type its times.";
}

TimerSession::TimerSession(TimerLink& link, Notifier& notifier)
    : link_(link), notifier_(notifier) {}

void TimerSession::Begin(const RaceState& race, bool portOpened, int32_t overdueSeconds,
                         uint32_t now) {
  overdueSeconds_ = overdueSeconds;
  // Computed before row_ and kind_ are overwritten: true on the first Begin after construction or
  // End, or when the race names another kind, and then everything learned about the old timer is
  // forgotten below.
  const bool otherKind = row_ == nullptr || kind_ != race.TimerKind;
  row_ = &TimerKindInfo(race.TimerKind);
  kind_ = race.TimerKind;
  port_ = race.TimerPort;
  cars_.clear();
  // Round and heat are 1-based; when either is out of range cars_ stays empty, so PlanHeat treats
  // every lane as empty and masks it.
  if (race.CurrentRound >= 1 && race.CurrentRound <= static_cast<int32_t>(race.Rounds.size())) {
    const auto& heats = race.Rounds[static_cast<std::size_t>(race.CurrentRound - 1)].Heats;
    if (race.CurrentHeat >= 1 && race.CurrentHeat <= static_cast<int32_t>(heats.size()))
      cars_ = heats[static_cast<std::size_t>(race.CurrentHeat - 1)].LaneCars;
  }
  raceLanes_ = race.LaneCount;
  steps_.clear();
  replies_ = {};
  gateAsked_ = false;
  gateToldOpen_ = false;
  overdueAt_.reset();
  if (portOpened || otherKind) {
    identified_ = false;
    silent_ = false;
    model_.clear();
    timerLanes_.reset();
    gateClosed_.reset();
    haveResult_ = false;
  }
  const TimerCommandSet& commands = row_->Commands;
  // Only a kind with a probe command takes the settle-and-probe path, and only once per port:
  // after identification or a silent verdict, later Begins go straight to Prepare.
  if (!identified_ && !silent_ && !commands.Probe.empty()) {
    if (!commands.PreProbe.empty())
      link_.Send(std::string(commands.PreProbe));
    probeReplies_.clear();
    phase_ = SessionPhase::kSettling;
    // Observe ignores everything the timer says while settling; Tick sends the probe when SettleMs
    // has passed.
    until_ = now + static_cast<uint32_t>(commands.SettleMs);
    return;
  }
  Prepare(now);
}

void TimerSession::End() {
  phase_ = SessionPhase::kIdle;
  steps_.clear();
  identified_ = false;
  silent_ = false;
  haveResult_ = false;
  overdueAt_.reset();
  row_ = nullptr;
}

// lastSent_ keeps the command without its line end so Observe can compare it with the kind's Reset
// or LaneCountQuery strings.
void TimerSession::Send(std::string_view command) {
  lastSent_ = std::string(command);
  link_.Send(std::string(command) + std::string(row_->Commands.LineEnd));
}

void TimerSession::Prepare(uint32_t now) {
  // Example: a result at 20000 ms with the 10000 ms hold keeps the session holding until 30000
  // even when Begin comes at 25000; Tick then calls Prepare again, which passes this check.
  if (haveResult_ && !Reached(now, resultAt_ + kDisplayHoldMs)) {
    // The crowd reads the last heat on the timer's own display first.
    phase_ = SessionPhase::kHolding;
    until_ = resultAt_ + kDisplayHoldMs;
    return;
  }
  // Masks and reset are planned only when this step reaches the front, so a lane count answered by
  // set-up steps queued ahead of it is already known.
  steps_.push_back({Step::Kind::kPlanHeat, {}});
  phase_ = SessionPhase::kPreparing;
  until_ = now;
}

void TimerSession::PlanHeat() {
  // A silent timer gets no commands; with nothing queued NextStep goes to starting.
  if (silent_)
    return;
  const TimerCommandSet& c = row_->Commands;
  // A lane has a car only when it is within the race's lanes and the heat's list and holds a
  // nonzero car.
  auto hasCar = [&](int lane) {
    return lane <= raceLanes_ && static_cast<std::size_t>(lane) <= cars_.size() &&
           cars_[static_cast<std::size_t>(lane - 1)] != 0;
  };
  // Lanes the timer has beyond the race's are masked too when it told how
  // many it has.
  const int lanes = std::min<int>(c.MaskLanes, std::max(raceLanes_, timerLanes_.value_or(0)));
  // Example for lanes: MaskLanes 8, a 4-lane race and a timer that reported 6 give 6 lanes, so
  // lanes 5 and 6 are masked; without a reported count only 4 are. Each masked lane's character is
  // MaskFirstLane + lane - 1.
  if (c.Mask == LaneMaskStyle::EachLane) {
    if (!c.UnmaskAll.empty())
      steps_.push_back({Step::Kind::kSend, std::string(c.UnmaskAll)});
    for (int lane = 1; lane <= lanes; ++lane) {
      if (!hasCar(lane)) {
        steps_.push_back({Step::Kind::kSend, std::string(c.MaskPrefix) +
                                                 static_cast<char>(c.MaskFirstLane + lane - 1) +
                                                 std::string(c.MaskSuffix)});
      }
    }
  } else if (c.Mask == LaneMaskStyle::LanesInUse) {
    // One command whose payload byte is 0x40 plus a bit per lane with a car, lane 1 lowest: cars
    // in lanes 1 and 3 only give bits 5 and the byte 0x45.
    int bits = 0;
    for (int lane = 1; lane <= lanes; ++lane)
      bits |= hasCar(lane) ? 1 << (lane - 1) : 0;
    steps_.push_back(
        {Step::Kind::kSend,
         std::string(c.MaskPrefix) + static_cast<char>(0x40 + bits) + std::string(c.MaskSuffix)});
  }
  // Queued before the reset so the reset goes out only after the gate was seen closed, reported
  // unknown, or gave no answer.
  if (!c.GateQuery.empty())
    steps_.push_back({Step::Kind::kGateClosed, {}});
  if (!c.Reset.empty())
    steps_.push_back({Step::Kind::kSend, std::string(c.Reset)});
}

// A send step is removed when sent; a gate step stays at the front until WaitForGate or Observe
// removes it.
TimerSession::Due TimerSession::NextStep(uint32_t now) {
  if (steps_.empty()) {
    phase_ = SessionPhase::kStarting;
    return Due::kStartDevices;
  }
  const Step step = steps_.front();
  if (step.Type == Step::Kind::kPlanHeat) {
    steps_.pop_front();
    PlanHeat();
    // The first planned step runs in this same call instead of waiting a tick.
    return NextStep(now);
  }
  if (step.Type == Step::Kind::kSend) {
    steps_.pop_front();
    Send(step.Bytes);
    until_ = now + kCommandGapMs;
    return Due::kNothing;
  }
  // Anything else at the front is a gate step: ask, then give Observe ReplyMs to record the
  // answer.
  Send(row_->Commands.GateQuery);
  gateAsked_ = true;
  phase_ = SessionPhase::kWaitingGate;
  until_ = now + static_cast<uint32_t>(row_->Commands.ReplyMs);
  return Due::kNothing;
}

// Runs when the probe's ReplyMs wait ends; with no matching reply the timer is silent for this
// port and the session skips to starting.
void TimerSession::ProbeDone(uint32_t now) {
  if (!identified_) {
    silent_ = true;
    notifier_.Inform(TimerNotAnsweringMessage(port_, kind_));
    phase_ = SessionPhase::kStarting;
    return;
  }
  model_ = AnsweringModelName(kind_, probeReplies_);
  const TimerCommandSet& c = row_->Commands;
  // Prepare may leave the session holding with an empty queue; either way the commands pushed to
  // the front below run before the planning step.
  Prepare(now);
  // Once a port: the set-up and the lane count come before the heat.
  if (!c.LaneCountQuery.empty())
    steps_.push_front({Step::Kind::kSend, std::string(c.LaneCountQuery)});
  // Pushed last so it ends up first: set-up, then lane-count query, then the heat plan.
  if (!c.Setup.empty())
    steps_.push_front({Step::Kind::kSend, std::string(c.Setup)});
}

void TimerSession::WaitForGate(uint32_t now) {
  if (gateAsked_) {
    // No reply within ReplyMs: the gate step is dropped and preparation goes on at once.
    if (Reached(now, until_)) {
      // No answer: the timer cannot tell; the heat goes on.
      gateAsked_ = false;
      steps_.pop_front();
      phase_ = SessionPhase::kPreparing;
      until_ = now;
    }
  } else if (gateClosed_.value_or(true)) {
    // An unknown gate counts as closed, so only a gate read as open holds up the reset.
    steps_.pop_front();
    phase_ = SessionPhase::kPreparing;
    until_ = now + kCommandGapMs;
  } else if (!gateToldOpen_) {
    // The operator is told once per Begin; until_ = now starts the poll interval from here.
    gateToldOpen_ = true;
    notifier_.Inform(kCloseGateMessage);
    until_ = now;
  } else if (Reached(now, until_ + kGatePollMs)) {
    // Asks again kGatePollMs after the last answer or message, then waits ReplyMs as before.
    Send(row_->Commands.GateQuery);
    gateAsked_ = true;
    until_ = now + static_cast<uint32_t>(row_->Commands.ReplyMs);
  }
}

TimerSession::Due TimerSession::Tick(uint32_t now) {
  switch (phase_) {
    case SessionPhase::kIdle:
      break;
    case SessionPhase::kSettling:
      if (Reached(now, until_)) {
        Send(row_->Commands.Probe);
        phase_ = SessionPhase::kProbing;
        until_ = now + static_cast<uint32_t>(row_->Commands.ReplyMs);
      }
      break;
    case SessionPhase::kProbing:
      if (Reached(now, until_))
        ProbeDone(now);
      break;
    case SessionPhase::kHolding:
      if (Reached(now, until_))
        Prepare(now);
      break;
    case SessionPhase::kPreparing:
      if (Reached(now, until_))
        return NextStep(now);
      break;
    case SessionPhase::kWaitingGate:
      WaitForGate(now);
      break;
    case SessionPhase::kStarting:
      // Returned on every tick until the caller calls Released.
      return Due::kStartDevices;
    case SessionPhase::kRunning:
      // overdueAt_ is set only by Released with positive overdue seconds, so otherwise a running
      // heat never goes overdue.
      if (overdueAt_ && Reached(now, *overdueAt_)) {
        overdueAt_.reset();
        // A kind with a Force command that still answers is made to send its results and given
        // kForceAnswerMs; otherwise the caller hears of the overdue heat at once.
        if (!row_->Commands.Force.empty() && !silent_) {
          Send(row_->Commands.Force);
          phase_ = SessionPhase::kForcing;
          until_ = now + kForceAnswerMs;
        } else {
          phase_ = SessionPhase::kIdle;
          return Due::kOverdue;
        }
      }
      break;
    case SessionPhase::kForcing:
      if (Reached(now, until_)) {
        phase_ = SessionPhase::kIdle;
        return Due::kForceExpired;
      }
      break;
  }
  return Due::kNothing;
}

void TimerSession::Released(uint32_t now) {
  const TimerCommandSet& c = row_->Commands;
  // Release goes only to an answering timer, Arm even to a silent one.
  if (!c.Release.empty() && !silent_)
    Send(c.Release);
  // The arming command is what the kind is sent at every start anyway.
  if (!c.Arm.empty())
    Send(c.Arm);
  phase_ = SessionPhase::kRunning;
  // Example: 15 overdue seconds and a release at 40000 ms make the heat overdue at 55000.
  if (overdueSeconds_ > 0)
    overdueAt_ = now + static_cast<uint32_t>(overdueSeconds_) * 1000u;
}

void TimerSession::ResultRecorded(uint32_t now) {
  haveResult_ = true;
  resultAt_ = now;
  // The display hold counts from now, and no overdue check follows.
  overdueAt_.reset();
  // A heat that came while the timer was being prepared is over: resetting
  // the timer now would only blank its display.
  steps_.clear();
  gateAsked_ = false;
  phase_ = SessionPhase::kIdle;
}

// Only answers while probing, holding, preparing, waiting for the gate or starting are read here.
void TimerSession::Observe(const std::string& line, uint32_t now) {
  switch (phase_) {
    case SessionPhase::kIdle:
    case SessionPhase::kRunning:
    case SessionPhase::kForcing:
    case SessionPhase::kSettling:  // what a timer says while it starts is no answer
      return;
    default:
      break;
  }
  const std::string text = CleanTimerLine(line);
  TimerReading reading;
  // replies_ persists across lines until the next Begin; a kind without a decoder yields an empty
  // reading.
  if (row_->Decode != nullptr)
    reading = row_->Decode(text, replies_);
  const TimerCommandSet& c = row_->Commands;
  // Kinds with a lane-count query accept a count only while that query was the last command sent,
  // so numbers in other replies are not mistaken for it.
  if (reading.LaneCount && (c.LaneCountQuery.empty() || lastSent_ == c.LaneCountQuery))
    timerLanes_ = reading.LaneCount;
  if (phase_ == SessionPhase::kProbing) {
    probeReplies_.push_back(text);
    // Every reply is kept for the model name; one match is enough and later lines do not undo it.
    identified_ = identified_ || ProbeReplyMatches(text, c.ProbeReply);
    return;
  }
  // A gate reading that comes unasked falls through to the reset check below.
  if (gateAsked_ && (reading.GateClosed || reading.GateUnknown)) {
    gateAsked_ = false;
    if (reading.GateUnknown) {
      gateClosed_.reset();
      // The timer cannot tell, so the gate step is dropped as if answered and preparation goes on.
      if (phase_ == SessionPhase::kWaitingGate && !steps_.empty()) {
        steps_.pop_front();
        phase_ = SessionPhase::kPreparing;
        until_ = now;
      }
    } else {
      gateClosed_ = reading.GateClosed;
      // WaitForGate decides on the next tick; an open gate restarts its poll wait from now.
      until_ = now;
    }
  } else if (c.ResetNeedsClosedGate && lastSent_ == c.Reset && reading.GateClosed == false &&
             phase_ == SessionPhase::kPreparing) {
    // The timer refused the reset: the gate is open. Wait for it, then
    // reset again.
    gateClosed_ = false;
    // Pushed in reverse so the gate wait comes first and the reset is sent again only after the
    // gate closes.
    steps_.push_front({Step::Kind::kSend, std::string(c.Reset)});
    steps_.push_front({Step::Kind::kGateClosed, {}});
  }
}

}  // namespace velmora
