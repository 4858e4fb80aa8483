// The timer control settings of the race day preferences, as the timer's
// control takes them. The preferences window stores them with QSettings
// under "Timer/Control" (off by default: the first four timer kinds run as
// they always have) and "Timer/OverdueSeconds" (15); race_preferences.h
// holds the keys. The main window reads them at every Start, so a change
// counts from the next heat.
#pragma once

#include "race_preferences.h"
#include "timer_session.h"

namespace velmora {

inline TimerControlSettings ControlSettingsOf(const RacePreferences& preferences) {
  return {.ControlFirstKinds = preferences.TimerControl,
          .OverdueSeconds = preferences.TimerOverdueSeconds};
}

inline TimerControlSettings LoadTimerControlSettings() {
  return ControlSettingsOf(LoadRacePreferences());
}

}  // namespace velmora
