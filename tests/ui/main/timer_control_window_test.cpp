// A whole heat of a timer Velmora controls, through the main window's Start
// button, the real serial link and the simulated timer on a pseudo-terminal:
// identify, lane count, masks, gate, reset, start devices and the timer's
// solenoid, then a car that never arrives, the overdue heat forced and the
// operator told.
#include <QSettings>
#include <QTest>

#include "app_look.h"
#include "main_window_harness.h"
#include "qt_timer_link.h"
#include "race_preferences.h"
#include "race_schedule.h"
#include "simulator_process.h"
#include "system_clock.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// The commands the simulator received, in order.
QStringList Received(const QByteArray& output) {
  QStringList commands;
  for (const QByteArray& line : output.split('\n')) {
    if (line.startsWith("received: "))
      commands << QString::fromLatin1(line.mid(10));
  }
  return commands;
}

}  // namespace

class TimerControlWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { SetApplicationLook(); }

  void overdueHeatIsForcedAndTold() {
    QSettings().clear();
    RacePreferences preferences;
    preferences.TimerOverdueSeconds = 3;
    StoreRacePreferences(preferences);
    RaceState race;
    RaceRandom random;
    ScriptedPrompter prompter;
    QtTimerLink link;
    RecordingPortOutput port;
    SteadyClock clock;
    TMainForm form(race, random, prompter, link, port, clock);
    form.show();
    RaceSetup setup = SetupFor(4, 4);
    setup.Timer = TimerKind::PDT;
    RecordingNotifier notifier;
    QVERIFY(CreateRace(race, setup, ReadScheduleLines, random, notifier).InitDisplays);
    // The first heat has an empty lane (its car was taken out).
    race.Rounds[0].Heats[0].LaneCars[2] = 0;
    const TIntArray cars = race.Rounds[0].Heats[0].LaneCars;
    int empty = 0;
    int stuck = 0;
    for (int lane = 1; lane <= 4; ++lane) {
      if (cars[static_cast<std::size_t>(lane - 1)] == 0)
        empty = empty ? empty : lane;
      else
        stuck = stuck ? stuck : lane;
    }
    QVERIFY(empty > 0 && stuck > 0);
    SimulatorProcess sim({"--timer", "PDT", "--lanes", "4", "--reply", "0.3", "--heat",
                          "3.1 3.2 3.3 3.4", "--stuck", QString::number(stuck)});
    QVERIFY(!sim.Path().isEmpty());
    race.TimerPort = sim.Path().toStdString();
    InitRaceDisplays(race, form);

    QTest::mouseClick(form.findChild<QAbstractButton*>("StartStop_Timer_Button"), Qt::LeftButton);
    QVERIFY(form.TimerRunning());
    const THeat& heat = race.Rounds[0].Heats[0];
    QTRY_VERIFY_WITH_TIMEOUT(heat.Raced, 15000);

    const QString mask = QStringLiteral("M%1").arg(empty);
    QCOMPARE(Received(sim.Output()), (QStringList{"V", "N", "U", mask, "G", "R", "S", "F"}));
    for (int lane = 1; lane <= 4; ++lane) {
      const Currency time = heat.Times[static_cast<std::size_t>(lane - 1)];
      if (lane == stuck)
        QCOMPARE(time, Currency());  // did not finish
      else if (lane != empty)
        QCOMPARE(time, Currency::FromRaw(30000 + 1000 * lane));
    }
    QCOMPARE(prompter.Texts(ScriptedPrompter::Kind::Information),
             QStringList{QString::fromStdString(OverdueForcedMessage(3))});
    QVERIFY(!form.TimerRunning());

    // The next Start waits while the crowd reads the timer's display, then
    // prepares the timer again without asking who it is.
    QTest::mouseClick(form.findChild<QAbstractButton*>("Next_Heat_Button"), Qt::LeftButton);
    QTest::mouseClick(form.findChild<QAbstractButton*>("StartStop_Timer_Button"), Qt::LeftButton);
    QTest::qWait(1000);
    QCOMPARE(Received(sim.Output()).size(), 8);
    QTest::mouseClick(form.findChild<QAbstractButton*>("StartStop_Timer_Button"), Qt::LeftButton);
    QVERIFY(!form.TimerRunning());
    QVERIFY(!link.IsOpen());
  }

  void firstFourKindsSendNothingButTheirOwnUnlessAsked() {
    QSettings().clear();
    SimulatorProcess sim({"--timer", "SmartLine", "--lanes", "2", "--reply", "0.2"});
    QVERIFY(!sim.Path().isEmpty());
    RaceState race;
    RaceRandom random;
    ScriptedPrompter prompter;
    QtTimerLink link;
    RecordingPortOutput port;
    SteadyClock clock;
    TMainForm form(race, random, prompter, link, port, clock);
    RaceSetup setup = SetupFor(4, 2);
    setup.Timer = TimerKind::SmartLine;
    setup.CheckedPort = sim.Path().toStdString();
    RecordingNotifier notifier;
    QVERIFY(CreateRace(race, setup, ReadScheduleLines, random, notifier).InitDisplays);
    InitRaceDisplays(race, form);
    QTest::mouseClick(form.findChild<QAbstractButton*>("StartStop_Timer_Button"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(race.Rounds[0].Heats[0].Raced, 5000);
    // "Control the timer" is off: the only bytes sent are "rg" CR.
    QCOMPARE(Received(sim.Output()), QStringList{"rg\\r"});
    QVERIFY(prompter.Requests().empty());
  }
};

QTEST_MAIN(TimerControlWindowTest)
#include "timer_control_window_test.moc"
