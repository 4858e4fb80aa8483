// The race controller's timer steps, without the window: Start runs the
// start devices and opens the timer port, Stop closes it, and every received
// line is parsed into the heat on show. The main window calls these and then
// does the rest (pictures, buttons, automatic progression, refresh).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "notifier.h"
#include "race_random.h"
#include "race_types.h"
#include "start_devices.h"
#include "timer_link.h"
#include "timer_protocols.h"
#include "timer_reader.h"
#include "timer_session.h"

namespace velmora {

inline constexpr const char* kNoTimerMessage = "No Electronic Timer configured";

class TimerControl {
 public:
  TimerControl(RaceState& race, RaceRandom& random, TimerLink& link, PortOutput& port, Clock& clock,
               Notifier& notifier);

  // Whether the timer is controlled (TimerSession) and the preferences that
  // decide it: the later kinds always are, the first four only when the
  // operator asks for it. A Start that is not controlled runs exactly as
  // without this: devices, port, the SmartLine start command.
  void SetSettings(const TimerControlSettings& settings) { settings_ = settings; }
  const TimerControlSettings& Settings() const { return settings_; }
  bool Controlled() const { return IsControlled(race_.TimerKind, settings_); }

  // True from Start until the next timer line that ends the wait, or Stop.
  bool TimerRunning() const { return running_; }

  // True from Start until the first recording from the timer, or Stop: the
  // port stays open between heats, and a later result line (a car pushed
  // through the gate, a repeated result) must not record into whatever heat
  // is on show.
  bool RecordingArmed() const { return armed_; }

  // Sets TimerRunning, arms one recording, runs the light tree and the
  // solenoid (blocking), then opens TimerPort, or tells the user that no
  // timer is configured, and sends the kind's start command (SmartLine's). A port that
  // cannot be opened undoes the start completely, as Stop does (TimerRunning
  // false, not armed), and throws SerialPortError, so the caller keeps its
  // buttons as they were and the next click starts again.
  //
  // A controlled Start opens the port first and hands the heat to the
  // session; Tick then identifies the timer, prepares it, runs the start
  // devices and releases the gate.
  void Start();

  // Clears TimerRunning, disarms and closes the port.
  void Stop();

  // A line from the link: parsed into the race; it records the heat on show
  // only while armed, and a recording disarms. A line that changed nothing
  // (EndsTheWait false: no result, not armed, no time above zero) leaves
  // TimerRunning as it was, and a refused heat stays armed; any other line
  // clears TimerRunning. The port stays open.
  //
  // While controlled, the session reads the timer's answers to its commands
  // (they hold no result), and the later kinds' lines are collected by the
  // reader: one car a line, the heat recorded when it is complete.
  TimerLineEffect LineReceived(const std::string& line);

  // The times `line` would record now, without changing anything: read as
  // LineReceived would read it (for a controlled later kind, after the
  // lines before it); nothing when it would record nothing.
  std::optional<std::vector<Currency>> TimesTheLineWouldRecord(const std::string& line) const;

  // Moves a controlled heat on; call it about every 50 ms while Ticking. A
  // recording it made (a heat whose last car never came, an overdue heat)
  // is returned, to be handled as a line's effect. It tells the operator
  // what an overdue heat came to.
  std::optional<TimerLineEffect> Tick();
  bool Ticking() const { return controlled_; }
  const TimerSession& Session() const { return session_; }

 private:
  TimerLineEffect AfterLine(TimerLineEffect effect, uint32_t now);
  RaceState& race_;
  RaceRandom& random_;
  TimerLink& link_;
  PortOutput& port_;
  Clock& clock_;
  Notifier& notifier_;
  bool running_ = false;
  bool armed_ = false;
  TimerControlSettings settings_;
  bool controlled_ = false;  // this Start is controlled
  TimerSession session_;
  TimerLineReader reader_;
  std::optional<uint32_t> lateUntil_;  // the wait for a car after the timer's end mark
  bool ticking_ = false;               // a tick is running further up the stack
};

}  // namespace velmora
