/*
 * Builds the JSON by appending to strings, with one helper for each nested list. Race texts go
 * through JsonQuote, and times are written with TimeText as quoted strings. RaceJson writes the
 * whole snapshot: lanes, groups, cars, rounds, the heats on show and on deck, standings and the
 * finals order. StateJson writes only the serial, version and scene.
 */
#include "race_json.h"

#include <cstdio>

#include "web_scenes.h"
#include "web_text.h"

namespace velmora::web {

namespace {

std::string HeatRefJson(HeatRef ref) {
  if (!ref.IsSet())
    return "null";
  return "{\"round\":" + std::to_string(ref.Round) + ",\"heat\":" + std::to_string(ref.Heat) + "}";
}

std::string StandingsJson(const std::vector<SnapshotStanding>& standings) {
  std::string json = "[";
  for (const SnapshotStanding& standing : standings) {
    // The first element is written while only "[" is in the string; every later one gets a comma
    // before it.
    if (json.size() > 1)
      json += ',';
    json += "{\"place\":" + std::to_string(standing.Place) +
            ",\"car\":" + std::to_string(standing.Car) +
            ",\"score\":" + (standing.HasResult ? JsonQuote(TimeText(standing.Score)) : "null") +
            "}";
  }
  return json + "]";
}

std::string CarsJson(const RaceSnapshot& snapshot) {
  std::string json = "[";
  for (const SnapshotCar& car : snapshot.Cars) {
    if (json.size() > 1)
      json += ',';
    json += "{\"car\":" + JsonQuote(car.CarName) + ",\"racer\":" + JsonQuote(car.RacerName) +
            ",\"number\":" + JsonQuote(car.CarNumber) +
            ",\"group\":" + (car.Group >= 0 ? std::to_string(car.Group) : "null") +
            ",\"withdrawn\":" + (car.Withdrawn ? "true" : "false") + "}";
  }
  return json + "]";
}

std::string RoundsJson(const RaceSnapshot& snapshot) {
  std::string json = "[";
  for (const SnapshotRound& round : snapshot.Rounds) {
    if (json.size() > 1)
      json += ',';
    json += "{\"number\":" + std::to_string(round.Number) + ",\"name\":" + JsonQuote(round.Name) +
            ",\"heats\":[";
    for (const SnapshotHeat& heat : round.Heats) {
      // The comma depends on the heat number: every heat numbered above 1 gets one before it.
      if (heat.Number > 1)
        json += ',';
      json += "{\"number\":" + std::to_string(heat.Number) +
              ",\"raced\":" + (heat.Raced ? "true" : "false") + ",\"lanes\":[";
      for (size_t lane = 0; lane < heat.Lanes.size(); ++lane) {
        const SnapshotEntry& entry = heat.Lanes[lane];
        if (lane > 0)
          json += ',';
        json += "{\"car\":" + (entry.Car >= 0 ? std::to_string(entry.Car) : "null");
        // Time and place are written only for raced heats; an unraced lane holds just its car.
        if (heat.Raced)
          json += ",\"time\":" + JsonQuote(TimeText(entry.Time)) +
                  ",\"place\":" + std::to_string(entry.Place);
        json += "}";
      }
      json += "]}";
    }
    json += "]}";
  }
  return json + "]";
}

}  // namespace

std::string RaceJson(const RaceSnapshot& snapshot, AudienceScene scene, uint64_t serial) {
  std::string json =
      "{\"serial\":" + std::to_string(serial) + ",\"version\":" + std::to_string(snapshot.Version) +
      ",\"scene\":" + JsonQuote(SceneKey(scene)) + ",\"race\":" + JsonQuote(snapshot.RaceName) +
      ",\"vehicle\":" + JsonQuote(snapshot.VehicleType) +
      ",\"scoreCaption\":" + JsonQuote(snapshot.ScoreCaption) + ",\"lanes\":[";
  for (size_t lane = 0; lane < snapshot.Lanes.size(); ++lane) {
    // Room for '#', six hex digits and the terminator: Rgb 0xFF8000 gives "#FF8000"; snprintf cuts
    // any longer output at seven characters.
    char color[8];
    std::snprintf(color, sizeof color, "#%06X", static_cast<unsigned>(snapshot.Lanes[lane].Rgb));
    if (lane > 0)
      json += ',';
    json += "{\"name\":" + JsonQuote(snapshot.Lanes[lane].Name) + ",\"color\":\"" + color + "\"}";
  }
  json += "],\"groups\":[";
  for (size_t g = 0; g < snapshot.Groups.size(); ++g) {
    if (g > 0)
      json += ',';
    json += "{\"name\":" + JsonQuote(snapshot.Groups[g].Name) +
            ",\"standings\":" + StandingsJson(snapshot.Groups[g].Standings) + "}";
  }
  json += "],\"cars\":" + CarsJson(snapshot) + ",\"rounds\":" + RoundsJson(snapshot) +
          ",\"onShow\":" + HeatRefJson(snapshot.OnShow) +
          ",\"onDeck\":" + HeatRefJson(snapshot.OnDeck) +
          ",\"standings\":" + StandingsJson(snapshot.Standings) +
          ",\"complete\":" + (snapshot.RaceComplete ? "true" : "false") +
          ",\"finalsRaced\":" + (snapshot.FinalsRaced ? "true" : "false") + ",\"finalsOrder\":[";
  // The finals order is a list of bare numbers.
  for (size_t i = 0; i < snapshot.FinalsOrder.size(); ++i)
    json += (i > 0 ? "," : "") + std::to_string(snapshot.FinalsOrder[i]);
  // The newline ends the single line.
  json += "]}\n";
  return json;
}

// Reads nothing from the snapshot but its version.
std::string StateJson(const RaceSnapshot& snapshot, AudienceScene scene, uint64_t serial) {
  return "{\"serial\":" + std::to_string(serial) +
         ",\"version\":" + std::to_string(snapshot.Version) +
         ",\"scene\":" + JsonQuote(SceneKey(scene)) + "}";
}

}  // namespace velmora::web
