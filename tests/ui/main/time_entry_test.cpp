// The manual entry window: one edit and one label per lane, the typed times
// recorded into the heat on show, or the first bad text told.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include "app_look.h"
#include "main_window_harness.h"
#include "race_board.h"

using namespace velmora;
using namespace velmora::testing;
using Kind = ScriptedPrompter::Kind;

namespace {

// Types texts[i] into lane i's edit by key clicks. An empty string types nothing, so that edit
// keeps whatever it held. texts must not have more entries than there are edits.
void TypeTimes(TTimeEntry_Form& entry, const QStringList& texts) {
  for (int i = 0; i < texts.size(); ++i)
    QTest::keyClicks(entry.TimeEdits()[static_cast<size_t>(i)], texts[i]);
}

}  // namespace

// Each private slot is a Qt Test case, and a slot ending in _data supplies the rows for the slot
// of the same name. Each case builds its own MainWindowHarness, so no window or race state carries
// over between cases.
class TimeEntryTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once, before any case builds a window, so every window is made with the application's
  // look.
  void initTestCase() { SetApplicationLook(); }

  // Checks the window's fixed design without creating a race; the edits list is still empty until
  // the window is opened for a heat.
  void windowAsDescribed() {
    MainWindowHarness h;
    TTimeEntry_Form& entry = *h.entry;
    QCOMPARE(entry.objectName(), QStringLiteral("TimeEntry_Form"));
    QCOMPARE(entry.windowTitle(), QStringLiteral("Manual Entry"));
    QCOMPARE(entry.size(), QSize(208, 228));
    QCOMPARE(entry.TimeEntry_Caption->text(), QStringLiteral("Enter Times Manually"));
    QVERIFY(entry.TimeEntry_Caption->font().bold());
    QCOMPARE(entry.Times_Scrollbox->objectName(), QStringLiteral("Times_Scrollbox"));
    QCOMPARE(entry.Times_Scrollbox->geometry(), QRect(8, 24, 185, 137));
    QCOMPARE(entry.Enter_Times_Button->text(), QStringLiteral("Enter Times"));
    QCOMPARE(entry.Enter_Times_Button->objectName(), QStringLiteral("Enter_Times_Button"));
    QVERIFY(entry.TimeEdits().empty());
  }

  // Eight lanes give eight edit and label pairs, and the main form stays disabled while the entry
  // window is open.
  void openingMakesOneEditAndLabelPerLane() {
    MainWindowHarness h;
    h.Create(SetupFor(8, 8));
    h.Click("Manual_TimeEntry_Button");
    TTimeEntry_Form& entry = *h.entry;
    QVERIFY(entry.isVisible());
    QVERIFY(!h.form->isEnabled());
    QCOMPARE(entry.TimeEdits().size(), size_t(8));
    QCOMPARE(entry.TimeLabels().size(), size_t(8));
    for (int i = 0; i < 8; ++i) {
      QLineEdit* edit = entry.TimeEdits()[static_cast<size_t>(i)];
      QLabel* label = entry.TimeLabels()[static_cast<size_t>(i)];
      QCOMPARE(edit->parentWidget(), entry.Times_Scrollbox->widget());
      // Inside the panel, so it can be seen.
      QVERIFY(entry.Times_Scrollbox->widget()->rect().contains(edit->geometry()));
      // Rows step 25 pixels: lane 8 (i = 7) has its edit at y = 183 and its label at y = 185, two
      // pixels lower than the edit.
      QCOMPARE(edit->x(), 120);
      QCOMPARE(edit->y(), 8 + 25 * i);
      QCOMPARE(edit->width(), 40);
      QVERIFY(edit->text().isEmpty());
      QCOMPARE(label->pos(), QPoint(5, 10 + 25 * i));
      QCOMPARE(label->text(), QStringLiteral("Lane %1").arg(i + 1));
      QVERIFY(label->font().bold());
    }
    // With this setup, lane 1's name is pure red and lane 2's pure blue.
    QCOMPARE(entry.TimeLabels()[0]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(entry.TimeLabels()[1]->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // Eight lanes are more than the box shows at once: it scrolls.
    QVERIFY(entry.Times_Scrollbox->widget()->height() > entry.Times_Scrollbox->height());
    // Focus starts in lane 1's edit, so typing goes straight into the first time.
    QCOMPARE(entry.focusWidget(), entry.TimeEdits()[0]);
  }

  // White lanes (the default) were white on the light window: the name is
  // drawn in the lane's colour with a dark outline, readable on any colour.
  void laneNamesStayReadableInEveryColour_data() {
    // Colours are six hex digits without '#'; the test adds it when it builds the QColor.
    QTest::addColumn<QString>("color");
    QTest::newRow("white") << "FFFFFF";
    QTest::newRow("yellow") << "FFFF00";
    QTest::newRow("light grey") << "E0E0E0";
    QTest::newRow("red") << "FF0000";
    QTest::newRow("black") << "000000";
  }
  void laneNamesStayReadableInEveryColour() {
    QFETCH(QString, color);
    MainWindowHarness h;
    RaceSetup setup = SetupFor(4, 4);
    // Only lane 1's colour changes; the other lanes keep the setup's colours.
    setup.LaneRows[0] = {"Lane 1", color.toStdString()};
    h.Create(setup);
    h.Click("Manual_TimeEntry_Button");
    QLabel* label = h.entry->TimeLabels()[0];
    const QImage image = label->grab().toImage();
    const QColor lane = QColor(QStringLiteral("#") + color);
    const QColor background = label->palette().color(QPalette::Window);
    // The weights sum to 1, so luminance runs from 0 to 255: white gives 255, pure red 76.5.
    auto luminance = [](const QColor& c) {
      return 0.3 * c.red() + 0.59 * c.green() + 0.11 * c.blue();
    };
    int laneColoured = 0;
    int contrasting = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        // A pixel counts as lane-coloured when its channel differences add up to 24 or less; for
        // white, (240, 255, 255) differs by 15 and counts.
        if (std::abs(c.red() - lane.red()) + std::abs(c.green() - lane.green()) +
                std::abs(c.blue() - lane.blue()) <=
            24)
          ++laneColoured;
        // Against a background of luminance 240, a pixel must be at or below 140 to count as
        // contrasting.
        if (std::abs(luminance(c) - luminance(background)) >= 100)
          ++contrasting;
      }
    }
    // At least 10 pixels in the lane colour show the name is drawn in it, and at least 40 pixels
    // far from the background show it stands out; each count is printed on failure.
    QVERIFY2(laneColoured >= 10, qPrintable(QString::number(laneColoured)));
    QVERIFY2(contrasting >= 40, qPrintable(QString::number(contrasting)));
  }

  // Walks the focus chain from lane 1's edit, skipping widgets that take no focus (the labels),
  // and expects lanes 2, 3 and 4 in that order.
  void tabWalksTheLanesInOrder() {
    MainWindowHarness h;
    h.Create(SetupFor(4, 4));
    h.Click("Manual_TimeEntry_Button");
    TTimeEntry_Form& entry = *h.entry;
    QWidget* at = entry.TimeEdits()[0];
    for (int i = 1; i < 4; ++i) {
      at = at->nextInFocusChain();
      while (at->focusPolicy() == Qt::NoFocus)
        at = at->nextInFocusChain();
      QCOMPARE(at, entry.TimeEdits()[static_cast<size_t>(i)]);
    }
  }

  // The times rise from lane 1 to lane 4, so the places come out 1, 2, 3, 4. The window hides,
  // drops its edits, re-enables the main form and tells nothing.
  void goodTimesAreRecordedAndTheWindowCloses() {
    MainWindowHarness h;
    h.Create(SetupFor(4, 4));
    h.Click("Manual_TimeEntry_Button");
    TypeTimes(*h.entry, {"3.1", "3.2", "3.3", "3.4"});
    QTest::mouseClick(h.entry->Enter_Times_Button, Qt::LeftButton);
    const THeat& heat = h.race.Rounds[0].Heats[0];
    QVERIFY(heat.Raced);
    QCOMPARE(heat.Places, (TIntArray{1, 2, 3, 4}));
    QVERIFY(h.entry->isHidden());
    QVERIFY(h.entry->TimeEdits().empty());
    QVERIFY(h.form->isEnabled());
    QVERIFY(h.prompter.Texts(Kind::Information).isEmpty());
    // The board shows the result at once.
    QCOMPARE(h.Find<TRaceBoard>("RaceBoard1")->CurrentRacers().Items[3].Place, 4);
    // The harness is expected to report no broken rule in the race data after the result is
    // recorded.
    QCOMPARE(h.Invariants(), std::string());
  }

  void enterInTheLastEditEntersTheTimes() {
    MainWindowHarness h;
    h.Create(SetupFor(4, 4));
    h.Click("Manual_TimeEntry_Button");
    TTimeEntry_Form& entry = *h.entry;
    // Enter in an earlier lane moves on instead.
    QTest::keyClicks(entry.TimeEdits()[0], "3.1");
    // Return in lane 1 moves focus to lane 2 and records nothing.
    QTest::keyClick(entry.TimeEdits()[0], Qt::Key_Return);
    QVERIFY(entry.isVisible());
    QCOMPARE(entry.focusWidget(), entry.TimeEdits()[1]);
    // The empty first entry leaves lane 1's "3.1" as typed.
    TypeTimes(entry, {"", "3.2", "3.3", "3.4"});
    QTest::keyClick(entry.TimeEdits()[3], Qt::Key_Return);
    QVERIFY(h.race.Rounds[0].Heats[0].Raced);
    QVERIFY(entry.isHidden());
  }

  // Each message quotes the first bad text as typed: the empty lane gives nothing after the colon,
  // and "words" reports "fast", not "x". The last row shows that when no lane is above zero, the
  // no-time message is told even with -2 among the texts.
  void aBadTimeIsToldAndNothingIsRecorded_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty lane") << QStringList{"3.1", "", "3.3", "3.4"}
                                << QStringLiteral("Invalid Time: ");
    QTest::newRow("words") << QStringList{"3.1", "fast", "x", "3.4"}
                           << QStringLiteral("Invalid Time: fast");
    QTest::newRow("minus one") << QStringList{"-1", "3.2", "3.3", "3.4"}
                               << QStringLiteral("Invalid Time: -1");
    QTest::newRow("comma") << QStringList{"3.1", "3.2", "3,3", "3.4"}
                           << QStringLiteral("Invalid Time: 3,3");
    QTest::newRow("no time above zero")
        << QStringList{"0", "-2", "0.0000", "0"}
        << QStringLiteral("No lane has a time above zero, so the heat was not recorded.");
  }
  // After a bad entry, exactly one message is told and the heat stays unraced. The window stays
  // open over the disabled main form, with every edit keeping its text for correction.
  void aBadTimeIsToldAndNothingIsRecorded() {
    QFETCH(QStringList, texts);
    QFETCH(QString, message);
    MainWindowHarness h;
    h.Create(SetupFor(4, 4));
    h.Click("Manual_TimeEntry_Button");
    TypeTimes(*h.entry, texts);
    QTest::mouseClick(h.entry->Enter_Times_Button, Qt::LeftButton);
    QCOMPARE(h.prompter.Texts(Kind::Information), QStringList{message});
    QVERIFY(!h.race.Rounds[0].Heats[0].Raced);
    QVERIFY(h.entry->isVisible());
    QVERIFY(!h.form->isEnabled());
    for (int i = 0; i < texts.size(); ++i)
      QCOMPARE(h.entry->TimeEdits()[static_cast<size_t>(i)]->text(), texts[i]);
  }

  void zeroInAnEmptyLaneAndAReplacedResult() {
    MainWindowHarness h;
    h.Create(SetupFor(4, 4));
    // A heat with an empty lane, as a schedule file may have it.
    const int empty = 2;
    // Car 0 marks lane 3 (index 2) as empty, and the refresh makes the heat on show pick that up
    // before the window opens.
    h.race.Rounds[0].Heats[0].LaneCars[empty] = 0;
    h.form->RefreshRaceDisplays();
    // CurrentHeat counts from 1, while Heats is indexed from 0.
    const size_t onShow = static_cast<size_t>(h.race.CurrentHeat - 1);
    h.Click("Manual_TimeEntry_Button");
    QStringList texts{"3.1", "3.2", "3.3", "3.4"};
    texts[empty] = "0";
    TypeTimes(*h.entry, texts);
    QTest::mouseClick(h.entry->Enter_Times_Button, Qt::LeftButton);
    QVERIFY(h.race.Rounds[0].Heats[onShow].Raced);
    // A lane without a time never beats a timed car.
    QCOMPARE(h.race.Rounds[0].Heats[onShow].Places[static_cast<size_t>(empty)], 4);

    // Entering the same heat again replaces its result.
    h.Click("Manual_TimeEntry_Button");
    QVERIFY(h.entry->TimeEdits()[0]->text().isEmpty());  // fresh edits
    TypeTimes(*h.entry, {"4", "4", "4", "4"});
    QTest::mouseClick(h.entry->Enter_Times_Button, Qt::LeftButton);
    // Raw values are in ten-thousandths, so a typed 4 is stored as 4 × 10000 = 40000.
    QCOMPARE(h.race.Rounds[0].Heats[onShow].Times[0], Currency::FromRaw(40000));
    QCOMPARE(h.Invariants(), std::string());
  }

  // Closing without entering re-enables the main form, drops the edits and records nothing.
  void closingTheWindowEnablesTheMainWindow() {
    MainWindowHarness h;
    h.Create(SetupFor(4, 4));
    h.Click("Manual_TimeEntry_Button");
    QVERIFY(!h.form->isEnabled());
    h.entry->close();
    QVERIFY(h.form->isEnabled());
    QVERIFY(h.entry->TimeEdits().empty());
    QVERIFY(!h.race.Rounds[0].Heats[0].Raced);
  }
};

// Generates main, which creates the application and runs the cases. The moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TimeEntryTest)
#include "time_entry_test.moc"
