// The operator's preferences about timer control, kept with QSettings under
// "Timer/Control" (bool, off by default: the first four timer kinds run as
// they always have) and "Timer/OverdueSeconds" (int, 15: a heat without a
// result this long after its start is overdue; 0 never). The preferences
// window shows and changes them; the main window reads them at every Start.
#pragma once

#include <QSettings>
#include <QVariant>

#include "timer_session.h"

namespace velmora {

inline constexpr const char* kTimerControlKey = "Timer/Control";
inline constexpr const char* kTimerOverdueSecondsKey = "Timer/OverdueSeconds";

struct TimerPreferences {
  static constexpr int kDefaultOverdueSeconds = 15;
  static constexpr int kMaxOverdueSeconds = 3600;
  bool Control = false;  // "Control the timer"
  int OverdueSeconds = kDefaultOverdueSeconds;
};

// What is stored; a value that is not a number, or out of range, reads as
// its default.
inline TimerPreferences LoadTimerPreferences(const QSettings& settings = QSettings()) {
  TimerPreferences preferences;
  preferences.Control = settings.value(kTimerControlKey, false).toBool();
  bool ok = false;
  const int seconds =
      settings.value(kTimerOverdueSecondsKey, TimerPreferences::kDefaultOverdueSeconds).toInt(&ok);
  if (ok && seconds >= 0 && seconds <= TimerPreferences::kMaxOverdueSeconds)
    preferences.OverdueSeconds = seconds;
  return preferences;
}

inline void SaveTimerPreferences(const TimerPreferences& preferences,
                                 QSettings&& settings = QSettings()) {
  settings.setValue(kTimerControlKey, preferences.Control);
  settings.setValue(kTimerOverdueSecondsKey, preferences.OverdueSeconds);
}

inline TimerControlSettings ControlSettingsOf(const TimerPreferences& preferences) {
  return {.ControlFirstKinds = preferences.Control, .OverdueSeconds = preferences.OverdueSeconds};
}

}  // namespace velmora
