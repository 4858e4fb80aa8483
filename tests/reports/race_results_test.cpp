// Race results: the lane cells under every option set, the heat label
// shades, the round headings and the standings table.
#include <gtest/gtest.h>

#include <algorithm>

#include "race_reports.h"
#include "report_fixture.h"

namespace velmora {
namespace {

using testing::TenThousandths;

// Two lanes, one racer: heat 1 has the car in lane 1 (3.1 s) and lane 2
// empty.
RaceState OneCarRace() {
  RaceState race;
  race.RaceName = "R";
  race.LaneCount = 2;
  race.Lanes = {{"L1", 0x0000FF}, {"L2", 0x00FF00}};
  race.Cars.Items = {testing::Car("Ann", "Bolt", "7", -1)};
  race.RacerCount = 1;
  THeats round;
  // LaneCars holds 1-based car positions, with 0 for an empty lane; the trailing empty THeat is
  // the spare heat that ends each round.
  round.Heats = {testing::Heat({1, 0}, {TenThousandths(31000), TenThousandths(0)}, {2, 1}, true),
                 THeat{}};
  race.Rounds = {round};
  race.RoundCount = 1;
  // A single standings entry, matching RacerCount, so the standings table has exactly one row.
  race.Leaders.Items = {{"Bolt", TenThousandths(31000), 0}};
  return race;
}

// The lines that follow the label of the first heat: one cell per lane.
std::vector<std::string> FirstHeatCells(const std::vector<std::string>& lines, size_t lanes) {
  // The lane cells are taken from the lines just after the first heat's label line.
  auto label = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("<STRONG>Heat 1</STRONG>") != std::string::npos;
  });
  // If the label is missing or fewer than lanes lines follow it, an empty list comes back, so the
  // caller's size assertion fails instead of reading past the end.
  if (label == lines.end() || lines.end() - label <= static_cast<long>(lanes))
    return {};
  return std::vector<std::string>(label + 1, label + 1 + static_cast<long>(lanes));
}

// Each case pairs one option set with the exact first cell it must give for Ann's car in lane 1.
struct CellCase {
  const char* name;
  RaceResultsOptions options;
  const char* carCell;
};

void PrintTo(const CellCase& c, std::ostream* os) {
  *os << c.name;
}

// The arguments set the five show flags in the order number, name, racer, times, color; every
// other option keeps its default.
RaceResultsOptions With(bool number, bool name, bool racer, bool times, bool color) {
  RaceResultsOptions o;
  o.ShowCarNumber = number;
  o.ShowCarName = name;
  o.ShowRacerName = racer;
  o.ShowHeatTimes = times;
  o.UseColor = color;
  return o;
}

class RaceResultsCell : public ::testing::TestWithParam<CellCase> {};

// Lane 2 is empty, and its cell must be the same under every option set: it keeps the lane color
// and the zero time even when UseColor and ShowHeatTimes are off.
TEST_P(RaceResultsCell, CarCellFollowsOptionsAndEmptyLaneNeverChanges) {
  const CellCase& c = GetParam();
  std::vector<std::string> cells =
      FirstHeatCells(RaceResultsLines(OneCarRace(), c.options, "d"), 2);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0], c.carCell);
  EXPECT_EQ(cells[1], "<TD ALIGN=CENTER BGCOLOR=\"#00FF00\">(none)<BR><STRONG>0</STRONG></TD>");
}

// The lane color is written with its low byte first, so L1's 0x0000FF shows as #FF0000. Number and
// name join with " - " only when both are shown, the racer follows a <BR>, and in these cases the
// cell is closed with </TD> only when times are shown.
INSTANTIATE_TEST_SUITE_P(
    Options, RaceResultsCell,
    ::testing::Values(
        CellCase{"All", With(true, true, true, true, true),
                 "<TD ALIGN=CENTER BGCOLOR=\"#FF0000\"><STRONG>Bolt</STRONG> - "
                 "7<BR><STRONG>Ann</STRONG><BR>3.1s</TD>"},
        CellCase{"None", With(false, false, false, false, false), "<TD ALIGN=CENTER >"},
        CellCase{"NameOnly", With(false, true, false, false, false),
                 "<TD ALIGN=CENTER ><STRONG>Bolt</STRONG>"},
        CellCase{"NumberOnly", With(true, false, false, false, false), "<TD ALIGN=CENTER >7"},
        CellCase{"RacerOnly", With(false, false, true, false, false),
                 "<TD ALIGN=CENTER ><BR><STRONG>Ann</STRONG>"},
        CellCase{"NameAndRacer", With(false, true, true, false, false),
                 "<TD ALIGN=CENTER ><STRONG>Bolt</STRONG><BR><STRONG>Ann</STRONG>"},
        CellCase{"NumberAndTimes", With(true, false, false, true, false),
                 "<TD ALIGN=CENTER >7<BR>3.1s</TD>"},
        CellCase{"ColorAndTimes", With(false, false, false, true, true),
                 "<TD ALIGN=CENTER BGCOLOR=\"#FF0000\"><BR>3.1s</TD>"},
        CellCase{"ColorOnly", With(false, false, false, false, true),
                 "<TD ALIGN=CENTER BGCOLOR=\"#FF0000\">"}),
    [](const ::testing::TestParamInfo<CellCase>& row) { return std::string(row.param.name); });

// A heat read from a file is unraced when its first lane has no time, even
// if other lanes have one; the cell shows the time the heat holds. A heat
// whose times were never filled shows 0.
TEST(RaceResults, HeatTimeIsTheHeatsTimeEntryRacedOrNot) {
  // A second racer lets the heat hold cars 2 and 1, swapping the lanes.
  RaceState race = OneCarRace();
  race.Cars.Items.push_back(testing::Car("Ben", "Comet", "8", -1));
  race.RacerCount = 2;
  // Ben is in lane 1 with time 0 and Ann is in lane 2 with 3.4 s; the heat has no places and is
  // unraced.
  race.Rounds[0].Heats[0] =
      testing::Heat({2, 1}, {TenThousandths(0), TenThousandths(34000)}, {}, false);
  std::vector<std::string> cells =
      FirstHeatCells(RaceResultsLines(race, RaceResultsOptions{}, "d"), 2);
  ASSERT_EQ(cells.size(), 2u);
  // Each lane cell shows that lane's own entry in Times, whatever Raced says: 0s for Ben and 3.4s
  // for Ann.
  EXPECT_EQ(cells[0],
            "<TD ALIGN=CENTER BGCOLOR=\"#FF0000\"><STRONG>Comet</STRONG> - "
            "8<BR><STRONG>Ben</STRONG><BR>0s</TD>");
  EXPECT_EQ(cells[1],
            "<TD ALIGN=CENTER BGCOLOR=\"#00FF00\"><STRONG>Bolt</STRONG> - "
            "7<BR><STRONG>Ann</STRONG><BR>3.4s</TD>");

  // With Times empty, the cells must still come out, showing 0s rather than reading past the list.
  race.Rounds[0].Heats[0].Times.clear();
  cells = FirstHeatCells(RaceResultsLines(race, RaceResultsOptions{}, "d"), 2);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_NE(cells[1].find("<BR>0s</TD>"), std::string::npos) << cells[1];
}

// Two rounds of three heats, one lane each.
RaceState TwoRoundsOfThree() {
  // OneCarRace's lanes, car and leaders are reused; only lane 1 is kept, and each round has three
  // unraced heats plus the spare.
  RaceState race = OneCarRace();
  race.LaneCount = 1;
  THeats round;
  for (int h = 0; h < 3; ++h)
    round.Heats.push_back(testing::Heat({1}, {TenThousandths(0)}, {}, false));
  round.Heats.push_back(THeat{});
  race.Rounds = {round, round};
  race.RoundCount = 2;
  return race;
}

// From each heat label line this takes the seven characters after "<TD BGCOLOR=", which are the
// #RRGGBB shade.
std::vector<std::string> HeatLabelShades(const std::vector<std::string>& lines) {
  std::vector<std::string> shades;
  for (const std::string& line : lines) {
    if (line.rfind("<TD BGCOLOR=", 0) == 0 && line.find("<STRONG>Heat ") != std::string::npos) {
      shades.push_back(line.substr(12, 7));
    }
  }
  return shades;
}

TEST(RaceResults, HeatShadesAlternateAcrossRounds) {
  RaceState race = TwoRoundsOfThree();
  // The shades alternate over all heats in order rather than restarting per round: round 1 has
  // three heats, so round 2 starts with #CCCCCC.
  std::vector<std::string> expected = {"#999999", "#CCCCCC", "#999999",
                                       "#CCCCCC", "#999999", "#CCCCCC"};
  EXPECT_EQ(HeatLabelShades(RaceResultsLines(race, RaceResultsOptions{}, "d")), expected);

  RaceResultsOptions noColor;
  noColor.UseColor = false;
  // Without color every heat label is white.
  EXPECT_EQ(HeatLabelShades(RaceResultsLines(race, noColor, "d")),
            std::vector<std::string>(6, "#FFFFFF"));
}

TEST(RaceResults, RoundHeadingsOnlyWithMoreThanOneRound) {
  RaceState race = TwoRoundsOfThree();
  std::vector<std::string> lines = RaceResultsLines(race, RaceResultsOptions{}, "d");
  // Each round heading appears exactly once, spanning two columns: the Lane column plus the one
  // lane.
  for (const char* heading : {"Round 1", "Round 2"}) {
    std::string line = std::string("<TD ALIGN=CENTER BGCOLOR=#CCCCCC COLSPAN=2><STRONG>") +
                       heading + "</STRONG></TD>";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << heading;
  }

  // With a single round there is no heading row, so two <TR> lines follow the table line directly.
  lines = RaceResultsLines(OneCarRace(), RaceResultsOptions{}, "d");
  auto table = std::find(lines.begin(), lines.end(),
                         "<TABLE BORDER=1 CELLPADDING=2 CELLSPACING=0 ALIGN=CENTER>");
  // If the table line is not found, table equals end and this fails before table[3] is read.
  ASSERT_LT(table + 3, lines.end());
  EXPECT_EQ(table[1], "<TR>");
  EXPECT_EQ(table[2], "<TR>");
  EXPECT_EQ(table[3], "<TD><STRONG>Lane</STRONG></TD>");
}

TEST(RaceResults, StandingsTableHasGroupColumnOnlyWithGroups) {
  // The fixture uses Intergroup, so the standings carry a Group column header.
  RaceState race = testing::FixtureRace();
  auto groupHeads = [](const std::vector<std::string>& lines) {
    return std::count(lines.begin(), lines.end(),
                      "<TD BGCOLOR=#C0C0C0><STRONG>Group</STRONG></TD>");
  };
  EXPECT_EQ(groupHeads(RaceResultsLines(race, RaceResultsOptions{}, "d")), 1);
  // After NoGroups, neither the header nor a group name such as Tigers appears.
  SetGroupsMethod(race, GroupsMethod::NoGroups);
  std::vector<std::string> lines = RaceResultsLines(race, RaceResultsOptions{}, "d");
  EXPECT_EQ(groupHeads(lines), 0);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "<TD BGCOLOR=#C0C0C0>Tigers</TD>"), 0);

  RaceResultsOptions noAverages;
  noAverages.ShowAverageTimes = false;
  // Without average times the "All" standings table is dropped, and the page ends with the line
  // breaks and the closing BODY and HTML tags.
  lines = RaceResultsLines(race, noAverages, "d");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "<TD COLSPAN=2><STRONG>All</STRONG></TD>"), 0);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[lines.size() - 3], "<BR><BR>");
  EXPECT_EQ(lines[lines.size() - 2], "</BODY>");
  EXPECT_EQ(lines.back(), "</HTML>");
}

TEST(RaceResults, StandingsListOnlyTheRacersCounted) {
  RaceState race = OneCarRace();
  // Leaders left longer than RacerCount, e.g. by a larger earlier race.
  race.Leaders.Items.push_back({"Ghost", TenThousandths(1), 7});
  // Standings stop at RacerCount, so Bolt and his 3.1 average appear once and the extra Ghost
  // entry never does.
  std::vector<std::string> lines = RaceResultsLines(race, RaceResultsOptions{}, "d");
  EXPECT_EQ(
      std::count(lines.begin(), lines.end(), "<TD BGCOLOR=#C0C0C0><STRONG>Bolt</STRONG></TD>"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "<TD BGCOLOR=#FFFF00>3.1</TD>"), 1);
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(),
                    [](const std::string& l) { return l.find("Ghost") != std::string::npos; }),
      0);
}

}  // namespace
}  // namespace velmora
