// How evenly a schedule treats the cars: lanes, opponents and rest between
// heats, for the race's own schedule and for what each generator would make
// for the same field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "appended_rounds.h"
#include "race_generation.h"
#include "race_types.h"

namespace velmora {

struct CountRange {
  int64_t Min = 0;
  int64_t Max = 0;
};

// The figures of a list of rounds over the racers 1 to `cars`. Every real
// heat counts, raced or not; lane entries that are not racers are empty.
struct ScheduleFigures {
  int64_t Heats = 0;
  int32_t Cars = 0;
  CountRange HeatsPerCar;        // heats a car is in, over every racer
  CountRange RunsPerLanePerCar;  // runs of a car in a lane, over every racer and lane
  // Meetings: the heats two cars share, over every unordered pair of racers.
  // A pair that never met counts as 0 in every figure below.
  int64_t Pairs = 0;  // cars * (cars - 1) / 2
  int64_t PairsNeverMet = 0;
  CountRange Meetings;
  double MeetingsMean = 0;
  double MeetingsStdDev = 0;  // population deviation: the pairs are all there are
  // Cars in two consecutive heats of a round at least once.
  int32_t CarsBackToBack = 0;
  // Heats that hold one car in more than one lane.
  int64_t HeatsWithCarTwice = 0;
};

// The figures of rounds[0 .. roundCount - 1] on `laneCount` lanes.
ScheduleFigures MeasureSchedule(const std::vector<THeats>& rounds, size_t roundCount,
                                int32_t laneCount, int32_t cars);

// The race's schedule: the rounds made when the race was created (one, or
// one per group when groups race apart or send their best to a final).
// Rounds the race added later (tie-breakers, finals) are not counted.
struct RaceScheduleFairness {
  int32_t RoundsCounted = 0;
  int32_t RoundsAdded = 0;
  ScheduleFigures Figures;
};

RaceScheduleFairness MeasureRaceSchedule(const RaceState& race);

enum class ScheduleGenerator { LaneRotation, Stearns, PerfectN };

// "Lane Rotation", "Stearns", "Perfect N": the scheduling page's captions.
std::string GeneratorCaption(ScheduleGenerator generator);
// "lane-rotation", "stearns", "perfect-n": velmora-cli's names.
std::string GeneratorKey(ScheduleGenerator generator);

// What one generator would make for the race's field.
struct GeneratorFairness {
  ScheduleGenerator Generator = ScheduleGenerator::LaneRotation;
  bool Made = false;
  std::string Note;  // why it was not made; empty when it was
  ScheduleFigures Figures;
};

struct ComparisonOptions {
  // Perfect N's time grows with the square of its heats; rounds above this
  // are not made.
  int64_t MaxPerfectNHeats = kMaxPerfectNHeats;
  // No generator is run for more heats than this in all.
  int64_t MaxHeats = 100000;
  // Lane rotation draws from a generator of its own that starts here, so
  // the race's generator is left alone and the same race gives the same
  // figures.
  uint32_t RandomSeed = 0;
};

// Each generator's schedule for the race's field, lanes and runs (at least
// 1), built as race creation builds it: all racers padded with empty lanes
// to the lane count in one round, or one round per group when groups race
// apart or send their best to a final. A generator is left unmade, with a
// note, where race creation would refuse it (fewer racers than lanes; with
// more than one racer, any group of the race smaller than the lanes for lane
// rotation or than the lanes + 3 for Stearns, whatever the groups method, as
// creation checks them), or where its rounds would be too large.
std::vector<GeneratorFairness> CompareGenerators(const RaceState& race,
                                                 const ComparisonOptions& options = {});

}  // namespace velmora
