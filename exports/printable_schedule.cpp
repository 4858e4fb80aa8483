/*
 * Builds the printable schedule's HTML as a list of lines, from a race snapshot made for the call.
 * Each round adds a heading, a table with a header row and then, through AddHeat, one row per lane
 * of each heat; each race text passes through HtmlEscape before it is added.
 */
#include "printable_schedule.h"

#include "race_snapshot.h"
#include "report_text.h"
#include "utf8_text.h"

namespace velmora {
namespace {

std::string Cell(const std::string& text) {
  return "<TD>" + HtmlEscape(text) + "</TD>";
}

std::string RoundTitle(const SnapshotRound& round) {
  std::string title = "Round " + std::to_string(round.Number);
  if (!round.Name.empty())
    title += ": " + HtmlEscape(round.Name);
  return title;
}

void AddHeat(std::vector<std::string>& lines, const RaceSnapshot& snapshot,
             const SnapshotHeat& heat) {
  for (size_t lane = 0; lane < heat.Lanes.size(); ++lane) {
    std::string row = "<TR>";
    // Only the first lane opens the heat's cell; ROWSPAN set to the lane count makes it cover the
    // other lanes' rows, so they add none.
    if (lane == 0) {
      row += "<TD ROWSPAN=" + std::to_string(heat.Lanes.size()) + " VALIGN=TOP><STRONG>Heat " +
             std::to_string(heat.Number) + "</STRONG></TD>";
    }
    // A lane past the snapshot's lane list, or with an empty name, shows its number alone; lane
    // index 2 named "Blue" reads "3 Blue".
    const std::string laneName = lane < snapshot.Lanes.size() ? snapshot.Lanes[lane].Name : "";
    row += "<TD>" + std::to_string(lane + 1) +
           (laneName.empty() ? std::string() : " " + HtmlEscape(laneName)) + "</TD>";
    // A lane without a car still gets one cell spanning the three name columns, so the table keeps
    // its shape.
    if (const SnapshotCar* car = snapshot.CarAt(heat.Lanes[lane].Car))
      row += Cell(car->CarNumber) + Cell(car->CarName) + Cell(car->RacerName);
    else
      row += "<TD COLSPAN=3><EM>(empty)</EM></TD>";
    lines.push_back(row + "</TR>");
  }
}

}  // namespace

std::vector<std::string> PrintableScheduleLines(const RaceState& race) {
  const RaceSnapshot snapshot = MakeRaceSnapshot(race, SnapshotOptions{}, 0);
  std::vector<std::string> lines = {
      "<HTML>",
      "<HEAD><META CHARSET=\"UTF-8\"><TITLE>" + std::string(kPrintableScheduleTitle) + ": " +
          HtmlEscape(snapshot.RaceName) + "</TITLE></HEAD>",
      "<BODY>",
      "<H1 ALIGN=CENTER>" + std::string(kPrintableScheduleTitle) + "</H1>",
      "<H2 ALIGN=CENTER>" + HtmlEscape(snapshot.RaceName) + "</H2>",
      "<P ALIGN=CENTER>" + HtmlEscape(RaceTextToUtf8(race.Organization)) + "</P>",
  };
  for (const SnapshotRound& round : snapshot.Rounds) {
    lines.push_back("<H3>" + RoundTitle(round) + "</H3>");
    lines.push_back("<TABLE BORDER=1 CELLPADDING=3 CELLSPACING=0 WIDTH=100%>");
    lines.push_back(
        "<TR><TH>Heat</TH><TH>Lane</TH><TH>Car Number</TH><TH>Car Name</TH><TH>Racer "
        "Name</TH></TR>");
    for (const SnapshotHeat& heat : round.Heats)
      AddHeat(lines, snapshot, heat);
    lines.push_back("</TABLE>");
  }
  // A race without rounds gets a sentence in place of the tables.
  if (snapshot.Rounds.empty())
    lines.push_back("<P>The race has no heats.</P>");
  lines.push_back("</BODY>");
  lines.push_back("</HTML>");
  return lines;
}

}  // namespace velmora
