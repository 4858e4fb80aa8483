/*
 * Drives the program's real windows through a scripted tour and saves a picture of each state the
 * guide shows. Tour owns the race state, a fake timer link, clock and port, and starts the program
 * on them, so timer lines are delivered by hand and dates and ports stay fixed. Run calls the
 * steps in a fixed order, each working on the race the step before left behind. A step that fails
 * is counted and the tour goes on. Run returns that count plus the messages nobody announced.
 */
#include "tour.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDate>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "app_windows.h"
#include "audience_tour.h"
#include "awards_form.h"
#include "child_setup_form.h"
#include "child_times_form.h"
#include "detailed_reports_form.h"
#include "document_opener.h"
#include "fake_hardware.h"
#include "final_results_form.h"
#include "heat_history_form.h"
#include "main_unit.h"
#include "page_document.h"
#include "page_printing.h"
#include "preferences_form.h"
#include "print_preview.h"
#include "race_day_menu.h"
#include "race_day_tools.h"
#include "race_file.h"
#include "race_random.h"
#include "race_types.h"
#include "raceresults_form.h"
#include "recovery.h"
#include "report_actions.h"
#include "report_dates.h"
#include "results_tools.h"
#include "roster_tour.h"
#include "shot_rig.h"
#include "splash.h"
#include "standings_form.h"
#include "start_up.h"
#include "string_grid.h"
#include "timer_monitor_form.h"
#include "track_check_form.h"
#include "track_setup_frm.h"
#include "wizard_page.h"

namespace velmora::shots {
namespace {

// One date on every certificate and report, so the pictures do not change
// from one day to the next.
const QDate kRaceDay(2026, 5, 16);

// A serial port the way the track page lists a USB timer.
const std::vector<std::string> kPorts{"/dev/ttyUSB0", "/dev/ttyS0"};

// A printer source that must not be used: the tour prints nothing.
class NoPrinters : public PrinterSource {
 public:
  // Null here means the report windows never get a printer.
  std::unique_ptr<QPrinter> DefaultPrinter() override { return nullptr; }
};

class Tour {
 public:
  Tour(PictureFolder& pictures, QString exampleRace, QString browser)
      : pictures_(pictures),
        prompter_(pictures),
        exampleRace_(std::move(exampleRace)),
        browser_(std::move(browser)) {}

  int Run();

 private:
  // A step that did not go as planned; the tour goes on.
  void Problem(const char* what) {
    std::fprintf(stderr, "velmora-screenshots: %s\n", what);
    ++problems_;
  }
  // A hidden or missing window is counted as a problem rather than saved as an empty picture;
  // raise and Settle bring it on top and painted before the grab.
  void Grab(const QString& name, QWidget* window) {
    if (!window || !window->isVisible()) {
      Problem(qPrintable(QStringLiteral("no window to grab for ") + name));
      return;
    }
    window->raise();
    Settle();
    pictures_.Save(name, window->grab());
  }
  template <typename T = QWidget>
  T* Named(QWidget* within, const char* name) {
    // A missing child is counted under its own name, so the stderr line tells which control was
    // not found; callers still check for null.
    T* found = within ? within->findChild<T*>(QLatin1String(name)) : nullptr;
    if (!found)
      Problem(name);
    return found;
  }
  void ClickNamed(QWidget* within, const char* name) {
    if (QWidget* button = Named(within, name))
      Click(button);
  }
  // Pops up the Reports menu as its button does, the pointer on the button.
  QMenu* PopUpReports();
  void ChooseReport(const char* item);

  void StartUp();
  void LoadTheExampleRace();
  void ReportWindows();
  void ResultsTools();
  void Wizard();
  void RunningHeat();
  void ManualEntry();
  void RaceDayTools();
  void Recovery();
  void Exit();
  // Chooses an action of the Race day menu as a user does.
  bool ChooseRaceDay(const char* action);

  PictureFolder& pictures_;
  TourPrompter prompter_;
  QString exampleRace_;
  QString browser_;
  RaceState race_;
  RaceRandom random_;
  testing::FakeTimerLink link_;
  testing::RecordingPortOutput port_;
  testing::FakeClock clock_;
  RecordingDocumentOpener opener_;
  NoPrinters printers_;
  std::unique_ptr<AppWindows> windows_;
  TMainForm* main_ = nullptr;
  int problems_ = 0;
};

int Tour::Run() {
  ParkPointer();
  StartUp();
  // Nothing else can run without windows, so the failed start is counted once more on top of what
  // StartUp recorded.
  if (!windows_)
    return problems_ + 1;
  LoadTheExampleRace();
  ReportWindows();
  ResultsTools();
  // Sub-tours count their own failed steps and return them, and the count is added to this tour's.
  problems_ += CheckInTour({pictures_, prompter_, *windows_, race_});
  Wizard();
  RunningHeat();
  ManualEntry();
  problems_ += RunAudienceTour(pictures_, *windows_, browser_);
  problems_ += RaceDayRosterTour({pictures_, prompter_, *windows_, race_});
  RaceDayTools();
  Recovery();
  Exit();
  windows_.reset();
  // Unexpected messages count too, since the pictures after them may no longer match the guide.
  return problems_ + prompter_.Unexpected();
}

void Tour::StartUp() {
  windows_ = StartVelmora(
      {race_, random_, prompter_, link_, port_, clock_, ReportServices{&opener_, &printers_}},
      QString());
  if (!windows_) {
    Problem("Velmora did not start");
    return;
  }
  // Every report window takes its date from these sources, so all pictures show the same fixed day
  // whenever the tour runs.
  windows_->ReportActions().SetDateSource([] { return ShortDateText(kRaceDay); });
  windows_->RaceResultsForm().SetDateSource([] { return ShortDateText(kRaceDay); });
  windows_->DetailedReportsForm().SetDateSource([] { return ShortDateText(kRaceDay); });
  windows_->AwardsForm().SetDateSource([] { return kRaceDay; });
  // The track page lists the ports in kPorts instead of the machine's own.
  windows_->SetupForm().Track_Setup_Frm1->SetPortSource([] { return kPorts; });
  main_ = &windows_->MainForm();

  auto* splash = reinterpret_cast<QWidget*>(&windows_->Splash());
  // The splash is grabbed at once, before its timer replaces it with the main window.
  Grab(QStringLiteral("splash"), splash);
  // The splash timer shows the main window three seconds after the start.
  if (!QTest::qWaitFor([&] { return main_->isVisible(); }, 6000))
    Problem("the splash timer did not show the main window");
  // A fixed position keeps the main window, and the menu pictures drawn over it, the same on each
  // run.
  main_->move(0, 0);
  Settle(200);
  Grab(QStringLiteral("main-empty"), main_);
}

void Tour::LoadTheExampleRace() {
  // Must be queued before the click: the Load button asks the prompter's OpenFile, which takes the
  // front of this queue.
  prompter_.QueueOpenFile(exampleRace_);
  ClickNamed(main_, "Load_Race_Button");
  Settle(200);
  if (race_.RoundCount <= 0)
    Problem("the example race did not load");
  Grab(QStringLiteral("main-race"), main_);
}

QMenu* Tour::PopUpReports() {
  auto* button = Named<QWidget>(main_, "Reports_Button");
  auto* menu = Named<QMenu>(main_, "Reports_Menu");
  if (!button || !menu)
    return nullptr;
  // The pointer rests on the button, as when the organiser clicks it, before the menu pops up.
  QCursor::setPos(button->mapToGlobal(button->rect().center()));
  Settle();
  Click(button);
  if (!QTest::qWaitFor([&] { return menu->isVisible(); }, 2000))
    Problem("the Reports menu did not pop up");
  Settle(100);
  return menu;
}

void Tour::ChooseReport(const char* item) {
  QMenu* menu = PopUpReports();
  if (!menu)
    return;
  QAction* action = menu->findChild<QAction*>(QLatin1String(item));
  if (!action) {
    Problem(item);
    return;
  }
  // The menu is hidden and the pointer parked before the action runs, so neither shows in the
  // report window's picture.
  menu->hide();
  ParkPointer();
  action->trigger();
  Settle(100);
}

void Tour::ReportWindows() {
  // The menu over the main window, as the organiser sees it.
  if (QMenu* menu = PopUpReports()) {
    // Window and menu are separate top-level grabs, drawn into one image the size of their union
    // in screen coordinates. With the window at (0,0), 800x600, and the menu at (100,580),
    // 200x300, the union is 800x880 and the menu is drawn at (100,580); the rest stays
    // transparent.
    const QRect window(main_->mapToGlobal(QPoint(0, 0)), main_->size());
    const QRect popup = menu->geometry();
    const QRect both = window.united(popup);
    QImage picture(both.size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.drawPixmap(window.topLeft() - both.topLeft(), main_->grab());
    painter.drawPixmap(popup.topLeft() - both.topLeft(), menu->grab());
    painter.end();
    pictures_.Save(QStringLiteral("reports-menu"), picture);
    menu->hide();
    ParkPointer();
  }

  ClickNamed(main_, "Results_Button");
  QWidget* statistics = &windows_->FinalResultsForm();
  ClickNamed(statistics, "Fetch_Results_Button");
  Grab(QStringLiteral("statistics"), statistics);
  statistics->close();

  ChooseReport("RaceResults1");
  QWidget* raceResults = &windows_->RaceResultsForm();
  Grab(QStringLiteral("race-results-options"), raceResults);
  ClickNamed(raceResults, "ExitButton");

  ChooseReport("DetailedRacerInfo1");
  QWidget* detailed = &windows_->DetailedReportsForm();
  Grab(QStringLiteral("detailed-results-options"), detailed);
  ClickNamed(detailed, "ExitButton");

  ChooseReport("Awards1");
  Tawards_form* awards = &windows_->AwardsForm();
  ClickNamed(awards, "GenerateAwards_Button");
  // PrintAll is enabled once the certificates are made; up to 30 seconds are allowed for that.
  if (!QTest::qWaitFor([&] { return awards->PrintAll->isEnabled(); }, 30000))
    Problem("the certificates were not made");
  Settle(200);
  Grab(QStringLiteral("awards"), awards);
  // The choice of certificates beside them: overall, by group, the finals.
  ClickNamed(awards, "Certificates_Button");
  ClickNamed(awards, "GroupPlaces_CheckBox");
  Settle(100);
  Grab(QStringLiteral("awards-choices"), awards);
  // The check box and the Certificates button are each clicked a second time, so the form is back
  // as before when its certificate page is rendered.
  ClickNamed(awards, "GroupPlaces_CheckBox");
  ClickNamed(awards, "Certificates_Button");
  const TPageDocument& document = awards->PrintPreview->Document();
  if (document.PageCount() > 0) {
    // Page 1 at about 96 dots per inch: readable, and the size of a screen.
    pictures_.Save(QStringLiteral("certificate"), RenderPage(document.PageAt(0), QSize(1123, 794)));
  } else {
    Problem("no certificate page");
  }
  awards->close();
  Settle();
}

void Tour::ResultsTools() {
  // The example race half raced: its standings overall and in each den, and
  // what its heats so far tell about the track.
  if (ChooseRaceDay("Standings_Action")) {
    Standings_Form* standings = &windows_->ResultsTools().StandingsForm();
    // A fixed size so each picture has the same layout and the columns show in full.
    standings->resize(1000, 420);
    Grab(QStringLiteral("standings"), standings);
    standings->close();
  }
  if (ChooseRaceDay("Track_Check_Action")) {
    Track_Check_Form* check = &windows_->ResultsTools().TrackCheckForm();
    check->resize(1000, 900);
    Settle(200);
    Grab(QStringLiteral("track-check"), check);
    check->close();
  }
  Settle();
}

void Tour::Wizard() {
  ClickNamed(main_, "New_Race_Button");
  TSetup_Form* wizard = &windows_->SetupForm();
  wizard->move(0, 0);
  Settle(100);
  // Pages in the order the wizard shows them; each one is expected to be visible after Next on the
  // page before.
  const std::pair<const char*, const char*> pages[] = {
      {"Track_Setup_Frm1", "wizard-track-setup"},
      {"Customize_Frm1", "wizard-customize"},
      {"AdditionalHardware_Frm1", "wizard-additional-hardware"},
      {"Race_Setup_Frm1", "wizard-race-setup"},
      {"Racers_Frm1", "wizard-racers"},
      {"Schedule_Setup_Frm1", "wizard-heat-scheduling"}};
  for (const auto& [page, picture] : pages) {
    QWidget* shown = Named(wizard, page);
    if (!shown || !shown->isVisible()) {
      Problem(page);
      continue;
    }
    // A click on the first row puts its values into the edits, as when the
    // organiser goes through the list.
    const char* grid = nullptr;
    if (QLatin1String(page) == QLatin1String("Track_Setup_Frm1"))
      grid = "Lanes_StringGrid";
    else if (QLatin1String(page) == QLatin1String("Racers_Frm1"))
      grid = "Racer_StringGrid";
    else if (QLatin1String(page) == QLatin1String("Race_Setup_Frm1"))
      grid = "Groups_StringGrid";
    if (grid) {
      // Row FixedRows is the first row below the titles: the first lane, racer or group.
      if (auto* rows = Named<TStringGrid>(shown, grid))
        ClickRow(rows, rows->FixedRows());
    }
    Grab(QLatin1String(picture), wizard);
    // The last page has no Next to press; the close box below ends the wizard.
    if (QLatin1String(page) != QLatin1String("Schedule_Setup_Frm1"))
      ClickNamed(shown, "Next_Button");
  }
  // The close box: no new race, the example stays.
  wizard->close();
  Settle(100);
}

void Tour::RunningHeat() {
  // The first heat of the last round that has not run yet.
  auto* rounds = Named<QComboBox>(main_, "Rounds_ComboBox");
  if (!rounds)
    return;
  // The last item is the last round, which still has heats not yet raced.
  ChooseItem(rounds, rounds->itemText(rounds->count() - 1));
  Settle(100);
  // CurrentRound and CurrentHeat count from 1, hence the minus one. The loop stops at the first
  // unraced heat, or at the last heat.
  const THeats& round = race_.Rounds[static_cast<size_t>(race_.CurrentRound - 1)];
  while (race_.CurrentHeat < race_.TotalHeats &&
         round.Heats[static_cast<size_t>(race_.CurrentHeat - 1)].Raced)
    ClickNamed(main_, "Next_Heat_Button");

  // Automatic progression is on for the running picture and switched off again below, so later
  // steps pick their heats themselves.
  ClickNamed(main_, "AutomaticProgression_CheckBox");
  ClickNamed(main_, "StartStop_Timer_Button");
  if (!main_->TimerRunning())
    Problem("the heat did not start");
  ParkPointer();
  Grab(QStringLiteral("main-running"), main_);

  // The timer's line for the heat: the board shows its times and places.
  std::string line;
  const char lanes[] = "ABCDEFGH";
  // Each lane's time is followed by its place mark, taken from places by order[lane]. Lane 1,
  // fastest at 2.988, gets order 0 and '!'. Lane 0, at 3.041, gets order 1 and '"'. At most four
  // lanes are sent, since four times are given.
  const char places[] = "!\"#$%&'(";
  const char* times[] = {"3.041", "2.988", "3.153", "3.092"};  // as the timer sends them
  const int order[] = {1, 0, 3, 2};
  for (int lane = 0; lane < race_.LaneCount && lane < 4; ++lane) {
    line += std::string(1, lanes[lane]) + "=" + times[lane] + places[order[lane]] + " ";
  }
  link_.DeliverRaw(line);
  Settle(100);
  main_->AutomaticProgression_Timer->stop();  // the tour moves on by itself
  Grab(QStringLiteral("main-timed"), main_);
  ClickNamed(main_, "AutomaticProgression_CheckBox");
  // A timer still running means the line was not taken as the end of the heat.
  if (main_->TimerRunning())
    Problem("the timer line did not end the heat");
}

void Tour::ManualEntry() {
  ClickNamed(main_, "Next_Heat_Button");
  ClickNamed(main_, "Manual_TimeEntry_Button");
  TTimeEntry_Form* entry = &windows_->TimeEntryForm();
  entry->move(main_->mapToGlobal(QPoint(300, 150)));
  Settle(100);
  const QStringList typed{"3.2154", "3.0871", "3.4410", "2.9983"};
  const auto& edits = entry->TimeEdits();
  // Times repeat every four lanes: on six lanes, lanes 4 and 5 get the first two.
  for (size_t lane = 0; lane < edits.size(); ++lane)
    TypeInto(edits[lane], typed[static_cast<int>(lane % typed.size())]);
  Grab(QStringLiteral("manual-entry"), entry);

  if (edits.size() >= 2) {
    // A comma for the decimal point is not a time.
    TypeInto(edits[1], QStringLiteral("3,0871"));
    // Announced before the click, because the click shows the error box and the grab must already
    // be armed.
    prompter_.NextMessage(QStringLiteral("invalid-time"));
    ClickNamed(entry, "Enter_Times_Button");
    // The right time is put back so the next Enter is accepted and the form closes.
    TypeInto(edits[1], typed[1]);
  }
  ClickNamed(entry, "Enter_Times_Button");
  // The form closes only when the times are accepted, so one still open means they were not.
  if (entry->isVisible()) {
    Problem("the typed times were not entered");
    entry->close();
  }
  Settle(100);
}

bool Tour::ChooseRaceDay(const char* name) {
  auto* menu = Named<TRaceDayMenu>(main_, "RaceDay_Menu");
  if (!menu)
    return false;
  ClickNamed(main_, "RaceDay_Button");
  if (!QTest::qWaitFor([&] { return menu->isVisible(); }, 2000)) {
    Problem("the Race day menu did not pop up");
    return false;
  }
  QAction* action = menu->findChild<QAction*>(QLatin1String(name));
  // A disabled action is counted as well, since the race is then not in the state the step needs.
  if (!action || !action->isEnabled()) {
    Problem(name);
    menu->hide();
    return false;
  }
  menu->hide();
  ParkPointer();
  action->trigger();
  Settle(100);
  return true;
}

void Tour::RaceDayTools() {
  // The menu over the main window, from its button.
  if (auto* menu = Named<TRaceDayMenu>(main_, "RaceDay_Menu")) {
    auto* button = Named<QWidget>(main_, "RaceDay_Button");
    QCursor::setPos(button->mapToGlobal(button->rect().center()));
    Settle();
    Click(button);
    if (QTest::qWaitFor([&] { return menu->isVisible(); }, 2000)) {
      Settle(100);
      const QRect window(main_->mapToGlobal(QPoint(0, 0)), main_->size());
      const QRect both = window.united(menu->geometry());
      QImage picture(both.size(), QImage::Format_ARGB32);
      picture.fill(Qt::transparent);
      QPainter painter(&picture);
      painter.drawPixmap(window.topLeft() - both.topLeft(), main_->grab());
      painter.drawPixmap(menu->geometry().topLeft() - both.topLeft(), menu->grab());
      painter.end();
      pictures_.Save(QStringLiteral("race-day-menu"), picture);
    } else {
      Problem("the Race day menu did not pop up");
    }
    menu->hide();
    ParkPointer();
  }

  // The heat typed last is taken back, and raced again with the timer.
  prompter_.NextMessage(QStringLiteral("discard-question"), true);
  ChooseRaceDay("Discard_Heat_Action");
  ClickNamed(main_, "StartStop_Timer_Button");
  link_.Deliver("A=3.118! B=3.024\" C=3.301$ D=3.207# \r\n");
  link_.Deliver("A=3.118! B=3.024\" C=3.301$ D=3.207# \r\n");  // sent twice by the timer
  Settle(100);

  if (ChooseRaceDay("Heat_History_Action")) {
    Heat_History_Form* history = &windows_->RaceDay().HistoryForm();
    history->resize(900, 300);
    Grab(QStringLiteral("heat-history"), history);
    history->close();
  }

  if (ChooseRaceDay("Timer_Monitor_Action")) {
    Timer_Monitor_Form* monitor = &windows_->RaceDay().MonitorForm();
    Grab(QStringLiteral("timer-monitor"), monitor);
    monitor->close();
  }

  if (ChooseRaceDay("Preferences_Action")) {
    Preferences_Form* preferences = &windows_->RaceDay().PreferencesForm();
    // Minimum 2.5 s and maximum 6 s are switched on; lane A's 1.052 in the heat below lies under
    // this minimum.
    Click(preferences->Min_Time_CheckBox);
    TypeInto(preferences->Min_Time_Edit, QStringLiteral("2.5"));
    Click(preferences->Max_Time_CheckBox);
    TypeInto(preferences->Max_Time_Edit, QStringLiteral("6"));
    Click(preferences->Same_Time_CheckBox);
    Grab(QStringLiteral("preferences"), preferences);
    ClickNamed(preferences, "Preferences_OK_Button");
  }

  // A car too fast to be true: asked before anything is recorded.
  ClickNamed(main_, "Next_Heat_Button");
  ClickNamed(main_, "StartStop_Timer_Button");
  // Answered No; the heat is then stopped so it can be raced again.
  prompter_.NextMessage(QStringLiteral("unusual-result"), false);
  link_.Deliver("A=1.052! B=3.024\" C=3.301$ D=3.207# \r\n");
  Settle(100);
  ClickNamed(main_, "StartStop_Timer_Button");  // Stop: the heat is run again later
}

void Tour::Recovery() {
  // What the next start asks after a crash: the race left in a recovery
  // folder, and the program's windows started on it.
  QTemporaryDir folder;
  // The recovery file lives in a temporary folder that is removed when this step ends.
  const std::string recovery = (folder.path() + QStringLiteral("/recovery")).toStdString();
  RecoveryState state{"/home/organiser/pack12.vsr",
                      race_.CurrentRound,
                      race_.CurrentHeat,
                      "2026-05-16 10:42:17",
                      "",
                      -1};
  WriteRecoveryCopy(recovery, MakeRecoverySnapshot(race_, state, {}));
  // A fresh race, random source and link keep the second windows apart from the first run. The
  // prompter, port, clock and report services are shared, so the recovery question goes through
  // the same prompter.
  RaceState race;
  RaceRandom random;
  testing::FakeTimerLink link;
  AppWindows again(race, random, prompter_, link, port_, clock_,
                   ReportServices{&opener_, &printers_}, RaceDayFolders{recovery, std::string()});
  // Announced before show, since the restart asks its question when the main window comes up.
  prompter_.NextMessage(QStringLiteral("recovery-question"), true);
  again.MainForm().show();
  Settle(200);
  // Equal round counts show the snapshot was read back into the new race.
  if (race.RoundCount != race_.RoundCount)
    Problem("the race was not restored");
  again.MainForm().hide();
}

void Tour::Exit() {
  // Answered No, so the main window must still be visible after close.
  prompter_.NextMessage(QStringLiteral("exit-question"), false);
  main_->close();
  Settle();
  if (!main_->isVisible())
    Problem("No did not keep the main window open");
}

}  // namespace

int RunTour(PictureFolder& pictures, const QString& exampleRace, const QString& browser) {
  // The Tour lives only for this call; its windows and fakes go with it.
  return Tour(pictures, exampleRace, browser).Run();
}

}  // namespace velmora::shots
