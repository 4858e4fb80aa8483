// Races built in code for tests, benchmarks and tools, and the two units a
// time is written in: seconds, or the ten-thousandths a Currency counts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "race_creation.h"
#include "race_types.h"

namespace velmora::testing {

// A time given in seconds, rounded to the nearest ten-thousandth.
Currency Seconds(double seconds);
// Times given in seconds, in order.
std::vector<Currency> SecondsEach(const std::vector<double>& seconds);
// A time given in ten-thousandths of a second, as Currency stores it.
Currency TenThousandths(int64_t tenThousandths);

// A race of `racers` cars named "Car 1".. on `lanes` lanes, one round of the
// given heats (spare heat appended), positioned on round 1 heat 1.
RaceState MakeRace(int32_t racers, int32_t lanes, const std::vector<TIntArray>& heats,
                   ScoringType scoring = ScoringType::AverageTime);

// A race with a timer of `kind`: one round of `heats` heats in which heat h
// puts car position ((h + l) % lanes) + 1 in lane l, plus the spare heat and
// the spare car that race creation leaves.
RaceState MakeTimedRace(TimerKind kind, int lanes, int heats = 2);

// The racers page's rows for `count` racers: labels "Racer n", cars
// "Car n", racer names `racerPrefix` + n, car numbers from `firstNumber`
// on, and the prepared next row "Racer count+1" with car number count+1.
void SetRacerRows(RaceSetup& setup, int count, const std::string& racerPrefix = "Driver ",
                  int firstNumber = 1);

// A setup of `racers` racers (as SetRacerRows) on `lanes` unnamed lanes,
// lane rotation, one run.
RaceSetup SetupWithRacers(int racers, int lanes, const std::string& racerPrefix = "Driver ",
                          int firstNumber = 1);

}  // namespace velmora::testing
