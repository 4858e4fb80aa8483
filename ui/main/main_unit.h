// Velmora's main window: the race controller. It shows the heat on show on
// the race board, the next heat on the on-deck grid and the standings in the
// leader box; moves between heats and rounds; starts and stops the timer and
// the start devices; receives the timer's lines; advances automatically; and
// opens the other windows.
#pragma once

#include <QPointer>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "child_times_form.h"
#include "file_stamp.h"
#include "main_layout.h"
#include "prompter_notifier.h"
#include "race_buttons.h"
#include "race_random.h"
#include "race_types.h"
#include "timer_control.h"
#include "timer_line_outcome.h"
#include "window_links.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

namespace velmora {

class Prompter;
class TimerLink;
class PortOutput;
class Clock;
class TRaceBoard;
class TOnDeckGrid;
class TLeaderBox;
class TPictureButton;
class TRaceDayMenu;

// The save and open dialogs' filters.
inline constexpr const char* kSaveRaceFilter = "Velmora Saved Race *.vsr|*.vsr";
inline constexpr const char* kOpenRaceFilter = "Velmora Saved Race|*vsr";
inline constexpr const char* kReportsFilter = "HTML|*.htm; *.html";
inline constexpr const char* kExitQuestion = "Are you sure you want to exit?";
// Save with no race created or loaded: nothing is written.
inline constexpr const char* kNothingToSaveMessage =
    "There is no race to save. Create or load a race first.";

// The question before saving over the race's own file after another program
// changed it on disk.
QString ChangedOnDiskQuestion(const QString& path);

class TMainForm : public QWidget, public MainWindowLink {
  Q_OBJECT

 public:
  static constexpr int kWidth = kMainFormSize.width();
  static constexpr int kHeight = kMainFormSize.height();
  static constexpr int kMinHeight = kMainFormMinHeight;

  TMainForm(RaceState& race, RaceRandom& random, Prompter& prompter, TimerLink& link,
            PortOutput& port, Clock& clock, QWidget* parent = nullptr);
  ~TMainForm() override;

  // The other windows, once they exist; each may stay unset (tests).
  void SetSetupWizard(SetupWizardLink* wizard) { wizard_ = wizard; }
  void SetReports(ReportsLink* reports) { reports_ = reports; }
  void SetTimeEntryForm(TTimeEntry_Form* form) { timeEntry_ = form; }
  // The first command-line argument: a race file loaded when the window is
  // shown, unless empty.
  void SetStartupRaceFile(const QString& path) { startupRaceFile_ = path; }

  bool TimerRunning() const { return timerControl_.TimerRunning(); }
  // The times a timer line would record now, as the timer's control reads
  // it (a timer that sends one car a line completes its heat with it).
  std::optional<std::vector<Currency>> TimesTheTimerLineWouldRecord(const std::string& line) const {
    return timerControl_.TimesTheLineWouldRecord(line);
  }

  // What the race day tools work with.
  RaceState& Race() { return race_; }
  RaceRandom& Random() { return random_; }
  Prompter& Prompts() { return prompter_; }
  TimerControl& Timer() { return timerControl_; }
  // A tool changed the race (a heat discarded, a racer withdrawn…): the
  // displays show it and RaceChanged tells the ones that keep it safe.
  void NoteRaceChanged() override;
  // True while the race has changes that are not saved to its file.
  bool HasUnsavedChanges() const { return unsaved_; }
  // The window title shows the race's file name and a mark while changes
  // are unsaved; off, the title stays as start-up set it.
  void SetTitleShowsFile(bool on);
  // True between BeginRaceChange and its EndRaceChange: the race may be
  // half changed (a race being loaded still has the old one's history).
  bool InRaceChange() const { return raceChanges_ > 0; }

  // Asked before a timer line that would record a result goes into the
  // race; false keeps the result out and the heat stays started. Unset,
  // every result records.
  using TimerResultCheck = std::function<bool(const std::string& line)>;
  void SetTimerResultCheck(TimerResultCheck check) { timerResultCheck_ = std::move(check); }
  // Runs once, when the window is first shown, before the start-up race
  // file; true when it put a race in place, and the file is not loaded then.
  void SetFirstShowHook(std::function<bool()> hook) { firstShowHook_ = std::move(hook); }
  // Shows a race read from `copy`, a copy of the race whose own file is
  // `ownFile` (empty: none), as Load shows a file; `adjust` runs on it
  // before it is shown. It counts as not saved to its file. A copy that
  // cannot be read is told and the race on show stays; false then.
  bool RestoreRace(const QString& copy, const QString& ownFile,
                   const std::function<void(RaceState&)>& adjust);

  // MainWindowLink.
  void InitRaceDisplays() override;
  void RefreshRaceDisplays() override;
  QWidget* MainWidget() override { return this; }
  void SetScoreCaption(const std::string& caption) override;
  void BeginRaceChange() override { ++raceChanges_; }
  void EndRaceChange() override;
  void NewRaceCreated() override;

  // The file the race on show was loaded from or last saved to; empty for a
  // new race. The save dialog opens on it.
  const QString& RaceFile() const { return raceFile_; }

  // Reads a saved race (the Load button after its dialog, and the start-up
  // file); a file that cannot be loaded is told and the race on show stays.
  void LoadRaceFile(const QString& path);

  // Event handlers, named after their control and event.
 public slots:
  void Next_Heat_ButtonClick();
  void Prev_Heat_ButtonClick();
  void Rounds_ComboBoxChange();
  void StartStop_Timer_ButtonClick();
  void AutomaticProgression_TimerTimer();
  void AutomaticProgression_CheckBoxClick();
  void New_Race_ButtonClick();
  void Manual_TimeEntry_ButtonClick();
  void Load_Race_ButtonClick();
  void Save_Race_ButtonClick();
  void Results_ButtonClick();
  void Reports_ButtonClick();
  void RaceSheduleSheet1Click();
  void LaneStatistics1Click();
  void DetailedRacerInfo1Click();
  void RaceResults1Click();
  void Awards1Click();
  void RaceDay_ButtonClick();

 signals:
  // After every change of what the displays show: a heat recorded, another
  // heat or round on show, a race created or loaded.
  void RaceShown();
  // The race's content changed: a heat recorded or discarded, a racer
  // withdrawn or added, a race created or loaded.
  void RaceChanged();
  // The race's own file changed: loaded, saved, or none for a new race.
  void RaceFileChanged();
  // Another race is on show (created, loaded or restored); its RaceChanged
  // follows.
  void RaceReplaced();
  // The race was written to RaceFile().
  void RaceSaved();
  // A timer line was handled (lines that wait for a message are handled
  // when it closes), with what it did.
  void TimerLineHandled(const std::string& line, const velmora::TimerLineOutcome& outcome);
  // The user answered Yes to the exit question: the program ends normally.
  void ExitConfirmed();
  // A change of the race is over (after its RaceChanged, if any).
  void RaceChangeEnded();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // The controls, in the steps they are made in; main_layout.h places them.
  void CreateControls();
  void CreateDisplays();
  void CreateButtons();
  void CreateRoundControls();
  void CreateNamedSettings();
  void CreateReportsMenu();
  void CreateRaceDayMenu();
  void ConnectControls();
  TPictureButton* CreateButton(const char* name, const char* picture, const QString& tip,
                               const QKeySequence& shortcut);
  // Opens a menu at the mouse pointer when it is over this window, else
  // under `button` (from the keyboard the pointer may be anywhere).
  void PopupMenu(QMenu* menu, QWidget* button);
  // Start and Stop of the Start/Stop button.
  void StartTimer();
  void StopTimer();
  void TimerLineReceived(const std::string& line);
  // The window after a timer line or a tick of the timer's control changed
  // something: buttons, pictures, automatic progression, displays.
  void TimerEffect(TimerLineEffect effect);
  // The timer's control moves on (TimerControl_Timer, every 50 ms while a
  // controlled timer runs).
  void TimerControlTick();
  void TimerPortFailed(const std::string& message);
  void ShowStartPictures(bool running);
  // The race buttons after `event`, by the rules of race_buttons.h.
  void ApplyRaceButtons(RaceButtonEvent event);
  void ShowRaceButtons();
  void ShowLogo();
  // A race exists but has no rounds (a failed group size check): the race
  // buttons stay disabled until a race with rounds is shown.
  bool RaceWithoutRounds() const;
  void FillRoundsList();
  // Timer lines and the progression countdown wait while the race changes
  // or a message or dialog is open.
  bool MustWait() const;
  // Handles what waited: timer lines, and the progression countdown (an
  // empty entry), in arrival order.
  void HandlePending();
  void SchedulePending();
  // The question before writing the race to `path`, or none.
  QString SaveQuestion(const QString& path) const;
  void RememberRaceFile(const QString& path, const FileStamp& stamp);
  // The race's content changed: unsaved, and RaceChanged once the change
  // (BeginRaceChange … EndRaceChange) is over.
  void MarkRaceChanged();
  // The caption, the race's file name and a mark while changes are unsaved.
  void ShowWindowTitle();

  RaceState& race_;
  RaceRandom& random_;
  Prompter& prompter_;
  TimerLink& link_;
  PrompterNotifier notifier_;
  TimerControl timerControl_;

  SetupWizardLink* wizard_ = nullptr;
  ReportsLink* reports_ = nullptr;
  QPointer<TTimeEntry_Form> timeEntry_;
  QString startupRaceFile_;

  // Controls, named as their objectNames.
 public:
  TRaceBoard* RaceBoard1 = nullptr;
  TOnDeckGrid* OnDeckGrid1 = nullptr;
  TLeaderBox* LeaderBox1 = nullptr;
  QLabel* Race_Name_Label = nullptr;
  QLabel* Logo_Picture = nullptr;
  TPictureButton* Prev_Heat_Button = nullptr;
  TPictureButton* Next_Heat_Button = nullptr;
  TPictureButton* StartStop_Timer_Button = nullptr;
  TPictureButton* Results_Button = nullptr;
  TPictureButton* Reports_Button = nullptr;
  TPictureButton* New_Race_Button = nullptr;
  TPictureButton* Manual_TimeEntry_Button = nullptr;
  TPictureButton* Load_Race_Button = nullptr;
  TPictureButton* Save_Race_Button = nullptr;
  QLabel* Round_Label = nullptr;
  QComboBox* Rounds_ComboBox = nullptr;
  QCheckBox* AutomaticProgression_CheckBox = nullptr;
  QComboBox* AutoProgressionDelay_ComboBox = nullptr;
  QTimer* AutomaticProgression_Timer = nullptr;
  QTimer* TimerControl_Timer = nullptr;
  QPushButton* Help_Button = nullptr;
  QMenu* Reports_Menu = nullptr;
  QPushButton* RaceDay_Button = nullptr;
  TRaceDayMenu* RaceDay_Menu = nullptr;

 private:
  RaceButtons buttons_;
  bool roundChangedByUser_ = false;  // see Rounds_ComboBoxChange
  int raceChanges_ = 0;              // nesting of BeginRaceChange
  std::deque<std::optional<std::string>> pending_;
  QString raceFile_;
  FileStamp raceFileStamp_;  // the race file as it was after the last load or save
  bool unsaved_ = false;
  bool titleShowsFile_ = false;
  bool raceChangedPending_ = false;
  TimerResultCheck timerResultCheck_;
  std::function<bool()> firstShowHook_;
};

}  // namespace velmora
