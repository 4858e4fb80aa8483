// The track check as text for a person: fixed columns, plain ASCII apart
// from the race's own names.
#include <cmath>

#include "number_text.h"
#include "track_check.h"

namespace velmora {
namespace {

// Wide enough for the longest figure labels ("Meetings per pair: mean (SD)" and "Cars with
// back-to-back heats", 28 characters each), so each label is followed by at least 3 spaces.
constexpr int kLabelWidth = 31;
// Padded gives a caption or figure that fills this width one trailing space, so a long caption
// pushes the later columns right instead of touching them.
constexpr int kColumnWidth = 15;

// Names are shown as held; a control character could move the cursor or
// rewrite the terminal, so it shows as '?'.
std::string Printable(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    // The cast makes bytes from 0x80 up compare as large values even where char is signed, so
    // UTF-8 or Latin-1 name bytes pass unchanged and only C0 controls and DEL become '?'.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F)
      c = '?';
  }
  return out;
}

// Pads to width. Text already that wide gets a single space instead, so the next column never
// touches it: "Heats" at 31 becomes 5 letters and 26 spaces.
std::string Padded(const std::string& text, size_t width) {
  return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

// Unlike Padded, text as wide as the field or wider comes back unchanged, with no separating
// space.
std::string RightAligned(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string Range(const CountRange& range) {
  return std::to_string(range.Min) + " to " + std::to_string(range.Max);
}

// Only a count of exactly 1 takes the singular, so zero reads "0 rounds".
std::string Plural(int64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Row widths 4, 8, 8, 10, 10, two spaces and 21 line up with the header's column titles.
void LaneSection(std::string& out, const LaneBias& bias) {
  out += "Lane bias over finished runs (times above zero)\n";
  out += "Lane    Runs    DNFs  Mean (s)    SD (s)  95 % interval (s)    Name\n";
  for (const LaneRuns& lane : bias.Lanes) {
    std::string row = Padded(std::to_string(lane.Lane), 4);
    row += RightAligned(std::to_string(lane.Runs), 8);
    row += RightAligned(std::to_string(lane.Dnfs), 8);
    // A mean needs one finished run and a deviation needs two; otherwise the cell shows "-".
    row += RightAligned(lane.Runs > 0 ? FixedDecimals(lane.Mean, 4) : "-", 10);
    row += RightAligned(lane.Runs > 1 ? FixedDecimals(lane.StdDev, 4) : "-", 10);
    row += "  ";
    // The interval follows the HasInterval flag rather than the run count.
    row +=
        Padded(lane.HasInterval ? FixedDecimals(lane.Low, 4) + " to " + FixedDecimals(lane.High, 4)
                                : std::string("-"),
               21);
    row += Printable(lane.Name);
    out += row + "\n";
  }
  // The F line appears only when the test was made, and an infinite F is written out as a word.
  // The sentence below is printed in every case.
  if (bias.Tested) {
    out += "One-way ANOVA: F = " +
           (std::isinf(bias.F) ? std::string("infinite") : FixedDecimals(bias.F, 4)) + " with " +
           std::to_string(bias.DfBetween) + " and " + std::to_string(bias.DfWithin) +
           " degrees of freedom, p = " + SignificantDigits(bias.P, 4) + "\n";
  }
  out += bias.Sentence + "\n";
}

// Shared by every view through ScheduleFigureRows, so adding a row here adds it everywhere. The
// lambdas capture nothing, which lets them convert to the Text function pointer.
const ScheduleFigureRow kFigureRows[] = {
    {"Heats", [](const ScheduleFigures& f) { return std::to_string(f.Heats); }},
    {"Heats per car", [](const ScheduleFigures& f) { return Range(f.HeatsPerCar); }},
    {"Runs per lane per car", [](const ScheduleFigures& f) { return Range(f.RunsPerLanePerCar); }},
    {"Meetings per pair", [](const ScheduleFigures& f) { return Range(f.Meetings); }},
    {"Meetings per pair: mean (SD)",
     [](const ScheduleFigures& f) {
       return FixedDecimals(f.MeetingsMean, 2) + " (" + FixedDecimals(f.MeetingsStdDev, 2) + ")";
     }},
    {"Pairs that never met",
     [](const ScheduleFigures& f) {
       return std::to_string(f.PairsNeverMet) + " of " + std::to_string(f.Pairs);
     }},
    {"Cars with back-to-back heats",
     [](const ScheduleFigures& f) { return std::to_string(f.CarsBackToBack); }},
    {"Heats with a car twice",
     [](const ScheduleFigures& f) { return std::to_string(f.HeatsWithCarTwice); }},
};

void ScheduleSection(std::string& out, const RaceState& race, const TrackCheck& check) {
  const RaceScheduleFairness& s = check.Schedule;
  out += "Schedule fairness: " + Plural(race.RacerCount, "racer", "racers") + ", " +
         Plural(race.LaneCount, "lane", "lanes") + ", " + Plural(race.Runs, "run", "runs") +
         " in each lane\n";
  // Added rounds are mentioned only when there are some, so a race without them gets no trailing
  // clause.
  out += "The race's schedule: " + Plural(s.RoundsCounted, "round", "rounds") + " as created";
  if (s.RoundsAdded > 0)
    out += "; " + Plural(s.RoundsAdded, "round", "rounds") + " added later (not counted)";
  out += "\n";

  // The race's column comes first, then one column per generator in the order check.Generators
  // holds them.
  std::string header = Padded("", kLabelWidth) + Padded("This race", kColumnWidth);
  for (const GeneratorFairness& g : check.Generators)
    header += Padded(GeneratorCaption(g.Generator), kColumnWidth);
  // The last column is padded too, so trailing spaces are cut from each line.
  while (!header.empty() && header.back() == ' ')
    header.pop_back();
  out += header + "\n";
  for (const ScheduleFigureRow& row : ScheduleFigureRows()) {
    std::string line = Padded(row.Label, kLabelWidth) + Padded(row.Text(s.Figures), kColumnWidth);
    for (const GeneratorFairness& g : check.Generators)
      line += Padded(g.Made ? row.Text(g.Figures) : std::string("-"), kColumnWidth);
    while (!line.empty() && line.back() == ' ')
      line.pop_back();
    out += line + "\n";
  }
  out += "A pair of cars that never met counts as 0 meetings.\n";
  // Each unmade generator gets its Note. A made Lane Rotation gets the note that its figures come
  // from a random draw; other made generators get nothing.
  for (const GeneratorFairness& g : check.Generators) {
    if (!g.Made)
      out += GeneratorCaption(g.Generator) + " not made: " + Printable(g.Note) + "\n";
    else if (g.Generator == ScheduleGenerator::LaneRotation)
      out += "Lane Rotation is random: its column is the draw of a fresh start.\n";
  }
}

}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const ScheduleFigureRow> ScheduleFigureRows() {
  return kFigureRows;
}

// The race name line, a blank line, the lane section, a blank line, then the schedule section.
// Every line ends in a newline.
std::string TrackCheckText(const RaceState& race, const TrackCheck& check) {
  std::string out = "Track check: " + Printable(race.RaceName) + "\n\n";
  LaneSection(out, check.Bias);
  out += "\n";
  ScheduleSection(out, race, check);
  return out;
}

}  // namespace velmora
