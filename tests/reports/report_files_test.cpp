// Where the reports go, how a failed write is reported, and what an empty or
// damaged race gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "errors.h"
#include "race_reports.h"
#include "report_fixture.h"

namespace velmora {
namespace {

using testing::FileExists;
using testing::ReadBytes;
using testing::TempFolder;

// A file name as chosen, and the name the writer must actually use.
struct NameCase {
  const char* chosen;
  const char* written;
};

void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.chosen;
}

class HtmlName : public ::testing::TestWithParam<NameCase> {};

TEST_P(HtmlName, AppendsHtmUnlessExtensionIsExactlyHtmOrHtml) {
  // The extension test is case-sensitive and looks only at the last path part: ".HTM", "report."
  // and a directory named x.html all still get ".htm" appended to the whole name.
  EXPECT_EQ(HtmlReportFileName(GetParam().chosen), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Names, HtmlName,
                         ::testing::Values(NameCase{"report", "report.htm"},
                                           NameCase{"report.htm", "report.htm"},
                                           NameCase{"report.html", "report.html"},
                                           NameCase{"results.HTM", "results.HTM.htm"},
                                           NameCase{"results.txt", "results.txt.htm"},
                                           NameCase{"report.htm.bak", "report.htm.bak.htm"},
                                           NameCase{"report.", "report..htm"},
                                           NameCase{"/tmp/x.html/report", "/tmp/x.html/report.htm"},
                                           NameCase{"/tmp/x/r.html", "/tmp/x/r.html"}));

// Each writer returns the path it wrote, and an existing file there is replaced, not appended to.
TEST(ReportFiles, WritersNameTheFileTheyWroteAndOverwrite) {
  TempFolder folder;
  RaceState race = testing::FixtureRace();
  std::string chosen = folder.File("report");
  { std::ofstream(chosen + ".htm") << "old contents that are longer than nothing"; }

  // The schedule sheet appends .htm, and its file opens with the HTML line followed directly by
  // the table, lines ending in CRLF.
  EXPECT_EQ(WriteScheduleSheet(race, chosen), chosen + ".htm");
  EXPECT_EQ(ReadBytes(chosen + ".htm").rfind("<HTML>\r\n<TABLE", 0), 0u);
  EXPECT_EQ(WriteRaceResults(race, chosen, RaceResultsOptions{}, "d"), chosen + ".htm");
  // A name that already ends in .html is kept unchanged.
  EXPECT_EQ(WriteDetailedResults(race, chosen + ".html", DetailedResultsOptions{}, "d"),
            chosen + ".html");
  // Lane statistics keep the chosen name as it is.
  EXPECT_EQ(WriteLaneStatistics(race, chosen, "d"), chosen);
  // Lane statistics wrote to the bare chosen name; the file ends in the last row's closing line,
  // so none of the longer old contents remain.
  std::string bytes = ReadBytes(chosen);
  EXPECT_EQ(bytes.rfind("<HTML>\r\n<BODY>\r\n", 0), 0u);
  EXPECT_EQ(bytes.substr(bytes.size() - 7), "</TR>\r\n");
}

// Each writer, aimed into a folder that does not exist, must throw FileError whose message starts
// with "Cannot create file" and the full path it tried, including any added .htm.
TEST(ReportFiles, UncreatableFileFailsNamingThePath) {
  TempFolder folder;
  RaceState race = testing::FixtureRace();
  std::string missing = folder.File("no-such-folder/report");
  struct Attempt {
    std::function<void()> write;
    std::string path;
  };
  std::vector<Attempt> attempts = {
      {[&] { WriteLaneStatistics(race, missing, "d"); }, missing},
      {[&] { WriteScheduleSheet(race, missing); }, missing + ".htm"},
      {[&] { WriteRaceResults(race, missing, RaceResultsOptions{}, "d"); }, missing + ".htm"},
      {[&] { WriteDetailedResults(race, missing, DetailedResultsOptions{}, "d"); },
       missing + ".htm"},
  };
  for (const Attempt& a : attempts) {
    try {
      a.write();
      // Reached only when no exception was thrown; exceptions of other types are left to fail the
      // test.
      ADD_FAILURE() << "no error for " << a.path;
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Cannot create file " + a.path, 0), 0u) << e.what();
    }
  }
  // A failed write must not create the missing folder.
  EXPECT_FALSE(FileExists(folder.File("no-such-folder")));
}

TEST(ReportFiles, EmptyRaceGivesHeadingsAndEmptyTables) {
  RaceState empty;
  std::vector<std::string> schedule = {
      "<HTML>", "<TABLE BORDER=1 CELLPADDING=2 CELLSPACING=0 ALIGN=CENTER>",
      "<TR>",   "<TD><STRONG>Lane</STRONG></TD>",
      "</TR>",  "</TABLE>"};
  // An empty race gives a schedule table with only the Lane header row.
  EXPECT_EQ(ScheduleSheetLines(empty), schedule);

  std::vector<std::string> lanes = LaneStatisticsLines(empty, "d");
  // Lane statistics keep their fixed header lines with an empty race name and end on an open row.
  ASSERT_EQ(lanes.size(), 17u);
  EXPECT_EQ(lanes[2], "<BR><CENTER><FONT SIZE=18>Lane Statistics for: </FONT></CENTER>");
  EXPECT_EQ(lanes.back(), "<TR>");

  std::vector<std::string> results = RaceResultsLines(empty, RaceResultsOptions{}, "d");
  // After the six header lines, the results hold only the standings table, with its headers and no
  // rows.
  std::vector<std::string> tail(results.begin() + 6, results.end());
  std::vector<std::string> expectedTail = {
      "<TABLE BORDER=1 CELLPADDING=2 CELLSPACING=0 ALIGN=CENTER>",
      "<TR>",
      "<TD COLSPAN=2><STRONG>All</STRONG></TD>",
      "</TR>",
      "<TR>",
      "<TD BGCOLOR=#C0C0C0><STRONG>Car</STRONG></TD>",
      "<TD BGCOLOR=#FFFF00><STRONG>Average Time</STRONG></TD>",
      "</TR>",
      "</TABLE>",
      "</BODY>",
      "</HTML>"};
  EXPECT_EQ(tail, expectedTail);

  // The detailed results of an empty race also have a fixed line count.
  EXPECT_EQ(DetailedResultsLines(empty, DetailedResultsOptions{}, "d").size(), 8u + 8u + 1u + 2u);
}

// Counts that promise more than the lists hold, car positions that name no
// racer and standings pointing nowhere: the reports stay within the lists
// (the sanitizer build checks the reads) and show such lanes as empty.
TEST(ReportFiles, DamagedRaceIsReadOnlyWithinItsLists) {
  RaceState race = testing::FixtureRace();
  race.LaneCount = 4;  // one lane more than Lanes and every heat hold
  // Only two rounds exist and only five car entries; the car positions 99 and -3 name no racer,
  // and no heat has a fourth lane.
  race.RoundCount = 3;
  race.RacerCount = 9;
  race.Rounds[0].Heats[0].LaneCars = {1, 99, -3};
  race.Rounds[0].Heats[1].Times.clear();
  race.Leaders.Items.push_back({"Lost", testing::TenThousandths(1), 42});
  race.Leaders.Items.push_back({"Negative", testing::TenThousandths(1), -2});
  race.Cars.Items[0].Group = 2;

  std::vector<std::string> schedule = ScheduleSheetLines(race);
  // The schedule prints a car position as it stands, even one that names no racer.
  EXPECT_NE(std::find(schedule.begin(), schedule.end(), "<TD ALIGN=CENTER>99</TD>"),
            schedule.end());
  std::vector<std::string> results = RaceResultsLines(race, RaceResultsOptions{}, "d");
  // The fourth lane, which Lanes lacks, shows as an empty (none) cell on black.
  EXPECT_NE(std::find(results.begin(), results.end(),
                      "<TD ALIGN=CENTER BGCOLOR=\"#000000\">(none)<BR><STRONG>0</STRONG></TD>"),
            results.end());
  // Rows whose group or car has no entry to name get an empty Group cell, and three rows here fall
  // in that case.
  EXPECT_EQ(std::count(results.begin(), results.end(), "<TD BGCOLOR=#C0C0C0></TD>"), 3);
  EXPECT_FALSE(DetailedResultsLines(race, DetailedResultsOptions{}, "d").empty());
  // ComputeLaneStatistics follows LaneCount, giving four entries though Lanes lists three.
  EXPECT_EQ(ComputeLaneStatistics(race).size(), 4u);
}

}  // namespace
}  // namespace velmora
