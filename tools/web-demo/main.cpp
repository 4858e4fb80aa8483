// velmora-web-demo: the web display serving a small scripted race, driven
// line by line from the standard input.
//
//   velmora-web-demo [--port N] [--short-names]
//
// Prints "URL http://127.0.0.1:PORT/" once it serves, then reads commands:
//   next            record the heat on show with scripted times, show the
//                   next heat, publish; prints "published SERIAL T1 T2 ..."
//   scene KEY       show scene now, standings, results or podium on /kiosk;
//                   prints "scene SERIAL KEY"
//   quit            stop (so does the end of the input)
// It binds 127.0.0.1 only.
#include <QCoreApplication>
#include <QHostAddress>
#include <cstdio>
#include <iostream>
#include <string>

#include "audience_scene.h"
#include "race_creation.h"
#include "race_displays.h"
#include "race_module.h"
#include "race_navigation.h"
#include "race_snapshot.h"
#include "web_server.h"

namespace {

class QuietNotifier : public velmora::Notifier {
 public:
  void Inform(const std::string&) override {}
  bool Ask(const std::string&) override { return true; }
};

// Eight cars on four lanes, one run per lane; one car's name is markup,
// which every page must show as text.
velmora::RaceState DemoRace() {
  using namespace velmora;
  RaceSetup setup;
  setup.LanesItem = 3;
  setup.LaneRows = {{"Red", "FF0000"}, {"Blue", "0000FF"}, {"Green", "00C000"}, {"Gold", "FFD700"}};
  setup.RaceName = "Pack 7 Pinewood Derby";
  setup.RacerRows.clear();
  const char* cars[] = {"Comet",   "<i>Zoom</i>", "Blue Flash", "Rocket",
                        "Thunder", "Speedy",      "Lightning",  "Bolt"};
  const char* racers[] = {"Ann Marie Smith", "Bob Jones",    "Cara Diaz", "Dev Patel",
                          "Eve Moreau",      "Finn O'Brien", "Gus Lee",   "Hana Kim"};
  for (int i = 0; i < 8; ++i)
    setup.RacerRows.push_back(
        {"Racer " + std::to_string(i + 1), cars[i], racers[i], std::to_string(101 + i), ""});
  setup.RunsText = "1";
  RaceState race;
  RaceRandom random;
  QuietNotifier notifier;
  CreateRace(race, setup, {}, random, notifier);
  NoRaceDisplays displays;
  InitRaceDisplays(race, displays);
  return race;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  using namespace velmora;
  quint16 port = 0;
  SnapshotOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--port" && i + 1 < argc) {
      port = static_cast<quint16>(std::stoi(argv[++i]));
    } else if (arg == "--short-names") {
      options.ShortRacerNames = true;
    } else {
      std::fprintf(stderr, "usage: velmora-web-demo [--port N] [--short-names]\n");
      return 2;
    }
  }
  RaceState race = DemoRace();
  RaceSnapshotMaker maker;
  web::WebServer server;
  server.Publish(maker.Make(race, options));
  QString error;
  if (!server.Start(QHostAddress::LocalHost, port, &error)) {
    std::fprintf(stderr, "velmora-web-demo: %s\n", qPrintable(error));
    return 1;
  }
  std::printf("URL http://127.0.0.1:%u/\n", static_cast<unsigned>(server.Port()));
  std::fflush(stdout);

  RaceRandom random;
  QuietNotifier notifier;
  int heat = 0;
  std::string line;
  // The server runs on its own thread; this one only reads and publishes.
  while (std::getline(std::cin, line)) {
    if (line == "quit")
      break;
    if (line == "next") {
      std::vector<Currency> times;
      std::string shown;
      for (int lane = 0; lane < race.LaneCount; ++lane) {
        const Currency time =
            Currency::FromRaw(30000 + 1000 * ((heat + lane * 3) % 4) + 17 * (heat + 1));
        times.push_back(time);
        shown += " " + CurrencyToText(time);
      }
      RecordHeatTimes(race, times, race.CurrentHeat, random, notifier);
      const auto recorded = maker.Make(race, options);
      NextHeat(race);
      ++heat;
      // The recorded heat stays on show; the next one comes with the next command.
      const uint64_t serial = server.Publish(recorded);
      std::printf("published %llu%s\n", static_cast<unsigned long long>(serial), shown.c_str());
    } else if (line.rfind("scene ", 0) == 0) {
      const auto scene = SceneFromKey(line.substr(6));
      if (!scene) {
        std::printf("error unknown scene\n");
      } else {
        std::printf("scene %llu %s\n", static_cast<unsigned long long>(server.SetScene(*scene)),
                    line.substr(6).c_str());
      }
    } else {
      std::printf("error unknown command\n");
    }
    std::fflush(stdout);
  }
  server.Stop();
  return 0;
}
