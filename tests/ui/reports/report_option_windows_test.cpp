// The race results and detailed results option windows and the two reports
// of the Reports menu: every check box reaches its writer flag, the written
// files equal the writers' golden files, the save dialog's filter, Cancel,
// write errors, the desktop open request, and the main window disabled while
// an option window is open however it closes.
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "awards_form.h"
#include "detailed_reports_form.h"
#include "final_results_form.h"
#include "page_printing.h"
#include "raceresults_form.h"
#include "report_actions.h"
#include "report_window_fixture.h"
#include "scripted_prompter.h"

namespace velmora {
namespace {

using testing::GoldenDate;
using testing::GoldenPath;
using testing::ReadAll;
using testing::ScriptedPrompter;

// Every window of the reports with a stand-in main window, wired as the
// program wires them.
struct ReportWindows {
  // The golden files are compared byte for byte against reports written from this saved race, so
  // the file and the goldens must change together.
  RaceState race = testing::LoadedRace(testing::kDerbyRace);
  ScriptedPrompter prompter;
  RecordingDocumentOpener opener;
  // The awards window gets a printer source, but no test in this file prints.
  PdfPrinterSource printers{QStringLiteral("unused.pdf")};
  QWidget main;
  Tfinal_results_form statistics{race, prompter};
  Traceresults_form raceResults{race, prompter, opener};
  TDetailed_Reports_Form detailed{race, prompter, opener};
  Tawards_form awards{race, prompter, printers};
  // Declared last because it holds references to the race, prompter, opener and all four windows
  // declared above it.
  TReportActions actions{race, prompter, opener, statistics, raceResults, detailed, awards};

  ReportWindows() {
    // Giving each window the main widget is what lets opening an option window disable it, as the
    // later tests check.
    for (ChildWindow* window :
         std::initializer_list<ChildWindow*>{&statistics, &raceResults, &detailed, &awards})
      window->SetMainWindow(&main);
    // Every writer gets the same fixed date, so a file written today can equal a golden file byte
    // for byte.
    const ReportDateSource date = [] { return GoldenDate(); };
    raceResults.SetDateSource(date);
    detailed.SetDateSource(date);
    actions.SetDateSource(date);
    main.show();
  }
};

template <typename T>
T* Find(QWidget& window, const char* name) {
  return window.findChild<T*>(QString::fromLatin1(name));
}

// Finds only QPushButton children, so check boxes are clicked through Untick instead.
void Click(QWidget& window, const char* name) {
  auto* button = Find<QPushButton>(window, name);
  QVERIFY2(button, name);
  QTest::mouseClick(button, Qt::LeftButton);
}

// Unticks a box as a person does: a click on it.
void Untick(QWidget& window, const char* name) {
  // The box must start ticked, which the two "AsCreated" tests check for every box.
  auto* box = Find<QCheckBox>(window, name);
  QVERIFY2(box, name);
  QVERIFY(box->isChecked());
  QTest::mouseClick(box, Qt::LeftButton);
  QVERIFY(!box->isChecked());
}

class ReportOptionWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void RaceResultsWindowAsCreated() {
    ReportWindows w;
    Traceresults_form& window = w.raceResults;
    QCOMPARE(window.objectName(), QStringLiteral("raceresults_form"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Reports"));
    QCOMPARE(window.size(), QSize(258, 247));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    auto* group = window.findChild<QGroupBox*>();
    QCOMPARE(group->title(), QStringLiteral("Race Results"));
    QCOMPARE(group->geometry(), QRect(16, 8, 225, 201));
    auto* generate = Find<QPushButton>(window, "Generate_Colorful_Race_Results");
    QCOMPARE(generate->parentWidget(), group);
    QCOMPARE(generate->text(), QStringLiteral("Generate race results"));
    QCOMPARE(generate->geometry(), QRect(16, 24, 161, 25));
    // Each row gives a box's object name, its caption and its position inside the group box.
    const struct {
      const char* name;
      const char* caption;
      QPoint at;
    } boxes[] = {{"CarNumber_Checkbox", "Car Number", {24, 56}},
                 {"CarName_Checkbox", "Car Name", {24, 73}},
                 {"RacerName_Checkbox", "Racer Name", {24, 90}},
                 {"HeatTimes_Checkbox", "Heat Times", {24, 107}},
                 {"Color_CheckBox", "Color", {24, 124}},
                 {"AverageTimes_CheckBox", "Average Times", {24, 168}}};
    for (const auto& b : boxes) {
      auto* box = Find<QCheckBox>(window, b.name);
      QVERIFY2(box, b.name);
      QCOMPARE(box->parentWidget(), group);
      QCOMPARE(box->text(), QString::fromLatin1(b.caption));
      QCOMPARE(box->pos(), b.at);
      QVERIFY(box->isChecked());
      QVERIFY(box->isEnabled());
    }
    auto* exit = Find<QPushButton>(window, "ExitButton");
    QCOMPARE(exit->text(), QStringLiteral("Exit"));
    QCOMPARE(exit->geometry(), QRect(96, 216, 75, 25));
  }

  void DetailedResultsWindowAsCreated() {
    ReportWindows w;
    TDetailed_Reports_Form& window = w.detailed;
    QCOMPARE(window.objectName(), QStringLiteral("Detailed_Reports_Form"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Detailed_Reports_Form"));
    // Sizeable: no fixed size; 246 x 286 in all, here without a frame.
    QVERIFY(window.minimumSize() != window.maximumSize());
    QCOMPARE(window.frameGeometry().size(), QSize(246, 286));
    auto* group = window.findChild<QGroupBox*>();
    QCOMPARE(group->title(), QStringLiteral("Detailed Race Results"));
    QCOMPARE(group->geometry(), QRect(19, 3, 201, 201));
    auto* generate = Find<QPushButton>(window, "Generate_Detailed_Results_Button");
    QCOMPARE(generate->text(), QStringLiteral("Generate detailed results"));
    QCOMPARE(generate->geometry(), QRect(16, 24, 161, 25));
    const struct {
      const char* name;
      const char* caption;
      QPoint at;
    } boxes[] = {{"CarName_CheckBox_Detailed", "Car Name", {16, 56}},
                 {"RacerName_CheckBox_Detailed", "Racer Name", {16, 73}},
                 {"CarNumber_CheckBox_Detailed", "Car Number", {16, 90}},
                 {"AverageTime_CheckBox_Detailed", "Average Time", {16, 107}},
                 {"CumulativeTime_CheckBox_Detailed", "Cumulative Time", {16, 124}},
                 {"AveragePoints_CheckBox_Detailed", "Average Points", {16, 141}},
                 {"CumulativePoints_CheckBox_Detailed", "Cumulative Points", {16, 158}},
                 {"Wins_CheckBox_Detailed", "Wins", {120, 56}},
                 {"Losses_CheckBox_Detailed", "Losses", {120, 73}}};
    for (const auto& b : boxes) {
      auto* box = Find<QCheckBox>(window, b.name);
      QVERIFY2(box, b.name);
      QCOMPARE(box->parentWidget(), group);
      QCOMPARE(box->text(), QString::fromLatin1(b.caption));
      QCOMPARE(box->pos(), b.at);
      QVERIFY(box->isChecked());
    }
    // The report has no cumulative points column: ticked, fixed, explained.
    auto* points = Find<QCheckBox>(window, "CumulativePoints_CheckBox_Detailed");
    QVERIFY(!points->isEnabled());
    QVERIFY(!points->toolTip().isEmpty());
    // The two columns of boxes do not overlap.
    QVERIFY(!Find<QCheckBox>(window, "RacerName_CheckBox_Detailed")
                 ->geometry()
                 .intersects(Find<QCheckBox>(window, "Losses_CheckBox_Detailed")->geometry()));
    QCOMPARE(Find<QPushButton>(window, "ExitButton")->geometry(), QRect(80, 216, 75, 25));
  }

  // "chosen" is the name typed in the save dialog and "written" is the file that results. Race
  // results adds ".htm" to "results", detailed results keeps "details.html", and the schedule
  // sheet adds ".htm" even to "sheet.HTM".
  void AllTickedReportsEqualTheGoldenFiles_data() {
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("golden");
    QTest::newRow("race results") << "race"
                                  << "results"
                                  << "results.htm"
                                  << "race_results.htm";
    QTest::newRow("detailed results") << "detailed"
                                      << "details.html"
                                      << "details.html"
                                      << "detailed_results.htm";
    QTest::newRow("schedule sheet") << "schedule"
                                    << "sheet.HTM"
                                    << "sheet.HTM.htm"
                                    << "schedule_sheet.htm";
    // Lane statistics keep the name exactly as chosen.
    QTest::newRow("lane statistics") << "lanes"
                                     << "lanes"
                                     << "lanes"
                                     << "lane_statistics.htm";
  }

  void AllTickedReportsEqualTheGoldenFiles() {
    QFETCH(QString, report);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(QString, golden);
    ReportWindows w;
    QTemporaryDir dir;
    // Queued before the action because the save dialog opens while the action runs.
    w.prompter.QueueSaveFile(dir.filePath(chosen));
    // Race and detailed results need their window opened and generate clicked. The schedule sheet
    // and lane statistics are written straight from the menu action.
    if (report == "race") {
      w.actions.OpenRaceResults();
      Click(w.raceResults, "Generate_Colorful_Race_Results");
    } else if (report == "detailed") {
      w.actions.OpenDetailedResults();
      Click(w.detailed, "Generate_Detailed_Results_Button");
    } else if (report == "schedule") {
      w.actions.GenerateScheduleSheet();
    } else {
      w.actions.GenerateLaneStatistics();
    }
    QCOMPARE(w.prompter.Texts(ScriptedPrompter::Kind::SaveFile),
             QStringList{QStringLiteral("HTML|*.htm; *.html")});
    QCOMPARE(w.prompter.Texts(ScriptedPrompter::Kind::Error), QStringList());
    // ReadAll returns an empty array when the file cannot be opened, so the next check stops a
    // missing golden file from comparing equal to an empty report.
    const QByteArray expected = ReadAll(GoldenPath(golden.toLatin1().constData()));
    QVERIFY(!expected.isEmpty());
    const QByteArray actual = ReadAll(dir.filePath(written));
    // Comparing sizes first gives a short message before the full byte comparison.
    QCOMPARE(actual.size(), expected.size());
    QCOMPARE(actual, expected);
    QCOMPARE(w.opener.Opened(), QStringList{dir.filePath(written)});
  }

  // "flag" indexes the member pointer array in the test, so the order of the rows must match that
  // array.
  void EachRaceResultsBoxReachesItsFlag_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("flag");
    QTest::newRow("car number") << "CarNumber_Checkbox" << 0;
    QTest::newRow("car name") << "CarName_Checkbox" << 1;
    QTest::newRow("racer name") << "RacerName_Checkbox" << 2;
    QTest::newRow("heat times") << "HeatTimes_Checkbox" << 3;
    QTest::newRow("color") << "Color_CheckBox" << 4;
    QTest::newRow("average times") << "AverageTimes_CheckBox" << 5;
  }

  // One box cleared: the file is the writer's with exactly that flag off,
  // which no other single flag produces.
  void EachRaceResultsBoxReachesItsFlag() {
    QFETCH(QString, box);
    QFETCH(int, flag);
    // Member pointers in the same order as the data rows' flag numbers.
    bool RaceResultsOptions::*const flags[] = {
        &RaceResultsOptions::ShowCarNumber, &RaceResultsOptions::ShowCarName,
        &RaceResultsOptions::ShowRacerName, &RaceResultsOptions::ShowHeatTimes,
        &RaceResultsOptions::UseColor,      &RaceResultsOptions::ShowAverageTimes};
    ReportWindows w;
    QTemporaryDir dir;
    w.actions.OpenRaceResults();
    Untick(w.raceResults, box.toLatin1().constData());
    w.prompter.QueueSaveFile(dir.filePath("r.htm"));
    Click(w.raceResults, "Generate_Colorful_Race_Results");
    const QByteArray actual = ReadAll(dir.filePath("r.htm"));

    // Writes one file for each flag with only that flag cleared, and requires that only the row's
    // own flag gives a file equal to the one the window wrote. Each pass overwrites the same
    // "expected" file.
    for (int other = 0; other < 6; ++other) {
      RaceResultsOptions options;
      options.*flags[other] = false;
      const std::string path = dir.filePath("expected").toStdString();
      const QString written =
          QString::fromStdString(WriteRaceResults(w.race, path, options, GoldenDate()));
      const bool same = ReadAll(written) == actual;
      // The message names the flag whose comparison went the wrong way.
      QVERIFY2(same == (other == flag), qPrintable(QStringLiteral("flag %1").arg(other)));
    }
  }

  void EachDetailedResultsBoxReachesItsFlag_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("flag");
    QTest::newRow("car name") << "CarName_CheckBox_Detailed" << 0;
    QTest::newRow("racer name") << "RacerName_CheckBox_Detailed" << 1;
    QTest::newRow("car number") << "CarNumber_CheckBox_Detailed" << 2;
    QTest::newRow("average time") << "AverageTime_CheckBox_Detailed" << 3;
    QTest::newRow("cumulative time") << "CumulativeTime_CheckBox_Detailed" << 4;
    QTest::newRow("average points") << "AveragePoints_CheckBox_Detailed" << 5;
    QTest::newRow("wins") << "Wins_CheckBox_Detailed" << 6;
    QTest::newRow("losses") << "Losses_CheckBox_Detailed" << 7;
  }

  void EachDetailedResultsBoxReachesItsFlag() {
    QFETCH(QString, box);
    QFETCH(int, flag);
    // Eight flags: the cumulative points box is disabled and cannot be unticked, so it has no row
    // here.
    bool DetailedResultsOptions::*const flags[] = {
        &DetailedResultsOptions::ShowCarName,        &DetailedResultsOptions::ShowRacerName,
        &DetailedResultsOptions::ShowCarNumber,      &DetailedResultsOptions::ShowAverageTime,
        &DetailedResultsOptions::ShowCumulativeTime, &DetailedResultsOptions::ShowAveragePoints,
        &DetailedResultsOptions::ShowWins,           &DetailedResultsOptions::ShowLosses};
    ReportWindows w;
    QTemporaryDir dir;
    w.actions.OpenDetailedResults();
    Untick(w.detailed, box.toLatin1().constData());
    w.prompter.QueueSaveFile(dir.filePath("d.htm"));
    Click(w.detailed, "Generate_Detailed_Results_Button");
    const QByteArray actual = ReadAll(dir.filePath("d.htm"));

    // Same check as the race results version, over eight flags.
    for (int other = 0; other < 8; ++other) {
      DetailedResultsOptions options;
      options.*flags[other] = false;
      const std::string path = dir.filePath("expected").toStdString();
      const QString written =
          QString::fromStdString(WriteDetailedResults(w.race, path, options, GoldenDate()));
      const bool same = ReadAll(written) == actual;
      QVERIFY2(same == (other == flag), qPrintable(QStringLiteral("flag %1").arg(other)));
    }
  }

  // Clears several boxes at once in each window and compares the result with a golden file written
  // with those options.
  void SeveralBoxesClearedMatchTheGoldenFiles() {
    ReportWindows w;
    QTemporaryDir dir;
    w.actions.OpenRaceResults();
    for (const char* box : {"Color_CheckBox", "HeatTimes_Checkbox", "CarNumber_Checkbox"})
      Untick(w.raceResults, box);
    w.prompter.QueueSaveFile(dir.filePath("plain"));
    Click(w.raceResults, "Generate_Colorful_Race_Results");
    QCOMPARE(ReadAll(dir.filePath("plain.htm")), ReadAll(GoldenPath("race_results_plain.htm")));

    // The same fixture is reused, so a second save answer is queued for the detailed report.
    w.actions.OpenDetailedResults();
    for (const char* box : {"RacerName_CheckBox_Detailed", "CumulativeTime_CheckBox_Detailed",
                            "Losses_CheckBox_Detailed"})
      Untick(w.detailed, box);
    w.prompter.QueueSaveFile(dir.filePath("some.htm"));
    Click(w.detailed, "Generate_Detailed_Results_Button");
    QCOMPARE(ReadAll(dir.filePath("some.htm")), ReadAll(GoldenPath("detailed_results_some.htm")));
  }

  // Exit only hides the window, so reopening shows the same check boxes with their earlier ticks.
  void TicksStayWhenTheWindowIsClosedAndOpenedAgain() {
    ReportWindows w;
    w.actions.OpenRaceResults();
    Untick(w.raceResults, "Color_CheckBox");
    Click(w.raceResults, "ExitButton");
    w.actions.OpenRaceResults();
    QVERIFY(!Find<QCheckBox>(w.raceResults, "Color_CheckBox")->isChecked());
    QVERIFY(Find<QCheckBox>(w.raceResults, "CarName_Checkbox")->isChecked());
  }

  // Every report's save dialog asks before replacing a file; No brings the
  // dialog back, and nothing is written or opened until a file may be.
  void AnExistingReportIsReplacedOnlyAfterYes() {
    ReportWindows w;
    QTemporaryDir dir;
    // The file is created first with known content, so an unchanged file can be detected.
    const QString file = dir.filePath("results.htm");
    {
      QFile old(file);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("last year's results");
    }
    w.actions.OpenRaceResults();
    w.prompter.QueueSaveFile(dir.filePath("results"));
    // No is given for the replace question. The dialog then comes back with nothing queued, which
    // counts as Cancel.
    w.prompter.QueueAnswer(false);
    Click(w.raceResults, "Generate_Colorful_Race_Results");
    QCOMPARE(
        w.prompter.Texts(ScriptedPrompter::Kind::Question),
        QStringList{QStringLiteral("The file \"%1\" already exists.\nDo you want to replace it?")
                        .arg(file)});
    // Two save dialogs: the first one, and the one shown again after No.
    QCOMPARE(w.prompter.Texts(ScriptedPrompter::Kind::SaveFile).size(), 2);
    QCOMPARE(ReadAll(file), QByteArray("last year's results"));
    QVERIFY(w.opener.Opened().isEmpty());

    // Second round: the same file is chosen again, and Yes allows it to be replaced.
    w.prompter.QueueSaveFile(file);
    w.prompter.QueueAnswer(true);
    Click(w.raceResults, "Generate_Colorful_Race_Results");
    QCOMPARE(ReadAll(file), ReadAll(GoldenPath("race_results.htm")));
    QCOMPARE(w.opener.Opened(), QStringList{file});
  }

  // Each of the three reports gets one save dialog with nothing queued, so all three are
  // cancelled.
  void CancelWritesAndOpensNothing() {
    ReportWindows w;
    QTemporaryDir dir;
    w.actions.OpenRaceResults();
    Click(w.raceResults, "Generate_Colorful_Race_Results");  // no file queued: Cancel
    w.actions.GenerateScheduleSheet();
    w.actions.GenerateLaneStatistics();
    QCOMPARE(w.prompter.Texts(ScriptedPrompter::Kind::SaveFile).size(), 3);
    QVERIFY(w.opener.Opened().isEmpty());
    QCOMPARE(w.prompter.Texts(ScriptedPrompter::Kind::Error), QStringList());
    QCOMPARE(w.prompter.Texts(ScriptedPrompter::Kind::Information), QStringList());
    // Not even a partial file is left in the directory.
    QVERIFY(QDir(dir.path()).isEmpty());
  }

  void WriteErrorIsShownAndTheWindowStaysOpen() {
    ReportWindows w;
    QTemporaryDir dir;
    w.actions.OpenDetailedResults();
    // The folder does not exist, so the writer cannot create the file.
    const QString missing = dir.filePath("no-such-folder/d.htm");
    w.prompter.QueueSaveFile(missing);
    Click(w.detailed, "Generate_Detailed_Results_Button");
    const QStringList errors = w.prompter.Texts(ScriptedPrompter::Kind::Error);
    QCOMPARE(errors.size(), 1);
    // The message must begin with "Cannot create file " followed by the chosen path.
    QVERIFY2(errors[0].startsWith("Cannot create file " + missing), qPrintable(errors[0]));
    QVERIFY(w.opener.Opened().isEmpty());
    // After a write error the option window stays open and the main window stays disabled.
    QVERIFY(w.detailed.isVisible());
    QVERIFY(!w.main.isEnabled());

    // The menu's reports tell the same way.
    w.prompter.QueueSaveFile(dir.filePath("no-such-folder/lanes"));
    w.actions.GenerateLaneStatistics();
    // The lane statistics failure adds a second error message.
    QCOMPARE(w.prompter.Texts(ScriptedPrompter::Kind::Error).size(), 2);
    QVERIFY(w.opener.Opened().isEmpty());
  }

  void NothingToOpenTheFileTellsWhereItIs() {
    ReportWindows w;
    QTemporaryDir dir;
    // The opener now reports failure, so the report tells the user where the file is instead.
    w.opener.SetSucceeds(false);
    w.prompter.QueueSaveFile(dir.filePath("sheet"));
    w.actions.GenerateScheduleSheet();
    const QStringList info = w.prompter.Texts(ScriptedPrompter::Kind::Information);
    QCOMPARE(info.size(), 1);
    // The chosen name "sheet" is written as "sheet.htm", and the message must contain that full
    // path.
    QVERIFY2(info[0].contains(dir.filePath("sheet.htm")), qPrintable(info[0]));
    // The file is still written even though it cannot be opened.
    QVERIFY(QFile::exists(dir.filePath("sheet.htm")));
  }

  void MainWindowEnabledAgainByExitAndByTheCloseBox_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("race results, Exit") << "race" << false;
    QTest::newRow("race results, close box") << "race" << true;
    QTest::newRow("detailed results, Exit") << "detailed" << false;
    QTest::newRow("detailed results, close box") << "detailed" << true;
  }

  // Runs each option window through both ways of closing it: its Exit button and the title bar's
  // close box.
  void MainWindowEnabledAgainByExitAndByTheCloseBox() {
    QFETCH(QString, window);
    QFETCH(bool, closeBox);
    ReportWindows w;
    ChildWindow* shown = nullptr;
    if (window == "race") {
      w.actions.OpenRaceResults();
      shown = &w.raceResults;
    } else {
      w.actions.OpenDetailedResults();
      shown = &w.detailed;
    }
    QVERIFY(shown->isVisible());
    QVERIFY(!w.main.isEnabled());
    // While the main window is disabled, the option window itself stays enabled.
    QVERIFY(shown->isEnabled());
    if (closeBox)
      QVERIFY(shown->close());
    else
      Click(*shown, "ExitButton");
    QVERIFY(!shown->isVisible());
    QVERIFY(w.main.isEnabled());
  }

  // The schedule sheet and the awards window both leave the main window enabled, whether awards is
  // open or closed.
  void MenuReportsLeaveTheMainWindowEnabled() {
    ReportWindows w;
    QTemporaryDir dir;
    w.prompter.QueueSaveFile(dir.filePath("s.htm"));
    w.actions.GenerateScheduleSheet();
    QVERIFY(w.main.isEnabled());
    w.actions.OpenAwards();
    QVERIFY(w.awards.isVisible());
    QVERIFY(w.main.isEnabled());
    w.awards.close();
    QVERIFY(w.main.isEnabled());
  }
};

}  // namespace
}  // namespace velmora

QTEST_MAIN(velmora::ReportOptionWindowsTest)
#include "report_option_windows_test.moc"
