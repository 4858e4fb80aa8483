// The track page's timer search: the Find Timer button tries the page's
// ports, chooses the timer and the port it found and says so; a timer that
// cannot be asked is found while heats come; the search's controls cover
// none of the page's.
#include <QScrollArea>

#include "pty_pair.h"
#include "simulator_process.h"
#include "wizard_rig.h"

using namespace velmora;
using namespace velmora::testing;

// Each slot builds its own WizardRig from a list of port paths, and cleanup drops it, so no search
// or serial port outlives the slot that started it.
class TimerSearchTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<WizardRig> rig_;
  // Each call replaces rig_, which destroys any rig, wizard and page made by an earlier call in
  // the same slot. The returned page offers exactly the given ports.
  TTrack_Setup_Frm* Open(std::vector<std::string> ports) {
    rig_ = std::make_unique<WizardRig>(std::move(ports));
    rig_->OpenForNewRace();
    return rig_->form->Track_Setup_Frm1;
  }

 private slots:
  void cleanup() { rig_.reset(); }

  void findsTheTimerAndChoosesItsKindAndPort() {
    // The pseudo-terminal has nothing on its other end, so probing it gets no answer. It is listed
    // before the simulator's port, so the search must get past a silent port before it finds the
    // timer.
    PtyPair silent;
    SimulatorProcess sim({"--timer", "MicroWizard", "--lanes", "4"});
    QVERIFY(!sim.Path().isEmpty());
    sim.DropOutput();
    const std::string port = sim.Path().toStdString();
    TTrack_Setup_Frm* page = Open({silent.slavePath, port});
    page->RefreshPortList();
    QCOMPARE(page->Timer_Combo->currentText(), QStringLiteral("No Timer"));
    QTest::mouseClick(page->Detect_Timer_Button, Qt::LeftButton);
    // The button stays disabled for as long as the search runs, so a second click cannot start a
    // second search.
    QVERIFY(!page->Detect_Timer_Button->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!page->Searching(), 10000);
    QVERIFY(page->Detect_Timer_Button->isEnabled());
    // The label and the combo are checked on their own: the label names what the timer reported,
    // and the combo shows the kind that was chosen.
    QCOMPARE(page->Detect_Timer_Label->text(),
             QStringLiteral("Found a FastTrack K3 on ") + sim.Path());
    QCOMPARE(page->Timer_Combo->currentText(), QStringLiteral("MicroWizard"));
    QCOMPARE(page->CheckedPort(), std::optional<std::string>(port));
  }

  void timerThatCannotBeAskedIsFoundWhileHeatsCome() {
    // The simulated timer sends a heat every half second. The test's name says it cannot be asked,
    // so only listening can find it.
    SimulatorProcess sim({"--timer", "NewBold DT8000", "--lanes", "4", "--every", "0.5"});
    QVERIFY(!sim.Path().isEmpty());
    sim.DropOutput();
    TTrack_Setup_Frm* page = Open({sim.Path().toStdString()});
    // The listening window is 15 seconds, which fits inside the 20-second wait below.
    page->SetListenMs(15000);
    QTest::mouseClick(page->Detect_Timer_Button, Qt::LeftButton);
    // Told to run a car once no timer answered.
    QTRY_VERIFY_WITH_TIMEOUT(
        page->Detect_Timer_Label->text().contains(QStringLiteral("Run a car down the track")),
        6000);
    QTRY_VERIFY_WITH_TIMEOUT(!page->Searching(), 20000);
    QCOMPARE(page->Detect_Timer_Label->text(),
             QStringLiteral("Found a NewBold DT8000 on ") + sim.Path());
    QCOMPARE(page->Timer_Combo->currentText(), QStringLiteral("NewBold DT8000"));
  }

  void nothingFoundIsSaidAndChangesNothing() {
    PtyPair silent;
    TTrack_Setup_Frm* page = Open({silent.slavePath});
    page->RefreshPortList();
    // A 500 ms listen keeps the failed search well inside the 10-second wait.
    page->SetListenMs(500);
    // A timer is chosen before the search so the test can show that a failed search leaves the
    // choice as it was.
    ChooseItem(page->Timer_Combo, QStringLiteral("TheJudge"));
    QTest::mouseClick(page->Detect_Timer_Button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!page->Searching(), 10000);
    QVERIFY(page->Detect_Timer_Label->text().startsWith(QStringLiteral("No timer found.")));
    QCOMPARE(page->Timer_Combo->currentText(), QStringLiteral("TheJudge"));
    QCOMPARE(page->CheckedPort(), std::nullopt);
    // Without any port there is nothing to try.
    TTrack_Setup_Frm* none = Open({});
    QTest::mouseClick(none->Detect_Timer_Button, Qt::LeftButton);
    // No wait is needed: with no port to try, the search never starts and the label is set at
    // once.
    QVERIFY(!none->Searching());
    QVERIFY(none->Detect_Timer_Label->text().startsWith(QStringLiteral("No serial port found")));
  }

  void searchControlsCoverNoneOfThePage() {
    TTrack_Setup_Frm* page = Open({});
    // The bounds are one wizard page, starting at the page's own origin.
    const QRect area(0, 0, TWizardPage::kWidth, TWizardPage::kHeight);
    for (QWidget* added : {static_cast<QWidget*>(page->Detect_Timer_Button),
                           static_cast<QWidget*>(page->Detect_Timer_Label)}) {
      QVERIFY(area.contains(added->geometry()));
      // Only direct children that would be shown are compared; hidden ones cannot be covered.
      for (QWidget* other : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other == page->Detect_Timer_Button || other == page->Detect_Timer_Label ||
            !other->isVisibleTo(page))
          continue;
        QVERIFY2(!added->geometry().intersects(other->geometry()),
                 qPrintable(added->objectName() + " covers " + other->objectName()));
      }
    }
  }

  void leavingDuringASearchStopsIt() {
    PtyPair silent;
    TTrack_Setup_Frm* page = Open({silent.slavePath});
    QTest::mouseClick(page->Detect_Timer_Button, Qt::LeftButton);
    QVERIFY(page->Searching());
    QElapsedTimer timer;
    timer.start();
    // Destroying the rig mid-search must return within 2 seconds, so the search cannot keep
    // blocking on the silent port.
    rig_.reset();  // the wizard goes away; the search ends with it
    QVERIFY(timer.elapsed() < 2000);
  }
};

QTEST_MAIN(TimerSearchTest)
#include "timer_search_test.moc"
