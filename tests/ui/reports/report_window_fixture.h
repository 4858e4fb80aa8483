// Races and files for the report window tests.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

#include "race_builder.h"
#include "race_displays.h"
#include "race_file.h"
#include "race_module.h"
#include "race_random.h"
#include "recording_notifier.h"

namespace velmora::testing {

// A race of `racers` cars on four lanes, every heat run, each car's time
// slower the lower its number, so the standings run from the last car to
// the first: leader i is car racers - i.
inline RaceState RacedRace(int racers) {
  std::vector<TIntArray> heats;
  for (int first = 1; first <= racers; first += 4) {
    TIntArray cars;
    for (int lane = 0; lane < 4; ++lane)
      cars.push_back(first + lane <= racers ? first + lane : 0);
    heats.push_back(cars);
  }
  RaceState race = MakeRace(racers, 4, heats);
  race.RaceName = "Spring Derby";
  for (int lane = 0; lane < 4; ++lane)
    race.Lanes[static_cast<size_t>(lane)] = {"Lane " + std::to_string(lane + 1), 0x00FF00};
  PrepareRaceDisplays(race);
  RaceRandom random;
  RecordingNotifier notifier;
  for (size_t h = 0; h < heats.size(); ++h) {
    std::vector<Currency> times;
    for (int32_t car : heats[h])
      times.push_back(car > 0 ? Seconds(3.0 + 0.01 * (racers + 1 - car)) : Currency());
    RecordHeatTimes(race, times, static_cast<int32_t>(h + 1), random, notifier);
  }
  return race;
}

// A saved race loaded as the program loads it.
inline RaceState LoadedRace(const std::string& path) {
  RaceState race;
  RaceRandom random;
  RecordingNotifier notifier;
  NoRaceDisplays displays;
  LoadRace(race, path, random, notifier, displays);
  return race;
}

inline const std::string kDerbyRace = std::string(VELMORA_TEST_DATA) + "/reports/derby.vsr";

inline QString GoldenPath(const char* name) {
  return QString::fromLatin1(VELMORA_TEST_DATA) + "/reports/" + QLatin1String(name);
}

inline QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return file.readAll();
}

// The date the golden reports were written with.
inline std::string GoldenDate() {
  return "12/11/2026";
}

}  // namespace velmora::testing
