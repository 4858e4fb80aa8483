// The race day preferences, kept with QSettings: the guard against unusual
// results and the timer's control settings. Everything is off by default,
// so a race runs as it always has until someone turns a check on.
#pragma once

#include <QString>

#include <optional>

#include "result_guard.h"

namespace velmora {

struct RacePreferences {
  // The accepted car times: a check that is off keeps its text for later.
  bool CheckMinTime = false;
  QString MinTime;
  bool CheckMaxTime = false;
  QString MaxTime;
  bool CheckSameTime = false;
  // The timer's settings (their keys are shared with the timer control).
  bool TimerControl = false;
  int TimerOverdueSeconds = 15;
  // The main window's title names the race's file and marks unsaved
  // changes (off: the title stays the program's caption).
  bool TitleShowsFile = false;

  bool operator==(const RacePreferences&) const = default;
};

// The QSettings keys.
inline constexpr const char* kMinTimeOnKey = "Results/CheckMinTime";
inline constexpr const char* kMinTimeKey = "Results/MinTime";
inline constexpr const char* kMaxTimeOnKey = "Results/CheckMaxTime";
inline constexpr const char* kMaxTimeKey = "Results/MaxTime";
inline constexpr const char* kSameTimeKey = "Results/CheckSameTime";
inline constexpr const char* kTimerControlKey = "Timer/Control";
inline constexpr const char* kTimerOverdueKey = "Timer/OverdueSeconds";
inline constexpr const char* kTitleShowsFileKey = "Window/TitleShowsFile";
inline constexpr int kMinOverdueSeconds = 1;
inline constexpr int kMaxOverdueSeconds = 3600;

RacePreferences LoadRacePreferences();
void StoreRacePreferences(const RacePreferences& preferences);

// A time typed in seconds ("2.5"): above zero, or nothing.
std::optional<Currency> ReadCarTime(const QString& text);

// The guard the preferences describe. Throws nothing: a check whose text is
// not a time is left off (the window never stores one).
ResultGuard GuardOf(const RacePreferences& preferences);

// Why the preferences cannot be stored ("" when they can): a check that is
// on without a time above zero, or a maximum not above the minimum.
QString PreferencesProblem(const RacePreferences& preferences);

}  // namespace velmora
