// Detailed results: which columns each option brings, in which order, and
// the group column.
#include <gtest/gtest.h>

#include <algorithm>

#include "race_reports.h"
#include "report_fixture.h"

namespace velmora {
namespace {

using testing::TenThousandths;

// Two racers plus a spare car that RacerCount 2 keeps out of every row. Ann is in group 1 and Ben
// in group 5, while only two group names exist.
RaceState TwoRacerRace() {
  RaceState race;
  race.RaceName = "R";
  race.Cars.Items = {testing::Car("Ann", "Bolt", "7", 1), testing::Car("Ben", "Comet", "8", 5),
                     testing::Car("Spare", "Spare", "0", 0)};
  race.RacerCount = 2;
  // Results are in ten-thousandths, printed with trailing zeros dropped: 32145 shows as 3.2145,
  // 64290 as 6.429 and 30000 as 3. The last two arguments show in the Wins and Losses columns.
  testing::SetResults(race.Cars.Items[0], 32145, 64290, 15000, 30000, 1, 1);
  testing::SetResults(race.Cars.Items[1], 30000, 90000, 16667, 50000, 2, 1);
  race.GroupNames = {"Tigers", "Bears"};
  return race;
}

// The table part of the report: from the header row to the last racer row.
std::vector<std::string> TableLines(const RaceState& race, const DetailedResultsOptions& o) {
  std::vector<std::string> lines = DetailedResultsLines(race, o, "d");
  // Fewer than 9 lines cannot hold the 7 heading lines, any table row and the 2 closing lines, and
  // returning early keeps the iterator range below valid.
  if (lines.size() < 9)
    return {};
  // Skips the 7 lines up to the TABLE tag and the closing "</BODY>" and "</HTML>".
  return std::vector<std::string>(lines.begin() + 7, lines.end() - 2);
}

// Turns all eight columns off, so each test switches on only what it checks.
DetailedResultsOptions NoColumns() {
  DetailedResultsOptions o;
  o.ShowCarName = o.ShowRacerName = o.ShowCarNumber = o.ShowAverageTime = false;
  o.ShowCumulativeTime = o.ShowAveragePoints = o.ShowWins = o.ShowLosses = false;
  return o;
}

struct ColumnCase {
  const char* name;
  // A pointer to member, so one test body can switch on whichever option the case names.
  bool DetailedResultsOptions::*flag;
  const char* header;
  const char* first;   // the first racer's cell
  const char* second;  // the second racer's cell
};

// Lets gtest name a failing case by its name rather than printing its raw bytes.
void PrintTo(const ColumnCase& c, std::ostream* os) {
  *os << c.name;
}

class DetailedColumn : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(DetailedColumn, OneOptionGivesItsOwnColumn) {
  const ColumnCase& c = GetParam();
  DetailedResultsOptions o = NoColumns();
  o.*c.flag = true;
  // A header row, then Ann's row, then Ben's, each holding just the one cell.
  std::vector<std::string> expected = {"<TR>",  c.header, "</TR>",  "<TR>", c.first,
                                       "</TR>", "<TR>",   c.second, "</TR>"};
  EXPECT_EQ(TableLines(TwoRacerRace(), o), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, DetailedColumn,
    ::testing::Values(
        ColumnCase{"CarName", &DetailedResultsOptions::ShowCarName,
                   "<TD><STRONG>Car Name</STRONG></TD>", "<TD>Bolt</TD>", "<TD>Comet</TD>"},
        ColumnCase{"RacerName", &DetailedResultsOptions::ShowRacerName,
                   "<TD><STRONG>Racer Name</STRONG></TD>", "<TD>Ann</TD>", "<TD>Ben</TD>"},
        ColumnCase{"CarNumber", &DetailedResultsOptions::ShowCarNumber,
                   "<TD><STRONG>Car Number</STRONG></TD>", "<TD>7</TD>", "<TD>8</TD>"},
        ColumnCase{"AverageTime", &DetailedResultsOptions::ShowAverageTime,
                   "<TD><STRONG>Average Time</STRONG></TD>", "<TD>3.2145</TD>", "<TD>3</TD>"},
        ColumnCase{"CumulativeTime", &DetailedResultsOptions::ShowCumulativeTime,
                   "<TD><STRONG>Cumulative Time</STRONG></TD>", "<TD>6.429</TD>", "<TD>9</TD>"},
        ColumnCase{"AveragePoints", &DetailedResultsOptions::ShowAveragePoints,
                   "<TD><STRONG>Average Points</STRONG></TD>", "<TD>1.5</TD>", "<TD>1.6667</TD>"},
        ColumnCase{"Wins", &DetailedResultsOptions::ShowWins, "<TD><STRONG>Wins</STRONG></TD>",
                   "<TD>1</TD>", "<TD>2</TD>"},
        ColumnCase{"Losses", &DetailedResultsOptions::ShowLosses,
                   "<TD><STRONG>Losses</STRONG></TD>", "<TD>1</TD>", "<TD>1</TD>"}),
    [](const ::testing::TestParamInfo<ColumnCase>& row) { return std::string(row.param.name); });

TEST(DetailedResults, NoColumnsAndNoGroupsGiveEmptyRows) {
  // Three empty rows: the header and the two racers.
  std::vector<std::string> expected = {"<TR>", "</TR>", "<TR>", "</TR>", "<TR>", "</TR>"};
  EXPECT_EQ(TableLines(TwoRacerRace(), NoColumns()), expected);
}

// NoIntergroup brings a Group column after every other column. Group numbers index GroupNames from
// 0, so Ann's group 1 is "Bears", and Ben's group 5, beyond the two names, gets an empty cell.
TEST(DetailedResults, GroupColumnComesLastAndInvalidGroupIsEmpty) {
  RaceState race = TwoRacerRace();
  SetGroupsMethod(race, GroupsMethod::NoIntergroup);
  DetailedResultsOptions o = NoColumns();
  o.ShowLosses = true;
  std::vector<std::string> expected = {"<TR>",
                                       "<TD><STRONG>Losses</STRONG></TD>",
                                       "<TD><STRONG>Group</STRONG></TD>",
                                       "</TR>",
                                       "<TR>",
                                       "<TD>1</TD>",
                                       "<TD>Bears</TD>",
                                       "</TR>",
                                       "<TR>",
                                       "<TD>1</TD>",
                                       "<TD></TD>",  // group 5 is not among the two names
                                       "</TR>"};
  EXPECT_EQ(TableLines(race, o), expected);
}

struct WithdrawnCase {
  const char* name;
  bool carName, racerName, carNumber;
  std::vector<std::string> rows;  // the cells of the racers' rows
};

void PrintTo(const WithdrawnCase& c, std::ostream* os) {
  *os << c.name;
}

class WithdrawnRow : public ::testing::TestWithParam<WithdrawnCase> {};

// Ann has withdrawn: she comes after Ben, "(withdrawn)" after the first name
// the report shows.
TEST_P(WithdrawnRow, ComesLastMarkedAfterTheFirstNameShown) {
  const WithdrawnCase& c = GetParam();
  RaceState race = TwoRacerRace();
  race.Cars.Items[0].Withdrawn = true;
  DetailedResultsOptions o = NoColumns();
  o.ShowCarName = c.carName;
  o.ShowRacerName = c.racerName;
  o.ShowCarNumber = c.carNumber;
  o.ShowWins = true;
  const std::vector<std::string> lines = TableLines(race, o);
  // The header row ends at the first "</TR>". Only the cells after it are compared.
  const auto headerEnd = std::find(lines.begin(), lines.end(), "</TR>");
  ASSERT_NE(headerEnd, lines.end());
  std::vector<std::string> rows;
  for (auto line = headerEnd + 1; line != lines.end(); ++line) {
    if (*line != "<TR>" && *line != "</TR>")
      rows.push_back(*line);
  }
  EXPECT_EQ(rows, c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Options, WithdrawnRow,
    ::testing::Values(
        WithdrawnCase{"CarName",
                      true,
                      false,
                      false,
                      {"<TD>Comet</TD>", "<TD>2</TD>", "<TD>Bolt (withdrawn)</TD>", "<TD>1</TD>"}},
        WithdrawnCase{"EveryName",
                      true,
                      true,
                      true,
                      {"<TD>Comet</TD>", "<TD>Ben</TD>", "<TD>8</TD>", "<TD>2</TD>",
                       "<TD>Bolt (withdrawn)</TD>", "<TD>Ann</TD>", "<TD>7</TD>", "<TD>1</TD>"}},
        WithdrawnCase{"RacerName",
                      false,
                      true,
                      true,
                      {"<TD>Ben</TD>", "<TD>8</TD>", "<TD>2</TD>", "<TD>Ann (withdrawn)</TD>",
                       "<TD>7</TD>", "<TD>1</TD>"}},
        WithdrawnCase{"CarNumber",
                      false,
                      false,
                      true,
                      {"<TD>8</TD>", "<TD>2</TD>", "<TD>7 (withdrawn)</TD>", "<TD>1</TD>"}},
        WithdrawnCase{"NoName", false, false, false, {"<TD>2</TD>", "<TD>1</TD>"}}),
    [](const ::testing::TestParamInfo<WithdrawnCase>& test) {
      return std::string(test.param.name);
    });

TEST(DetailedResults, WithdrawnRacersKeepTheirOrderAmongThemselves) {
  RaceState race = TwoRacerRace();
  // Cy goes in at index 2, before the spare car, and RacerCount 3 makes Cy a racer.
  race.Cars.Items.insert(race.Cars.Items.begin() + 2, testing::Car("Cy", "Dart", "9", 0));
  race.RacerCount = 3;
  race.Cars.Items[0].Withdrawn = true;
  race.Cars.Items[1].Withdrawn = true;
  race.Cars.Items[3].Withdrawn = true;  // the spare car is no racer
  DetailedResultsOptions o = NoColumns();
  o.ShowRacerName = true;
  EXPECT_EQ(
      TableLines(race, o),
      (std::vector<std::string>{"<TR>", "<TD><STRONG>Racer Name</STRONG></TD>", "</TR>", "<TR>",
                                "<TD>Cy</TD>", "</TR>", "<TR>", "<TD>Ann (withdrawn)</TD>", "</TR>",
                                "<TR>", "<TD>Ben (withdrawn)</TD>", "</TR>"}));
}

// Race name and organization are HTML-escaped: "<", ">" and '"' become "&lt;", "&gt;" and
// "&quot;". The date text passed in appears as given.
TEST(DetailedResults, HeadingsAndEndOfPage) {
  RaceState race = TwoRacerRace();
  race.RaceName = "Fall <Cup>";
  race.Organization = "Pack \"9\"";
  std::vector<std::string> lines = DetailedResultsLines(race, NoColumns(), "1.2.2026");
  std::vector<std::string> head(lines.begin(), lines.begin() + 8);
  std::vector<std::string> expected = {
      "<HTML>",
      "<HEAD><TITLE>Detailed Race results for: Fall &lt;Cup&gt;</TITLE></HEAD>",
      "<BODY>",
      "<BR><CENTER><FONT SIZE=18>Detailed Race Results for: Fall &lt;Cup&gt;</FONT></CENTER>",
      "<CENTER><FONT SIZE=5>Pack &quot;9&quot;</FONT></CENTER>",
      "<CENTER><FONT SIZE=4>Detailed Results generated: 1.2.2026</FONT></CENTER><BR>",
      "<TABLE BORDER=1 CELLPADDING=2 CELLSPACING=0 ALIGN=CENTER>",
      "<TR>"};
  EXPECT_EQ(head, expected);
  EXPECT_EQ(lines[lines.size() - 2], "</BODY>");
  EXPECT_EQ(lines.back(), "</HTML>");
}

}  // namespace
}  // namespace velmora
