// The large race of the benchmarks: 1000 racers, 8 lanes, 3 runs of lane
// rotation (3000 heats), every heat but the last raced.
#pragma once

#include <cstdint>
#include <string>

#include "race_builder.h"
#include "race_creation.h"
#include "race_displays.h"
#include "silent_notifier.h"

namespace velmora::bench {

using testing::SilentNotifier;

inline RaceState LargeRace() {
  RaceSetup setup;
  setup.LanesItem = 7;
  setup.LaneRows.assign(8, LaneRow());
  testing::SetRacerRows(setup, 1000);
  setup.RunsText = "3";
  setup.RunsPosition = 3;
  RaceState race;
  RaceRandom random;
  SilentNotifier notifier;
  CreateRace(race, setup, {}, random, notifier);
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

// A race of `racers` racers on 8 lanes as the file readers meet it: every
// racer runs once in each lane (one heat per racer), every heat but the last
// raced, so that loading adds no tie-breakers. Built directly rather than
// through race creation, whose standings would take the set-up's time.
inline RaceState ManyRacersRace(int32_t racers) {
  RaceState race;
  race.RaceType = RaceType::LaneRotation;
  race.Runs = 1;
  race.LaneCount = 8;
  race.RaceName = "Regional Derby";
  race.TimerType = "No Timer";
  for (int lane = 0; lane < 8; ++lane)
    race.Lanes.push_back({"Lane " + std::to_string(lane + 1), 0xFFFFFF});
  THeats round;
  int64_t t = 0;
  for (int32_t h = 0; h < racers; ++h) {
    THeat heat;
    for (int32_t lane = 0; lane < 8; ++lane) {
      heat.LaneCars.push_back((h + lane * 7) % racers + 1);
      const bool last = h + 1 == racers;
      heat.Times.push_back(last ? Currency() : Currency::FromRaw(25000 + (t++ * 7919) % 15000));
    }
    heat.Raced = h + 1 < racers;
    round.Heats.push_back(std::move(heat));
  }
  round.Heats.emplace_back();  // the spare heat
  race.Rounds.push_back(std::move(round));
  race.RoundCount = 1;
  for (int32_t i = 1; i <= racers; ++i) {
    TCar car;
    car.RacerName = "Driver " + std::to_string(i);
    car.CarName = "Car " + std::to_string(i);
    car.CarNumber = std::to_string(i);
    race.Cars.Items.push_back(std::move(car));
  }
  race.RacerCount = racers;
  return race;
}

}  // namespace velmora::bench
