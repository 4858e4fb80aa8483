// The web display under a gym's load, on loopback only: 200 clients hold the
// live channel and 50 page requests a second arrive while heats are recorded
// on this (the user interface) thread. Prints the delay from a recorded heat
// to each client's event (p50, p99, max), the longest stall of this thread,
// the page requests' delays, and the memory each live client costs the
// server. Exits 1 when a figure misses its target.
#include <sys/epoll.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "large_race.h"
#include "live_clients.h"
#include "loopback_client.h"
#include "race_module.h"
#include "race_navigation.h"
#include "race_snapshot.h"
#include "web_server.h"

namespace {

using namespace std::chrono_literals;
using velmora::bench::ConnectLiveClients;
using velmora::bench::LiveSide;
using velmora::bench::Percentile;
using velmora::bench::Publications;
using velmora::testing::LoopbackClient;
using Clock = std::chrono::steady_clock;

constexpr int kLiveClients = 200;
constexpr int kPagesPerSecond = 50;
constexpr int kHeats = 60;
constexpr auto kHeatInterval = 200ms;

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0)
      return std::stol(line.substr(6));
  }
  return 0;
}

// A gym's race: 100 racers on 4 lanes, one run per lane (100 heats).
velmora::RaceState GymRace() {
  using namespace velmora;
  RaceSetup setup;
  setup.LanesItem = 3;
  setup.LaneRows.assign(4, LaneRow());
  setup.RaceName = "Pack 7 Pinewood Derby";
  velmora::testing::SetRacerRows(setup, 100);
  setup.RunsText = "1";
  RaceState race;
  RaceRandom random;
  bench::SilentNotifier notifier;
  CreateRace(race, setup, {}, random, notifier);
  NoRaceDisplays displays;
  InitRaceDisplays(race, displays);
  return race;
}

// 50 requests a second for pages and the race's JSON, on kept-alive
// connections that are replaced now and then as phones come and go.
void RunPageRequests(uint16_t port, std::atomic<bool>& stop, std::vector<double>& delaysMs,
                     int& failures) {
  const char* targets[] = {"/now", "/standings", "/heats", "/api/race", "/"};
  std::unique_ptr<LoopbackClient> client;
  Clock::time_point next = Clock::now();
  for (int n = 0; !stop; ++n) {
    std::this_thread::sleep_until(next);
    next += std::chrono::milliseconds(1000 / kPagesPerSecond);
    if (!client || n % 10 == 0)
      client = std::make_unique<LoopbackClient>(port);
    const Clock::time_point start = Clock::now();
    const std::string request =
        std::string("GET ") + targets[n % 5] + " HTTP/1.1\r\nHost: bench\r\n\r\n";
    if (!client->Send(request) || client->Response(2s).rfind("HTTP/1.1 200", 0) != 0) {
      ++failures;
      client.reset();
      continue;
    }
    delaysMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
}

// Records a heat, shows the next and publishes a snapshot every
// kHeatInterval on this thread, while a fast timer measures how long the
// thread is away. Returns the longest stall and the longest heat's work.
std::pair<double, double> RecordHeats(QCoreApplication& app, velmora::RaceState& race,
                                      velmora::RaceSnapshotMaker& maker,
                                      velmora::web::WebServer& server, Publications& publications) {
  using namespace velmora;
  RaceRandom random;
  bench::SilentNotifier notifier;
  double longestStallMs = 0, longestHeatMs = 0;
  QElapsedTimer sinceTick;
  QTimer ticker;
  ticker.setInterval(2);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    longestStallMs = std::max(longestStallMs, sinceTick.nsecsElapsed() / 1e6 - 2);
    sinceTick.restart();
  });
  int heats = 0;
  QTimer heatTimer;
  heatTimer.setInterval(kHeatInterval);
  QObject::connect(&heatTimer, &QTimer::timeout, [&] {
    QElapsedTimer work;
    work.start();
    std::vector<Currency> times;
    for (int lane = 0; lane < race.LaneCount; ++lane)
      times.push_back(Currency::FromRaw(30000 + (heats * 37 + lane * 911) % 5000));
    RecordHeatTimes(race, times, race.CurrentHeat, random, notifier);
    NextHeat(race);
    // Noted before it is published: a client may see it before Publish
    // returns.
    auto snapshot = maker.Make(race, {});
    publications.Add(server.Latest().Serial + 1);
    server.Publish(std::move(snapshot));
    longestHeatMs = std::max(longestHeatMs, work.nsecsElapsed() / 1e6);
    if (++heats == kHeats)
      app.quit();
  });
  sinceTick.start();
  ticker.start();
  heatTimer.start();
  app.exec();
  return {longestStallMs, longestHeatMs};
}

// Asks for every page once, so that memory measured afterwards is the
// clients' alone.
void WarmUp(uint16_t port) {
  LoopbackClient warm(port);
  for (const char* target : {"/now", "/standings", "/heats", "/kiosk", "/api/race"}) {
    warm.Send(std::string("GET ") + target + " HTTP/1.1\r\nHost: b\r\n\r\n");
    warm.Response();
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  using namespace velmora;
  RaceState race = GymRace();
  RaceSnapshotMaker maker;
  web::WebServer server;
  Publications publications;
  publications.Add(server.Publish(maker.Make(race, {})));
  QString error;
  if (!server.Start(QHostAddress::LocalHost, 0, &error)) {
    std::fprintf(stderr, "cannot start: %s\n", qPrintable(error));
    return 2;
  }
  const uint16_t port = server.Port();
  WarmUp(port);
  const long before = ResidentKb();
  LiveSide live;
  ConnectLiveClients(live, port, kLiveClients);
  std::thread liveThread(velmora::bench::RunLiveClients, std::ref(live), std::ref(publications));
  while (live.started < kLiveClients)
    std::this_thread::sleep_for(10ms);
  std::this_thread::sleep_for(200ms);
  const long after = ResidentKb();

  std::atomic<bool> stopPages{false};
  std::vector<double> pageDelays;
  int pageFailures = 0;
  std::thread pageThread(RunPageRequests, port, std::ref(stopPages), std::ref(pageDelays),
                         std::ref(pageFailures));
  const auto [longestStallMs, longestHeatMs] = RecordHeats(app, race, maker, server, publications);
  std::this_thread::sleep_for(500ms);
  live.stop = true;
  stopPages = true;
  liveThread.join();
  pageThread.join();
  server.Stop();

  const double perClientKb = static_cast<double>(after - before) / kLiveClients;
  const double p99 = Percentile(live.delaysMs, 0.99);
  const size_t expected = static_cast<size_t>(kHeats) * kLiveClients;
  std::printf("live clients %d, heats %d, page requests %zu (%d failed)\n", kLiveClients, kHeats,
              pageDelays.size(), pageFailures);
  std::printf(
      "heat to client: %zu of %zu events (%d clients closed by the server), p50 %.2f ms, p99 "
      "%.2f ms, max %.2f ms\n",
      live.delaysMs.size(), expected, live.closed.load(), Percentile(live.delaysMs, 0.5), p99,
      Percentile(live.delaysMs, 1.0));
  std::printf("page requests: p50 %.2f ms, p99 %.2f ms\n", Percentile(pageDelays, 0.5),
              Percentile(pageDelays, 0.99));
  std::printf(
      "this thread: longest stall %.2f ms, longest heat (record, snapshot, publish) %.2f ms\n",
      longestStallMs, longestHeatMs);
  std::printf("memory per live client: %.1f KB (resident %ld -> %ld KB)\n", perClientKb, before,
              after);
  const bool met = live.delaysMs.size() == expected && p99 < 250 && longestStallMs < 20 &&
                   perClientKb < 64 && pageFailures == 0;
  std::printf("%s\n", met ? "all targets met" : "TARGET MISSED");
  return met ? 0 : 1;
}
