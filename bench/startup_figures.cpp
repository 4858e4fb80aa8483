// Figures of Velmora's start, measured on the real start-up code:
//   splash: from process start to the splash painted;
//   main:   from the splash timer firing to the main window painted (the
//           timer's three seconds are left out: it is fired at once);
//   rss:    resident memory once the main window shows the large race of
//           large_race.h (1000 racers), loaded as the command-line file.
//
//   velmora_startup_bench [RUNS]     (needs a display, e.g. under xvfb-run)
//
// Each run is a new process started by this one (the start time is taken
// just before it is spawned), in a scratch folder without "io.dll", so the
// library file is written every time.
#include <QApplication>
#include <QTimer>
#include <QTimerEvent>

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app_windows.h"
#include "large_race.h"
#include "main_unit.h"
#include "port_io_output.h"
#include "qt_prompter.h"
#include "qt_timer_link.h"
#include "race_file.h"
#include "splash.h"
#include "start_up.h"
#include "system_clock.h"

extern char** environ;

namespace {

// Microseconds on the monotonic clock, so the parent's start time can be compared with the child's
// paint times. For example, 2 s and 500000 ns give 2000500.
int64_t NowMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000000 + now.tv_nsec / 1000;
}

// Reads the VmRSS line of /proc/self/status, which is in kilobytes. strtol skips the spaces after
// the label. Returns -1 if the line is missing.
long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0)
      return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// True if the object or any of its ancestors carries the given object name, so a paint on a child
// widget counts for its window.
bool Within(const QObject* object, const char* windowName) {
  for (; object; object = object->parent()) {
    if (object->objectName() == QLatin1String(windowName))
      return true;
  }
  return false;
}

// Notes the first paint of the splash and of the main window.
class PaintClock : public QObject {
 public:
  int64_t splashPainted = 0;
  int64_t mainPainted = 0;

 protected:
  // Each time is kept only once, and the main window only counts after the splash has painted.
  // Returning false lets every paint go on as normal.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      if (!splashPainted && Within(watched, "splash"))
        splashPainted = NowMicroseconds();
      else if (splashPainted && !mainPainted && Within(watched, "MainForm"))
        mainPainted = NowMicroseconds();
    }
    return false;
  }
};

// Child process: started holds the parent's clock reading from just before the spawn, and raceFile
// is the command-line race.
int Child(int argc, char** argv, int64_t started, const char* raceFile) {
  QApplication application(argc, argv);
  PaintClock clock;
  application.installEventFilter(&clock);

  velmora::RaceState race;
  velmora::RaceRandom random;
  velmora::QtPrompter prompter;
  velmora::QtTimerLink link;
  velmora::PortIoOutput port;
  velmora::SteadyClock steady;
  auto windows = velmora::StartVelmora({race, random, prompter, link, port, steady},
                                       QString::fromLocal8Bit(raceFile));
  if (!windows)
    return 1;
  // The zero-delay shot runs once the event loop starts. It sends the splash timer's own timer
  // event straight away, which skips the three-second wait, and fired marks that moment. The exit
  // after 200 ms leaves time for the main window to paint.
  int64_t fired = 0;
  QTimer* splashTimer = windows->Splash().Timer1;
  QTimer::singleShot(0, [&] {
    fired = NowMicroseconds();
    QTimerEvent event(splashTimer->timerId());
    QCoreApplication::sendEvent(splashTimer, &event);
    QTimer::singleShot(200, [] { QApplication::exit(0); });
  });
  QApplication::exec();
  // A run fails if either paint was missed, or if the race does not hold the 1000 racers that show
  // the file was loaded.
  if (!clock.splashPainted || !clock.mainPainted || race.RacerCount != 1000)
    return 1;
  // The three numbers go to stdout, which the parent has connected to its pipe. RSS is read before
  // the windows are released.
  std::printf("%lld %lld %ld\n", static_cast<long long>(clock.splashPainted - started),
              static_cast<long long>(clock.mainPainted - fired), ResidentKilobytes());
  windows.reset();
  return 0;
}

struct Figures {
  double splashMs, mainMs, rssMb;
};

bool RunOnce(const std::string& self, const std::string& folder, const std::string& race,
             Figures& figures) {
  // Removing the library file makes each run write it again.
  std::filesystem::remove(folder + "/io.dll");
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0)
    return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's stdout becomes the pipe's write end, and the child closes the read end.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  const std::string started = std::to_string(NowMicroseconds());
  std::vector<std::string> args{self, "--child", started, race};
  std::vector<char*> argv;
  for (std::string& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  const std::filesystem::path here = std::filesystem::current_path();
  // The working directory is process-wide, so it is switched just for the spawn and restored right
  // after. This makes the child start inside the scratch folder.
  std::filesystem::current_path(folder);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
  std::filesystem::current_path(here);
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes its write end so that read returns 0 once the child exits.
  close(pipeEnds[1]);
  std::string output;
  char buffer[256];
  ssize_t n = 0;
  while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
    output.append(buffer, static_cast<size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  // If the spawn failed, short-circuiting skips the wait on an unset pid.
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return false;
  long long splash = 0, main = 0;
  long rss = 0;
  if (std::sscanf(output.c_str(), "%lld %lld %ld", &splash, &main, &rss) != 3)
    return false;
  // Converts microseconds to milliseconds and kilobytes to megabytes, so 61440 kB gives 60.0 MB.
  figures = {splash / 1000.0, main / 1000.0, rss / 1024.0};
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Child mode exactly as RunOnce launches it: flag, start time and race file.
  if (argc == 4 && std::string(argv[1]) == "--child")
    return Child(argc, argv, std::atoll(argv[2]), argv[3]);

  // Five runs by default, and never fewer than one, even for a zero or a non-number.
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("velmora-startup-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string race = (folder / "large.vsr").string();
  // The race file is saved once and read by every run.
  velmora::SaveRace(velmora::bench::LargeRace(), race);

  std::vector<Figures> all;
  for (int i = 0; i < runs; ++i) {
    Figures figures{};
    if (!RunOnce(self, folder.string(), race, figures)) {
      std::fprintf(stderr, "velmora_startup_bench: run %d failed (is there a display?)\n", i + 1);
      std::filesystem::remove_all(folder);
      return 1;
    }
    std::printf(
        "run %d: splash painted %.1f ms after start, main window %.1f ms after the "
        "timer, RSS %.1f MB\n",
        i + 1, figures.splashMs, figures.mainMs, figures.rssMb);
    all.push_back(figures);
  }
  std::filesystem::remove_all(folder);
  // Takes element size / 2 of the sorted values, which is the upper middle for an even count. With
  // 4 runs it picks the third smallest. The list is never empty, because any failed run returns
  // early.
  auto median = [&](auto member) {
    std::vector<double> values;
    for (const Figures& f : all)
      values.push_back(f.*member);
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  std::printf(
      "median of %d: splash %.1f ms (goal < 300), main window %.1f ms (goal < 300), "
      "RSS %.1f MB (goal < 80)\n",
      runs, median(&Figures::splashMs), median(&Figures::mainMs), median(&Figures::rssMb));
  return 0;
}
