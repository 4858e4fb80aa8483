// The track check: lane bias and schedule fairness of one race, with the
// generators' figures beside the race's own, as text and as JSON.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "lane_bias.h"
#include "race_types.h"
#include "schedule_fairness.h"

namespace velmora {

struct TrackCheck {
  LaneBias Bias;
  RaceScheduleFairness Schedule;
  bool Compared = false;  // Generators holds lane rotation, Stearns and Perfect N
  std::vector<GeneratorFairness> Generators;
};

struct TrackCheckOptions {
  // Making the generators' schedules is most of the work for a large field
  // (Perfect N grows with the square of its heats); a caller in a hurry may
  // leave it out.
  bool CompareGenerators = true;
  ComparisonOptions Comparison;
};

// Reads the race; changes nothing.
TrackCheck RunTrackCheck(const RaceState& race, const TrackCheckOptions& options = {});

// One figure of a schedule as every view of the track check shows it: its
// label and its text ("4 to 4", "0.92 (0.76)").
struct ScheduleFigureRow {
  const char* Label;
  std::string (*Text)(const ScheduleFigures& figures);
};
// The figures in the order they are shown.
std::span<const ScheduleFigureRow> ScheduleFigureRows();

// The check as a person reads it: a table of lanes, the sentence, and a
// table of schedule figures with one column per schedule. Names are printed
// as held, control characters as '?'.
std::string TrackCheckText(const RaceState& race, const TrackCheck& check);

// The check as one JSON object (see json_writer.h for how texts are
// written). Figures that do not exist are null: a lane's mean without
// finished runs, its deviation and interval below two runs, the test when it
// cannot be made, F when it is infinite, a generator's figures when it was
// not made.
std::string TrackCheckJson(const RaceState& race, const TrackCheck& check);

}  // namespace velmora
