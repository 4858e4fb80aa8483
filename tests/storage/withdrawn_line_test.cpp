// The WITHDRAWN line of the race file: written after the last racer block
// only when someone left, read back, and refused anywhere else.
#include <gtest/gtest.h>

#include "errors.h"
#include "race_builder.h"
#include "race_displays.h"
#include "race_file.h"
#include "recording_notifier.h"

namespace velmora {
namespace {

using testing::MakeRace;
using testing::RecordingNotifier;
using testing::Secs;

RaceState FourRacers() {
  RaceState race = MakeRace(4, 2, {{1, 2}, {3, 4}, {2, 1}, {4, 3}});
  race.Lanes = {{"A", 0}, {"B", 0}};
  return race;
}

RaceState Load(const std::vector<std::string>& lines) {
  RaceState race;
  RaceRandom random;
  RecordingNotifier notifier;
  NoRaceDisplays displays;
  LoadRaceLines(race, lines, "derby.vsr", random, notifier, displays);
  return race;
}

TEST(WithdrawnLine, RoundTripsAfterTheLastRacerBlock) {
  RaceState race = FourRacers();
  EXPECT_EQ(RaceFileLines(race).back(), "");  // nobody left: the file as it always was

  race.Rounds[0].Heats[0].Times = {Secs(3.0), Secs(3.1)};
  race.Rounds[0].Heats[0].Raced = true;
  race.Rounds[0].Heats[0].Places = {1, 2};
  race.Cars.Items[2].Withdrawn = true;
  race.Cars.Items[0].Withdrawn = true;
  const std::vector<std::string> lines = RaceFileLines(race);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.back(), "WITHDRAWN:1,3");
  EXPECT_EQ(lines[lines.size() - 2], "");
  EXPECT_EQ(lines[lines.size() - 3], "GROUP:-1");

  const RaceState loaded = Load(lines);
  std::vector<bool> withdrawn;
  for (const TCar& car : loaded.Cars.Items)
    withdrawn.push_back(car.Withdrawn);
  EXPECT_EQ(withdrawn, (std::vector<bool>{true, false, true, false}));
  // Car 1 has the best time but is listed after the racers still in.
  EXPECT_EQ(loaded.Leaders.Items[0].CarIndex, 1);
  EXPECT_EQ(loaded.Leaders.Items[2].CarIndex, 0);
  EXPECT_EQ(RaceFileLines(loaded), lines);
}

struct BadWithdrawn {
  const char* name;
  std::vector<std::string> tail;  // lines replacing the file's last line
  const char* problem;
  size_t linesAfter = 0;  // the refused line, counted from the first of the tail
};

class WithdrawnRefusals : public ::testing::TestWithParam<BadWithdrawn> {};

TEST_P(WithdrawnRefusals, NameTheLine) {
  RaceState race = FourRacers();
  race.Cars.Items[1].Withdrawn = true;
  std::vector<std::string> lines = RaceFileLines(race);
  const size_t last = lines.size();  // 1-based number of the WITHDRAWN line
  lines.pop_back();
  for (const std::string& line : GetParam().tail)
    lines.push_back(line);
  try {
    Load(lines);
    FAIL() << "loaded";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot load race file derby.vsr: line " +
                                         std::to_string(last + GetParam().linesAfter) + ": " +
                                         GetParam().problem);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WithdrawnRefusals,
    ::testing::Values(
        BadWithdrawn{"NotARacer",
                     {"WITHDRAWN:2,5"},
                     "WITHDRAWN names \"5\", which is not a racer of the 4 in the file"},
        BadWithdrawn{"Zero",
                     {"WITHDRAWN:0"},
                     "WITHDRAWN names \"0\", which is not a racer of the 4 in the file"},
        BadWithdrawn{"Empty",
                     {"WITHDRAWN:"},
                     "WITHDRAWN names \"\", which is not a racer of the 4 in the file"},
        BadWithdrawn{"NotANumber",
                     {"WITHDRAWN:2,x"},
                     "WITHDRAWN names \"x\", which is not a racer of the 4 in the file"},
        BadWithdrawn{"Descending",
                     {"WITHDRAWN:3,2"},
                     "WITHDRAWN lists its racers in ascending order, each once"},
        BadWithdrawn{
            "Twice", {"WITHDRAWN:2,2"}, "WITHDRAWN lists its racers in ascending order, each once"},
        // Only one such line, and only after the last racer block.
        BadWithdrawn{
            "BeforeARacer",
            {"WITHDRAWN:2", "RACER:5", "RACERNAME:E", "CARNAME:E", "CARNUMBER:5", "GROUP:-1"},
            "the WITHDRAWN line comes before a racer block"},
        BadWithdrawn{"TwoLines",
                     {"WITHDRAWN:2", "WITHDRAWN:3"},
                     "the line belongs to no section (lanes, groups, rounds and heats, racers)",
                     1}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace velmora
