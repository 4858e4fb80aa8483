// Velmora's windows as the program wires them (AppWindows) with the race day
// tools keeping their files in a folder of the test's own: the scripted
// prompter, the recording timer link and stand-ins for the rest of the
// hardware. The tools are reached as a user does: the Race day menu's
// actions chosen with the mouse.
#pragma once

#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app_windows.h"
#include "document_opener.h"
#include "main_window_harness.h"
#include "page_printing.h"
#include "race_day_menu.h"
#include "race_day_tools.h"

namespace velmora::testing {

class NoPrinters : public PrinterSource {
 public:
  std::unique_ptr<QPrinter> DefaultPrinter() override { return nullptr; }
};

struct ToolsRig {
  // `folder`: where the tools keep their files (empty: a new scratch folder).
  explicit ToolsRig(QString folder = {}) : folder_(std::move(folder)) {
    if (folder_.isEmpty())
      folder_ = scratch_.path();
    windows = std::make_unique<AppWindows>(
        race, random, prompter, link, port, clock, ReportServices{&opener, &printers},
        RaceDayFolders{RecoveryFolder().toStdString(), StateFolder().toStdString()});
  }
  ~ToolsRig() {
    // Closing the window would ask; the test is over.
    windows.reset();
  }

  QString RecoveryFolder() const { return folder_ + QStringLiteral("/recovery"); }
  QString StateFolder() const { return folder_ + QStringLiteral("/state"); }

  TMainForm& Main() { return windows->MainForm(); }
  RaceDayTools& Tools() { return windows->RaceDay(); }

  // Shows the main window (its first showing offers a recovery copy).
  void Show() {
    Main().show();
    QCoreApplication::processEvents();
  }

  // A race as the wizard's Finish makes it, shown.
  void Create(const RaceSetup& setup) {
    RecordingNotifier notifier;
    const CreateRaceResult result = CreateRace(race, setup, {}, random, notifier);
    QVERIFY(result.InitDisplays);
    Main().NewRaceCreated();
    InitRaceDisplays(race, Main());
    Main().SetScoreCaption(result.ScoreCaption);
  }

  template <typename T = QWidget>
  T* Find(QWidget* within, const char* name) const {
    T* found = within->findChild<T*>(QLatin1String(name));
    if (found == nullptr)
      qWarning("no %s", name);
    return found;
  }
  void Click(QWidget* within, const char* name) {
    auto* button = Find<QAbstractButton>(within, name);
    QVERIFY2(button != nullptr && button->isEnabled(), name);
    QTest::mouseClick(button, Qt::LeftButton);
  }

  // Opens the Race day menu with its button; the action named `name` as it
  // shows there.
  QAction* MenuAction(const char* name) {
    auto* menu = Find<TRaceDayMenu>(&Main(), "RaceDay_Menu");
    Click(&Main(), "RaceDay_Button");
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
      qWarning("the Race day menu did not open");
    return menu->findChild<QAction*>(QLatin1String(name));
  }
  // Chooses the action with the mouse; false when it is disabled.
  bool Choose(const char* name) {
    auto* menu = Find<TRaceDayMenu>(&Main(), "RaceDay_Menu");
    QAction* action = MenuAction(name);
    if (action == nullptr || !action->isEnabled()) {
      menu->hide();
      return false;
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    QCoreApplication::processEvents();
    return !menu->isVisible();
  }

  // Start, then a line from the timer.
  void StartAndDeliver(const std::string& line) {
    Click(&Main(), "StartStop_Timer_Button");
    link.Deliver(line);
  }

  // Typed times through the manual entry window.
  void Type(const QStringList& times) {
    Click(&Main(), "Manual_TimeEntry_Button");
    QWidget* entry = &windows->TimeEntryForm();
    for (int lane = 0; lane < times.size(); ++lane) {
      auto* edit = Find<QLineEdit>(entry, qPrintable(QStringLiteral("TimeEdit%1").arg(lane + 1)));
      QVERIFY(edit != nullptr);
      edit->clear();
      QTest::keyClicks(edit, times[lane]);
    }
    Click(entry, "Enter_Times_Button");
  }

  const THeat& Heat(int round, int heat) const {
    return race.Rounds[static_cast<size_t>(round - 1)].Heats[static_cast<size_t>(heat - 1)];
  }

  QTemporaryDir scratch_;
  QString folder_;
  RaceState race;
  RaceRandom random;
  ScriptedPrompter prompter;
  FakeTimerLink link;
  RecordingPortOutput port;
  JumpingClock clock;
  RecordingDocumentOpener opener;
  NoPrinters printers;
  std::unique_ptr<AppWindows> windows;
};

}  // namespace velmora::testing
