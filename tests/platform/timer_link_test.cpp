/*
 * Exercises QtTimerLink against pseudo-terminal pairs and a timer simulator process. Bytes written
 * on the far side are cut into lines that end in "\r\n" and handed to the line handler on the
 * application's thread, sent bytes pass through unaltered, opening drops input that was already
 * queued, and errors name the port. Other tests cover SplitPortList and AvailableTimerPorts under
 * VELMORA_EXTRA_PORTS, simulator heats parsed into a race, replayed captures, refused simulator
 * options, and a start sequence timed by SteadyClock. Each test builds its own link and ports and
 * opens them through VELMORA_OPEN_OR_FAIL. Delivery needs the event loop to run, so the tests wait
 * with QTRY_ macros or qWait rather than checking at once.
 */
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <string>
#include <vector>

#include "fake_hardware.h"
#include "pty_pair.h"
#include "qt_timer_link.h"
#include "race_builder.h"
#include "recording_notifier.h"
#include "serial_ports.h"
#include "simulator_process.h"
#include "start_devices.h"
#include "system_clock.h"
#include "timer_protocols.h"

using namespace velmora;
using velmora::testing::PtyPair;

namespace {

// Lines the link delivered, and the thread they arrived on.
struct Received {
  // Each delivered line in arrival order, with its terminator kept.
  std::vector<std::string> lines;
  // Starts true and can only turn false, so it stays true only if every handler call ran on the
  // application's main thread.
  bool onOwnThread = true;
  void Attach(TimerLink& link) {
    link.SetLineHandler([this](const std::string& line) {
      lines.push_back(line);
      onOwnThread = onOwnThread && QThread::currentThread() == qApp->thread();
    });
  }
};

// The simulator as a person runs it, its port as the link opens it.
class Simulator : public testing::SimulatorProcess {
 public:
  using SimulatorProcess::SimulatorProcess;
  // Hides the base Path, which returns a QString, so the path can go straight to Open and into
  // std::string comparisons.
  std::string Path() const { return SimulatorProcess::Path().toStdString(); }
};

}  // namespace

class TimerLinkTest : public QObject {
  Q_OBJECT

 private slots:
  void lineWrittenOnTheOtherSideArrivesWhole() {
    PtyPair pty;
    QVERIFY(!pty.slavePath.empty());
    QtTimerLink link;
    Received got;
    got.Attach(link);
    VELMORA_OPEN_OR_FAIL(link, pty.slavePath);
    QVERIFY(link.IsOpen());
    QCOMPARE(link.OpenName(), pty.slavePath);
    // The first line comes in three writes 50 ms apart, with its "\r" and its "\n" in different
    // writes. It must still arrive as one line.
    pty.Write("A=3.001! B=3.");
    QTest::qWait(50);
    pty.Write("002\"\r");
    QTest::qWait(50);
    pty.Write("\nLane 1  3.1234\r\nRace Over\r\nLane 2");
    QTRY_COMPARE(got.lines.size(), std::size_t(3));
    // A delivered line keeps its "\r\n" terminator.
    QCOMPARE(got.lines[0], std::string("A=3.001! B=3.002\"\r\n"));
    QCOMPARE(got.lines[1], std::string("Lane 1  3.1234\r\n"));
    QCOMPARE(got.lines[2], std::string("Race Over\r\n"));
    QVERIFY(got.onOwnThread);
    // The partial "Lane 2" waits for its terminator.
    QTest::qWait(50);
    // Still three lines: bytes with no terminator yet are held back, not delivered early.
    QCOMPARE(got.lines.size(), std::size_t(3));
    pty.Write("  3.3\r\n");
    QTRY_COMPARE(got.lines.size(), std::size_t(4));
    QCOMPARE(got.lines[3], std::string("Lane 2  3.3\r\n"));
  }

  void bytesAreSentUnchanged() {
    PtyPair pty;
    QtTimerLink link;
    VELMORA_OPEN_OR_FAIL(link, pty.slavePath);
    // The length 3 is needed so the NUL byte is kept rather than ending the literal. A NUL, a 0xff
    // and a bare "\n" must reach the master side unchanged.
    const std::string bytes =
        TimerStartCommand(TimerKind::SmartLine) + std::string("\x00\xff\n", 3);
    link.Send(bytes);
    QCOMPARE(pty.Read(bytes.size()), bytes);
  }

  // A line queued on the slave before Open must not be delivered: only the line written after Open
  // arrives.
  void pendingInputIsDiscardedOnOpen() {
    PtyPair pty;
    int holder = ::open(pty.slavePath.c_str(), O_RDWR | O_NOCTTY);  // keeps the input queue
    pty.Write("A=9.999 B=9.999\r\n");
    QTest::qWait(100);
    QtTimerLink link;
    Received got;
    got.Attach(link);
    VELMORA_OPEN_OR_FAIL(link, pty.slavePath);
    pty.Write("A=1.000 B=2.000\r\n");
    // Exactly one line; had the queued line survived Open, it would come first here.
    QTRY_COMPARE(got.lines.size(), std::size_t(1));
    QCOMPARE(got.lines[0], std::string("A=1.000 B=2.000\r\n"));
    ::close(holder);
  }

  // The error text must carry both the path and the system's reason, the text for ENOENT.
  void openErrorNamesThePortAndTheReason() {
    QtTimerLink link;
    const std::string missing = "/dev/velmora-no-such-port";
    try {
      link.Open(missing, TimerKindInfo(TimerKind::MicroWizard));
      QFAIL("opened a port that does not exist");
    } catch (const SerialPortError& e) {
      const std::string text = e.what();
      QVERIFY2(text.find(missing) != std::string::npos, text.c_str());
      QVERIFY2(text.find("No such file") != std::string::npos, text.c_str());
    }
    QVERIFY(!link.IsOpen());
    // An empty path is refused with the same exception type.
    QVERIFY_THROWS_EXCEPTION(SerialPortError, link.Open("", TimerKindInfo(TimerKind::MicroWizard)));
    // A failed open leaves the link usable.
    PtyPair pty;
    VELMORA_OPEN_OR_FAIL(link, pty.slavePath);
    QVERIFY(link.IsOpen());
  }

  // A second Open while a port is open leaves the first port in use: OpenName still names it and
  // its lines still arrive.
  void openWhileOpenKeepsTheFirstPort() {
    PtyPair first;
    PtyPair second;
    QtTimerLink link;
    Received got;
    got.Attach(link);
    VELMORA_OPEN_OR_FAIL(link, first.slavePath);
    VELMORA_OPEN_OR_FAIL(link, second.slavePath);
    QCOMPARE(link.OpenName(), first.slavePath);
    first.Write("A=1.000\r\n");
    QTRY_COMPARE(got.lines.size(), std::size_t(1));
    link.Close();
    QVERIFY(!link.IsOpen());
    // After Close, OpenName is empty.
    QCOMPARE(link.OpenName(), std::string());
    link.Close();  // twice is harmless
  }

  // The handler closes the link on the first line it gets. The two other lines, written in the
  // same go, must never be delivered.
  void closingInTheHandlerStopsDelivery() {
    PtyPair pty;
    QtTimerLink link;
    std::vector<std::string> lines;
    link.SetLineHandler([&](const std::string& line) {
      lines.push_back(line);
      link.Close();
    });
    VELMORA_OPEN_OR_FAIL(link, pty.slavePath);
    pty.Write("A=1.000\r\nA=2.000\r\nA=3.000\r\n");
    QTRY_COMPARE(lines.size(), std::size_t(1));
    // The 50 ms give any remaining lines a chance to arrive before the count is checked again.
    QTest::qWait(50);
    QCOMPARE(lines.size(), std::size_t(1));
    QVERIFY(!link.IsOpen());
  }

  // A handler may hold the event loop for as long as a message box is open;
  // the port goes on being read meanwhile, far beyond any fixed buffer, and
  // every line then follows in order without waiting for more bytes.
  void aBusyHandlerMissesNoLine() {
    PtyPair pty;
    QtTimerLink link;
    std::vector<std::string> lines;
    bool flooded = false;
    std::string flood;
    // 4000 lines of 49 to 52 bytes each, about 200 KB in all.
    for (int i = 0; i < 4000; ++i)
      flood += "line " + std::to_string(i) + " " + std::string(40, '-') + "\r\n";
    link.SetLineHandler([&](const std::string& line) {
      lines.push_back(line);
      // Only the first delivery floods, so the whole flood is written while that handler call has
      // not yet returned.
      if (lines.size() == 1)
        flooded = pty.WriteWhileRunning(flood);  // as a message box's loop would
    });
    VELMORA_OPEN_OR_FAIL(link, pty.slavePath);
    pty.Write("first\r\n");
    // The first line plus the 4000 flood lines.
    QTRY_COMPARE(lines.size(), std::size_t(4001));
    QVERIFY(flooded);
    // The flood's first and last lines sit at positions 1 and 4000, so nothing was dropped or
    // reordered.
    QCOMPARE(lines[1], "line 0 " + std::string(40, '-') + "\r\n");
    QCOMPARE(lines[4000], "line 3999 " + std::string(40, '-') + "\r\n");
  }

  // Closing the master side stands for a device that goes away. The link must close itself and
  // call the error handler exactly once, with the port's path in the message.
  void vanishedDeviceClosesTheLinkAndSaysSo() {
    auto pty = std::make_unique<PtyPair>();
    QtTimerLink link;
    std::vector<std::string> errors;
    link.SetErrorHandler([&](const std::string& message) { errors.push_back(message); });
    const std::string path = pty->slavePath;
    VELMORA_OPEN_OR_FAIL(link, path);
    pty->CloseMaster();
    QTRY_VERIFY(!link.IsOpen());
    QCOMPARE(errors.size(), std::size_t(1));
    QVERIFY2(errors[0].find(path) != std::string::npos, errors[0].c_str());
  }

  // Items are separated by ':'. Empty items, from leading, doubled or trailing colons, are
  // dropped.
  void splitPortList_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("one") << "/dev/pts/4" << QStringList{"/dev/pts/4"};
    QTest::newRow("two") << "/dev/pts/4:/tmp/timer" << QStringList{"/dev/pts/4", "/tmp/timer"};
    QTest::newRow("empty items") << "::/dev/pts/4::/dev/ttyS1:"
                                 << QStringList{"/dev/pts/4", "/dev/ttyS1"};
  }
  void splitPortList() {
    QFETCH(QString, list);
    QFETCH(QStringList, paths);
    QStringList got;
    for (const std::string& p : SplitPortList(list.toStdString()))
      got << QString::fromStdString(p);
    QCOMPARE(got, paths);
  }

  void extraPortsAreListedWhenTheyCanBeOpened() {
    PtyPair pty;
    // The pty path is listed twice, after a path that does not exist.
    const QByteArray list = QByteArray("/dev/velmora-no-such-port:") + pty.slavePath.c_str() + ":" +
                            pty.slavePath.c_str();
    qputenv("VELMORA_EXTRA_PORTS", list);
    std::vector<std::string> ports = AvailableTimerPorts();
    // The variable is unset before any check, so a failing QCOMPARE, which returns at once, cannot
    // leave it set for later tests.
    qunsetenv("VELMORA_EXTRA_PORTS");
    // The duplicate is listed once, and the path that cannot be opened is left out.
    QCOMPARE(std::count(ports.begin(), ports.end(), pty.slavePath), 1);
    QCOMPARE(std::count(ports.begin(), ports.end(), "/dev/velmora-no-such-port"), 0);
    std::vector<std::string> without = AvailableTimerPorts();
    // Without the variable the pty is not found, so it was listed only because of
    // VELMORA_EXTRA_PORTS.
    QCOMPARE(std::count(without.begin(), without.end(), pty.slavePath), 0);
  }

  void simulatorHeatsArriveAndRecord_data() {
    QTest::addColumn<QString>("timer");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("lanes");
    QTest::addColumn<int>("linesPerHeat");
    QTest::newRow("MicroWizard") << "MicroWizard" << int(TimerKind::MicroWizard) << 4 << 1;
    // This kind sends five lines per heat; the others send one.
    QTest::newRow("TheJudge") << "TheJudge" << int(TimerKind::TheJudge) << 3 << 5;
    QTest::newRow("NewBold") << "NewBold DTX000" << int(TimerKind::NewBoldDTX000) << 6 << 1;
    QTest::newRow("SmartLine") << "SmartLine" << int(TimerKind::SmartLine) << 8 << 1;
  }
  void simulatorHeatsArriveAndRecord() {
    QFETCH(QString, timer);
    QFETCH(int, kind);
    QFETCH(int, lanes);
    QFETCH(int, linesPerHeat);
    Simulator sim(
        {"--timer", timer, "--lanes", QString::number(lanes), "--seed", "7", "--reply", "0.1"});
    QVERIFY(!sim.Path().empty());
    QtTimerLink link;
    Received got;
    got.Attach(link);
    VELMORA_OPEN_OR_FAIL(link, sim.Path());
    const auto timerKind = static_cast<TimerKind>(kind);
    link.Send(TimerStartCommand(timerKind));
    // Every kind except SmartLine also needs PressEnter on the simulator before it sends a heat.
    if (timerKind != TimerKind::SmartLine)
      sim.PressEnter();
    // Waits for exactly one heat's worth of lines.
    QTRY_COMPARE(got.lines.size(), std::size_t(linesPerHeat));

    RaceState race = testing::MakeTimedRace(timerKind, lanes);
    RaceRandom random;
    testing::RecordingNotifier notifier;
    // Lines are parsed in the order they arrived into a race built for this kind and lane count.
    // An empty notifier afterwards means the parser raised no complaint.
    for (const std::string& line : got.lines)
      ParseTimerLine(race, line, true, random, notifier);
    QVERIFY(notifier.messages.empty());
    const THeat& heat = race.Rounds[0].Heats[0];
    QVERIFY(heat.Raced);
    QCOMPARE(heat.Times.size(), std::size_t(lanes));
    // The keyed kinds never read lanes 7 and 8, which stay 0 in a new race.
    const bool keyed = timerKind == TimerKind::MicroWizard || timerKind == TimerKind::SmartLine;
    for (int l = 0; l < lanes; ++l) {
      const Currency t = heat.Times[l];
      if (keyed && l >= 6) {
        QCOMPARE(t, Currency());
      } else {
        // Every lane that is read must hold a time between raw 25000 and raw 99999.
        QVERIFY2(t >= Currency::FromRaw(25000) && t <= Currency::FromRaw(99999),
                 CurrencyToText(t).c_str());
      }
    }
  }

  void simulatorReplaysACaptureWithItsPauses() {
    QTemporaryDir dir;
    const QString capture = dir.filePath("heat.cap");
    QFile file(capture);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A line starting with "#" is a comment, and each other line is a pause, a tab and the text to
    // send. As the expected lines show, "\x22" and "\r\n" escapes are decoded, and "\r\n" is added
    // only to a line that lacks it.
    file.write(
        "# two heats from a MicroWizard\n0.5\tA=3.001! B=3.002\"\n"
        "0.3\tA=3.100\\x22 B=3.050!\\r\\n\n");
    file.close();
    Simulator sim({"--timer", "MicroWizard", "--lanes", "2", "--replay", capture});
    QVERIFY(!sim.Path().empty());
    QtTimerLink link;
    std::vector<std::pair<std::string, qint64>> lines;
    QElapsedTimer clock;
    clock.start();
    link.SetLineHandler([&](const std::string& l) { lines.emplace_back(l, clock.elapsed()); });
    VELMORA_OPEN_OR_FAIL(link, sim.Path());
    QTRY_COMPARE(lines.size(), std::size_t(2));
    QCOMPARE(lines[0].first, std::string("A=3.001! B=3.002\"\r\n"));
    QCOMPARE(lines[1].first, std::string("A=3.100\" B=3.050!\r\n"));
    // The second line is preceded by a 0.3 s pause. 250 ms leaves 50 ms of slack for timer
    // granularity.
    QVERIFY2(lines[1].second - lines[0].second >= 250,
             QByteArray::number(lines[1].second - lines[0].second));
  }

  void simulatorRefusesOptionsItCannotHonour_data() {
    QTest::addColumn<QStringList>("args");
    // A null QByteArray means no replay file. QByteArray("") is empty but not null, so the
    // zero-byte row still writes a file.
    QTest::addColumn<QByteArray>("capture");  // a --replay file with these bytes, unless null
    QTest::addColumn<QByteArray>("error");
    QTest::newRow("every nan") << QStringList{"--every", "nan"} << QByteArray()
                               << QByteArray("--every");
    QTest::newRow("every inf") << QStringList{"--every", "inf"} << QByteArray()
                               << QByteArray("--every");
    // One microsecond is refused like nan, inf and negative values.
    QTest::newRow("every a microsecond")
        << QStringList{"--every", "0.000001"} << QByteArray() << QByteArray("--every");
    QTest::newRow("every negative")
        << QStringList{"--every", "-1"} << QByteArray() << QByteArray("--every");
    QTest::newRow("reply nan") << QStringList{"--reply", "NaN"} << QByteArray()
                               << QByteArray("--reply");
    QTest::newRow("seed not whole")
        << QStringList{"--seed", "1.5"} << QByteArray() << QByteArray("--seed");
    // A replay file that is empty, blank or all comments holds no line to send, and each is
    // refused with the same message.
    QTest::newRow("zero-byte replay")
        << QStringList{} << QByteArray("") << QByteArray("no line to replay");
    QTest::newRow("blank-line replay")
        << QStringList{} << QByteArray("\n") << QByteArray("no line to replay");
    QTest::newRow("comments-only replay")
        << QStringList{} << QByteArray("# nothing\n#  more\n") << QByteArray("no line to replay");
  }
  void simulatorRefusesOptionsItCannotHonour() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, capture);
    QFETCH(QByteArray, error);
    QTemporaryDir dir;
    if (!capture.isNull()) {
      QFile file(dir.filePath("heat.cap"));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(capture);
      file.close();
      args << "--replay" << file.fileName();
    }
    QProcess process;
    process.start(VELMORA_TIMERSIM_PATH, args);
    // The simulator must exit by itself within 5 s with a non-zero code and name the offending
    // option on standard error.
    QVERIFY(process.waitForFinished(5000));
    QVERIFY(process.exitCode() != 0);
    QVERIFY2(process.readAllStandardError().contains(error), error);
    // A refused run must print nothing mentioning VELMORA_EXTRA_PORTS on standard output.
    QVERIFY(!process.readAllStandardOutput().contains("VELMORA_EXTRA_PORTS"));
  }

  void simulatorWaitsForAReaderInsteadOfCuttingALine() {
    Simulator sim({"--timer", "MicroWizard", "--lanes", "4", "--every", "0.001", "--seed", "3"});
    QVERIFY(!sim.Path().empty());
    // A reader that opens the port but reads nothing for a while: the
    // port's queue fills up in the meantime.
    int fd = ::open(sim.Path().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(fd >= 0);
    // With a heat due every millisecond, 800 ms without reading fills the port's queue.
    QTest::qWait(800);
    std::string bytes;
    QElapsedTimer timer;
    timer.start();
    // Drains for 600 ms, polling in 20 ms steps, so bytes written after the queue frees up are
    // also collected.
    while (timer.elapsed() < 600) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) > 0) {
        char buffer[4096];
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
          bytes.append(buffer, static_cast<std::size_t>(n));
      }
    }
    ::close(fd);
    // Every line holds exactly one heat: no cut line merged with the next.
    int lines = 0;
    // Each "\r\n" ends one checked line. Bytes after the last "\r\n" are not checked.
    for (std::size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string::npos;
         start = end + 2, ++lines) {
      std::string line = bytes.substr(start, end - start);
      // find equals rfind when a key appears once or not at all, so no line may hold two "A=" or
      // two "D=".
      QVERIFY2(line.find("A=") == line.rfind("A=") && line.find("D=") == line.rfind("D="),
               line.c_str());
      // Together with the check above, "A=" must appear exactly once.
      QVERIFY2(line.find("A=") != std::string::npos, line.c_str());
    }
    // More than 100 whole lines shows the simulator went on writing once the reader drained the
    // queue.
    QVERIFY2(lines > 100, QByteArray::number(lines));
  }

  void steadyClockWaitsInRealTime() {
    testing::RecordingPortOutput port;
    RaceState race;
    race.LightTreeEnabled = true;
    race.LightTreePins = {3, 4, 5, 6, 7, 8};
    race.LightTreeDuration = 20;
    race.SolenoidEnabled = true;
    race.SolenoidPin = 2;
    race.SolenoidDuration = 30;
    // The port only records writes, while SteadyClock really waits, so the elapsed time measures
    // the clock's waits alone.
    SteadyClock clock;
    QElapsedTimer timer;
    timer.start();
    RunStartSequence(race, port, clock);
    // Each of the six waits counts whole milliseconds, so it may be short by
    // under one millisecond of real time.
    QVERIFY2(timer.elapsed() >= 130 - 6, QByteArray::number(timer.elapsed()));
    // Fails a run that waits far longer than the durations ask for.
    QVERIFY2(timer.elapsed() < 1000, QByteArray::number(timer.elapsed()));
    // One write recorded per step of the sequence.
    QCOMPARE(port.writes.size(), std::size_t(6));
  }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, so qApp and an event loop exist for the link
// without any GUI.
QTEST_GUILESS_MAIN(TimerLinkTest)
#include "timer_link_test.moc"
