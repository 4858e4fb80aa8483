// The track check window through its controls: the lane table, the
// sentence, one chart point per lane, the race's schedule at once and the
// generators' figures from the background, with the window answering
// meanwhile.
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>

#include "race_creation.h"
#include "race_displays.h"
#include "race_file.h"
#include "race_random.h"
#include "recording_notifier.h"
#include "scripted_prompter.h"
#include "track_check_form.h"

namespace velmora {
namespace {

using testing::ScriptedPrompter;

// Loads the analysis race file from the test data folder with LoadRace, passing a NoRaceDisplays
// so loading needs no window; every lane and fairness figure checked below comes from that file.
RaceState TrackRace() {
  RaceState race;
  RaceRandom random;
  testing::RecordingNotifier notifier;
  NoRaceDisplays displays;
  LoadRace(race, std::string(VELMORA_TEST_DATA) + "/analysis/track.vsr", random, notifier,
           displays);
  return race;
}

// A field large enough that the generators take a while.
RaceState LargeField(int racers) {
  // The setup is filled as the wizard would fill it: four lane rows, one racer row per racer, and
  // runs given both as text and as position; CreateRace's result is not checked here.
  RaceSetup setup;
  setup.LanesItem = 3;
  setup.LaneRows.assign(4, LaneRow());
  setup.RacerRows.clear();
  // Each racer's name, car, driver and number are built from its index, so with 600 racers every
  // row differs.
  for (int i = 1; i <= racers; ++i) {
    setup.RacerRows.push_back({"Racer " + std::to_string(i), "Car " + std::to_string(i),
                               "Driver " + std::to_string(i), std::to_string(i), ""});
  }
  setup.RunsText = "4";
  setup.RunsPosition = 4;
  RaceState race;
  RaceRandom random;
  testing::RecordingNotifier notifier;
  CreateRace(race, setup, {}, random, notifier);
  return race;
}

// Gives one column's texts from top to bottom, with an empty string for a cell that has no item,
// so a whole column can be compared in one QCOMPARE.
QStringList Column(const QTableWidget* table, int column) {
  QStringList texts;
  for (int row = 0; row < table->rowCount(); ++row)
    texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
  return texts;
}

class TrackCheckWindowTest : public QObject {
  Q_OBJECT

 private:
  // The click goes through the button's mouse handling, as a user's would, rather than calling the
  // slot directly.
  static void ClickRefresh(Track_Check_Form& window) {
    auto* refresh = window.findChild<QPushButton*>(QStringLiteral("Refresh_Button"));
    QVERIFY(refresh);
    QTest::mouseClick(refresh, Qt::LeftButton);
  }
  static QTableWidget* Fairness(Track_Check_Form& window) {
    return window.findChild<QTableWidget*>(QStringLiteral("Schedule_Fairness_Table"));
  }

 private slots:
  // Refresh fills the lane table, the sentence and the chart before it returns, while the fairness
  // comparison goes on in the background until ComparisonFinished.
  void LanesSentenceChartAndSchedule() {
    const RaceState race = TrackRace();
    ScriptedPrompter prompter;
    Track_Check_Form window(race, prompter);
    window.show();
    // The spy is made before Refresh, so a ComparisonFinished that comes soon after it is still
    // counted.
    QSignalSpy finished(&window, &Track_Check_Form::ComparisonFinished);
    ClickRefresh(window);

    auto* lanes = window.findChild<QTableWidget*>(QStringLiteral("Lane_Bias_Table"));
    QVERIFY(lanes);
    QCOMPARE(lanes->rowCount(), 4);
    // Column 4 holds each lane's mean to four places, and column 3 shows 1 only on the fourth
    // lane.
    QCOMPARE(Column(lanes, 4), QStringList({"3.0151", "3.0360", "3.0631", "3.0157"}));
    QCOMPARE(Column(lanes, 3), QStringList({"0", "0", "0", "1"}));
    QCOMPARE(lanes->item(2, 6)->text(), QStringLiteral("3.0536 to 3.0726"));
    auto* sentence = window.findChild<QLabel*>(QStringLiteral("Lane_Bias_Label"));
    QCOMPARE(sentence->text(), QStringLiteral("Lane 3 is 0.041 s slower on average; this is "
                                              "unlikely to be chance (p < 0.001)"));
    // Plain text format keeps markup in lane names from being rendered in the sentence.
    QCOMPARE(sentence->textFormat(), Qt::PlainText);
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("Anova_Label"))->text(),
             QStringLiteral("One-way ANOVA: F = 26.6624 with 3 and 23 degrees of freedom, "
                            "p = 1.147e-07"));

    auto* view = window.findChild<QChartView*>(QStringLiteral("Lane_Means_Chart"));
    QVERIFY(view);
    QScatterSeries* means = nullptr;
    int intervals = 0;
    // Mean points are found by the series name "Mean", and interval bars as line series whose
    // names contain "95"; a bar counts only when it has exactly two points, its two ends.
    for (QAbstractSeries* series : view->chart()->series()) {
      if (series->name() == QStringLiteral("Mean"))
        means = qobject_cast<QScatterSeries*>(series);
      if (auto* line = qobject_cast<QLineSeries*>(series); line && series->name().contains("95"))
        intervals += line->count() == 2;
    }
    QVERIFY(means);
    QCOMPARE(means->count(), 4);
    for (int lane = 0; lane < 4; ++lane)
      QCOMPARE(means->at(lane).x(), lane + 1.0);
    // Lane 3's mean as drawn, times 10000 and rounded, must equal the table's 3.0631.
    QCOMPARE(qRound(means->at(2).y() * 10000), 30631);
    QCOMPARE(intervals, 4);

    // The race's own schedule at once; the generators after a while.
    QTableWidget* fairness = Fairness(window);
    // Right after Refresh, column 1 already shows the race's own schedule figure, while column 3
    // still shows the calculating marker.
    QCOMPARE(Column(fairness, 1).first(), QStringLiteral("8"));
    QCOMPARE(fairness->item(0, 3)->text(), QString::fromUtf8(Track_Check_Form::kCalculating));
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("Comparison_Label"))->text(),
             QString::fromUtf8(Track_Check_Form::kCalculating));
    QVERIFY(window.IsComparing());
    // Waits up to twenty seconds for the background comparison; after it, column 3's header names
    // a generator.
    QVERIFY(finished.wait(20000));
    QVERIFY(!window.IsComparing());
    QCOMPARE(fairness->horizontalHeaderItem(3)->text(), QStringLiteral("Stearns"));
    QCOMPARE(Column(fairness, 3).first(), QStringLiteral("9"));
    QCOMPARE(Column(fairness, 4).first(), QStringLiteral("8"));
    QCOMPARE(fairness->item(4, 3)->text(), QStringLiteral("1.93 (1.33)"));
    QCOMPARE(fairness->item(5, 4)->text(), QStringLiteral("6 of 28"));
  }

  void StaysResponsiveWhileTheGeneratorsWork() {
    // Six hundred racers make the generators slow enough for the window to be checked while the
    // comparison is still running.
    const RaceState race = LargeField(600);
    ScriptedPrompter prompter;
    Track_Check_Form window(race, prompter);
    window.show();
    QSignalSpy finished(&window, &Track_Check_Form::ComparisonFinished);
    QElapsedTimer clock;
    clock.start();
    ClickRefresh(window);
    const qint64 refresh = clock.elapsed();
    QVERIFY(window.IsComparing());
    // Events are handled while the comparison runs: timers fire, and a
    // second Refresh is taken (its figures win over the first one's).
    int ticks = 0;
    // The ticker fires every 10 ms, so about ten ticks fit in the 100 ms wait; at least five are
    // required, which shows the event loop kept running.
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(10);
    QTest::qWait(100);
    // This is recorded before the second Refresh; if the comparison had already ended by then, the
    // signal count cannot show that the first run's figures were dropped, so the test is skipped
    // after the tick check.
    const bool stillComparing = window.IsComparing();
    ClickRefresh(window);
    QVERIFY(finished.wait(60000));
    qInfo("Refresh took %lld ms; the comparison %lld ms", refresh, clock.elapsed());
    QVERIFY(ticks >= 5);
    if (!stillComparing)
      QSKIP("The comparison was faster than the check of the event loop.");
    // After two Refreshes only one ComparisonFinished arrives, and the further 50 ms wait shows
    // that no late one follows.
    QCOMPARE(finished.count(), 1);  // the first comparison's figures were dropped
    QTest::qWait(50);
    QCOMPARE(finished.count(), 1);
    QVERIFY(Column(Fairness(window), 2).first() !=
            QString::fromUtf8(Track_Check_Form::kCalculating));
  }

  // Every heat is marked unraced and a lane is given a name with markup: names must show as typed,
  // means as "-", the ANOVA label stays empty and every chart series is empty.
  void ARaceWithoutRunsAndMarkupNames() {
    RaceState race = TrackRace();
    for (THeats& round : race.Rounds) {
      for (THeat& heat : round.Heats)
        heat.Raced = false;
    }
    race.Lanes[0].Name = "<b>Red</b>";
    ScriptedPrompter prompter;
    Track_Check_Form window(race, prompter);
    window.show();
    QSignalSpy finished(&window, &Track_Check_Form::ComparisonFinished);
    ClickRefresh(window);
    auto* lanes = window.findChild<QTableWidget*>(QStringLiteral("Lane_Bias_Table"));
    QCOMPARE(lanes->item(0, 1)->text(), QStringLiteral("<b>Red</b>"));
    QCOMPARE(Column(lanes, 4), QStringList({"-", "-", "-", "-"}));
    QVERIFY(!window.findChild<QLabel*>(QStringLiteral("Lane_Bias_Label"))->text().isEmpty());
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("Anova_Label"))->text(), QString());
    auto* view = window.findChild<QChartView*>(QStringLiteral("Lane_Means_Chart"));
    for (QAbstractSeries* series : view->chart()->series()) {
      if (auto* points = qobject_cast<QXYSeries*>(series))
        QCOMPARE(points->count(), 0);
    }
    QVERIFY(finished.wait(20000));
    // The race without runs is handled without asking the user anything.
    QCOMPARE(prompter.Requests().size(), size_t{0});
  }
};

}  // namespace
}  // namespace velmora

// QTEST_MAIN creates the application object the widgets need and runs each private slot as a test.
QTEST_MAIN(velmora::TrackCheckWindowTest)
#include "track_check_window_test.moc"
