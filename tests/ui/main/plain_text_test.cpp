// The main window and manual entry with the real message boxes, on races
// whose names look like HTML: a race named <img src=FIFO> once froze the
// start, a lane named so froze the manual entry's tooltip, and a refused
// file's message box loaded /dev/zero until the program was killed.
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>

#include "app_look.h"
#include "main_window_harness.h"
#include "markup_texts.h"
#include "qt_prompter.h"
#include "race_file.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// The program's windows with its own message boxes.
struct QtRig {
  RaceState race;
  RaceRandom random;
  QtPrompter prompter;
  FakeTimerLink link;
  RecordingPortOutput port;
  JumpingClock clock;
  // form and entry take references to the members above them, and members are built in declaration
  // order, so race, random, prompter, link, port and clock must stay declared before form and
  // entry.
  TMainForm form{race, random, prompter, link, port, clock};
  TTimeEntry_Form entry{race, random, prompter};
  MessageBoxCatcher catcher;

  // The two windows are linked to each other only after both exist; entry is declared after form,
  // so form cannot be handed it while being built.
  QtRig() {
    entry.SetMainWindowLink(&form);
    form.SetTimeEntryForm(&entry);
  }
  // This runs before any member is destroyed, so the link's handler is cleared while form and
  // entry still exist; members then go in reverse order, form and entry before link.
  ~QtRig() { link.SetLineHandler(nullptr); }
};

// A saved race whose race, lane, car and racer names are all `name`.
QString SavedRace(const QTemporaryDir& dir, const QString& name) {
  // Every name in the setup is set to the same text, so whichever name a window shows can be
  // compared with name.
  RaceSetup setup = SetupFor(4, 4);
  const std::string text = name.toStdString();
  setup.RaceName = text;
  for (auto& lane : setup.LaneRows)
    lane.Name = text;
  for (auto& racer : setup.RacerRows) {
    racer.CarName = text;
    racer.RacerName = text;
  }
  // A separate race is created and saved through the program's own create and save calls, so the
  // file on disk has the program's own layout rather than one written by hand.
  RaceState race;
  RaceRandom random;
  RecordingNotifier notifier;
  CreateRace(race, setup, ReadScheduleLines, random, notifier);
  // The file sits inside dir and is removed with it, so dir must outlive every use of the returned
  // path.
  const QString path = dir.filePath(QStringLiteral("markup.vsr"));
  SaveRace(race, path.toStdString());
  return path;
}

}  // namespace

class MainPlainTextTest : public QObject {
  Q_OBJECT

  MarkupTexts markup_;

  // Gives each data-driven test one QString column, name, and one row for each entry of
  // markup_.Rows(), tagged by its tag.
  void AddNames() {
    QTest::addColumn<QString>("name");
    for (const auto& [tag, name] : markup_.Rows())
      QTest::newRow(tag) << name;
  }

 private slots:
  void initTestCase() { SetApplicationLook(); }

  void aMarkupRaceLoadsAtStartAndShowsAsWritten_data() { AddNames(); }
  void aMarkupRaceLoadsAtStartAndShowsAsWritten() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    QtRig rig;
    // The startup file is set before show(), so the race is loaded while the window shows, inside
    // the watch's scope.
    rig.form.SetStartupRaceFile(SavedRace(dir, name));
    const HangWatch watch("the start with a race named so");
    rig.form.show();
    auto* title = rig.form.findChild<QLabel*>(QStringLiteral("Race_Name_Label"));
    // Plain text format makes the label show markup characters as they are, so text() equals name
    // exactly.
    QCOMPARE(title->textFormat(), Qt::PlainText);
    QCOMPARE(title->text(), name);
    // One round shows that the race itself loaded, not only its title.
    QCOMPARE(rig.race.RoundCount, 1);
    rig.form.grab();  // the title and the three displays painted
    QVERIFY(rig.catcher.Boxes().isEmpty());
  }

  void aRefusedFileIsToldAsWritten_data() { AddNames(); }
  void aRefusedFileIsToldAsWritten() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    // The race is saved under an ordinary name, and then only its RUNS: line is rewritten to carry
    // name.
    const QString path = SavedRace(dir, QStringLiteral("Derby"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    const qsizetype runs = bytes.indexOf("RUNS:");
    // Replaces everything from RUNS: up to the next '\r', so the line keeps its own ending and now
    // reads RUNS: followed by the UTF-8 bytes of name.
    bytes.replace(runs, bytes.indexOf('\r', runs) - runs, "RUNS:" + name.toUtf8());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();

    QtRig rig;
    rig.form.show();
    {
      const HangWatch watch("the message about a refused file");
      // Unlike the startup test, this file is loaded after show(), through LoadRaceFile.
      rig.form.LoadRaceFile(path);
    }
    QCOMPARE(rig.catcher.Boxes().size(), 1);
    QCOMPARE(rig.catcher.Boxes()[0].format, Qt::PlainText);
    QVERIFY2(rig.catcher.Boxes()[0].shown.contains(name), qPrintable(rig.catcher.Boxes()[0].shown));
    // A round count of 0 shows that the refused file left no race loaded.
    QCOMPARE(rig.race.RoundCount, 0);
  }

  void manualEntryShowsLaneNamesAndTypedTimesAsWritten_data() { AddNames(); }
  void manualEntryShowsLaneNamesAndTypedTimesAsWritten() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    QtRig rig;
    rig.form.show();
    rig.form.LoadRaceFile(SavedRace(dir, name));
    QTest::mouseClick(
        rig.form.findChild<QAbstractButton*>(QStringLiteral("Manual_TimeEntry_Button")),
        Qt::LeftButton);
    QVERIFY(rig.entry.isVisible());
    // The first lane label stands for all of them, since every lane carries the same name.
    QLabel* label = rig.entry.TimeLabels().front();
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), name);
    {
      const HangWatch watch("the lane's tooltip");
      rig.entry.grab();
      // A ToolTip help event at (4,4) inside the label asks it for its tooltip, as hovering there
      // would.
      QHelpEvent hover(QEvent::ToolTip, QPoint(4, 4), label->mapToGlobal(QPoint(4, 4)));
      QApplication::sendEvent(label, &hover);
      QTRY_VERIFY(QToolTip::isVisible());
      // Grabbing each tooltip window paints the tooltip while the watch is still in scope.
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel"))
          top->grab();
    }
    // The tooltip text is read as HTML and turned back into plain text, so the test passes only if
    // it displays as name.
    QCOMPARE(QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText(), name);
    QToolTip::hideText();

    // A typed time that looks like markup is told as typed.
    const QString typed = QStringLiteral("<font size=7 color=red>BIG</font>");
    // Only the first field gets the markup; the others get 3.1, so the typed markup is the single
    // invalid time.
    QTest::keyClicks(rig.entry.TimeEdits()[0], typed);
    for (size_t i = 1; i < rig.entry.TimeEdits().size(); ++i)
      QTest::keyClicks(rig.entry.TimeEdits()[i], QStringLiteral("3.1"));
    {
      const HangWatch watch("the message about a typed time");
      QTest::mouseClick(rig.entry.Enter_Times_Button, Qt::LeftButton);
    }
    QCOMPARE(rig.catcher.Boxes().size(), 1);
    QCOMPARE(rig.catcher.Boxes()[0].format, Qt::PlainText);
    QCOMPARE(rig.catcher.Boxes()[0].shown, QStringLiteral("Invalid Time: ") + typed);
    // The first heat stays unraced because the entry was rejected.
    QVERIFY(!rig.race.Rounds[0].Heats[0].Raced);
    rig.entry.close();
  }
};

QTEST_MAIN(MainPlainTextTest)
#include "plain_text_test.moc"
#include "race_schedule.h"
