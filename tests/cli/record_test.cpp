/*
 * Checks the record command, which writes one heat's times into a race file, either from typed
 * --times or from raw lines parsed by the kind named in --timer. Each test builds a two-lane,
 * two-racer race in a fresh temporary folder and runs the command through RunCli. It then compares
 * the whole saved file with RaceFile, changed only in the heat that was recorded, so a change to
 * any other byte fails the test. The parameterized rows cover the line formats of the timer kinds.
 * The other tests cover refusals that must leave the file untouched, --out, argument order and the
 * tie check after the last heat.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::ReadWholeFile;
using testing::RunCli;

// A two-lane race of two heats; heat 1 is timed. Lines end with CR LF.
std::string RaceFile(const std::string& heat1, const std::string& heat2) {
  // The list ends with HEAT:1, so heat1 follows it directly; RaceFile then adds HEAT:2, heat2, an
  // empty line and the two racer blocks.
  const char* lines[] = {"RACETYPE:LaneRotation",
                         "RUNS:1",
                         "SCORINGTYPE:AverageTime",
                         "IGNOREWORST:FALSE",
                         "GROUPSMETHOD:NoGroups",
                         "LANECOUNT:2",
                         "RACENAME:Spring Derby",
                         "ORGANIZATION:Pack 12",
                         "VEHICLE:Car",
                         "LOGO:",
                         "TIMERTYPE:No Timer",
                         "TIMERPORT:",
                         "PARPORT:888",
                         "LIGHTTREEENABLED:FALSE",
                         "LIGHTTREEEPINS:3:4:5:6:7:8",
                         "LIGHTTREEEDURATION:750",
                         "SOLENOIDENABLED:FALSE",
                         "SOLENOIDPIN:2",
                         "SOLENOIDDURATION:500",
                         "PARSENSORENABLED:FALSE",
                         "PARSENSORINVERT:FALSE",
                         "PARSENSORPINS:0:0:0:0:0",
                         "LANE:0:FF0000:Red lane",
                         "LANE:1:0000FF:Blue lane",
                         "ROUND::",
                         "HEAT:1"};
  std::string out;
  for (const char* l : lines)
    out += std::string(l) + "\r\n";
  // heat1 and heat2 must each carry their own CR LF ends, because nothing is added between their
  // LANE lines.
  out += heat1 + "HEAT:2\r\n" + heat2 + "\r\n";
  out += "RACER:1\r\nRACERNAME:Ann\r\nCARNAME:Bolt\r\nCARNUMBER:1\r\nGROUP:-1\r\n\r\n";
  out += "RACER:2\r\nRACERNAME:Ben\r\nCARNAME:Comet\r\nCARNUMBER:2\r\nGROUP:-1\r\n\r\n";
  return out;
}

// Heat 1 has car 1 in lane 1 and car 2 in lane 2. Heat 2 swaps them, so times recorded for heat 2
// put lane 1 on car 2 and lane 2 on car 1.
const std::string kHeat1 = "LANE:1:1:2.5431\r\nLANE:2:2:2.6102\r\n";
// With both times at zero, heat 2 counts as not yet raced.
const std::string kHeat2Open = "LANE:1:2:0\r\nLANE:2:1:0\r\n";

class RecordCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "record-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    race_ = (dir_ / "derby.vsr").string();
    std::ofstream(race_, std::ios::binary) << RaceFile(kHeat1, kHeat2Open);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Inserts the command and the race path at the front, so callers pass only the options.
  testing::CliResult Record(std::vector<std::string> args) {
    args.insert(args.begin(), {"record", race_});
    return RunCli(args);
  }

  fs::path dir_;
  std::string race_;
};

struct LinesCase {
  const char* name;
  std::vector<std::string> args;  // after RACE --round 1 --heat 2
  std::string heat2;              // the lane lines of heat 2 afterwards
  std::string err;                // what stderr holds
};

// Lets gtest print the row's name in failure messages instead of the bytes of the struct.
void PrintTo(const LinesCase& c, std::ostream* os) {
  *os << c.name;
}

class RecordHeat : public RecordCommand, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(RecordHeat, WritesTheHeatAndSavesTheRace) {
  const LinesCase& c = GetParam();
  std::vector<std::string> args{"--round", "1", "--heat", "2"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  testing::CliResult r = Record(args);
  // Every row expects status 0, even rows whose lines record nothing; those leave heat 2 as
  // kHeat2Open.
  EXPECT_EQ(r.status, 0) << r.err;
  // stderr is compared exactly, so a row with an empty err also forbids any message.
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(ReadWholeFile(race_), RaceFile(kHeat1, c.heat2));
}

// Expected when the timer reports a lane count other than the race's two; the heat is still saved
// from the lanes that fit.
const std::string kMismatch = "message: Error: Timer does not match indicated Lane Count\n";

// The saved heats show how lines map to lanes. Times lose trailing zeros (2.9000 becomes 2.9). A
// lane the lines leave out, or report as 9.999, 99.9990 or DNF, is saved as 0, and a lane beyond
// the race's two is dropped. Lines without a complete result leave kHeat2Open in place with no
// message. Only the lane-count mismatch and a result with no time above zero write to stderr.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RecordHeat,
    ::testing::Values(
        LinesCase{"TypedTimes", {"--times", "2.7, 2.81"}, "LANE:1:2:2.7\r\nLANE:2:1:2.81\r\n", ""},
        LinesCase{"MicroWizard",
                  {"--timer", "MicroWizard", "--line", "A=2.345! B=2.456\""},
                  "LANE:1:2:2.345\r\nLANE:2:1:2.456\r\n",
                  ""},
        LinesCase{"MicroWizardLineAlreadyEnded",
                  {"--timer", "MicroWizard", "--line", "A=2.345 B=2.456\r\n"},
                  "LANE:1:2:2.345\r\nLANE:2:1:2.456\r\n",
                  ""},
        // The lines are one Start: the first result wins, a later one (here
        // with lane A read from position 2) records nothing.
        LinesCase{"MicroWizardFirstResultWins",
                  {"--timer", "MicroWizard", "--line", "A=2.345 B=2.456\r\nB=3.000"},
                  "LANE:1:2:2.345\r\nLANE:2:1:2.456\r\n",
                  ""},
        LinesCase{"MicroWizardNotFinished",
                  {"--timer", "MicroWizard", "--line", "A=2.345! B=9.999 "},
                  "LANE:1:2:2.345\r\nLANE:2:1:0\r\n",
                  ""},
        LinesCase{"JunkIsNoResult",
                  {"--timer", "MicroWizard", "--line", " 3.000 junk", "--line", "RV"},
                  kHeat2Open,
                  ""},
        // A result without a finish is told; the timer's next result records.
        LinesCase{"RefusedThenRecorded",
                  {"--timer", "SmartLine", "--line", "A=0.000  B=9.999 ", "--line",
                   "A=2.9000a B=2.8000b"},
                  "LANE:1:2:2.9\r\nLANE:2:1:2.8\r\n",
                  "message: No lane has a time above zero, so the heat was not recorded.\n"},
        LinesCase{"TheJudgeDnf",
                  {"--timer", "TheJudge", "--line", "Lane 1     31.0589   DNF", "--line",
                   "Lane 2  2.6543", "--line", "Race Over"},
                  "LANE:1:2:0\r\nLANE:2:1:2.6543\r\n",
                  ""},
        LinesCase{"SmartLine",
                  {"--timer", "SmartLine", "--line", "rg\rA=2.9 B=2.8000"},
                  "LANE:1:2:0\r\nLANE:2:1:2.8\r\n",
                  ""},
        LinesCase{"TheJudge",
                  {"--timer", "TheJudge", "--line", "Number of Lanes: 2", "--line",
                   "Lane 2\t2.6543 ", "--line", "Lane 1  2.7654", "--line", "Race Over"},
                  "LANE:1:2:2.7654\r\nLANE:2:1:2.6543\r\n",
                  ""},
        LinesCase{"TheJudgeWithoutRaceOver",
                  {"--timer", "TheJudge", "--line", "Lane 1  2.7654", "--line", "Lane 2  2.6543"},
                  kHeat2Open,
                  ""},
        LinesCase{"TheJudgeOtherLaneCount",
                  {"--timer", "TheJudge", "--line", "Number of Lanes: 4", "--line",
                   "Lane 1  2.7654\r\nLane 3  1.0000\r\nRace Over"},
                  "LANE:1:2:2.7654\r\nLANE:2:1:0\r\n",
                  kMismatch},
        LinesCase{"NewBold",
                  {"--timer", "NewBold DTX000", "--line", "2 2.4567   1 2.1234"},
                  "LANE:1:2:2.1234\r\nLANE:2:1:2.4567\r\n",
                  ""},
        LinesCase{
            "PdtOneLaneALine",
            {"--timer", "PDT", "--line", "B", "--line", "1 - 2.7000", "--line", "2 - 99.9990"},
            "LANE:1:2:2.7\r\nLANE:2:1:0\r\n",
            ""},
        // The lines end before lane 2 came: it did not finish.
        LinesCase{"DerbyMagicLaneLeftOut",
                  {"--timer", "Derby Magic", "--line", "1=2.5000!"},
                  "LANE:1:2:2.5\r\nLANE:2:1:0\r\n",
                  ""},
        LinesCase{"SuperTimerLastCarAfterTheEnd",
                  {"--timer", "SuperTimer II", "--line", "#2\r\n24932\r\n!\r\n#1\r\n25078"},
                  "LANE:1:2:2.5078\r\nLANE:2:1:2.4932\r\n",
                  ""},
        LinesCase{"NewBoldPairsLaneBeyondTheRace",
                  {"--timer", "NewBold DT8000", "--line", "3 2.0000  2 2.4567  1 2.5000"},
                  "LANE:1:2:2.5\r\nLANE:2:1:2.4567\r\n",
                  ""},
        LinesCase{"NoTimerIgnoresLines",
                  {"--timer", "No Timer", "--line", "A=2.000 B=2.100"},
                  kHeat2Open,
                  ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(RecordCommand, OutWritesElsewhereAndLeavesTheRaceFile) {
  const std::string out = (dir_ / "after.vsr").string();
  // Heat 1 is already timed but may be recorded again: 3 and 2.9 replace 2.5431 and 2.6102, and
  // "3" is saved as 3.
  testing::CliResult r = Record({"--round", "1", "--heat", "1", "--times", "3,2.9", "--out", out});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadWholeFile(race_), RaceFile(kHeat1, kHeat2Open));
  EXPECT_EQ(ReadWholeFile(out), RaceFile("LANE:1:1:3\r\nLANE:2:2:2.9\r\n", kHeat2Open));
}

TEST_F(RecordCommand, BadTimesAndHeatsChangeNothing) {
  struct Bad {
    std::vector<std::string> args;
    int status;
    std::string err;  // start of stderr
  };
  // "2.5" leaves the second lane's time empty, hence "Invalid Time: " with nothing after it. Three
  // times for two lanes, round 2, heat 3 and heat 0 do not fit this race. The status-2 rows misuse
  // the input options: --times with --timer, --timer without --line, --line without --timer, a
  // timer name in the wrong case, or no input at all.
  const std::vector<Bad> cases = {
      {{"--round", "1", "--heat", "2", "--times", "2.5,abc"}, 1, "message: Invalid Time: abc\n"},
      {{"--round", "1", "--heat", "2", "--times", "2.5"}, 1, "message: Invalid Time: \n"},
      {{"--round", "1", "--heat", "2", "--times", "-1,2"}, 1, "message: Invalid Time: -1\n"},
      {{"--round", "1", "--heat", "2", "--times", "2,3,4"}, 1, "error: "},
      {{"--round", "1", "--heat", "2", "--times", "0,0"},
       1,
       "message: No lane has a time above zero, so the heat was not recorded.\n"},
      {{"--round", "1", "--heat", "1", "--times", "0,-3"},
       1,
       "message: No lane has a time above zero, so the heat was not recorded.\n"},
      {{"--round", "1", "--heat", "2", "--timer", "MicroWizard", "--line", "A=9.999  B=0.000 "},
       1,
       "message: No lane has a time above zero, so the heat was not recorded.\n"},
      // An empty --out used to mean "back to RACE".
      {{"--round", "1", "--heat", "2", "--times", "2,3", "--out", ""},
       1,
       "error: Cannot create file \"\": the name is empty\n"},
      {{"--round", "2", "--heat", "1", "--times", "2,3"}, 1, "error: "},
      {{"--round", "1", "--heat", "3", "--times", "2,3"}, 1, "error: "},
      {{"--round", "1", "--heat", "0", "--times", "2,3"}, 1, "error: "},
      {{"--round", "1", "--heat", "1", "--times", "2,3", "--timer", "MicroWizard"}, 2, ""},
      {{"--round", "1", "--heat", "1", "--timer", "MicroWizard"}, 2, ""},
      {{"--round", "1", "--heat", "1", "--line", "A=1.000"}, 2, ""},
      {{"--round", "1", "--heat", "1", "--timer", "Microwizard", "--line", "A=1"}, 2, ""},
      {{"--round", "1", "--heat", "1"}, 2, ""},
  };
  for (const Bad& c : cases) {
    std::string joined;
    for (const std::string& a : c.args)
      joined += a + " ";
    SCOPED_TRACE(joined);
    testing::CliResult r = Record(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    // Compares only the start of stderr; rows whose err is empty pass here and rely on the
    // non-empty check below.
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << r.err;
    EXPECT_FALSE(r.err.empty());
    // This is checked after every row, so each refusal must leave the file as SetUp wrote it.
    EXPECT_EQ(ReadWholeFile(race_), RaceFile(kHeat1, kHeat2Open));
  }
}

TEST_F(RecordCommand, EachLineOptionTakesOneValue) {
  // The race file may come after the lines.
  testing::CliResult r = RunCli({"record", "--round", "1", "--heat", "2", "--timer", "TheJudge",
                                 "--line", "Lane 1  2.7654", "--line", "Race Over", race_});
  EXPECT_EQ(r.status, 0) << r.err;
  // Only lane 1 was reported before Race Over, so lane 2 is saved as 0.
  EXPECT_EQ(ReadWholeFile(race_), RaceFile(kHeat1, "LANE:1:2:2.7654\r\nLANE:2:1:0\r\n"));
}

TEST_F(RecordCommand, MissingRaceFileFails) {
  testing::CliResult r = RunCli(
      {"record", (dir_ / "none.vsr").string(), "--round", "1", "--heat", "1", "--times", "1,2"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("none.vsr"), std::string::npos) << r.err;
}

TEST_F(RecordCommand, RecordingTheLastHeatRunsTheCompletionCheck) {
  // Bolt 2.5431 + 2.6102 and Comet 2.6102 + 2.5431: equal averages, a tie.
  testing::CliResult r = Record({"--round", "1", "--heat", "2", "--times", "2.5431,2.6102"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string saved = ReadWholeFile(race_);
  EXPECT_NE(saved.find("LANE:1:2:2.5431\r\nLANE:2:1:2.6102\r\nROUND::Tie Breakers\r\n"),
            std::string::npos)
      << saved;
}

}  // namespace
}  // namespace velmora
