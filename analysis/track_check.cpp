/*
 * Builds a race's track check and writes it as JSON. RunTrackCheck gathers the lane bias and the
 * measured schedule, and it runs the generator comparison only when the options ask for it.
 * TrackCheckJson then writes the race's settings, the lane bias and the schedule figures, with
 * generators written as null unless the comparison ran. The helpers write fields in a fixed order
 * and put null where a figure has no meaning.
 */
#include "track_check.h"

#include "json_writer.h"

namespace velmora {
namespace {

// A value outside the listed verdicts writes an empty string.
const char* VerdictKey(LaneVerdict verdict) {
  switch (verdict) {
    case LaneVerdict::NoRuns:
      return "no-runs";
    case LaneVerdict::OneLane:
      return "one-lane";
    case LaneVerdict::TooFewRuns:
      return "too-few-runs";
    case LaneVerdict::SameMeans:
      return "same-means";
    case LaneVerdict::LikelyChance:
      return "likely-chance";
    case LaneVerdict::UnlikelyChance:
      return "unlikely-chance";
  }
  return "";
}

// A value outside the listed methods writes an empty string.
const char* GroupsMethodKey(GroupsMethod method) {
  switch (method) {
    case GroupsMethod::NoGroups:
      return "NoGroups";
    case GroupsMethod::Finals:
      return "Finals";
    case GroupsMethod::Intergroup:
      return "Intergroup";
    case GroupsMethod::NoIntergroup:
      return "NoIntergroup";
  }
  return "";
}

void WriteRange(JsonWriter& json, const char* key, const CountRange& range) {
  json.Key(key).BeginObject();
  json.Key("min").Integer(range.Min);
  json.Key("max").Integer(range.Max);
  json.EndObject();
}

// Writes the meeting figures as a nested object, with min and max beside the pair counts rather
// than in a range object.
void WriteFigures(JsonWriter& json, const ScheduleFigures& f) {
  json.BeginObject();
  json.Key("heats").Integer(f.Heats);
  json.Key("cars").Integer(f.Cars);
  WriteRange(json, "heats_per_car", f.HeatsPerCar);
  WriteRange(json, "runs_per_lane_per_car", f.RunsPerLanePerCar);
  json.Key("meetings").BeginObject();
  json.Key("pairs").Integer(f.Pairs);
  json.Key("never_met").Integer(f.PairsNeverMet);
  json.Key("min").Integer(f.Meetings.Min);
  json.Key("max").Integer(f.Meetings.Max);
  json.Key("mean").Number(f.MeetingsMean);
  json.Key("sd").Number(f.MeetingsStdDev);
  json.EndObject();
  json.Key("cars_back_to_back").Integer(f.CarsBackToBack);
  json.Key("heats_with_car_twice").Integer(f.HeatsWithCarTwice);
  json.EndObject();
}

void WriteLaneBias(JsonWriter& json, const LaneBias& bias) {
  json.Key("lane_bias").BeginObject();
  json.Key("lanes").BeginArray();
  for (const LaneRuns& lane : bias.Lanes) {
    json.BeginObject();
    json.Key("lane").Integer(lane.Lane);
    json.Key("name").String(lane.Name);
    json.Key("runs").Integer(lane.Runs);
    json.Key("dnfs").Integer(lane.Dnfs);
    json.Key("mean");
    // A mean needs one run and a deviation needs two, so with fewer runs the key holds null
    // instead of a number.
    lane.Runs > 0 ? json.Number(lane.Mean) : json.Null();
    json.Key("sd");
    lane.Runs > 1 ? json.Number(lane.StdDev) : json.Null();
    json.Key("ci95");
    // The interval object is written only when HasInterval is set; otherwise the key holds null.
    if (lane.HasInterval) {
      json.BeginObject();
      json.Key("low").Number(lane.Low);
      json.Key("high").Number(lane.High);
      json.EndObject();
    } else {
      json.Null();
    }
    json.EndObject();
  }
  json.EndArray();
  json.Key("verdict").String(VerdictKey(bias.Verdict));
  json.Key("anova");
  // The ANOVA figures are written only when Tested is set, so an untested verdict carries null.
  if (bias.Tested) {
    json.BeginObject();
    json.Key("f").Number(bias.F);
    json.Key("df_between").Integer(bias.DfBetween);
    json.Key("df_within").Integer(bias.DfWithin);
    json.Key("p").Number(bias.P);
    json.EndObject();
  } else {
    json.Null();
  }
  json.Key("notable_lane");
  // A NotableLane of 0 or less means there is none, and then both the lane and the difference are
  // null.
  bias.NotableLane > 0 ? json.Integer(bias.NotableLane) : json.Null();
  json.Key("difference");
  bias.NotableLane > 0 ? json.Number(bias.Difference) : json.Null();
  json.Key("sentence").String(bias.Sentence);
  json.EndObject();
}

}  // namespace

TrackCheck RunTrackCheck(const RaceState& race, const TrackCheckOptions& options) {
  TrackCheck check;
  check.Bias = ComputeLaneBias(race);
  check.Schedule = MeasureRaceSchedule(race);
  // Compared records whether the comparison ran, so the JSON can tell a comparison that never ran
  // (null) from one that did run.
  if (options.CompareGenerators) {
    check.Compared = true;
    check.Generators = CompareGenerators(race, options.Comparison);
  }
  return check;
}

std::string TrackCheckJson(const RaceState& race, const TrackCheck& check) {
  JsonWriter json;
  json.BeginObject();
  json.Key("race").BeginObject();
  json.Key("name").String(race.RaceName);
  json.Key("lanes").Integer(race.LaneCount);
  json.Key("racers").Integer(race.RacerCount);
  json.Key("runs").Integer(race.Runs);
  json.Key("rounds").Integer(race.RoundCount);
  json.Key("groups_method").String(GroupsMethodKey(race.GroupsMethod));
  json.EndObject();

  WriteLaneBias(json, check.Bias);

  json.Key("schedule").BeginObject();
  json.Key("rounds_counted").Integer(check.Schedule.RoundsCounted);
  json.Key("rounds_added").Integer(check.Schedule.RoundsAdded);
  json.Key("race");
  WriteFigures(json, check.Schedule.Figures);
  json.Key("generators");
  if (check.Compared) {
    json.BeginArray();
    for (const GeneratorFairness& g : check.Generators) {
      json.BeginObject();
      json.Key("generator").String(GeneratorKey(g.Generator));
      json.Key("caption").String(GeneratorCaption(g.Generator));
      json.Key("made").Bool(g.Made);
      json.Key("note");
      // A note is written only for an unmade generator, and figures only for a made one.
      g.Made ? json.Null() : json.String(g.Note);
      json.Key("figures");
      if (g.Made) {
        WriteFigures(json, g.Figures);
      } else {
        json.Null();
      }
      json.EndObject();
    }
    json.EndArray();
  } else {
    json.Null();
  }
  // Closes the schedule object, then the outer object.
  json.EndObject();
  json.EndObject();
  return json.Text();
}

}  // namespace velmora
