/*
 * Builds race states and setups in memory for tests. Times become Currency's raw ten-thousandths.
 * MakeRace and MakeTimedRace lay out cars, lanes and one round whose last heat is an empty spare,
 * and both start on round 1, heat 1. SetupWithRacers sizes the lanes and then uses SetRacerRows.
 */
#include "race_builder.h"

namespace velmora::testing {

Currency Seconds(double seconds) {
  // Adding half before truncating (subtracting it below zero) rounds to the nearest
  // ten-thousandth, away from zero: 1.23456 gives 12345.6 + 0.5, truncated to 12346.
  return Currency::FromRaw(static_cast<int64_t>(seconds * 10000 + (seconds < 0 ? -0.5 : 0.5)));
}

std::vector<Currency> SecondsEach(const std::vector<double>& seconds) {
  std::vector<Currency> times;
  times.reserve(seconds.size());
  for (double s : seconds)
    times.push_back(Seconds(s));
  return times;
}

Currency TenThousandths(int64_t tenThousandths) {
  return Currency::FromRaw(tenThousandths);
}

RaceState MakeRace(int32_t racers, int32_t lanes, const std::vector<TIntArray>& heats,
                   ScoringType scoring) {
  RaceState race;
  race.RacerCount = racers;
  race.LaneCount = lanes;
  race.ScoringType = scoring;
  for (int32_t i = 1; i <= racers; ++i) {
    TCar car;
    car.CarName = "Car " + std::to_string(i);
    car.RacerName = "Racer " + std::to_string(i);
    car.CarNumber = std::to_string(i);
    car.Group = -1;
    race.Cars.Items.push_back(car);
  }
  race.Lanes.resize(static_cast<size_t>(lanes));
  THeats round;
  for (const TIntArray& cars : heats) {
    THeat heat;
    heat.LaneCars = cars;
    heat.Times.assign(cars.size(), Currency());
    round.Heats.push_back(heat);
  }
  // The empty spare heat is not counted: TotalHeats stays heats.size().
  round.Heats.emplace_back();
  race.Rounds.push_back(round);
  race.RoundCount = 1;
  race.CurrentRound = 1;
  race.CurrentHeat = 1;
  race.TotalHeats = static_cast<int32_t>(heats.size());
  return race;
}

RaceState MakeTimedRace(TimerKind kind, int lanes, int heats) {
  RaceState race;
  race.LaneCount = lanes;
  race.TimerKind = kind;
  race.TimerType = TimerTypeText(kind);
  race.RacerCount = lanes;
  // The loop runs to lanes inclusive, making lanes + 1 cars. The last is then blanked as the spare
  // car, while RacerCount stays lanes.
  for (int c = 0; c <= lanes; ++c) {
    TCar car;
    car.CarName = "Car " + std::to_string(c + 1);
    car.Group = 0;
    car.Times = {Currency()};
    car.Places = {0};
    race.Cars.Items.push_back(car);
  }
  race.Cars.Items.back() = TCar{};
  for (int l = 0; l < lanes; ++l)
    race.Lanes.push_back({"Lane " + std::to_string(l + 1), 0});
  THeats round;
  for (int h = 0; h < heats; ++h) {
    THeat heat;
    for (int l = 0; l < lanes; ++l) {
      // With 3 lanes, heat 1 puts cars 2, 3, 1 in lanes 1 to 3, so over 3 heats each car runs each
      // lane once.
      heat.LaneCars.push_back((h + l) % lanes + 1);
      heat.Times.push_back(Currency());
    }
    round.Heats.push_back(heat);
  }
  round.Heats.push_back(THeat{});
  race.Rounds.push_back(round);
  race.RoundCount = 1;
  race.CurrentRound = 1;
  race.CurrentHeat = 1;
  race.TotalHeats = heats;
  return race;
}

void SetRacerRows(RaceSetup& setup, int count, const std::string& racerPrefix, int firstNumber) {
  setup.RacerRows.clear();
  setup.RacerRows.reserve(static_cast<size_t>(count));
  for (int i = 1; i <= count; ++i) {
    setup.RacerRows.push_back({"Racer " + std::to_string(i), "Car " + std::to_string(i),
                               racerPrefix + std::to_string(i), std::to_string(firstNumber + i - 1),
                               ""});
  }
  // The next row's car number is count + 1 whatever firstNumber is, and its car and racer names
  // are empty.
  setup.NextRacerRow = {"Racer " + std::to_string(count + 1), "", "", std::to_string(count + 1),
                        ""};
}

RaceSetup SetupWithRacers(int racers, int lanes, const std::string& racerPrefix, int firstNumber) {
  RaceSetup setup;
  // LanesItem holds lanes - 1, e.g. 4 for 5 lanes.
  setup.LanesItem = lanes - 1;
  setup.LaneRows.assign(static_cast<size_t>(lanes), LaneRow());
  SetRacerRows(setup, racers, racerPrefix, firstNumber);
  return setup;
}

}  // namespace velmora::testing
