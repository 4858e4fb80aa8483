// The race day commands: discard, history, withdraw and add-racer, and the
// heat history that record and discard keep beside the race file.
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

// Two lanes, three racers, three heats; heat 1 is timed.
std::string RaceFile() {
  // The schedule puts each car once in each lane: car 1 runs lane 1 in heat 1 and lane 2 in heat
  // 3, car 2 runs lane 2 in heat 1 and lane 1 in heat 2, and car 3 runs lane 2 in heat 2 and lane
  // 1 in heat 3. Only heat 1 holds times above zero.
  std::string out =
      "RACETYPE:LaneRotation\r\nRUNS:1\r\nSCORINGTYPE:AverageTime\r\nIGNOREWORST:FALSE\r\n"
      "GROUPSMETHOD:NoGroups\r\nLANECOUNT:2\r\nRACENAME:Spring Derby\r\nORGANIZATION:Pack 12\r\n"
      "VEHICLE:Car\r\nLOGO:\r\nTIMERTYPE:No Timer\r\nTIMERPORT:\r\nPARPORT:888\r\n"
      "LIGHTTREEENABLED:FALSE\r\nLIGHTTREEEPINS:3:4:5:6:7:8\r\nLIGHTTREEEDURATION:750\r\n"
      "SOLENOIDENABLED:FALSE\r\nSOLENOIDPIN:2\r\nSOLENOIDDURATION:500\r\nPARSENSORENABLED:FALSE\r\n"
      "PARSENSORINVERT:FALSE\r\nPARSENSORPINS:0:0:0:0:0\r\nLANE:0:FF0000:Red lane\r\n"
      "LANE:1:0000FF:Blue lane\r\nROUND::\r\n"
      "HEAT:1\r\nLANE:1:1:2.5\r\nLANE:2:2:2.6\r\n"
      "HEAT:2\r\nLANE:1:2:0\r\nLANE:2:3:0\r\n"
      "HEAT:3\r\nLANE:1:3:0\r\nLANE:2:1:0\r\n\r\n";
  // Racer numbers 1 to 3 are the car numbers used in the HEAT lines, and every racer gets
  // GROUP:-1.
  const char* names[] = {"Bolt", "Comet", "Dash"};
  for (int i = 0; i < 3; ++i) {
    out += "RACER:" + std::to_string(i + 1) + "\r\nRACERNAME:Kid " + std::to_string(i + 1) +
           "\r\nCARNAME:" + names[i] + "\r\nCARNUMBER:" + std::to_string(i + 1) +
           "\r\nGROUP:-1\r\n\r\n";
  }
  return out;
}

class RaceDay : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "raceday-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so each test gets its
    // own race file; a null return stops the test before anything is written.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    race_ = (dir_ / "derby.vsr").string();
    // Binary mode keeps the CR LF line ends byte for byte, and the later whole-file comparisons
    // depend on that.
    std::ofstream(race_, std::ios::binary) << RaceFile();
  }
  // remove_all also deletes the .history file and any --out copies made beside the race.
  void TearDown() override { fs::remove_all(dir_); }

  testing::CliResult Run(std::vector<std::string> args) { return RunCli(args); }
  // Runs history on the given race and returns one entry per output line with its first 20
  // characters dropped; a nonzero status is reported, but the lines are still returned.
  std::vector<std::string> HistoryLines(const std::string& race) {
    const testing::CliResult r = RunCli({"history", race});
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < r.out.size()) {
      size_t end = r.out.find('\n', start);
      std::string line = r.out.substr(start, end - start);
      // The time varies: keep what follows it.
      lines.push_back(line.size() > 20 ? line.substr(20) : line);
      start = end + 1;
    }
    return lines;
  }

  fs::path dir_;
  std::string race_;
};

TEST_F(RaceDay, DiscardOfTheLastHeatRemovesTheTieBreakersAndKeepsTheHistory) {
  ASSERT_EQ(Run({"record", race_, "--round", "1", "--heat", "2", "--times", "2.7,2.55"}).status, 0);
  // Car 3 then ties car 1 at 2.5: the last heat appends a Tie Breakers round.
  testing::CliResult r = Run({"record", race_, "--round", "1", "--heat", "3", "--timer",
                              "MicroWizard", "--line", "A=2.450! B=2.500"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("message: 0:2"), std::string::npos) << r.err;
  // Car 1 averages (2.5 + 2.5) / 2 and car 3 averages (2.55 + 2.45) / 2, both 2.5, against (2.6 +
  // 2.7) / 2 = 2.65 for car 2.
  EXPECT_NE(ReadWholeFile(race_).find("ROUND::Tie Breakers"), std::string::npos);

  // Discarding heat 3, the last heat of round 1, also removes round 2, the tie-breaker round it
  // produced, and puts heat 3 back to its zero times.
  r = Run({"discard", race_, "--round", "1", "--heat", "3"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Discarded round 1 heat 3; removed round 2\n");
  const std::string saved = ReadWholeFile(race_);
  EXPECT_EQ(saved.find("Tie Breakers"), std::string::npos);
  EXPECT_NE(saved.find("HEAT:3\r\nLANE:1:3:0\r\nLANE:2:1:0\r\n"), std::string::npos);

  // Entries come in the order they happened, and the discard entry repeats the cars and times it
  // removed, with source "-". The heat 3 source is the timer text followed by a CR LF, shown
  // escaped, even though --line was given without one.
  EXPECT_EQ(HistoryLines(race_),
            (std::vector<std::string>{
                "recorded round 1 heat 2 cars=2,3 times=2.7,2.55 source=typed",
                "recorded round 1 heat 3 cars=3,1 times=2.45,2.5 source=A=2.450! B=2.500\\r\\n",
                "discarded round 1 heat 3 cars=3,1 times=2.45,2.5 source=-"}));

  // Refusals change nothing and add nothing to the history.
  const std::string before = ReadWholeFile(race_);
  const std::string history = ReadWholeFile(race_ + ".history");
  // Three refusals: heat 3 is no longer raced, round 2 no longer exists, and round 1 has no heat
  // 9. Each must exit with 1 and an "error: " prefix.
  for (const auto& args : std::vector<std::vector<std::string>>{{"--round", "1", "--heat", "3"},
                                                                {"--round", "2", "--heat", "1"},
                                                                {"--round", "1", "--heat", "9"}}) {
    std::vector<std::string> all = {"discard", race_};
    all.insert(all.end(), args.begin(), args.end());
    r = Run(all);
    EXPECT_EQ(r.status, 1);
    // rfind from position 0 can only match at the start, so this checks that stderr begins with
    // the prefix.
    EXPECT_EQ(r.err.rfind("error: ", 0), 0u) << r.err;
  }
  EXPECT_EQ(Run({"discard", race_, "--round", "1", "--heat", "3"}).err,
            "error: round 1 heat 3 is not raced: there is no result to discard\n");
  // This is compared after all four refused runs, so none of them may have touched the race or its
  // history.
  EXPECT_EQ(ReadWholeFile(race_), before);
  EXPECT_EQ(ReadWholeFile(race_ + ".history"), history);
}

TEST_F(RaceDay, AnOutputFileGetsTheHistoryAndTheInputStaysAsItWas) {
  ASSERT_EQ(Run({"record", race_, "--round", "1", "--heat", "2", "--times", "2.7,2.55"}).status, 0);
  const std::string before = ReadWholeFile(race_);
  const std::string history = ReadWholeFile(race_ + ".history");
  const std::string copy = (dir_ / "copy").string();
  // The --out name has no extension; the check below reads copy.vsr, so the command adds .vsr.
  const testing::CliResult r =
      Run({"discard", race_, "--round", "1", "--heat", "1", "--out", copy});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadWholeFile(race_), before);
  EXPECT_EQ(ReadWholeFile(race_ + ".history"), history);
  // The copy's history starts with the input's entries and then adds the discard, while the
  // input's own history stays as it was read above.
  EXPECT_EQ(
      HistoryLines(copy + ".vsr"),
      (std::vector<std::string>{"recorded round 1 heat 2 cars=2,3 times=2.7,2.55 source=typed",
                                "discarded round 1 heat 1 cars=1,2 times=2.5,2.6 source=-"}));
  // A refused output name writes nothing.
  EXPECT_EQ(
      Run({"discard", race_, "--round", "1", "--heat", "2", "--out", dir_.string() + "/"}).status,
      1);
  EXPECT_EQ(ReadWholeFile(race_), before);
}

TEST_F(RaceDay, HistoryOfARaceWithoutOneOrWithATornLine) {
  // A race that has never recorded anything lists no entries, yet history still exits with 0.
  EXPECT_TRUE(HistoryLines(race_).empty());
  // A missing race file is a failure with nothing on stdout, unlike a race that only lacks a
  // history.
  testing::CliResult r = Run({"history", (dir_ / "missing.vsr").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  ASSERT_EQ(Run({"record", race_, "--round", "1", "--heat", "2", "--times", "2.7,2.55"}).status, 0);
  // Appends a fragment with no line end. history must skip it, report one damaged line on stderr
  // and still exit with 0.
  std::ofstream(race_ + ".history", std::ios::binary | std::ios::app) << "H1\trecorded\t20";
  r = Run({"history", race_});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "message: 1 damaged line(s) of the history skipped\n");
  // A further record after the fragment still yields two readable entries.
  ASSERT_EQ(Run({"record", race_, "--round", "1", "--heat", "3", "--times", "2.9,2.8"}).status, 0);
  EXPECT_EQ(HistoryLines(race_).size(), 2u);
}

TEST_F(RaceDay, WithdrawAndAddRacerTellWhatChanged) {
  // Car 2 is in heat 1, which is already timed, and in heat 2, which is still open; only the open
  // lane is emptied, hence 1 lane.
  testing::CliResult r = Run({"withdraw", race_, "--car", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Emptied 1 lane; every car runs every lane once\n");
  std::string saved = ReadWholeFile(race_);
  // The last 15 characters are CR LF, WITHDRAWN:2 (11 characters) and CR LF, so the withdrawal is
  // stored at the very end of the file.
  EXPECT_EQ(saved.substr(saved.size() - 15), "\r\nWITHDRAWN:2\r\n");
  // Heat 2 lane 1, where car 2 ran, now holds car 0, an empty lane.
  EXPECT_NE(saved.find("HEAT:2\r\nLANE:1:0:0\r\nLANE:2:3:0\r\n"), std::string::npos);

  r = Run({"add-racer", race_, "--car-name", "Zip", "--racer-name", "Kid 4", "--car-number", "44"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Racer 4 joins round 1: Filled 1 empty lane and added 1 heat; every car runs every "
            "lane once\n");
  saved = ReadWholeFile(race_);
  // Car 4 fills the empty lane 1 of heat 2 and gets lane 2 in a new heat 4, whose lane 1 stays
  // empty, so the car runs each lane once.
  EXPECT_NE(saved.find("HEAT:2\r\nLANE:1:4:0\r\nLANE:2:3:0\r\n"), std::string::npos);
  EXPECT_NE(saved.find("HEAT:4\r\nLANE:1:0:0\r\nLANE:2:4:0\r\n"), std::string::npos);
  EXPECT_NE(saved.find("RACER:4\r\nRACERNAME:Kid 4\r\nCARNAME:Zip\r\nCARNUMBER:44\r\nGROUP:-1\r\n"),
            std::string::npos);
  // Adding a racer keeps the WITHDRAWN line last, after the new racer block.
  EXPECT_EQ(saved.substr(saved.size() - 15), "\r\nWITHDRAWN:2\r\n");

  struct Refused {
    std::vector<std::string> args;
    const char* error;
  };
  // Each refusal exits with 1 and exactly this text: a second withdrawal, a car beyond the racer
  // count (4, counting the withdrawn racer), a group the race lacks, and a name with a line break,
  // shown escaped.
  const Refused refused[] = {
      {{"withdraw", race_, "--car", "2"}, "error: Racer 2 (Comet) is already withdrawn.\n"},
      {{"withdraw", race_, "--car", "9"}, "error: There is no racer 9: the race has 4 racers.\n"},
      {{"add-racer", race_, "--car-name", "A", "--racer-name", "B", "--car-number", "5", "--group",
        "Red"},
       "error: The race has no group \"Red\".\n"},
      {{"add-racer", race_, "--car-name", "A\nB", "--racer-name", "B", "--car-number", "5"},
       "error: Text with a line break cannot be used in a race: \"A\\nB\"\n"},
  };
  for (const Refused& x : refused) {
    r = Run(x.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, x.error);
  }
  // None of the refusals may change the file as saved after add-racer.
  EXPECT_EQ(ReadWholeFile(race_), saved);
  // Status 2 marks a usage error, apart from 1 for a refused change.
  EXPECT_EQ(Run({"add-racer", race_, "--car-name", "A"}).status, 2);  // names are required
}

TEST(RaceDayHelp, ListsTheCommands) {
  // Checks only that each command name appears somewhere in the top-level help.
  const testing::CliResult r = RunCli({"--help"});
  for (const char* command : {"add-racer", "discard", "history", "withdraw"})
    EXPECT_NE(r.out.find(command), std::string::npos) << command;
}

}  // namespace
}  // namespace velmora
