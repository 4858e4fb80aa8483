/*
 * Loads and stores the race day preferences through QSettings, reading and writing every field
 * under the same keys. It also turns a typed car time into an optional value above zero, builds
 * the result guard from the checks that are on, and names the first reason the preferences cannot
 * be stored.
 */
#include "race_preferences.h"

#include <QSettings>

#include <algorithm>

namespace velmora {

RacePreferences LoadRacePreferences() {
  const QSettings settings;
  RacePreferences p;
  p.CheckMinTime = settings.value(kMinTimeOnKey, false).toBool();
  p.MinTime = settings.value(kMinTimeKey).toString();
  p.CheckMaxTime = settings.value(kMaxTimeOnKey, false).toBool();
  p.MaxTime = settings.value(kMaxTimeKey).toString();
  p.CheckSameTime = settings.value(kSameTimeKey, false).toBool();
  p.TimerControl = settings.value(kTimerControlKey, false).toBool();
  p.TitleShowsFile = settings.value(kTitleShowsFileKey, false).toBool();
  bool number = false;
  // toInt reports through `number` whether the stored value is a number at all.
  const int overdue = settings.value(kTimerOverdueKey, 15).toInt(&number);
  // Text that is not a number gives the default 15, and a number is clamped to 1..3600: 0 becomes
  // 1 and 7200 becomes 3600.
  p.TimerOverdueSeconds = number ? std::clamp(overdue, kMinOverdueSeconds, kMaxOverdueSeconds) : 15;
  return p;
}

void StoreRacePreferences(const RacePreferences& p) {
  QSettings settings;
  settings.setValue(kMinTimeOnKey, p.CheckMinTime);
  settings.setValue(kMinTimeKey, p.MinTime);
  settings.setValue(kMaxTimeOnKey, p.CheckMaxTime);
  settings.setValue(kMaxTimeKey, p.MaxTime);
  settings.setValue(kSameTimeKey, p.CheckSameTime);
  settings.setValue(kTimerControlKey, p.TimerControl);
  settings.setValue(kTimerOverdueKey, p.TimerOverdueSeconds);
  settings.setValue(kTitleShowsFileKey, p.TitleShowsFile);
  // sync writes the values to permanent storage now instead of when QSettings chooses.
  settings.sync();
}

std::optional<Currency> ReadCarTime(const QString& text) {
  // Unreadable text falls back to -1, so it fails the same test as zero and negatives: "abc" gives
  // -1 and nothing, "0" gives nothing, and " 2.5 " is trimmed and gives 2.5.
  const Currency invalid = Currency::FromWhole(-1);
  const Currency time = TextToCurrency(text.trimmed().toStdString(), invalid);
  if (time <= Currency())
    return std::nullopt;
  return time;
}

ResultGuard GuardOf(const RacePreferences& p) {
  ResultGuard guard;
  // A check that is off leaves its limit empty, and so does a check that is on with unreadable
  // text.
  if (p.CheckMinTime)
    guard.MinTime = ReadCarTime(p.MinTime);
  if (p.CheckMaxTime)
    guard.MaxTime = ReadCarTime(p.MaxTime);
  guard.AllSameTime = p.CheckSameTime;
  return guard;
}

QString PreferencesProblem(const RacePreferences& p) {
  // Both texts are read even when their checks are off; only the checks that are on can make a
  // problem.
  const std::optional<Currency> min = ReadCarTime(p.MinTime);
  const std::optional<Currency> max = ReadCarTime(p.MaxTime);
  if (p.CheckMinTime && !min)
    return QStringLiteral("The minimum car time \"%1\" is not a time in seconds above zero.")
        .arg(p.MinTime);
  if (p.CheckMaxTime && !max)
    return QStringLiteral("The maximum car time \"%1\" is not a time in seconds above zero.")
        .arg(p.MaxTime);
  // Both hold a value here, since the two returns above catch an empty one when a check is on; a
  // minimum of 3 with a maximum of 3 fails.
  if (p.CheckMinTime && p.CheckMaxTime && *max <= *min)
    return QStringLiteral("The maximum car time must be above the minimum car time.");
  return {};
}

}  // namespace velmora
