// Whatever race creation accepts, the race file holds: random races whose
// texts are made of the file's own keys, colons, line breaks and 8-bit bytes
// are either refused by race creation, or saved and loaded back exactly as
// they were created.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "race_creation.h"
#include "race_displays.h"
#include "race_file.h"
#include "race_schedule.h"
#include "recording_notifier.h"
#include "storage_test_util.h"

namespace velmora {
namespace {

using testing::RecordingNotifier;
using testing::TempFolder;

// Pieces that look like the file to its reader: every key, the section
// words, separators, numbers, blanks and bytes outside ASCII.
const std::vector<std::string> kPieces = {
    "LANE",     "GROUP",      "ROUND",    "HEAT",       "RACER",     "RACERNAME:",
    "CARNAME:", "CARNUMBER:", "GROUP:",   "LANE:1:2:3", "ROUND::",   "HEAT:1",
    "RACER:1",  "ACER:",      "ROUP:",    "ARNAME:",    "RACETYPE:", "LANECOUNT:9",
    "RUNS:",    "AIRPLANES",  "Lane ",    ":",          "::",        ":x:",
    " ",        "\t",         "-1",       "0",          "2.5431",    "FF0000",
    "Bolt",     "Ann",        "\xc3\xa9", "\xff",       "\x80\x81",  std::string(1, '\0'),
    "\x1b[2J",  "\\",         "\"",       "<b>",        "",          "."};
// Line breaks, rare enough that many races get through.
const std::vector<std::string> kBreaks = {"\r", "\n", "\r\n", "\n\r"};

class TextMaker {
 public:
  explicit TextMaker(uint32_t seed) : random_(seed) {}

  std::string Text() {
    std::string text;
    const int pieces = Below(4);
    for (int i = 0; i < pieces; ++i) {
      if (Below(60) == 0)
        text += kBreaks[Below(static_cast<int>(kBreaks.size()))];
      else
        text += kPieces[Below(static_cast<int>(kPieces.size()))];
    }
    return text;
  }
  int Below(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }

 private:
  std::mt19937 random_;
};

RaceSetup RandomSetup(TextMaker& make) {
  RaceSetup setup;
  const int lanes = 1 + make.Below(8);
  setup.LanesItem = lanes - 1;
  setup.LaneRows.clear();
  for (int l = 0; l < lanes; ++l) {
    const char* colours[] = {"", "FF0000", "00ff80", "123456"};
    setup.LaneRows.push_back({make.Text(), colours[make.Below(4)]});
  }
  setup.RaceName = make.Text();
  setup.Organization = make.Text();
  setup.LogoPath = make.Text();
  setup.ScoringItem = make.Below(3);
  setup.UseGroups = make.Below(2) == 0;
  if (setup.UseGroups) {
    setup.GroupRows.clear();
    const int groups = 1 + make.Below(3);
    for (int g = 0; g < groups; ++g)
      setup.GroupRows.push_back(make.Text());
    setup.GroupsMethodItem = make.Below(3);
  }
  // Perfect N makes every group's round however small the group is.
  setup.LaneRotationChecked = false;
  setup.PerfectNChecked = true;
  setup.RunsPosition = 1;
  setup.RacerRows.clear();
  const int racers = lanes + make.Below(5);
  for (int i = 1; i <= racers; ++i) {
    RacerRow row{"Racer " + std::to_string(i), make.Text(), make.Text(), make.Text(), ""};
    row.Group =
        setup.GroupRows[static_cast<size_t>(make.Below(static_cast<int>(setup.GroupRows.size())))];
    setup.RacerRows.push_back(row);
  }
  setup.NextRacerRow = {"Racer " + std::to_string(racers + 1), "", "", "", ""};
  return setup;
}

TEST(RaceTextRoundTrip, WhatCreationAcceptsLoadsBackIdentically) {
  TempFolder dir;
  TextMaker make(20260611);
  int accepted = 0;
  int lineBreaks = 0;
  int groupWords = 0;
  for (int n = 0; n < 600; ++n) {
    const RaceSetup setup = RandomSetup(make);
    RaceState created;
    RaceRandom random;
    RecordingNotifier notifier;
    const CreateRaceResult result = CreateRace(created, setup, ReadScheduleLines, random, notifier);
    if (!result.CloseWizard) {
      ASSERT_EQ(notifier.messages.size(), 1u) << "race " << n;
      const std::string& message = notifier.messages[0];
      if (message.rfind("Text with a line break", 0) == 0) {
        ++lineBreaks;
      } else {
        ASSERT_EQ(message.rfind("Group name \"", 0), 0u) << message;
        ++groupWords;
      }
      continue;
    }
    ++accepted;
    NoRaceDisplays displays;
    InitRaceDisplays(created, displays);
    const std::string path = SaveRace(created, dir.File("race.vsr"));
    RaceState loaded;
    RecordingNotifier loadNotifier;
    ASSERT_NO_THROW(LoadRace(loaded, path, random, loadNotifier, displays)) << "race " << n;
    ASSERT_EQ(RaceFileLines(loaded), RaceFileLines(created)) << "race " << n;
    // The same texts in the race itself, not only in its lines.
    ASSERT_EQ(loaded.RacerCount, created.RacerCount);
    ASSERT_EQ(loaded.RaceName, created.RaceName);
    ASSERT_EQ(loaded.GroupNames, created.GroupNames);
    for (int32_t i = 0; i < created.RacerCount; ++i) {
      const TCar& a = created.Cars.Items[static_cast<size_t>(i)];
      const TCar& b = loaded.Cars.Items[static_cast<size_t>(i)];
      ASSERT_EQ(b.CarName, a.CarName);
      ASSERT_EQ(b.RacerName, a.RacerName);
      ASSERT_EQ(b.CarNumber, a.CarNumber);
      ASSERT_EQ(b.Group, a.Group);
    }
    ASSERT_EQ(loaded.Lanes.size(), created.Lanes.size());
    for (size_t l = 0; l < created.Lanes.size(); ++l)
      ASSERT_EQ(loaded.Lanes[l].Name, created.Lanes[l].Name);
    ASSERT_TRUE(loadNotifier.messages.empty());
  }
  // Every outcome is met many times.
  EXPECT_GT(accepted, 150);
  EXPECT_GT(lineBreaks, 150);
  EXPECT_GT(groupWords, 30);
}

}  // namespace
}  // namespace velmora
