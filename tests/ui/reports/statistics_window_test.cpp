// The car statistics window: the grid as created, Fetch Results on a large
// and then a smaller race, and the main window disabled while it is open.
#include <QHeaderView>
#include <QPushButton>
#include <QTest>

#include "awards_form.h"
#include "detailed_reports_form.h"
#include "final_results_form.h"
#include "markup_texts.h"
#include "page_printing.h"
#include "raceresults_form.h"
#include "report_actions.h"
#include "report_window_fixture.h"
#include "scripted_prompter.h"

namespace velmora {
namespace {

using testing::RacedRace;
using testing::ScriptedPrompter;

class StatisticsWindowTest : public QObject {
  Q_OBJECT

 private:
  TStatisticsGrid* Grid(QWidget& window) {
    return window.findChild<TStatisticsGrid*>(QStringLiteral("results_grid"));
  }
  void Fetch(QWidget& window) {
    auto* fetch = window.findChild<QPushButton*>(QStringLiteral("Fetch_Results_Button"));
    QVERIFY(fetch);
    QTest::mouseClick(fetch, Qt::LeftButton);
  }

 private slots:
  void GridAsCreated() {
    RaceState race;
    ScriptedPrompter prompter;
    Tfinal_results_form window(race, prompter);
    QCOMPARE(window.objectName(), QStringLiteral("final_results_form"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Detailed Car Statistics"));
    QCOMPARE(window.size(), QSize(560, 319));
    QCOMPARE(window.minimumSize(), window.maximumSize());

    TStatisticsGrid* grid = Grid(window);
    QVERIFY(grid);
    QCOMPARE(grid->geometry(), QRect(16, 8, 529, 265));
    QCOMPARE(grid->columnCount(), 9);
    // The title row and 24 rows below it.
    QCOMPARE(grid->rowCount(), 24);
    const QStringList titles = {"",       "Car Name",     "Racer Name",
                                "Number", "Average Time", "Cumulative Time",
                                "Score",  "Wins",         "Losses"};
    for (int column = 0; column < 9; ++column) {
      QCOMPARE(grid->horizontalHeaderItem(column)->text(), titles[column]);
      QCOMPARE(grid->columnWidth(column), 100);
    }
    QCOMPARE(grid->verticalHeader()->defaultSectionSize(), 16);
    QCOMPARE(grid->horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);
    QVERIFY(grid->showGrid());
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(grid->selectionMode(), QAbstractItemView::ContiguousSelection);

    auto* fetch = window.findChild<QPushButton*>(QStringLiteral("Fetch_Results_Button"));
    QVERIFY(fetch);
    QCOMPARE(fetch->text(), QStringLiteral("Fetch Results"));
    QCOMPARE(fetch->geometry(), QRect(224, 288, 105, 25));
  }

  void FetchFillsEveryRacerAndShrinksForASmallerRace() {
    RaceState race = RacedRace(30);
    ScriptedPrompter prompter;
    Tfinal_results_form window(race, prompter);
    window.show();
    TStatisticsGrid* grid = Grid(window);
    // Opening does not fill the grid.
    QCOMPARE(grid->Cell(0, 1), QString());

    Fetch(window);
    QCOMPARE(grid->rowCount(), 30);
    for (int i = 0; i < 30; ++i) {
      const TCar& car = race.Cars.Items[static_cast<size_t>(i)];
      QCOMPARE(grid->Cell(i, 0), QString());
      QCOMPARE(grid->Cell(i, 1), QString::fromStdString(car.CarName));
      QCOMPARE(grid->Cell(i, 2), QString::fromStdString(car.RacerName));
      QCOMPARE(grid->Cell(i, 3), QString::fromStdString(car.CarNumber));
    }
    // Car 1 is the slowest of 30: 3.30 s in its one heat, last in a full heat.
    QCOMPARE(grid->Cell(0, 4), QStringLiteral("3.3"));
    QCOMPARE(grid->Cell(0, 5), QStringLiteral("3.3"));
    QCOMPARE(grid->Cell(0, 6), QStringLiteral("4"));
    QCOMPARE(grid->Cell(0, 7), QStringLiteral("0"));
    QCOMPARE(grid->Cell(0, 8), QStringLiteral("1"));
    // Car 4 won its heat.
    QCOMPARE(grid->Cell(3, 4), QStringLiteral("3.27"));
    QCOMPARE(grid->Cell(3, 6), QStringLiteral("1"));
    QCOMPARE(grid->Cell(3, 7), QStringLiteral("1"));
    QCOMPARE(grid->Cell(3, 8), QStringLiteral("0"));

    // A smaller race is loaded; the old rows go.
    race = RacedRace(5);
    Fetch(window);
    QCOMPARE(grid->rowCount(), 5);
    QCOMPARE(grid->Cell(4, 1), QStringLiteral("Car 5"));
    QCOMPARE(grid->Cell(4, 4), QStringLiteral("3.01"));

    // No racers: only the title row.
    race = RaceState{};
    Fetch(window);
    QCOMPARE(grid->rowCount(), 0);
    QVERIFY(prompter.Requests().empty());
  }

  // Names that look like HTML are cell texts, shown as typed.
  void MarkupNamesShowAsWritten() {
    testing::MarkupTexts markup;
    RaceState race = RacedRace(3);
    for (int i = 0; i < 3; ++i) {
      TCar& car = race.Cars.Items[static_cast<size_t>(i)];
      car.CarName = car.RacerName = car.CarNumber = markup.Names()[i].toStdString();
    }
    ScriptedPrompter prompter;
    Tfinal_results_form window(race, prompter);
    window.show();
    const testing::HangWatch watch("the statistics grid");
    Fetch(window);
    window.grab();
    for (int i = 0; i < 3; ++i) {
      for (int column = 1; column <= 3; ++column)
        QCOMPARE(Grid(window)->Cell(i, column), markup.Names()[i]);
    }
  }

  // Withdrawn racers follow the others, each part in car order, with
  // "(withdrawn)" after the car name; their figures stay with them.
  void WithdrawnRacersComeLastMarked() {
    RaceState race = RacedRace(5);
    race.Cars.Items[1].Withdrawn = true;
    race.Cars.Items[3].Withdrawn = true;
    ScriptedPrompter prompter;
    Tfinal_results_form window(race, prompter);
    window.show();
    Fetch(window);
    TStatisticsGrid* grid = Grid(window);
    QCOMPARE(grid->rowCount(), 5);
    const QStringList names = {"Car 1", "Car 3", "Car 5", "Car 2 (withdrawn)", "Car 4 (withdrawn)"};
    const int cars[] = {1, 3, 5, 2, 4};
    for (int row = 0; row < 5; ++row) {
      const TCar& car = race.Cars.Items[static_cast<size_t>(cars[row] - 1)];
      QCOMPARE(grid->Cell(row, 1), names[row]);
      QCOMPARE(grid->Cell(row, 2), QString::fromStdString(car.RacerName));
      QCOMPARE(grid->Cell(row, 4), QString::fromStdString(CurrencyToText(car.AverageTime)));
      QCOMPARE(grid->Cell(row, 7), QString::number(car.Wins));
    }
  }

  void FetchReadsNoMoreCarsThanTheRaceHolds() {
    // A race whose count runs past its list (a damaged state) must not read
    // past the list.
    RaceState race = RacedRace(3);
    race.RacerCount = 10;
    race.Cars.Items.resize(3);
    ScriptedPrompter prompter;
    Tfinal_results_form window(race, prompter);
    Fetch(window);
    QCOMPARE(Grid(window)->rowCount(), 3);
  }

  void MainWindowDisabledWhileOpenAndEnabledByTheCloseBox() {
    RaceState race = RacedRace(4);
    ScriptedPrompter prompter;
    RecordingDocumentOpener opener;
    PdfPrinterSource printers(QStringLiteral("unused.pdf"));
    QWidget main;
    main.show();
    Tfinal_results_form statistics(race, prompter);
    Traceresults_form raceResults(race, prompter, opener);
    TDetailed_Reports_Form detailed(race, prompter, opener);
    Tawards_form awards(race, prompter, printers);
    for (ChildWindow* window :
         std::initializer_list<ChildWindow*>{&statistics, &raceResults, &detailed, &awards})
      window->SetMainWindow(&main);
    TReportActions actions(race, prompter, opener, statistics, raceResults, detailed, awards);

    actions.OpenStatistics();
    QVERIFY(statistics.isVisible());
    QVERIFY(!main.isEnabled());
    QVERIFY(statistics.isEnabled());
    Fetch(statistics);
    QCOMPARE(Grid(statistics)->rowCount(), 4);
    // The title bar's close box.
    QVERIFY(statistics.close());
    QVERIFY(!statistics.isVisible());
    QVERIFY(main.isEnabled());

    // Opened again, it still shows the last fetch.
    actions.OpenStatistics();
    QCOMPARE(Grid(statistics)->rowCount(), 4);
    QVERIFY(!main.isEnabled());
    statistics.close();
    QVERIFY(main.isEnabled());
  }
};

}  // namespace
}  // namespace velmora

QTEST_MAIN(velmora::StatisticsWindowTest)
#include "statistics_window_test.moc"
