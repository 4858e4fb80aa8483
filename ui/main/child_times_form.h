// The manual time entry window: one edit per lane of the heat on show, the
// times typed recorded like a timer's.
#pragma once

#include <QPointer>

#include <functional>
#include <vector>

#include "child_window.h"
#include "prompter_notifier.h"
#include "race_random.h"
#include "race_types.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace velmora {

class MainWindowLink;
class Prompter;

class TTimeEntry_Form : public ChildWindow {
  Q_OBJECT

 public:
  static constexpr int kWidth = 208;
  static constexpr int kHeight = 228;

  TTimeEntry_Form(RaceState& race, RaceRandom& random, Prompter& prompter,
                  QWidget* parent = nullptr);

  // The main window to disable while open and to refresh after an entry.
  void SetMainWindowLink(MainWindowLink* link);

  // Asked with the typed times (all of them times) before they are
  // recorded; false records nothing and keeps the texts for correcting.
  using TimesCheck = std::function<bool(const std::vector<Currency>& times)>;
  void SetTimesCheck(TimesCheck check) { timesCheck_ = std::move(check); }

  // Disables the main window, shows the window with one empty edit and one
  // label per lane; the first edit has the focus.
  void Open();

  const std::vector<QLineEdit*>& TimeEdits() const { return timeEdits_; }
  const std::vector<QLabel*>& TimeLabels() const { return timeLabels_; }

 public slots:
  void Enter_Times_ButtonClick();

 signals:
  // Typed times were recorded into round `round` heat `heat`, before the
  // main window is told of the change.
  void TimesRecorded(int round, int heat);

 protected:
  void FormClose() override;

 private:
  void FreeLaneControls();

  RaceState& race_;
  RaceRandom& random_;
  Prompter& prompter_;
  PrompterNotifier notifier_;
  MainWindowLink* mainLink_ = nullptr;
  TimesCheck timesCheck_;
  std::vector<QLineEdit*> timeEdits_;
  std::vector<QLabel*> timeLabels_;

 public:
  QLabel* TimeEntry_Caption = nullptr;
  QScrollArea* Times_Scrollbox = nullptr;
  QPushButton* Enter_Times_Button = nullptr;
};

}  // namespace velmora
