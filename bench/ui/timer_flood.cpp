// A flood of timer lines into the real main window: velmora-timersim replays
// about 1,000 MicroWizard lines a second through a pseudo-terminal for a
// minute (--seconds N to change it), and this program counts the lines
// parsed, the longest time the event loop was blocked and the memory in use.
//
//   velmora_timer_flood [--seconds N]
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <fstream>

#include "app_look.h"
#include "bench_link.h"
#include "main_window_harness.h"
#include "picture_button.h"
#include "race_schedule.h"

int main(int argc, char** argv) {
  using namespace velmora;
  using namespace velmora::testing;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  SetApplicationLook();
  int seconds = 60;
  for (int i = 1; i + 1 < argc; ++i)
    if (QByteArray(argv[i]) == "--seconds")
      seconds = std::max(1, atoi(argv[i + 1]));
  const int lines = seconds * 1000;

  QTemporaryDir dir;
  const QString capture = dir.filePath("flood.txt");
  {
    QFile out(capture);
    if (!out.open(QIODevice::WriteOnly))
      return 1;
    // The replay starts at once; the first pause leaves time to open the
    // port. Then bursts of ten lines every 10 ms: 1,000 lines a second.
    for (int i = 0; i < lines; ++i) {
      const QString pause = i == 0        ? QStringLiteral("2\t")
                            : i % 10 == 0 ? QStringLiteral("0.010\t")
                                          : QString();
      out.write((pause + QStringLiteral("A=3.%1 B=3.2 C=3.3 D=3.4\n").arg(100 + i % 800)).toUtf8());
    }
  }

  RaceState race;
  RaceRandom random;
  ScriptedPrompter prompter;
  CountingLink link;
  RecordingPortOutput port;
  JumpingClock clock;
  TMainForm form(race, random, prompter, link, port, clock);
  form.show();

  QProcess simulator;
  simulator.start(QStringLiteral(VELMORA_TIMERSIM_PATH),
                  {"--timer", "MicroWizard", "--lanes", "4", "--replay", capture});
  QString path;
  QElapsedTimer waited;
  waited.start();
  QByteArray out;
  while (path.isEmpty() && waited.elapsed() < 5000) {
    simulator.waitForReadyRead(100);
    out += simulator.readAllStandardOutput();
    const QByteArray key = "export VELMORA_EXTRA_PORTS=";
    const qsizetype at = out.indexOf(key), end = at < 0 ? -1 : out.indexOf('\n', at);
    if (end > 0)
      path = QString::fromUtf8(out.mid(at + key.size(), end - at - key.size()));
  }
  if (path.isEmpty()) {
    std::fprintf(stderr, "the simulator did not start\n");
    return 1;
  }
  // The simulator's echo of every line is not wanted here.
  QObject::connect(&simulator, &QProcess::readyReadStandardOutput,
                   [&] { simulator.readAllStandardOutput(); });

  RaceSetup setup = SetupFor(100, 4);
  setup.Timer = TimerKind::MicroWizard;
  setup.CheckedPort = path.toStdString();
  RecordingNotifier notifier;
  CreateRace(race, setup, ReadScheduleLines, random, notifier);
  InitRaceDisplays(race, form);
  form.StartStop_Timer_Button->click();

  QElapsedTimer clockTicks;
  clockTicks.start();
  qint64 lastTick = 0, longestBlock = 0;
  QTimer tick;
  tick.setInterval(5);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now = clockTicks.elapsed();
    longestBlock = std::max(longestBlock, now - lastTick - tick.interval());
    lastTick = now;
  });
  tick.start();

  const long rssStart = ResidentKiB();
  long rssMax = rssStart;
  QTimer sample;
  sample.setInterval(1000);
  QObject::connect(&sample, &QTimer::timeout, [&] {
    rssMax = std::max(rssMax, ResidentKiB());
    if (link.lines >= lines)
      QCoreApplication::exit(0);
  });
  sample.start();
  QTimer::singleShot((seconds + 30) * 1000, &app, [] { QCoreApplication::exit(0); });
  QElapsedTimer elapsed;
  elapsed.start();
  app.exec();
  // The first line comes after the simulator's two-second pause.
  const double took = elapsed.elapsed() / 1000.0 - 2.0;

  std::printf("lines sent            %d\n", lines);
  std::printf("lines parsed          %ld\n", link.lines);
  std::printf("seconds               %.1f (%.0f lines a second)\n", took, link.lines / took);
  std::printf("longest event-loop block  %lld ms\n", static_cast<long long>(longestBlock));
  std::printf("RSS at start          %ld KiB\n", rssStart);
  std::printf("RSS at most           %ld KiB\n", rssMax);
  std::printf("RSS at end            %ld KiB\n", ResidentKiB());
  simulator.terminate();
  simulator.waitForFinished(3000);
  return link.lines == lines ? 0 : 1;
}
