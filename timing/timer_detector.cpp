/*
 * Finds which timer sits on which port by running every port through the same probe plan side by
 * side. Tick moves each port's PortState on: it sends a step's bytes once the step's time is
 * reached, then waits ListenMs for replies fed in through Received, and a matching reply ends that
 * port with a DetectedTimer. Ports where nothing answered may then listen for result lines,
 * turning through ListeningSettings until a shared deadline passes or any timer is found. Start
 * must come before Tick, and Tick closes each port that finishes without a failure.
 */
#include "timer_detector.h"

#include <algorithm>

#include "timer_lines.h"

namespace velmora {
namespace {

// How long each probe's answers are waited for. The timers answer within a
// few hundred milliseconds.
constexpr uint32_t kProbeListenMs = 400;

// True once `now` is at or past `at`, even when the 32-bit millisecond count rolled over between
// them.
bool Reached(uint32_t now, uint32_t at) {
  return static_cast<int32_t>(now - at) >= 0;
}

// A kind can be asked only when it has both a probe and a reply to match.
bool Probed(const TimerKindRow& row) {
  return !row.Commands.Probe.empty() && !row.Commands.ProbeReply.empty();
}

// The kinds found by listening: no probe, but a decoder of their results.
bool Listened(const TimerKindRow& row) {
  return row.Kind != TimerKind::NoTimer && row.Commands.Probe.empty() && row.Decode != nullptr;
}

std::string ProbeBytes(const TimerKindRow& row) {
  const std::string end(row.Commands.LineEnd);
  // The line end goes both before and after the probe: LineEnd "\r" with Probe "v" gives "\rv\r",
  // and a kind with no line end sends its probe bare.
  return (end.empty() ? std::string() : end) + std::string(row.Commands.Probe) + end;
}

}  // namespace

std::vector<ProbeStep> DetectionPlan() {
  std::vector<SerialSettings> groups;
  for (const TimerKindRow& row : TimerKinds()) {
    if (Probed(row) && std::find(groups.begin(), groups.end(), row.Port) == groups.end())
      groups.push_back(row.Port);
  }
  std::vector<ProbeStep> plan;
  // `at` is the notional time at which a step would go out if each took exactly kProbeListenMs; it
  // runs on across groups.
  uint32_t at = 0;
  for (const SerialSettings& port : groups) {
    // Each distinct probe once, and when it went out (from the group's start).
    std::vector<std::pair<std::string, uint32_t>> sent;
    const uint32_t groupStart = at;
    auto add = [&](const std::string& bytes, uint32_t notBefore) {
      plan.push_back({port, bytes, notBefore, kProbeListenMs});
      at = std::max(at, notBefore) + kProbeListenMs;
    };
    for (const TimerKindRow& row : TimerKinds()) {
      if (!Probed(row) || row.Port != port)
        continue;
      const std::string bytes = ProbeBytes(row);
      auto same = [&](const auto& s) { return s.first == bytes; };
      if (std::find_if(sent.begin(), sent.end(), same) == sent.end()) {
        sent.emplace_back(bytes, at - groupStart);
        // NotBeforeMs 0: a first probe goes out as soon as the port reaches its step, since each
        // port works through the plan in order.
        add(bytes, 0);
      }
    }
    // A timer that restarts when the port opens answers only after its
    // settle time: asked again then, when its probe went out before.
    for (const TimerKindRow& row : TimerKinds()) {
      // Kinds with a PreProbe are left out, as are kinds without a settle time.
      if (!Probed(row) || row.Port != port || !row.Commands.PreProbe.empty() ||
          row.Commands.SettleMs <= 0) {
        continue;
      }
      const std::string bytes = ProbeBytes(row);
      const auto first =
          std::find_if(sent.begin(), sent.end(), [&](const auto& s) { return s.first == bytes; });
      const auto settle = static_cast<uint32_t>(row.Commands.SettleMs);
      // Only a probe that first went out before the settle time is repeated. If it was the third
      // distinct probe of a group starting at 0, it went out at 800 ms, so a repeat with
      // NotBeforeMs 2000 is added; raising first->second to 2000 keeps another kind with the same
      // bytes from adding it again.
      if (first != sent.end() && first->second < settle) {
        first->second = settle;  // once
        add(bytes, groupStart + settle);
      }
    }
  }
  return plan;
}

std::vector<SerialSettings> ListeningSettings() {
  // Distinct settings in table order, which is the order the listening turns follow.
  std::vector<SerialSettings> settings;
  for (const TimerKindRow& row : TimerKinds()) {
    if (Listened(row) && std::find(settings.begin(), settings.end(), row.Port) == settings.end())
      settings.push_back(row.Port);
  }
  return settings;
}

std::string FoundTimerMessage(const DetectedTimer& timer) {
  return "Found a " + timer.Model + " on " + timer.Port;
}

TimerDetector::TimerDetector(std::vector<std::string> ports)
    : plan_(DetectionPlan()), listening_(ListeningSettings()) {
  // Each port's position in this list is the index used with ProbePorts and Received.
  for (std::string& name : ports) {
    PortState state;
    state.Name = std::move(name);
    ports_.push_back(std::move(state));
  }
}

void TimerDetector::Start(ProbePorts& ports, uint32_t now, uint32_t listenMs) {
  started_ = now;
  listenMs_ = listenMs;
  // Each port sends the first step at once, since a NotBeforeMs of 0 is already reached.
  for (std::size_t i = 0; i < ports_.size(); ++i)
    TickProbe(ports, i, now);
}

bool TimerDetector::Reopen(ProbePorts& ports, std::size_t index, const SerialSettings& settings) {
  PortState& port = ports_[index];
  // Steps at the same settings share one open port, so the bytes it holds survive.
  if (port.Settings == settings)
    return true;
  if (!ports.Open(index, settings)) {
    // A failed port ends here and is never closed by Tick; its name is recorded only once, because
    // a done port gets no more ticks.
    port.Failed = true;
    port.Done = true;
    unopened_.push_back(port.Name);
    return false;
  }
  port.Settings = settings;
  // Bytes assembled at the old settings are dropped.
  port.Lines.Clear();
  return true;
}

void TimerDetector::Line(PortState& port, const std::string& line) {
  // Lines that come before the first Open, or after the port is done, are ignored.
  if (port.Done || !port.Settings)
    return;
  const std::string text = CleanTimerLine(line);
  if (text.empty())
    return;
  if (port.Listening) {
    for (const TimerKindRow& row : TimerKinds()) {
      if (!Listened(row) || row.Port != *port.Settings)
        continue;
      // A fresh memory for each line, so a kind counts as found only from a single line on its
      // own.
      DecoderMemory memory;
      const TimerReading reading = row.Decode(text, memory);
      if (!reading.Lanes.empty()) {
        found_.push_back({port.Name, row.Kind, std::string(row.ListName)});
        port.Done = true;
        return;
      }
    }
    return;
  }
  // Once a kind has answered, every later line of the step is kept for the model name.
  if (port.Answered) {
    port.Replies.push_back(text);
    return;
  }
  for (const TimerKindRow& row : TimerKinds()) {
    if (Probed(row) && row.Port == *port.Settings &&
        ProbeReplyMatches(text, row.Commands.ProbeReply)) {
      port.Answered = row.Kind;
      port.Replies.push_back(text);
      return;
    }
  }
}

// Out-of-range indexes are dropped; the time is unused.
void TimerDetector::Received(std::size_t index, std::string_view bytes, uint32_t) {
  if (index >= ports_.size())
    return;
  PortState& port = ports_[index];
  for (const std::string& line : port.Lines.Append(bytes))
    Line(port, line);
}

void TimerDetector::Finish(PortState& port) {
  // The answer's last line may have come without a line end.
  if (std::optional<std::string> rest = port.Lines.TakePending())
    Line(port, *rest);
  // Only an answered port ends here; a port with no answer goes on to the next step.
  if (port.Answered && !port.Done) {
    found_.push_back({port.Name, *port.Answered, AnsweringModelName(*port.Answered, port.Replies)});
    port.Done = true;
  }
}

void TimerDetector::TickProbe(ProbePorts& ports, std::size_t index, uint32_t now) {
  PortState& port = ports_[index];
  // Several steps can pass in one tick but at most one send: a finished step falls through to the
  // next, which is sent at once if its time has come.
  while (!port.Done && port.Step < plan_.size()) {
    const ProbeStep& step = plan_[port.Step];
    if (!port.Sent) {
      if (!Reached(now, started_ + step.NotBeforeMs))
        return;
      if (!Reopen(ports, index, step.Port))
        return;
      ports.Send(index, step.Bytes);
      port.Sent = true;
      port.StepAt = now;
      return;
    }
    if (!Reached(now, port.StepAt + step.ListenMs))
      return;
    // The answers to this probe are in; a timer that answered is found.
    Finish(port);
    if (port.Done)
      return;
    ++port.Step;
    port.Sent = false;
  }
  if (port.Done)
    return;
  if (listenMs_ > 0 && !listening_.empty()) {
    if (!port.Listening) {
      port.Listening = true;
      port.ListenTurn = 0;
      port.TurnAt = now;
      // All ports share the listening deadline: the first port to start listening sets it and
      // later ones join it, unless it has already passed, in which case a new one begins.
      if (listenUntil_ == 0 || Reached(now, listenUntil_))
        listenUntil_ = now + listenMs_;
      // A failed open here marks the port done and failed, as in the probe steps.
      Reopen(ports, index, listening_[0]);
    }
    return;
  }
  // With no listening asked for, or no kind to listen for, the port ends with nothing found.
  port.Done = true;
}

void TimerDetector::TickListen(ProbePorts& ports, std::size_t index, uint32_t now) {
  PortState& port = ports_[index];
  // Listening ends with the first timer found: the car that was run down
  // the track has told where the timer is.
  if (Reached(now, listenUntil_) || !found_.empty()) {
    // The last line may lack its line end; it gets one last look before the port ends.
    if (std::optional<std::string> rest = port.Lines.TakePending())
      Line(port, *rest);
    port.Done = true;
    return;
  }
  // With one setting the port stays put; with more, it moves on every kListenTurnMs, wrapping from
  // the last setting to the first.
  if (listening_.size() > 1 && Reached(now, port.TurnAt + kListenTurnMs)) {
    port.ListenTurn = (port.ListenTurn + 1) % listening_.size();
    port.TurnAt = now;
    Reopen(ports, index, listening_[port.ListenTurn]);
  }
}

bool TimerDetector::Tick(ProbePorts& ports, uint32_t now) {
  for (std::size_t i = 0; i < ports_.size(); ++i) {
    if (ports_[i].Done)
      continue;
    if (ports_[i].Listening)
      TickListen(ports, i, now);
    else
      TickProbe(ports, i, now);
    // Closed once, on the tick it finished; a failed port was never opened.
    if (ports_[i].Done && !ports_[i].Failed)
      ports.Close(i);
  }
  return !Done();
}

bool TimerDetector::Done() const {
  // Also true for a detector with no ports.
  return std::all_of(ports_.begin(), ports_.end(), [](const PortState& p) { return p.Done; });
}

bool TimerDetector::Listening() const {
  return std::any_of(ports_.begin(), ports_.end(),
                     [](const PortState& p) { return p.Listening && !p.Done; });
}

}  // namespace velmora
