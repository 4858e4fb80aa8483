// velmora-cli report: a saved race written as each report, compared whole
// with the golden files of the report tests (the file holds the same race as
// their fixture), and the refusals.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "cli_runner.h"

namespace velmora {
namespace {

using testing::ReadWholeFile;
using testing::RunCli;

// VELMORA_TEST_DATA_DIR is defined by the build; the race file and the golden reports are read
// from its reports folder.
const std::string kData = std::string(VELMORA_TEST_DATA_DIR) + "/reports/";
const std::string kRace = kData + "derby.vsr";

// Owns a fresh temporary folder for one test and deletes it, with everything in it, when the test
// ends.
class OutFolder {
 public:
  OutFolder() {
    char name[] = "/tmp/velmora-cli-report-XXXXXX";
    // mkdtemp creates the folder and writes its unique name back into the buffer.
    if (mkdtemp(name))
      path_ = name;
  }
  ~OutFolder() {
    // The error_code overload keeps remove_all from throwing inside a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // Copying is deleted, so two objects never remove the same folder.
  OutFolder(const OutFolder&) = delete;
  OutFolder& operator=(const OutFolder&) = delete;
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // Lets the refusal tests show that nothing was written.
  bool Empty() const { return std::filesystem::is_empty(path_); }

 private:
  std::string path_;
};

struct ReportCase {
  std::string name;
  std::vector<std::string> args;  // after "report KIND RACE OUT"
  std::string kind;
  std::string written;  // the file name the command must write into the folder
  std::string golden;
};

class ReportCommand : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ReportCommand, WritesTheReportAndPrintsItsPath) {
  const ReportCase& c = GetParam();
  OutFolder out;
  // A fixed --date keeps the report's date text from depending on today, so the file can match its
  // golden copy byte for byte.
  std::vector<std::string> args = {"report",           c.kind,   kRace,
                                   out.File("report"), "--date", "12/11/2026"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  testing::CliResult r = RunCli(args);
  ASSERT_EQ(r.status, 0) << r.err;
  // stdout must carry exactly the written path plus a newline; the row supplies that name, because
  // the kinds do not all add .htm to the same path.
  EXPECT_EQ(r.out, out.File(c.written) + "\n");
  std::string expected = ReadWholeFile(kData + c.golden);
  // Stops the test if the golden file reads as empty, so an empty report cannot match it.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(ReadWholeFile(out.File(c.written)), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ReportCommand,
    ::testing::Values(
        ReportCase{
            "LaneStatisticsKeepTheName", {}, "lane-statistics", "report", "lane_statistics.htm"},
        ReportCase{"ScheduleSheet", {}, "schedule-sheet", "report.htm", "schedule_sheet.htm"},
        ReportCase{"RaceResults", {}, "race-results", "report.htm", "race_results.htm"},
        ReportCase{"RaceResultsHidden",
                   {"--hide", "color,heat-times,car-number"},
                   "race-results",
                   "report.htm",
                   "race_results_plain.htm"},
        ReportCase{"DetailedResults", {}, "detailed-results", "report.htm", "detailed_results.htm"},
        ReportCase{"DetailedResultsHidden",
                   {"--hide", "racer-name,cumulative-time,losses"},
                   "detailed-results",
                   "report.htm",
                   "detailed_results_some.htm"}),
    [](const ::testing::TestParamInfo<ReportCase>& row) { return row.param.name; });

struct RefusalCase {
  std::string name;
  std::vector<std::string> args;  // after "report"; "OUT" stands for the output path
  int status;
  std::string errStart;
};

class ReportRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ReportRefusal, WritesNothing) {
  const RefusalCase& c = GetParam();
  OutFolder out;
  std::vector<std::string> args = {"report"};
  // OUT becomes a file in the test's folder, and MISSING/OUT becomes one under a subfolder that
  // was never created, so that report cannot be written.
  for (const std::string& a : c.args) {
    if (a == "OUT") {
      args.push_back(out.File("report"));
    } else if (a == "MISSING/OUT") {
      args.push_back(out.File("missing/report"));
    } else {
      args.push_back(a);
    }
  }
  testing::CliResult r = RunCli(args);
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_EQ(r.out, "");
  std::string errStart = c.errStart;
  // 11 is the length of "MISSING/OUT"; after the swap, the expected message names the actual path
  // inside the folder.
  if (errStart.find("MISSING/OUT") != std::string::npos) {
    errStart.replace(errStart.find("MISSING/OUT"), 11, out.File("missing/report"));
  }
  // Only the start of stderr is fixed by each row.
  EXPECT_EQ(r.err.rfind(errStart, 0), 0u) << r.err;
  // The folder must still be empty, so no refusal leaves a partial report.
  EXPECT_TRUE(out.Empty());
}

// Status 2 rows are usage refusals: an unknown kind, or a --hide item the kind lacks, where
// lane-statistics accepts none at all. Status 1 rows fail on files: the race cannot be read or the
// report cannot be created.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportRefusal,
    ::testing::Values(
        RefusalCase{"UnknownKind", {"awards", kRace, "OUT"}, 2, ""},
        RefusalCase{"ItemOfTheOtherReport",
                    {"race-results", kRace, "OUT", "--hide", "wins"},
                    2,
                    "error: --hide: 'wins' is not an item of race-results"},
        RefusalCase{"CumulativePointsHasNoColumn",
                    {"detailed-results", kRace, "OUT", "--hide", "average-time,cumulative-points"},
                    2,
                    "error: --hide: 'cumulative-points' is not an item of detailed-results"},
        RefusalCase{"NothingToHide",
                    {"lane-statistics", kRace, "OUT", "--hide", "color"},
                    2,
                    "error: --hide: lane-statistics has no items to hide"},
        RefusalCase{
            "MissingRaceFile", {"race-results", kData + "no-such-race.vsr", "OUT"}, 1, "error: "},
        RefusalCase{"UncreatableReport",
                    {"detailed-results", kRace, "MISSING/OUT"},
                    1,
                    "error: Cannot create file MISSING/OUT.htm"}),
    [](const ::testing::TestParamInfo<RefusalCase>& row) { return row.param.name; });

TEST(ReportCommand, DateDefaultsToToday) {
  OutFolder out;
  testing::CliResult r = RunCli({"report", "race-results", kRace, out.File("r.html")});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string bytes = ReadWholeFile(out.File("r.html"));
  // Without --date, the report still shows a date. The test checks only that some text sits
  // between this marker and the closing tags, not its value.
  const std::string before = "<CENTER><FONT SIZE=2>Results generated: ";
  size_t at = bytes.find(before);
  ASSERT_NE(at, std::string::npos);
  size_t end = bytes.find("</FONT></CENTER><BR>\r\n", at);
  ASSERT_NE(end, std::string::npos);
  EXPECT_GT(end, at + before.size()) << "no date text";
}

// The date is text like every name in a report: a script given as the date
// ran in a browser.
TEST(ReportCommand, TheDateIsWrittenAsText) {
  OutFolder out;
  const std::string date = "<script>alert(\"x\")</script> & more";
  const std::string shown = "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; more";
  // Each of these kinds must show the date with <, >, " and & escaped and must contain no raw
  // script tag.
  for (const char* kind : {"lane-statistics", "race-results", "detailed-results"}) {
    testing::CliResult r =
        RunCli({"report", kind, kRace, out.File(std::string(kind) + ".htm"), "--date", date});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string bytes = ReadWholeFile(out.File(std::string(kind) + ".htm"));
    EXPECT_EQ(bytes.find("<script"), std::string::npos) << kind;
    EXPECT_NE(bytes.find(" generated: " + shown + "</FONT>"), std::string::npos) << kind;
  }
  // The report help must say that --date is written as text.
  testing::CliResult help = RunCli({"report", "--help"});
  EXPECT_NE(help.out.find("--date text is written as text"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace velmora
