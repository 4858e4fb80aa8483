/*
 * Drives one heat's timer from start to result for the main window. An uncontrolled Start runs the
 * start devices, opens the link and sends the kind's start command, and each line is parsed
 * straight into the race. A controlled Start only opens the link and hands the heat to
 * TimerSession, whose Tick later asks for the start devices, while TimerLineReader collects the
 * lines. Both paths share running_ and armed_: a recording disarms, and a line that ends the wait
 * clears running_.
 */
#include "timer_control.h"

#include "timer_line_outcome.h"

namespace velmora {

TimerControl::TimerControl(RaceState& race, RaceRandom& random, TimerLink& link, PortOutput& port,
                           Clock& clock, Notifier& notifier)
    : race_(race),
      random_(random),
      link_(link),
      port_(port),
      clock_(clock),
      notifier_(notifier),
      session_(link, notifier) {}

namespace {

// How long a heat whose end mark came waits for a car the timer may still
// report after it.
constexpr uint32_t kLateLaneMs = 500;

}  // namespace

void TimerControl::Start() {
  running_ = true;
  armed_ = true;
  controlled_ = false;
  if (Controlled() && !race_.TimerPort.empty()) {
    const TimerKindRow& row = TimerKindInfo(race_.TimerKind);
    // Read before Open, so the session learns whether this Start opened the port (true) or found
    // it still open from an earlier heat.
    const bool wasOpen = link_.IsOpen();
    try {
      link_.Open(race_.TimerPort, row);
    } catch (const SerialPortError&) {
      // Stop runs while controlled_ is still false, so no session is ended for a heat that never
      // began.
      Stop();
      throw;
    }
    controlled_ = true;
    if (reader_.Kind() != race_.TimerKind)
      reader_.SetKind(race_.TimerKind);
    reader_.StartHeat();
    reader_.SetJoinEchoSplitLines(true);
    lateUntil_.reset();
    // No start devices run here; the session asks for them through Tick (kStartDevices) once the
    // timer is ready.
    session_.Begin(race_, !wasOpen, settings_.OverdueSeconds, clock_.Milliseconds());
    return;
  }
  RunStartSequence(race_, port_, clock_);
  const TimerKindRow& kind = TimerKindInfo(race_.TimerKind);
  if (!race_.TimerPort.empty() && race_.TimerKind != TimerKind::NoTimer) {
    try {
      link_.Open(race_.TimerPort, kind);  // stays open under its first name until Stop
    } catch (const SerialPortError&) {
      // A start that looks ready but is not would lose the next heat.
      Stop();
      throw;
    }
  } else {
    notifier_.Inform(kNoTimerMessage);
  }
  if (!kind.StartCommand.empty())
    link_.Send(std::string(kind.StartCommand));
}

void TimerControl::Stop() {
  running_ = false;
  armed_ = false;
  link_.Close();
  if (controlled_) {
    session_.End();
    reader_.StartHeat();
    lateUntil_.reset();
    controlled_ = false;
  }
}

TimerLineEffect TimerControl::AfterLine(TimerLineEffect effect, uint32_t now) {
  if (effect == TimerLineEffect::kRecorded) {
    armed_ = false;
    // The phase is read before ResultRecorded is told of the result, so the forced message follows
    // the phase the heat was recorded in.
    const bool forced = session_.Phase() == SessionPhase::kForcing;
    session_.ResultRecorded(now);
    lateUntil_.reset();
    if (forced)
      notifier_.Inform(OverdueForcedMessage(settings_.OverdueSeconds));
  } else if (reader_.AwaitingLateLanes()) {
    // The deadline is set by the first such line and not pushed back by later ones: a first line
    // at 1000 ms lets Tick record what came at 1500 ms or later.
    if (!lateUntil_)
      lateUntil_ = now + kLateLaneMs;
  }
  if (EndsTheWait(effect))
    running_ = false;
  return effect;
}

std::optional<TimerLineEffect> TimerControl::Tick() {
  // A nested call, from something this tick runs further up the stack, does nothing; Done clears
  // the flag on every return or throw.
  if (!controlled_ || ticking_)
    return std::nullopt;
  ticking_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{ticking_};
  const uint32_t now = clock_.Milliseconds();
  // The signed difference stays right across the clock's wrap: lateUntil_ 4294967000 and now 10
  // give 306, so the deadline counts as passed.
  if (lateUntil_ && static_cast<int32_t>(now - *lateUntil_) >= 0) {
    lateUntil_.reset();
    return AfterLine(reader_.RecordWhatCame(race_, armed_, random_, notifier_), now);
  }
  const TimerSession::Due due = session_.Tick(now);
  switch (due) {
    case TimerSession::Due::kNothing:
      break;
    case TimerSession::Due::kStartDevices:
      RunStartSequence(race_, port_, clock_);
      // Released gets the time after the blocking sequence, not `now`.
      session_.Released(clock_.Milliseconds());
      break;
    case TimerSession::Due::kOverdue:
    case TimerSession::Due::kForceExpired: {
      const bool forced = due == TimerSession::Due::kForceExpired;
      const TimerLineEffect effect = reader_.RecordWhatCame(race_, armed_, random_, notifier_);
      if (effect == TimerLineEffect::kRecorded) {
        armed_ = false;
        session_.ResultRecorded(now);
        notifier_.Inform(forced ? OverdueForcedMessage(settings_.OverdueSeconds)
                                : OverdueNoForceMessage(settings_.OverdueSeconds));
        if (EndsTheWait(effect))
          running_ = false;
        return effect;
      }
      // kNoTimeAboveZero gets no message; on every path that recorded nothing, running_ is left as
      // it was.
      if (effect != TimerLineEffect::kNoTimeAboveZero)
        notifier_.Inform(OverdueNoResultMessage(settings_.OverdueSeconds));
      // kNoResult gives the caller nothing to handle; any other effect is returned as a line's
      // effect would be.
      return effect == TimerLineEffect::kNoResult ? std::nullopt : std::optional(effect);
    }
  }
  return std::nullopt;
}

std::optional<std::vector<Currency>> TimerControl::TimesTheLineWouldRecord(
    const std::string& line) const {
  // A controlled reader answers in the light of the lines it already holds.
  if (controlled_)
    return reader_.TimesIfRecorded(race_, line);
  return TimesALineWouldRecord(race_, line);
}

TimerLineEffect TimerControl::LineReceived(const std::string& line) {
  if (controlled_) {
    const uint32_t now = clock_.Milliseconds();
    // The session sees every line first, for the answers to its own commands, and then the reader
    // collects it.
    session_.Observe(line, now);
    return AfterLine(reader_.Line(race_, line, armed_, random_, notifier_), now);
  }
  TimerLineEffect effect = ParseTimerLine(race_, line, armed_, random_, notifier_);
  if (effect == TimerLineEffect::kRecorded)
    armed_ = false;
  if (EndsTheWait(effect))
    running_ = false;
  return effect;
}

}  // namespace velmora
