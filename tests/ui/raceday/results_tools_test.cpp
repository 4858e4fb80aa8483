// The results tools as the organiser reaches them: from the Race day menu,
// with the save dialog answered by the scripted prompter.
#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "app_look.h"
#include "main_window_harness.h"
#include "race_day_menu.h"
#include "results_tools.h"
#include "standings_form.h"
#include "track_check_form.h"

using namespace velmora;
using namespace velmora::testing;
using Kind = ScriptedPrompter::Kind;

namespace {

// Four heats of a six-car race on four lanes, recorded through the timer.
void RaceSomeHeats(MainWindowHarness& h) {
  h.Create(TimedSetupFor(6, 4));
  for (int heat = 0; heat < 4; ++heat) {
    // Each pass starts the timer and feeds one line with a time for each of lanes A to D, then
    // presses Next, so the following pass records the next heat.
    h.Click("StartStop_Timer_Button");
    h.link.Deliver("A=3.101 B=3.202 C=3.303 D=3.404");
    h.Click("Next_Heat_Button");
  }
}

// Looks the action up by object name among the Race day menu's children; a missing name gives
// null, which actionsWaitForARace checks before calling isEnabled.
QAction* MenuAction(MainWindowHarness& h, const char* name) {
  return h.form->RaceDay_Menu->findChild<QAction*>(QLatin1String(name));
}

// Reads at most `bytes` bytes from the start of the file; a file that cannot be opened gives an
// empty array.
QByteArray Head(const QString& path, int bytes) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return file.read(bytes);
}

}  // namespace

class ResultsToolsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { SetApplicationLook(); }

  void actionsWaitForARace() {
    MainWindowHarness h;
    TResultsTools tools(*h.form);
    // The actions' state is checked after Refreshing is emitted; with no race created, all three
    // must be disabled.
    emit h.form->RaceDay_Menu->Refreshing();
    for (const char* name : {"Standings_Action", "Track_Check_Action", "Export_Action"}) {
      QVERIFY2(MenuAction(h, name) != nullptr, name);
      QVERIFY2(!MenuAction(h, name)->isEnabled(), name);
    }
    RaceSomeHeats(h);
    // After four raced heats, the same refresh must enable all three.
    emit h.form->RaceDay_Menu->Refreshing();
    for (const char* name : {"Standings_Action", "Track_Check_Action", "Export_Action"})
      QVERIFY2(MenuAction(h, name)->isEnabled(), name);
  }

  void windowsOpenAndFollowTheRace() {
    MainWindowHarness h;
    TResultsTools tools(*h.form);
    RaceSomeHeats(h);
    MenuAction(h, "Standings_Action")->trigger();
    QVERIFY(tools.StandingsForm().isVisible());
    QCOMPARE(tools.StandingsForm().objectName(), QStringLiteral("Standings_Form"));
    // The standings text is captured so that a fifth heat, delivered while the window stays open,
    // must change it without reopening.
    const QString before = tools.StandingsForm().CopyText();
    h.Click("StartStop_Timer_Button");
    h.link.Deliver("A=2.001 B=2.002 C=2.003 D=2.004");
    QVERIFY(tools.StandingsForm().CopyText() != before);

    MenuAction(h, "Track_Check_Action")->trigger();
    QVERIFY(tools.TrackCheckForm().isVisible());
    tools.StandingsForm().close();
    tools.TrackCheckForm().close();
  }

  void exportWritesByExtension_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<int>("files");
    QTest::newRow("workbook") << "results.xlsx" << QByteArray("PK") << 1;
    // The csv row expects two files in the folder and the other rows one; its empty start compares
    // equal to Head reading zero bytes, so only existence is checked.
    QTest::newRow("csv") << "results.csv" << QByteArray() << 2;
    QTest::newRow("pdf") << "results.pdf" << QByteArray("%PDF") << 1;
  }
  void exportWritesByExtension() {
    QFETCH(QString, name);
    QFETCH(QByteArray, start);
    QFETCH(int, files);
    QTemporaryDir folder;
    MainWindowHarness h;
    TResultsTools tools(*h.form);
    RaceSomeHeats(h);
    const QString path = folder.filePath(name);
    h.prompter.QueueSaveFile(path);
    MenuAction(h, "Export_Action")->trigger();
    // No error may have been shown, so a failed export is reported here before the file checks.
    QCOMPARE(h.prompter.Texts(Kind::Error), QStringList());
    QVERIFY(QFile::exists(path));
    QVERIFY(Head(path, start.size()) == start);
    // Every file in the temporary folder is counted, so any extra file the export wrote fails the
    // row.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), files);
  }

  void exportRefusalChangesNothing() {
    QTemporaryDir folder;
    MainWindowHarness h;
    TResultsTools tools(*h.form);
    RaceSomeHeats(h);
    // A .txt name is refused: exactly one error naming the accepted extensions, and the folder
    // stays empty.
    h.prompter.QueueSaveFile(folder.filePath("results.txt"));
    MenuAction(h, "Export_Action")->trigger();
    QCOMPARE(h.prompter.Texts(Kind::Error).size(), 1);
    QVERIFY(h.prompter.Texts(Kind::Error).front().contains(".xlsx, .csv or .pdf"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
  }
};

QTEST_MAIN(ResultsToolsTest)
#include "results_tools_test.moc"
