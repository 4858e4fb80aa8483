// Whole reports of the fixture race against the files they must equal, byte
// for byte. Run with VELMORA_UPDATE_GOLDEN=1 to rewrite the files after a
// deliberate change (and read the difference before committing it); CI (the
// CI variable set) refuses that, so a run there can never bless its output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "race_module.h"
#include "race_reports.h"
#include "report_fixture.h"

namespace velmora {
namespace {

using testing::FixtureRace;
using testing::kFixtureDate;
using testing::ReadBytes;
using testing::TempFolder;

// GoldenCase pairs a golden file name, relative to the reports folder of the test data, with the
// writer that makes that report; the name also gives the test its printed form and its suffix.
struct GoldenCase {
  const char* golden;
  // Writes the report into the folder and returns the path it wrote.
  std::function<std::string(const RaceState&, const TempFolder&)> write;
};

// This lets gtest print a parameter as its golden file name; otherwise it would dump the struct's
// bytes, including the std::function.
void PrintTo(const GoldenCase& c, std::ostream* os) {
  *os << c.golden;
}

class GoldenReport : public ::testing::TestWithParam<GoldenCase> {};

// The fixture race is written into a fresh temporary folder, read back as raw bytes and compared
// with the golden file, so line endings and trailing text count as much as the visible markup.
TEST_P(GoldenReport, MatchesGoldenFileWhole) {
  const GoldenCase& c = GetParam();
  TempFolder folder;
  // An empty path means no temporary folder was made, so the writers would go somewhere unknown;
  // the test stops before writing.
  ASSERT_FALSE(folder.Path().empty());
  std::string written = c.write(FixtureRace(), folder);
  std::string actual = ReadBytes(written);
  std::string goldenPath = std::string(VELMORA_TEST_DATA) + "/reports/" + c.golden;

  // In update mode the golden file is overwritten with this run's output before it is read back,
  // so the comparison below then checks only that the write landed.
  if (std::getenv("VELMORA_UPDATE_GOLDEN")) {
    // ASSERT returns before the write, so with CI set the golden file is left as it was and the
    // test fails.
    ASSERT_TRUE(std::getenv("CI") == nullptr)
        << "VELMORA_UPDATE_GOLDEN is refused where CI is set: golden files are updated by hand";
    // Binary mode keeps the bytes exactly as written, with no line ending translation on platforms
    // that have one.
    std::ofstream(goldenPath, std::ios::binary) << actual;
  }
  std::string expected = ReadBytes(goldenPath);
  // An empty golden file is reported as missing, which gives a plainer message than a report
  // compared against nothing.
  ASSERT_FALSE(expected.empty()) << "missing golden file " << goldenPath;
  // The size check gives a short message first; the full string comparison after it can print a
  // long difference.
  EXPECT_EQ(actual.size(), expected.size());
  EXPECT_EQ(actual, expected);
}

// Turning off color, heat times and car numbers gives a second results file that covers the cell
// branches the default options skip.
RaceResultsOptions PlainResults() {
  RaceResultsOptions o;
  o.UseColor = false;
  o.ShowHeatTimes = false;
  o.ShowCarNumber = false;
  return o;
}

// Leaving out the racer name, cumulative time and losses columns checks that the detailed table
// stays aligned when columns are dropped.
DetailedResultsOptions SomeColumns() {
  DetailedResultsOptions o;
  o.ShowRacerName = false;
  o.ShowCumulativeTime = false;
  o.ShowLosses = false;
  return o;
}

// Six cases: each report under default options, plus results and detailed results under the option
// sets above; each writer gets its own base name in the same folder.
INSTANTIATE_TEST_SUITE_P(
    FixtureRace, GoldenReport,
    ::testing::Values(GoldenCase{"lane_statistics.htm",
                                 [](const RaceState& race, const TempFolder& f) {
                                   // The dated reports are given the fixture's fixed date text, so
                                   // their output does not change from run to run.
                                   return WriteLaneStatistics(race, f.File("lanes"), kFixtureDate);
                                 }},
                      GoldenCase{"schedule_sheet.htm",
                                 [](const RaceState& race, const TempFolder& f) {
                                   return WriteScheduleSheet(race, f.File("schedule"));
                                 }},
                      GoldenCase{"race_results.htm",
                                 [](const RaceState& race, const TempFolder& f) {
                                   return WriteRaceResults(race, f.File("results"),
                                                           RaceResultsOptions{}, kFixtureDate);
                                 }},
                      GoldenCase{"race_results_plain.htm",
                                 [](const RaceState& race, const TempFolder& f) {
                                   return WriteRaceResults(race, f.File("results"), PlainResults(),
                                                           kFixtureDate);
                                 }},
                      GoldenCase{"detailed_results.htm",
                                 [](const RaceState& race, const TempFolder& f) {
                                   return WriteDetailedResults(race, f.File("detailed"),
                                                               DetailedResultsOptions{},
                                                               kFixtureDate);
                                 }},
                      GoldenCase{"detailed_results_some.htm",
                                 [](const RaceState& race, const TempFolder& f) {
                                   return WriteDetailedResults(race, f.File("detailed"),
                                                               SomeColumns(), kFixtureDate);
                                 }}),
    [](const ::testing::TestParamInfo<GoldenCase>& row) {
      // The test name is the golden name cut at the first dot, e.g. "race_results_plain.htm" gives
      // race_results_plain, which gtest accepts because it is only letters and underscores.
      std::string name = row.param.golden;
      name = name.substr(0, name.find('.'));
      return name;
    });

// The figures the fixture sets by hand are the ones the standings give, so
// the golden files show a race that can really happen.
TEST(FixtureRace, StatisticsAreThoseOfTheStandings) {
  // Two separate fixture races: one has its figures rebuilt by ComputeStandings, the other keeps
  // the hand-set figures to compare against.
  RaceState computed = FixtureRace();
  ComputeStandings(computed);
  RaceState fixture = FixtureRace();
  // Only the first RacerCount cars are compared, so the spare fifth car entry is left out.
  for (int32_t i = 0; i < fixture.RacerCount; ++i) {
    const TCar& want = fixture.Cars.Items[i];
    const TCar& got = computed.Cars.Items[i];
    EXPECT_EQ(got.AverageTime, want.AverageTime) << want.CarName;
    EXPECT_EQ(got.CumulativeTime, want.CumulativeTime) << want.CarName;
    EXPECT_EQ(got.AveragePoints, want.AveragePoints) << want.CarName;
    EXPECT_EQ(got.Wins, want.Wins) << want.CarName;
    EXPECT_EQ(got.Losses, want.Losses) << want.CarName;
  }
  // Leaders must match in count and order, and each place is checked by car index and score.
  ASSERT_EQ(computed.Leaders.Items.size(), fixture.Leaders.Items.size());
  for (size_t k = 0; k < fixture.Leaders.Items.size(); ++k) {
    EXPECT_EQ(computed.Leaders.Items[k].CarIndex, fixture.Leaders.Items[k].CarIndex);
    EXPECT_EQ(computed.Leaders.Items[k].Score, fixture.Leaders.Items[k].Score);
  }
}

}  // namespace
}  // namespace velmora
