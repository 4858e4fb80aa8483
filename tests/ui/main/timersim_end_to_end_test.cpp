// The real serial link and the timer simulator on a pseudo-terminal: lines a
// MicroWizard timer sends record the heats on show, and the board shows them.
#include <QTest>

#include "app_look.h"
#include "main_window_harness.h"
#include "qt_timer_link.h"
#include "race_board.h"
#include "race_schedule.h"
#include "simulator_process.h"

using namespace velmora;
using namespace velmora::testing;

class TimersimEndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { SetApplicationLook(); }

  void simulatedHeatsAreRecordedAndShown() {
    // Path() comes back empty when the simulator printed no port, and that is what the message
    // reports.
    SimulatorProcess simulator({"--timer", "MicroWizard", "--lanes", "4", "--seed", "7"});
    QVERIFY2(!simulator.Path().isEmpty(), "the simulator printed no port");

    RaceState race;
    RaceRandom random;
    ScriptedPrompter prompter;
    QtTimerLink link;
    RecordingPortOutput port;
    JumpingClock clock;
    TMainForm form(race, random, prompter, link, port, clock);
    form.show();
    // Four lanes match the simulator's "--lanes 4".
    RaceSetup setup = SetupFor(6, 4);
    setup.Timer = TimerKind::MicroWizard;
    setup.CheckedPort = simulator.Path().toStdString();
    RecordingNotifier notifier;
    QVERIFY(CreateRace(race, setup, ReadScheduleLines, random, notifier).InitDisplays);
    InitRaceDisplays(race, form);

    auto* start = form.findChild<QAbstractButton*>("StartStop_Timer_Button");
    auto* next = form.findChild<QAbstractButton*>("Next_Heat_Button");
    auto* board = form.findChild<TRaceBoard*>("RaceBoard1");
    // For each of three heats: Start opens the link, PressEnter has the simulator send a heat, and
    // the test waits up to 5 s for it to be recorded. The timer then stops, the board must match
    // the recorded times and places, and Next moves on.
    for (int heat = 1; heat <= 3; ++heat) {
      QTest::mouseClick(start, Qt::LeftButton);
      QVERIFY(form.TimerRunning());
      QVERIFY(link.IsOpen());
      simulator.PressEnter();
      QTRY_VERIFY_WITH_TIMEOUT(race.Rounds[0].Heats[static_cast<size_t>(heat - 1)].Raced, 5000);
      QVERIFY(!form.TimerRunning());
      const THeat& raced = race.Rounds[0].Heats[static_cast<size_t>(heat - 1)];
      for (size_t lane = 0; lane < 4; ++lane) {
        // Every lane has a time above zero, so all four cars finished.
        QVERIFY(raced.Times[lane] > Currency());
        QCOMPARE(board->CurrentRacers().Items[lane].Time, raced.Times[lane]);
        QCOMPARE(board->CurrentRacers().Items[lane].Place, raced.Places[lane]);
      }
      QTest::mouseClick(next, Qt::LeftButton);
    }
    QVERIFY(prompter.Requests().empty());
    // Three heats raced and Next pressed three times leave heat 4 on show, with no prompt along
    // the way.
    QCOMPARE(race.CurrentHeat, 4);
  }
};

QTEST_MAIN(TimersimEndToEndTest)
#include "timersim_end_to_end_test.moc"
