// velmora-cli analyze: the track check of a saved race as text and JSON,
// compared whole with golden files, texts of every byte escaped, and the
// refusals.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "cli_runner.h"

namespace velmora {
namespace {

using testing::ReadWholeFile;
using testing::RunCli;

const std::string kData = std::string(VELMORA_TEST_DATA_DIR) + "/analysis/";

struct GoldenCase {
  std::string name;
  std::string race;  // under tests/data
  std::vector<std::string> options;
  std::string golden;  // under tests/data/analysis
};

class AnalyzeCommand : public ::testing::TestWithParam<GoldenCase> {};

// track.vsr: 8 racers on 4 lanes, lane 3 about 0.04 s slow, one DNF in lane
// 4, the last heat open. derby.vsr (the reports' race): groups too small for
// lane rotation and Stearns, and a tie-breaker round that is not counted.
TEST_P(AnalyzeCommand, PrintsTheWholeCheck) {
  const GoldenCase& c = GetParam();
  std::vector<std::string> args = {"analyze", std::string(VELMORA_TEST_DATA_DIR) + "/" + c.race};
  args.insert(args.end(), c.options.begin(), c.options.end());
  const testing::CliResult r = RunCli(args);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string expected = ReadWholeFile(kData + c.golden);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(r.out, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Races, AnalyzeCommand,
    ::testing::Values(GoldenCase{"Text", "analysis/track.vsr", {}, "track_analyze.txt"},
                      GoldenCase{"Json", "analysis/track.vsr", {"--json"}, "track_analyze.json"},
                      GoldenCase{
                          "GroupsAndAddedRounds", "reports/derby.vsr", {}, "derby_analyze.txt"}),
    [](const ::testing::TestParamInfo<GoldenCase>& row) { return row.param.name; });

TEST(Analyze, TheSlowLaneIsNamedInBothForms) {
  const std::string race = kData + "track.vsr";
  const std::string sentence =
      "Lane 3 is 0.041 s slower on average; this is unlikely to be chance (p < 0.001)";
  EXPECT_NE(RunCli({"analyze", race}).out.find(sentence + "\n"), std::string::npos);
  EXPECT_NE(RunCli({"analyze", race, "--json"}).out.find("\"sentence\": \"" + sentence + "\""),
            std::string::npos);
}

// A race file whose names hold quotes, a backslash, a tab, an escape
// sequence and Latin-1 letters: JSON escapes each, text shows control
// characters as '?'.
TEST(Analyze, EscapesEveryByteOfTheNames) {
  char folder[] = "/tmp/velmora-cli-analyze-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/names.vsr";
  std::string text = ReadWholeFile(kData + "track.vsr");
  const std::string name = "RACENAME:Spring Derby";
  const size_t at = text.find(name);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, name.size(), "RACENAME:Caf\xe9 \"Derby\" \\ \t\x1b[31m\x7f\xff");
  std::ofstream(path, std::ios::binary) << text;

  const testing::CliResult json = RunCli({"analyze", path, "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_NE(
      json.out.find("\"name\": \"Caf\\u00e9 \\\"Derby\\\" \\\\ \\t\\u001b[31m\\u007f\\u00ff\""),
      std::string::npos)
      << json.out.substr(0, 200);
  for (char c : json.out) {
    const unsigned char u = static_cast<unsigned char>(c);
    ASSERT_TRUE(u == '\n' || (u >= 0x20 && u < 0x7F)) << "byte " << int(u);
  }

  const testing::CliResult plain = RunCli({"analyze", path});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.out.rfind("Track check: Caf\xe9 \"Derby\" \\ ??[31m?\xff\n", 0), 0u);
  std::filesystem::remove_all(folder);
}

TEST(Analyze, RefusesWhatItCannotRead) {
  const testing::CliResult missing = RunCli({"analyze", kData + "no-such-race.vsr"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(missing.out.empty());
  EXPECT_NE(missing.err.find("error: Cannot open file"), std::string::npos) << missing.err;

  const testing::CliResult usage = RunCli({"analyze"});
  EXPECT_EQ(usage.status, 2);
  EXPECT_TRUE(usage.out.empty());

  const testing::CliResult help = RunCli({"analyze", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--json"), std::string::npos);
  EXPECT_NE(help.out.find("p below 0.05"), std::string::npos);
}

}  // namespace
}  // namespace velmora
