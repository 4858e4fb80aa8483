// The main window on the real serial link, with the timer played on a
// pseudo-terminal: the port must be read whatever the windows are doing, and
// what arrives while a message is open is handled after it, in order.
#include <QTest>

#include <cstdio>
#include <string>

#include "app_look.h"
#include "main_window_harness.h"
#include "pty_pair.h"
#include "qt_timer_link.h"
#include "race_schedule.h"

using namespace velmora;
using namespace velmora::testing;
using Kind = ScriptedPrompter::Kind;

namespace {

// The real window and link, a TheJudge race of four lanes on the pty.
struct PortRig {
  PtyPair pty;
  RaceState race;
  RaceRandom random;
  ScriptedPrompter prompter;
  QtTimerLink link;
  RecordingPortOutput port;
  JumpingClock clock;
  std::unique_ptr<TMainForm> form;

  PortRig() {
    form = std::make_unique<TMainForm>(race, random, prompter, link, port, clock);
    form->show();
    RaceSetup setup = SetupFor(4, 4);
    setup.Timer = TimerKind::TheJudge;  // TheJudge
    setup.CheckedPort = pty.slavePath;
    RecordingNotifier notifier;
    CreateRace(race, setup, ReadScheduleLines, random, notifier);
    form->NewRaceCreated();
    InitRaceDisplays(race, *form);
  }
  ~PortRig() { form.reset(); }

  void Click(const char* name) {
    QTest::mouseClick(form->findChild<QAbstractButton*>(QLatin1String(name)), Qt::LeftButton);
  }
  // One TheJudge heat: a line per lane, then "Race Over".
  static std::string Heat(int n) {
    std::string lines;
    for (int lane = 1; lane <= 4; ++lane)
      lines += "Lane " + std::to_string(lane) + "  " + TimeText(n, lane) + "\r\n";
    return lines + "Race Over\r\n";
  }
  static Currency Time(int n, int lane) { return Currency::FromRaw(30000 + 100 * n + 10 * lane); }
  // Four decimals: TheJudge reads six characters.
  static std::string TimeText(int n, int lane) {
    const int64_t raw = Time(n, lane).Raw();
    char text[16];
    std::snprintf(text, sizeof text, "%d.%04d", static_cast<int>(raw / 10000),
                  static_cast<int>(raw % 10000));
    return text;
  }
  // Starts the heat on show when it is not running, sends it and waits for
  // it to be recorded.
  bool RunHeat(int n) {
    if (!form->TimerRunning())
      Click("StartStop_Timer_Button");
    const THeat& heat = race.Rounds[0].Heats[race.CurrentHeat - 1];
    if (!pty.WriteWhileRunning(Heat(n)))
      return false;
    return QTest::qWaitFor([&] { return heat.Raced; }, 5000);
  }
};

// Lines TheJudge ignores, one kilobyte each, a megabyte in all.
std::string Megabyte() {
  const std::string line = "Noise " + std::string(1016, 'x') + "\r\n";
  std::string flood;
  for (int i = 0; i < 1024; ++i)
    flood += line;
  return flood;
}

}  // namespace

class TimerPortTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { SetApplicationLook(); }

  // TheJudge's lane-count error is shown from inside the line's handling;
  // meanwhile the port once filled its 8 KB buffer and was never read again:
  // the heats sent after OK were lost.
  void aMegabyteDuringAMessageIsReadAndTheHeatsAfterItRecord() {
    PortRig rig;
    QVERIFY(!rig.pty.slavePath.empty());
    rig.Click("StartStop_Timer_Button");
    bool flooded = false;
    rig.prompter.WhileNextIsOpen([&] { flooded = rig.pty.WriteWhileRunning(Megabyte()); });
    rig.pty.Write("Number of Lanes: 6\r\n");
    QTRY_COMPARE(rig.prompter.Texts(Kind::Information).size(), 1);
    QCOMPARE(rig.prompter.Texts(Kind::Information)[0],
             QStringLiteral("Error: Timer does not match indicated Lane Count"));
    QVERIFY2(flooded, "the port stopped being read while the message was open");

    for (int n = 1; n <= 3; ++n) {
      QVERIFY2(rig.RunHeat(n), qPrintable(QStringLiteral("heat %1 was not recorded").arg(n)));
      const THeat& heat = rig.race.Rounds[0].Heats[n - 1];
      QCOMPARE(heat.Times[0], PortRig::Time(n, 1));
      QCOMPARE(heat.Times[3], PortRig::Time(n, 4));
      rig.Click("Next_Heat_Button");
    }
    QCOMPARE(rig.race.CurrentHeat, 4);
    QVERIFY(!rig.race.Rounds[0].Heats[3].Raced);
    QCOMPARE(rig.prompter.Texts(Kind::Information).size(), 1);
    QVERIFY(rig.link.IsOpen());
  }

  // A heat that comes in while a question from elsewhere is open (here: may
  // the race file be replaced?) waits for the answer, then is recorded.
  void aHeatDuringAQuestionIsRecordedAfterIt() {
    QTemporaryDir dir;
    const QString file = dir.filePath("race.vsr");
    QFile(file).open(QIODevice::WriteOnly);
    PortRig rig;
    rig.Click("StartStop_Timer_Button");
    const THeat& heat = rig.race.Rounds[0].Heats[0];
    bool recordedWhileOpen = true;
    rig.prompter.WhileNextIsOpen([&] {
      QVERIFY(rig.prompter.IsOpen());
      rig.pty.WriteWhileRunning(PortRig::Heat(1));
      QTest::qWait(200);
      recordedWhileOpen = heat.Raced;
    });
    rig.prompter.QueueSaveFile(file);
    rig.prompter.QueueAnswer(true);
    rig.Click("Save_Race_Button");
    QCOMPARE(rig.prompter.Texts(Kind::Question).size(), 1);
    QVERIFY(!recordedWhileOpen);
    QTRY_VERIFY(heat.Raced);
    QCOMPARE(heat.Times[1], PortRig::Time(1, 2));
    // The file holds the race as it was when Yes was clicked.
    QVERIFY(QFile(file).size() > 0);
  }
};

QTEST_MAIN(TimerPortTest)
#include "timer_port_test.moc"
