// The race controller's timer steps, without the window: Start runs the
// start devices and opens the timer port, Stop closes it, and every received
// line is parsed into the heat on show. The main window calls these and then
// does the rest (pictures, buttons, automatic progression, refresh).
#pragma once

#include <string>

#include "notifier.h"
#include "race_random.h"
#include "race_types.h"
#include "start_devices.h"
#include "timer_link.h"
#include "timer_protocols.h"

namespace velmora {

inline constexpr const char* kNoTimerMessage = "No Electronic Timer configured";

class TimerControl {
 public:
  TimerControl(RaceState& race, RaceRandom& random, TimerLink& link, PortOutput& port, Clock& clock,
               Notifier& notifier);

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
  void Start();

  // Clears TimerRunning, disarms and closes the port.
  void Stop();

  // A line from the link: parsed into the race; it records the heat on show
  // only while armed, and a recording disarms. A line that changed nothing
  // (EndsTheWait false: no result, not armed, no time above zero) leaves
  // TimerRunning as it was, and a refused heat stays armed; any other line
  // clears TimerRunning. The port stays open.
  TimerLineEffect LineReceived(const std::string& line);

 private:
  RaceState& race_;
  RaceRandom& random_;
  TimerLink& link_;
  PortOutput& port_;
  Clock& clock_;
  Notifier& notifier_;
  bool running_ = false;
  bool armed_ = false;
};

}  // namespace velmora
