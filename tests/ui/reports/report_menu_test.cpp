// The report windows as the program wires them: reached through the main
// window's Results button and Reports menu, clicked as a person clicks.
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "app_look.h"
#include "app_windows.h"
#include "awards_form.h"
#include "detailed_reports_form.h"
#include "document_opener.h"
#include "final_results_form.h"
#include "main_window_harness.h"
#include "page_printing.h"
#include "race_schedule.h"
#include "raceresults_form.h"
#include "report_window_fixture.h"

namespace velmora {
namespace {

using testing::ScriptedPrompter;

// Builds the program's real window set over one race and shows the main window, so every test
// drives it through the same buttons and menu a person uses. C++ constructs members in declaration
// order, not in the order of the initializer list, so every member that windows refers to exists
// before windows is built.
struct Program {
  Program() : windows(race, random, prompter, link, port, clock, {&opener, &printers}) {
    windows.MainForm().show();
    // Six racers: ResultsButtonOpensTheStatistics expects six grid rows and "Car 6" in the last
    // one, and the awards test expects six pages.
    RaceSetup setup = testing::SetupFor(6, 3);
    // The option window tests look for this name inside the report titles.
    setup.RaceName = "Menu Derby";
    // The notifier lives only for the CreateRace call, so nothing it records is checked
    // afterwards.
    testing::RecordingNotifier notifier;
    CreateRace(race, setup, ReadScheduleLines, random, notifier);
    // Runs after CreateRace so the main window's displays show the race that was just created.
    InitRaceDisplays(race, windows.MainForm());
  }
  QWidget& Main() { return windows.MainForm(); }

  // Searches the main window's children by object name and returns null when no child of type T
  // has that name.
  template <typename T = QWidget>
  T* Find(const char* name) {
    return Main().findChild<T*>(QLatin1String(name));
  }
  // A failed check here returns from this helper only, and Qt Test records the failure against the
  // running test.
  void Click(QWidget& window, const char* name) {
    auto* button = window.findChild<QAbstractButton*>(QLatin1String(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // Pops up the Reports menu with its button and clicks one of its items.
  void ChooseReport(const char* item) {
    // Clicking the button pops up the menu, and QTRY_VERIFY then polls until it is visible,
    // because the popup may not appear at once.
    Click(Main(), "Reports_Button");
    auto* menu = Find<QMenu>("Reports_Menu");
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QAction* action = menu->findChild<QAction*>(QLatin1String(item));
    QVERIFY2(action, item);
    // A QAction is not a widget, so the click lands on the menu at the centre of the action's
    // rectangle, in the menu's own coordinates.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    // The menu closing shows that the click was taken as a choice, and the report action has run
    // by the time this returns.
    QTRY_VERIFY(!menu->isVisible());
  }

  // Must stay declared before printers, whose PDF path is built from this directory.
  QTemporaryDir dir;
  RaceState race;
  RaceRandom random;
  ScriptedPrompter prompter;
  testing::FakeTimerLink link;
  testing::RecordingPortOutput port;
  testing::JumpingClock clock;
  RecordingDocumentOpener opener;
  // The awards window prints to this PDF inside the temporary directory, and
  // AwardsFromTheMenuPrintToTheFile checks that the file exists.
  PdfPrinterSource printers{dir.filePath(QStringLiteral("awards.pdf"))};
  AppWindows windows;
};

class ReportMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { SetApplicationLook(); }

  // The statistics window disables the main window while it is open, and closing it enables the
  // main window again. Row 5, column 1 is the car name of the sixth racer.
  void ResultsButtonOpensTheStatistics() {
    Program p;
    p.Click(p.Main(), "Results_Button");
    Tfinal_results_form& statistics = p.windows.FinalResultsForm();
    QVERIFY(statistics.isVisible());
    QVERIFY(!p.Main().isEnabled());
    p.Click(statistics, "Fetch_Results_Button");
    QCOMPARE(statistics.results_grid->rowCount(), 6);
    QCOMPARE(statistics.results_grid->Cell(5, 1), QStringLiteral("Car 6"));
    // close() returns true only when the window accepts the close request.
    QVERIFY(statistics.close());
    QVERIFY(p.Main().isEnabled());
  }

  // Both rows queue the same chosen name "report". The schedule sheet is written as "report.htm",
  // while lane statistics keep the name exactly as chosen.
  void MenuReportsAreWrittenAndOpened_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("start");
    QTest::newRow("schedule sheet") << "RaceSheduleSheet1"
                                    << "report.htm"
                                    << "<HTML>";
    QTest::newRow("lane statistics") << "LaneStatistics1"
                                     << "report"
                                     << "<HTML>";
  }

  void MenuReportsAreWrittenAndOpened() {
    QFETCH(QString, item);
    QFETCH(QString, written);
    QFETCH(QString, start);
    Program p;
    // The next save dialog takes this queued answer, so it must be queued before the menu item is
    // chosen.
    p.prompter.QueueSaveFile(p.dir.filePath(QStringLiteral("report")));
    p.ChooseReport(item.toLatin1().constData());
    // Exactly one save dialog was shown, and this was its filter text.
    QCOMPARE(p.prompter.Texts(ScriptedPrompter::Kind::SaveFile),
             QStringList{QStringLiteral("HTML|*.htm; *.html")});
    // The written file, and nothing else, was passed to the opener.
    QCOMPARE(p.opener.Opened(), QStringList{p.dir.filePath(written)});
    QVERIFY(testing::ReadAll(p.dir.filePath(written)).startsWith(start.toLatin1()));
    // Menu reports write and open their file without leaving the main window disabled.
    QVERIFY(p.Main().isEnabled());
  }

  // Each row names a menu item, the button that writes the report in the window it opens, and a
  // title that must appear in the file.
  void OptionWindowsFromTheMenu_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("generate");
    QTest::addColumn<QString>("title");
    QTest::newRow("race results") << "RaceResults1"
                                  << "Generate_Colorful_Race_Results"
                                  << "<HEAD><TITLE>Race results for: Menu Derby</TITLE></HEAD>";
    QTest::newRow("detailed results")
        << "DetailedRacerInfo1"
        << "Generate_Detailed_Results_Button"
        << "<HEAD><TITLE>Detailed Race results for: Menu Derby</TITLE></HEAD>";
  }

  void OptionWindowsFromTheMenu() {
    QFETCH(QString, item);
    QFETCH(QString, generate);
    QFETCH(QString, title);
    Program p;
    p.ChooseReport(item.toLatin1().constData());
    // Both windows share the ChildWindow base, so one pointer serves either row.
    ChildWindow* window = item == "RaceResults1"
                              ? static_cast<ChildWindow*>(&p.windows.RaceResultsForm())
                              : static_cast<ChildWindow*>(&p.windows.DetailedReportsForm());
    QVERIFY(window->isVisible());
    QVERIFY(!p.Main().isEnabled());
    // Queued after the window opens because the save dialog appears only when generate is clicked.
    // The chosen name "results" is written as "results.htm".
    p.prompter.QueueSaveFile(p.dir.filePath(QStringLiteral("results")));
    p.Click(*window, generate.toLatin1().constData());
    const QByteArray html = testing::ReadAll(p.dir.filePath(QStringLiteral("results.htm")));
    QVERIFY(html.contains(title.toLatin1()));
    QCOMPARE(p.opener.Opened().size(), 1);
    p.Click(*window, "ExitButton");
    QVERIFY(!window->isVisible());
    QVERIFY(p.Main().isEnabled());
  }

  // The test fails rather than skips when pdfinfo cannot be found on the PATH.
  void AwardsFromTheMenuPrintToTheFile() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
      QFAIL("pdfinfo is missing (poppler-utils)");
    Program p;
    p.ChooseReport("Awards1");
    Tawards_form& awards = p.windows.AwardsForm();
    QVERIFY(awards.isVisible());
    // Unlike the option windows, the awards window leaves the main window enabled.
    QVERIFY(p.Main().isEnabled());
    p.Click(awards, "GenerateAwards_Button");
    // Six is the number of racers Program sets up.
    QCOMPARE(awards.PrintPreview->PageCount(), 6);
    p.Click(awards, "PrintAll");
    QVERIFY(QFile::exists(p.dir.filePath(QStringLiteral("awards.pdf"))));
    // An empty error list shows that printing reported no failure.
    QCOMPARE(p.prompter.Texts(ScriptedPrompter::Kind::Error), QStringList());
    awards.close();
    QVERIFY(p.Main().isEnabled());
  }
};

}  // namespace
}  // namespace velmora

// QTEST_MAIN creates the application object and runs each private slot in turn. Every slot named
// with "_data" feeds rows to the slot of the same name.
QTEST_MAIN(velmora::ReportMenuTest)
#include "report_menu_test.moc"
