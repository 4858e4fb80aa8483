// The audience displays under a gym's load, in the real windows (offscreen):
// the main window records heats from timer lines (Start clicked, a
// MicroWizard line delivered, Next clicked), and after every refresh the
// audience window (3840 x 2160) and the web display (127.0.0.1) get a
// snapshot, while 200 clients hold the live channel and 50 page requests a
// second arrive. Prints the user interface thread's longest stall (the
// audience window's paints included), the longest heat, the delay from each
// publication to each client's event, and the audience window's paints.
// Exits 1 when a figure misses its target.
//
//   velmora_audience_displays_load [--heats N]
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

#include "app_look.h"
#include "audience_displays.h"
#include "audience_form.h"
#include "heat_lines.h"
#include "live_clients.h"
#include "main_window_harness.h"
#include "race_day_menu.h"

namespace velmora::testing {
namespace {

using namespace std::chrono_literals;
using bench::Clock;
using bench::Percentile;

constexpr int kLiveClients = 200;
constexpr int kPagesPerSecond = 50;
constexpr auto kHeatInterval = 200ms;
constexpr int kRacers = 100;
constexpr int kLanes = 4;

// 50 requests a second on kept-alive connections, replaced now and then.
void RequestPages(uint16_t port, std::atomic<bool>& stop, int& failures) {
  const char* targets[] = {"/now", "/standings", "/heats", "/api/race", "/kiosk"};
  std::unique_ptr<LoopbackClient> client;
  Clock::time_point next = Clock::now();
  for (int n = 0; !stop; ++n) {
    std::this_thread::sleep_until(next);
    next += std::chrono::milliseconds(1000 / kPagesPerSecond);
    if (!client || n % 10 == 0)
      client = std::make_unique<LoopbackClient>(port);
    const std::string request =
        std::string("GET ") + targets[n % 5] + " HTTP/1.1\r\nHost: bench\r\n\r\n";
    if (!client->Send(request) || client->Response(2s).rfind("HTTP/1.1 200", 0) != 0) {
      ++failures;
      client.reset();
    }
  }
}

// This thread's processor time in milliseconds: what it really worked, on
// a machine where other programs take the processor now and then.
double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The audience window's paints: their number and the longest, in wall and
// processor time.
class PaintTimer : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint)
      return false;
    // Runs the paint now, to time it; the window's own paint is skipped.
    QElapsedTimer wall;
    wall.start();
    const double cpu = ThreadCpuMs();
    watched->event(event);
    ++paints;
    longestCpuMs = std::max(longestCpuMs, ThreadCpuMs() - cpu);
    longestWallMs = std::max(longestWallMs, wall.nsecsElapsed() / 1e6);
    return true;
  }
  void Reset() {
    paints = 0;
    longestCpuMs = longestWallMs = 0;
  }
  int paints = 0;
  double longestCpuMs = 0;
  double longestWallMs = 0;
};

int Run(int heats) {
  SetApplicationLook();
  MainWindowHarness h;
  h.Create(TimedSetupFor(kRacers, kLanes));
  bench::Publications publications;
  // Connected before the displays: the serial the next publication gets is
  // noted before a client can see it.
  web::WebDisplayController* web = nullptr;
  int published = 0;  // while the clients listen
  bool counting = false;
  QObject::connect(h.form.get(), &TMainForm::RaceShown, [&] {
    if (web != nullptr && web->IsRunning())
      publications.Add(web->Server().Latest().Serial + 1);
    published += counting ? 1 : 0;
  });
  TAudienceDisplays displays(*h.form, h.prompter);
  web = &displays.WebDisplay();
  QString error;
  if (!displays.StartWebDisplay("127.0.0.1:0", &error)) {
    std::fprintf(stderr, "cannot start the web display: %s\n", qPrintable(error));
    return 2;
  }
  Audience_Form& audience = displays.AudienceForm();
  audience.resize(3840, 2160);
  audience.show();
  PaintTimer paintTimer;
  audience.installEventFilter(&paintTimer);
  // Its first paint as the window opens: no glyph drawn yet, and a fresh
  // 33 MB surface that the system clears as it is first written.
  if (!QTest::qWaitForWindowExposed(&audience))
    std::fprintf(stderr, "the audience window was not shown\n");
  audience.repaint();
  const double firstPaintCpuMs = paintTimer.longestCpuMs;
  const double firstPaintWallMs = paintTimer.longestWallMs;
  paintTimer.Reset();

  bench::LiveSide live;
  bench::ConnectLiveClients(live, web->Port(), kLiveClients);
  std::thread liveThread(bench::RunLiveClients, std::ref(live), std::ref(publications));
  while (live.started < kLiveClients)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  std::atomic<bool> stopPages{false};
  int pageFailures = 0;
  std::thread pageThread(RequestPages, web->Port(), std::ref(stopPages), std::ref(pageFailures));

  counting = true;
  std::mt19937 random(7);
  double longestStallMs = 0, longestBusyMs = 0, longestHeatMs = 0;
  QElapsedTimer sinceTick;
  double cpuAtTick = ThreadCpuMs();
  QTimer ticker;
  ticker.setInterval(2);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    longestStallMs = std::max(longestStallMs, sinceTick.nsecsElapsed() / 1e6 - 2);
    const double cpu = ThreadCpuMs();
    longestBusyMs = std::max(longestBusyMs, cpu - cpuAtTick);
    cpuAtTick = cpu;
    sinceTick.restart();
  });
  int recorded = 0;
  QEventLoop loop;
  QTimer heatTimer;
  heatTimer.setInterval(kHeatInterval);
  QObject::connect(&heatTimer, &QTimer::timeout, [&] {
    const double work = ThreadCpuMs();
    h.Click("StartStop_Timer_Button");
    timersim::HeatResult heat;
    for (int lane = 0; lane < kLanes; ++lane)
      heat.times.push_back(25000 + static_cast<int64_t>(random() % 20000));
    const std::string text = timersim::HeatText(TimerKind::MicroWizard, heat, false);
    h.link.Deliver(text.substr(0, text.find("\r\n")));
    h.Click("Next_Heat_Button");
    longestHeatMs = std::max(longestHeatMs, ThreadCpuMs() - work);
    if (++recorded == heats)
      loop.quit();
  });
  sinceTick.start();
  cpuAtTick = ThreadCpuMs();
  ticker.start();
  heatTimer.start();
  loop.exec();
  for (const auto& request : h.prompter.Requests())
    std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
  std::this_thread::sleep_for(500ms);
  live.stop = true;
  stopPages = true;
  liveThread.join();
  pageThread.join();

  int raced = 0;
  for (const THeat& heat : h.race.Rounds[0].Heats)
    raced += heat.Raced ? 1 : 0;
  const size_t expected = static_cast<size_t>(published) * kLiveClients;
  const double p99 = Percentile(live.delaysMs, 0.99);
  double load = 0;
  if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(file, "%lf", &load) != 1)
      load = 0;
    std::fclose(file);
  }
  std::printf("machine load %.1f on %u processors\n", load, std::thread::hardware_concurrency());
  std::printf("heats recorded %d of %d, %d snapshots published\n", raced, heats, published);
  std::printf(
      "audience window 3840 x 2160: first paint %.2f ms (processor %.2f ms); %d paints after, "
      "longest %.2f ms (processor %.2f ms)\n",
      firstPaintWallMs, firstPaintCpuMs, paintTimer.paints, paintTimer.longestWallMs,
      paintTimer.longestCpuMs);
  std::printf("live clients %d: %zu of %zu events, p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
              kLiveClients, live.delaysMs.size(), expected, Percentile(live.delaysMs, 0.5), p99,
              Percentile(live.delaysMs, 1.0));
  std::printf("page requests failed: %d\n", pageFailures);
  std::printf(
      "user interface thread: longest stall %.2f ms (longest stretch of processor work %.2f ms), "
      "longest heat's work (Start, line, Next) %.2f ms\n",
      longestStallMs, longestBusyMs, longestHeatMs);
  // The work is judged by processor time: on a loaded machine the wall
  // clock also counts the time other programs had the processor.
  const bool met = raced == heats && live.delaysMs.size() == expected && p99 < 250 &&
                   longestBusyMs < 20 && paintTimer.longestCpuMs < 16 && pageFailures == 0;
  std::printf("%s\n", met ? "all targets met" : "TARGET MISSED");
  return met ? 0 : 1;
}

}  // namespace
}  // namespace velmora::testing

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  int heats = 60;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--heats") == 0)
      heats = std::max(1, std::min(99, std::atoi(argv[i + 1])));
  }
  return velmora::testing::Run(heats);
}
