// The race day tools of the Race day menu, wired to the main window: discard
// the heat on show, go to the next heat not raced, the heat history, the
// timer monitor and the preferences; and behind them the recovery copy and
// the guard against unusual results.
#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

#include "race_day_folders.h"
#include "race_preferences.h"
#include "result_guard.h"

class QAction;

namespace velmora {

class TMainForm;
class TTimeEntry_Form;
class MonitoredTimerLink;
class HeatHistoryKeeper;
class RecoveryKeeper;
class Heat_History_Form;
class Timer_Monitor_Form;
class Preferences_Form;

class RaceDayTools : public QObject {
  Q_OBJECT

 public:
  // `link` is the link `main` was given; the tools' windows are top-level
  // windows that leave the main window enabled.
  RaceDayTools(TMainForm& main, TTimeEntry_Form* timeEntry, MonitoredTimerLink& link,
               const RaceDayFolders& folders, QObject* parent = nullptr);
  ~RaceDayTools() override;

  HeatHistoryKeeper& History() { return *history_; }
  RecoveryKeeper& Recovery() { return *recovery_; }
  Heat_History_Form& HistoryForm() { return *historyForm_; }
  Timer_Monitor_Form& MonitorForm() { return *monitorForm_; }
  Preferences_Form& PreferencesForm() { return *preferencesForm_; }
  const ResultGuard& Guard() const { return guard_; }

 public slots:
  void Discard_Heat_ActionClick();
  void Next_Open_Heat_ActionClick();

 private:
  void AddActions();
  void RefreshActions();
  // True when the times may be recorded into the heat on show: they are
  // usual, or the user answered Yes.
  bool AcceptResult(const std::vector<Currency>& times);

  TMainForm& main_;
  QPointer<TTimeEntry_Form> timeEntry_;
  ResultGuard guard_;
  std::unique_ptr<HeatHistoryKeeper> history_;
  std::unique_ptr<RecoveryKeeper> recovery_;
  std::unique_ptr<Heat_History_Form> historyForm_;
  std::unique_ptr<Timer_Monitor_Form> monitorForm_;
  std::unique_ptr<Preferences_Form> preferencesForm_;
  QAction* discard_ = nullptr;
  QAction* nextOpen_ = nullptr;
};

}  // namespace velmora
