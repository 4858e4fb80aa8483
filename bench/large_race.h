// The large race of the benchmarks: 1000 racers, 8 lanes, 3 runs of lane
// rotation (3000 heats), every heat but the last raced.
#pragma once

#include <cstdint>
#include <string>

#include "race_creation.h"
#include "race_displays.h"

namespace velmora::bench {

class SilentNotifier : public Notifier {
 public:
  void Inform(const std::string&) override {}
  bool Ask(const std::string&) override { return true; }
};

inline RaceState LargeRace() {
  RaceSetup setup;
  setup.LanesItem = 7;
  setup.LaneRows.assign(8, LaneRow());
  setup.RacerRows.clear();
  for (int i = 1; i <= 1000; ++i) {
    setup.RacerRows.push_back({"Racer " + std::to_string(i), "Car " + std::to_string(i),
                               "Driver " + std::to_string(i), std::to_string(i), ""});
  }
  setup.RunsText = "3";
  setup.RunsPosition = 3;
  RaceState race;
  RaceRandom random;
  SilentNotifier notifier;
  CreateRace(race, setup, random, notifier);
  THeats& round = race.Rounds[0];
  int64_t t = 0;
  for (int32_t h = 0; h + 1 < HeatCount(round); ++h) {
    for (Currency& time : round.Heats[h].Times) {
      time = Currency::FromRaw(25000 + (t++ * 7919) % 15000);
    }
  }
  NoRaceDisplays displays;
  InitRaceDisplays(race, displays);
  return race;
}

}  // namespace velmora::bench
