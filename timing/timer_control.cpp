#include "timer_control.h"

namespace velmora {

TimerControl::TimerControl(RaceState& race, RaceRandom& random, TimerLink& link, PortOutput& port,
                           Clock& clock, Notifier& notifier)
    : race_(race), random_(random), link_(link), port_(port), clock_(clock), notifier_(notifier) {}

void TimerControl::Start() {
  running_ = true;
  armed_ = true;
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
}

TimerLineEffect TimerControl::LineReceived(const std::string& line) {
  TimerLineEffect effect = ParseTimerLine(race_, line, armed_, random_, notifier_);
  if (effect == TimerLineEffect::kRecorded)
    armed_ = false;
  if (EndsTheWait(effect))
    running_ = false;
  return effect;
}

}  // namespace velmora
