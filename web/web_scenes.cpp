/*
 * Builds the HTML fragments for the race display. Helpers in the unnamed namespace render heat
 * captions, lane tables, standings tables and podium lists, and the public functions assemble them
 * into the now-racing, standings, round-results and podium sections. Names and captions from the
 * snapshot pass through Escaped before they reach the markup, except inside RoundCaption, whose
 * result its callers escape. SceneHtml wraps one of these sections, after the race title, in a
 * scene-specific div for the kiosk.
 */
#include "web_scenes.h"

#include <cstdio>

#include "round_results.h"
#include "web_text.h"

namespace velmora::web {

namespace {

std::string Escaped(std::string_view text) {
  return HtmlEscape(text);
}

// Returns an empty string when ref.Round names no round. Otherwise, for round 2 named "Finals"
// with four heats and ref.Heat 3, it gives "Round 2 (Finals), heat 3 of 4". The heat number is
// printed as stored and is not checked against the count.
std::string HeatCaption(const RaceSnapshot& snapshot, HeatRef ref) {
  const SnapshotRound* round = snapshot.RoundAt(ref.Round);
  if (round == nullptr)
    return {};
  return Escaped(RoundCaption(*round)) + ", heat " + std::to_string(ref.Heat) + " of " +
         std::to_string(round->Heats.size());
}

// A missing car still fills the three car columns, as one cell spanning all three with a dash, so
// the row keeps the table's shape.
std::string CarCells(const SnapshotCar* car) {
  if (car == nullptr)
    return "<td class=\"empty\" colspan=\"3\">&#8211;</td>";
  std::string html = "<td class=\"car\">" + Escaped(car->CarName) + "</td>";
  html += "<td class=\"racer\">" + Escaped(car->RacerName) + "</td>";
  html += "<td class=\"num\">" + Escaped(car->CarNumber) + "</td>";
  return html;
}

// Falls back to "Car" when the snapshot gives no vehicle type.
std::string VehicleWord(const RaceSnapshot& snapshot) {
  return snapshot.VehicleType.empty() ? std::string("Car") : Escaped(snapshot.VehicleType);
}

// withResults adds the Time and Place columns; NowRacingHtml uses them for the heat on show and
// leaves them out for the heat on deck.
std::string LanesTable(const RaceSnapshot& snapshot, const SnapshotHeat& heat, bool withResults) {
  std::string html = "<table class=\"lanes\"><thead><tr><th>Lane</th><th>" + VehicleWord(snapshot) +
                     "</th><th>Racer</th><th>#</th>";
  if (withResults)
    html += "<th>Time</th><th>Place</th>";
  html += "</tr></thead><tbody>";
  // Stops at the shorter of the heat's lanes and the snapshot's lanes, so snapshot.Lanes[lane] is
  // always in range.
  for (size_t lane = 0; lane < heat.Lanes.size() && lane < snapshot.Lanes.size(); ++lane) {
    const SnapshotEntry& entry = heat.Lanes[lane];
    const SnapshotCar* car = snapshot.CarAt(entry.Car);
    html += "<tr><td class=\"lane\">" + LaneLabel(snapshot.Lanes[lane]) + "</td>" + CarCells(car);
    if (withResults) {
      // Time and place show only for a raced heat with a known car and a time above a default
      // Currency; otherwise both cells are still written, but empty.
      const bool timed = car != nullptr && heat.Raced && entry.Time > Currency();
      html += "<td class=\"time\">" + (timed ? TimeText(entry.Time) : std::string()) + "</td>";
      html += "<td class=\"place\">" + (timed ? OrdinalText(entry.Place) : std::string()) + "</td>";
    }
    html += "</tr>";
  }
  html += "</tbody></table>";
  return html;
}

// withGroup adds a Group column; the score column's heading comes from snapshot.ScoreCaption.
std::string StandingsTable(const RaceSnapshot& snapshot,
                           const std::vector<SnapshotStanding>& standings, bool withGroup) {
  std::string html =
      "<div class=\"scroll\"><table class=\"standings\"><thead><tr><th>Place</th><th>" +
      VehicleWord(snapshot) + "</th><th>Racer</th><th>#</th>";
  if (withGroup)
    html += "<th>Group</th>";
  html += "<th>" + Escaped(snapshot.ScoreCaption) + "</th></tr></thead><tbody>";
  for (const SnapshotStanding& standing : standings) {
    const SnapshotCar* car = snapshot.CarAt(standing.Car);
    html += "<tr><td class=\"place\">" + OrdinalText(standing.Place) + "</td>" + CarCells(car);
    if (withGroup) {
      // A group index that is negative or past the end of GroupNames leaves the cell empty instead
      // of indexing the vector.
      const bool named = car != nullptr && car->Group >= 0 &&
                         static_cast<size_t>(car->Group) < snapshot.GroupNames.size();
      html += "<td class=\"group\">" +
              (named ? Escaped(snapshot.GroupNames[static_cast<size_t>(car->Group)]) : "") +
              "</td>";
    }
    // The score cell stays blank unless the standing has a result and its score is above a default
    // Currency.
    const bool scored = standing.HasResult && standing.Score > Currency();
    html +=
        "<td class=\"score\">" + (scored ? TimeText(standing.Score) : std::string()) + "</td></tr>";
  }
  html += "</tbody></table></div>";
  return html;
}

// Entries whose car is not found are skipped, so a list whose cars are all missing gives an empty
// ordered list rather than the note. Each item's class carries its place number, such as "p1" for
// first.
std::string PodiumList(const RaceSnapshot& snapshot, const std::vector<PodiumPlace>& places) {
  if (places.empty())
    return "<p class=\"note\">No results yet.</p>";
  std::string html = "<ol class=\"podium\">";
  for (const PodiumPlace& place : places) {
    const SnapshotCar* car = snapshot.CarAt(place.Car);
    if (car == nullptr)
      continue;
    html += "<li class=\"p" + std::to_string(place.Place) + "\"><span class=\"place\">" +
            OrdinalText(place.Place) + "</span> <span class=\"car\">" + Escaped(car->CarName) +
            "</span> <span class=\"racer\">" + Escaped(car->RacerName) +
            "</span> <span class=\"num\">#" + Escaped(car->CarNumber) + "</span></li>";
  }
  html += "</ol>";
  return html;
}

}  // namespace

std::string TimeText(Currency time) {
  // The point is passed explicitly as the separator, so the text does not follow the locale.
  return CurrencyToText(time, '.');
}

std::string RoundCaption(const SnapshotRound& round) {
  std::string caption = "Round " + std::to_string(round.Number);
  // The name is added unescaped; HeatCaption and RoundResultsHtml escape the whole caption.
  if (!round.Name.empty())
    caption += " (" + round.Name + ")";
  return caption;
}

std::string RaceTitle(const RaceSnapshot& snapshot) {
  // The placeholder heading appears only when there is neither a race name nor any round.
  if (snapshot.RaceName.empty() && snapshot.Rounds.empty())
    return "<h1 class=\"race\">No race yet</h1>";
  return "<h1 class=\"race\">" + Escaped(snapshot.RaceName) + "</h1>";
}

std::string LaneLabel(const SnapshotLane& lane) {
  char hex[8];
  // Keeps only the low 24 bits and prints them as six upper-case hex digits, which with the
  // terminator fit in hex[8]. An Rgb of 0x12FF8000 gives "/swatch/FF8000.svg", the shape of path
  // WebSite::Answer serves.
  std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(lane.Rgb & 0xFFFFFF));
  return "<img class=\"swatch\" src=\"/swatch/" + std::string(hex) + ".svg\" alt=\"\"> " +
         Escaped(lane.Name);
}

// Only the kiosk form adds the scene heading. With no heat on show, the fragment ends at a note.
// With no heat on deck, the on-deck heading is closed early and followed by a note.
std::string NowRacingHtml(const RaceSnapshot& snapshot, bool kiosk) {
  std::string html = kiosk ? "<h2 class=\"scene\">Now racing</h2>" : "";
  const SnapshotHeat* heat = snapshot.HeatAt(snapshot.OnShow);
  if (heat == nullptr)
    return html + "<p class=\"note\">No heat on show.</p>";
  html += "<section class=\"on-show\"><h2>" + HeatCaption(snapshot, snapshot.OnShow) + "</h2>";
  html += LanesTable(snapshot, *heat, true) + "</section>";
  html += "<section class=\"on-deck\"><h2>On deck";
  const SnapshotHeat* next = snapshot.HeatAt(snapshot.OnDeck);
  if (next == nullptr)
    return html + "</h2><p class=\"note\">No more heats.</p></section>";
  html += ": " + HeatCaption(snapshot, snapshot.OnDeck) + "</h2>";
  html += LanesTable(snapshot, *next, false) + "</section>";
  return html;
}

std::string StandingsHtml(const RaceSnapshot& snapshot, bool kiosk) {
  std::string html = kiosk ? "<h2 class=\"scene\">Standings</h2>" : "<h2>Standings</h2>";
  if (snapshot.Standings.empty())
    return html + "<p class=\"note\">No standings yet.</p>";
  // The overall table has a Group column only when the snapshot has groups, and each group's own
  // table leaves it out.
  html += "<section class=\"overall\"><h3>Overall</h3>" +
          StandingsTable(snapshot, snapshot.Standings, !snapshot.Groups.empty()) + "</section>";
  for (const SnapshotGroup& group : snapshot.Groups) {
    html += "<section class=\"group\"><h3>" + Escaped(group.Name) + "</h3>" +
            StandingsTable(snapshot, group.Standings, false) + "</section>";
  }
  return html;
}

std::string RoundResultsHtml(const RaceSnapshot& snapshot) {
  // ResultsRound chooses the round; if it names none, only a note follows the heading. Place is
  // blank for rows without a result, and average and best show only when above a default Currency.
  const SnapshotRound* round = snapshot.RoundAt(ResultsRound(snapshot));
  if (round == nullptr)
    return "<h2 class=\"scene\">Round results</h2><p class=\"note\">No results yet.</p>";
  std::string html =
      "<h2 class=\"scene\">Round results: " + Escaped(RoundCaption(*round)) + "</h2>";
  html += "<div class=\"scroll\"><table class=\"results\"><thead><tr><th>Place</th><th>" +
          VehicleWord(snapshot) +
          "</th><th>Racer</th><th>#</th><th>Runs</th><th>Wins</th><th>Average</th>"
          "<th>Best</th></tr></thead><tbody>";
  for (const RoundResultRow& row : RoundResults(snapshot, round->Number)) {
    html += "<tr><td class=\"place\">" + (row.HasResult ? OrdinalText(row.Place) : "") + "</td>" +
            CarCells(snapshot.CarAt(row.Car)) + "<td>" + std::to_string(row.Runs) + "</td><td>" +
            std::to_string(row.Wins) + "</td><td class=\"time\">" +
            (row.Average > Currency() ? TimeText(row.Average) : "") + "</td><td class=\"time\">" +
            (row.Best > Currency() ? TimeText(row.Best) : "") + "</td></tr>";
  }
  html += "</tbody></table></div>";
  return html;
}

std::string PodiumHtml(const RaceSnapshot& snapshot) {
  const Podium podium = PodiumOf(snapshot);
  std::string html = "<h2 class=\"scene\">Finals podium</h2>";
  // When podium.Final is false, a note says these are the leaders so far, but the lists still
  // follow.
  if (!podium.Final)
    html += "<p class=\"note\">The finals have not been raced yet: the leaders so far.</p>";
  html += "<section class=\"overall\"><h3>Overall</h3>" + PodiumList(snapshot, podium.Overall) +
          "</section>";
  for (const PodiumGroup& group : podium.Groups)
    html += "<section class=\"group\"><h3>" + Escaped(group.Name) + "</h3>" +
            PodiumList(snapshot, group.Places) + "</section>";
  return html;
}

// The wrapper's class is "scene-" plus SceneKey(scene), and the race title comes before the scene.
// The now-racing and standings parts are rendered in their kiosk form.
std::string SceneHtml(const RaceSnapshot& snapshot, AudienceScene scene) {
  std::string html = "<div class=\"scene-" + std::string(SceneKey(scene)) + "\">";
  html += RaceTitle(snapshot);
  switch (scene) {
    case AudienceScene::NowRacing:
      html += NowRacingHtml(snapshot, true);
      break;
    case AudienceScene::Standings:
      html += StandingsHtml(snapshot, true);
      break;
    case AudienceScene::RoundResults:
      html += RoundResultsHtml(snapshot);
      break;
    case AudienceScene::FinalsPodium:
      html += PodiumHtml(snapshot);
      break;
  }
  return html + "</div>";
}

}  // namespace velmora::web
