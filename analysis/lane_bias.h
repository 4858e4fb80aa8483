// Whether the track favours a lane: every lane's finished runs and a one-way
// analysis of variance across the lanes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "race_types.h"

namespace velmora {

// The runs of one lane. A run is a car in a lane of a raced heat (real
// heats of the rounds in use; an empty lane is no run). A finished run has a
// time above zero; a car's run with a time of zero or less did not finish.
struct LaneRuns {
  int32_t Lane = 0;  // 1-based
  std::string Name;  // the lane's name, empty when the race has none
  int64_t Runs = 0;  // finished runs
  int64_t Dnfs = 0;
  double Mean = 0;    // seconds; 0 without finished runs
  double StdDev = 0;  // sample standard deviation (n - 1); 0 below two runs
  // The 95 % confidence interval of the mean from Student's t with n - 1
  // degrees of freedom and this lane's own deviation; set from two runs on.
  bool HasInterval = false;
  double Low = 0;
  double High = 0;
};

enum class LaneVerdict {
  NoRuns,          // no finished run at all
  OneLane,         // finished runs in one lane only
  TooFewRuns,      // no lane has a second finished run to measure the spread
  SameMeans,       // every lane's mean is exactly the same
  LikelyChance,    // p >= 0.05
  UnlikelyChance,  // p < 0.05
};

struct LaneBias {
  std::vector<LaneRuns> Lanes;  // lanes 1 to LaneCount
  LaneVerdict Verdict = LaneVerdict::NoRuns;
  // The test over the lanes with finished runs; Tested is false when it
  // cannot be made. F is +infinity when every lane's runs are all equal but
  // the lanes differ (then P is 0).
  bool Tested = false;
  double F = 0;
  double P = 0;
  int64_t DfBetween = 0;
  int64_t DfWithin = 0;
  // The lane whose mean is furthest from the mean of every finished run in
  // the other lanes (the lower lane on a tie), and that difference in
  // seconds: positive when it is slower. 0 when no lane is compared.
  int32_t NotableLane = 0;
  double Difference = 0;
  // What it means, for a person: "Lane 3 is 0.021 s slower on average; this
  // is unlikely to be chance (p = 0.03)".
  std::string Sentence;
};

// p below this is called unlikely to be chance.
inline constexpr double kLaneBiasSignificance = 0.05;

LaneBias ComputeLaneBias(const RaceState& race);

}  // namespace velmora
