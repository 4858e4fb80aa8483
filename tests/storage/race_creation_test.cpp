/*
 * These tests drive CreateRace, which turns a wizard's RaceSetup into a RaceState. Its result
 * tells the caller whether to close the wizard and whether to set up displays. SetupOf builds
 * setups from the shared racer builder, and ExistingRace supplies a race to replace, so a refusal
 * can be checked with ExpectSameRace against a copy taken first. RecordingNotifier stands in for
 * the user: it keeps each message and question, and its answers set the replies. The tests cover
 * setting conversion, group rounds, text and size refusals, imported schedules and a save-and-load
 * round trip, often ending with InitRaceDisplays and CheckRaceInvariants.
 */
#include "race_creation.h"

#include <gtest/gtest.h>

#include <functional>

#include "errors.h"
#include "race_builder.h"
#include "race_displays.h"
#include "race_file.h"
#include "race_generation.h"
#include "race_invariants.h"
#include "race_schedule.h"
#include "recording_notifier.h"
#include "storage_test_util.h"

namespace velmora {
namespace {

using testing::ReadBytes;
using testing::RecordingNotifier;
using testing::TempFolder;
using testing::WriteBytes;

// Exact texts the notifier must receive. The first is the question put before an existing race is
// replaced; the others are messages, compared byte for byte.
const char kConfirm[] =
    "Proceeding will erase all data from your previous race, do you want to proceed?";
const char kTooFew[] = "Number of racers must be greater than or equal to number of lanes";
const char kLaneRotationSmall[] =
    "Error: Not enough Racers for Lane rotation\n\rRacer count must be equal to or greater than "
    "lane count.";
// Stearns needs three racers more than lanes. On four lanes a group of 7 passes and a group of 6
// gets this message, as the kGroupSizes rows show.
const char kStearnsSmall[] =
    "Error: Not enough Racers for Lane rotation\n\rRacer count must be 3 greater than lane count.";

// Group texts go to the racers in row order. Texts beyond the last row are dropped, and racers
// past the last text keep what SetupWithRacers gave them.
RaceSetup SetupOf(int racers, int lanes, const std::vector<std::string>& groups = {}) {
  RaceSetup setup = testing::SetupWithRacers(racers, lanes, "Racer ");
  for (size_t i = 0; i < groups.size() && i < setup.RacerRows.size(); ++i)
    setup.RacerRows[i].Group = groups[i];
  return setup;
}

// methodItem is the wizard's group-method choice. In these tests 0 races the whole field, 1 gives
// finals and 2 gives no intergroup racing.
void UseGroups(RaceSetup& setup, std::vector<std::string> rows, int methodItem) {
  setup.UseGroups = true;
  setup.GroupRows = std::move(rows);
  setup.GroupsMethodItem = methodItem;
}

// A race to replace, made the usual way.
RaceState ExistingRace() {
  // A race made and given displays the normal way. It is what a refused setup must leave
  // untouched, checked against a copy taken before the call.
  RaceState race;
  RaceRandom random;
  RecordingNotifier notifier;
  RaceSetup setup = SetupOf(5, 3);
  EXPECT_TRUE(CreateRace(race, setup, ReadScheduleLines, random, notifier).InitDisplays);
  NoRaceDisplays displays;
  InitRaceDisplays(race, displays);
  return race;
}

// Compares the saved file lines and, alongside them, the car count, the current heat and the total
// heats.
void ExpectSameRace(const RaceState& a, const RaceState& b) {
  EXPECT_EQ(RaceFileLines(a), RaceFileLines(b));
  EXPECT_EQ(a.Cars.Items.size(), b.Cars.Items.size());
  EXPECT_EQ(a.CurrentHeat, b.CurrentHeat);
  EXPECT_EQ(a.TotalHeats, b.TotalHeats);
}

TEST(CreateRace, TooFewRacersChangesNothing) {
  RaceState race;
  RaceRandom random;
  RecordingNotifier notifier;
  // Two racers on three lanes. A fresh race has nothing to replace, so no question is asked, and
  // the refusal keeps the wizard open.
  CreateRaceResult result = CreateRace(race, SetupOf(2, 3), ReadScheduleLines, random, notifier);
  EXPECT_FALSE(result.CloseWizard);
  EXPECT_FALSE(result.InitDisplays);
  EXPECT_EQ(notifier.messages, (std::vector<std::string>{kTooFew}));
  EXPECT_TRUE(notifier.questions.empty());
  ExpectSameRace(race, RaceState());
}

TEST(CreateRace, DeclinedReplacementStillChecksTheRacers) {
  RaceState race = ExistingRace();
  const RaceState before = race;
  RaceRandom random;
  RecordingNotifier notifier;
  // The replies to the replacement question, one for each of the two calls below. Both decline.
  notifier.answers = {false, false};
  // Even with the replacement declined, the racer count is still checked, so the too-few message
  // appears once.
  EXPECT_FALSE(CreateRace(race, SetupOf(2, 3), ReadScheduleLines, random, notifier).CloseWizard);
  EXPECT_EQ(notifier.questions, (std::vector<std::string>{kConfirm}));
  EXPECT_EQ(notifier.messages, (std::vector<std::string>{kTooFew}));
  // Six racers with a declined replacement add no message, and the race stays as it was.
  EXPECT_FALSE(CreateRace(race, SetupOf(6, 3), ReadScheduleLines, random, notifier).CloseWizard);
  EXPECT_EQ(notifier.messages.size(), 1u);
  ExpectSameRace(race, before);
}

TEST(CreateRace, FourRacersOnFourLanes) {
  RaceState race;
  RaceRandom random;
  RecordingNotifier notifier;
  CreateRaceResult result = CreateRace(race, SetupOf(4, 4), ReadScheduleLines, random, notifier);
  EXPECT_TRUE(result.CloseWizard);
  EXPECT_TRUE(result.InitDisplays);
  EXPECT_EQ(result.ScoreCaption, "Avg Time");
  EXPECT_TRUE(notifier.messages.empty());
  EXPECT_EQ(race.RaceType, RaceType::LaneRotation);
  ASSERT_EQ(race.RoundCount, 1);
  EXPECT_EQ(race.Rounds[0].Name, "");
  // Four rotation heats plus the spare heat. TotalHeats counts only the four.
  EXPECT_EQ(race.Rounds[0].Heats.size(), 5u);
  EXPECT_EQ(race.TotalHeats, 4);
  EXPECT_EQ(race.CurrentHeat, 1);
  EXPECT_EQ(race.CurrentRound, 1);
  EXPECT_EQ(race.RacerCount, 4);
  ASSERT_EQ(race.Cars.Items.size(), 5u);  // the spare car from the prepared row
  EXPECT_EQ(race.Cars.Items[4].CarNumber, "5");
  EXPECT_EQ(race.Cars.Items[4].CarName, "");
  EXPECT_EQ(race.Cars.Items[0].Times.size(), 1u);
  // Lane rotation with as many racers as lanes is the plain rotation.
  EXPECT_EQ(race.Rounds[0].Heats[1].LaneCars, (TIntArray{2, 3, 4, 1}));

  NoRaceDisplays displays;
  InitRaceDisplays(race, displays);
  // Once displays are set up, Leaders holds one entry per racer; the spare car has none.
  EXPECT_EQ(race.Leaders.Items.size(), 4u);
  EXPECT_EQ(CheckRaceInvariants(race), std::vector<std::string>{});
}

TEST(CreateRace, SettingsAreConverted) {
  RaceState race;
  race.ParSensorPins = {1, 2, 3, 4, 0};  // not the wizard's: kept
  RaceRandom random;
  RecordingNotifier notifier;
  RaceSetup setup = SetupOf(3, 3);
  // An empty lane name becomes "Lane n" and an empty colour becomes white. A hex colour text is
  // stored byte-swapped, so "ff0000" gives 0x0000FF.
  setup.LaneRows = {{"North", "ff0000"}, {"", ""}, {"", "0080FF"}};
  setup.VehicleItem = 4;
  setup.Timer = TimerKind::TheJudge;
  setup.CheckedPort = "/dev/ttyS0";
  setup.PortItem = 1;
  setup.UseLightTree = true;
  // In these cases a pin item maps to the pin two higher: items 0 to 4 and 7 give pins 2 to 6 and
  // 9, and solenoid item 7 gives pin 9. Duration item 0 gives 250 and duration item 6 gives 1750.
  setup.LightTreePinItems = {0, 1, 2, 3, 4, 7};
  setup.LightTreeTimeItem = 0;
  setup.UseSolenoid = true;
  setup.SolenoidPinItem = 7;
  setup.SolenoidDurationItem = 6;
  // Scoring item 2 selects fastest time, shown with the caption "Best Time".
  setup.ScoringItem = 2;
  setup.IgnoreWorst = true;
  setup.RaceName = "Spring Derby";
  setup.Organization = "Pack 12";
  setup.LogoPath = "/tmp/logo.png";
  setup.RunsText = "2";
  // Runs comes from the up-down position. Three racers on three lanes make three heats per run, so
  // two runs give TotalHeats 6.
  setup.RunsPosition = 2;
  CreateRaceResult result = CreateRace(race, setup, ReadScheduleLines, random, notifier);
  EXPECT_EQ(result.ScoreCaption, "Best Time");
  EXPECT_EQ(race.ScoringType, ScoringType::FastestTime);
  EXPECT_EQ(race.Lanes[0].Name, "North");
  EXPECT_EQ(race.Lanes[0].Color, 0x0000FF);
  EXPECT_EQ(race.Lanes[1].Name, "Lane 2");
  EXPECT_EQ(race.Lanes[1].Color, 0xFFFFFF);
  EXPECT_EQ(race.Lanes[2].Name, "Lane 3");
  EXPECT_EQ(race.VehicleType, "Rocket");
  EXPECT_EQ(race.TimerKind, TimerKind::TheJudge);
  EXPECT_EQ(race.TimerType, "TheJudge");
  EXPECT_EQ(race.TimerPort, "/dev/ttyS0");
  EXPECT_EQ(race.ParallelPort, 632);
  EXPECT_TRUE(race.LightTreeEnabled);
  EXPECT_EQ(race.LightTreePins, (std::array<int32_t, 6>{2, 3, 4, 5, 6, 9}));
  EXPECT_EQ(race.LightTreeDuration, 250);
  EXPECT_EQ(race.SolenoidPin, 9);
  EXPECT_EQ(race.SolenoidDuration, 1750);
  EXPECT_TRUE(race.IgnoreWorst);
  EXPECT_EQ(race.Runs, 2);
  EXPECT_EQ(race.TotalHeats, 6);
  EXPECT_EQ(race.ParSensorPins, (std::array<int32_t, 5>{1, 2, 3, 4, 0}));

  // No timer item and no port keep what the race had.
  RaceSetup unchanged = SetupOf(3, 3);
  unchanged.Timer = std::nullopt;
  // Item -1 means no choice, and the scoring then becomes average time even though the race had
  // fastest time before.
  unchanged.ScoringItem = -1;
  CreateRace(race, unchanged, ReadScheduleLines, random, notifier);
  EXPECT_EQ(race.TimerKind, TimerKind::TheJudge);
  EXPECT_EQ(race.TimerPort, "/dev/ttyS0");
  EXPECT_EQ(race.ScoringType, ScoringType::AverageTime);
}

TEST(CreateRace, GroupRoundsHoldTheirMembersOnly) {
  RaceState race;
  RaceRandom random;
  RecordingNotifier notifier;
  // Group texts match names regardless of case. Racers 1, 3 and 6 are Red, racers 2 and 4 are
  // Blue, and racer 5's "green" matches no name, so it gets group -1.
  RaceSetup setup = SetupOf(6, 2, {"red", "Blue", "RED", "blue", "green", "Red"});
  UseGroups(setup, {"Red", "Blue"}, 2);
  setup.LaneRotationChecked = false;
  setup.PerfectNChecked = true;
  CreateRaceResult result = CreateRace(race, setup, ReadScheduleLines, random, notifier);
  EXPECT_TRUE(result.InitDisplays);
  EXPECT_EQ(race.GroupsMethod, GroupsMethod::NoIntergroup);
  EXPECT_EQ(race.RaceType, RaceType::PerfectN);
  ASSERT_EQ(race.RoundCount, 2);
  EXPECT_EQ(race.Rounds[0].Name, "Red");
  EXPECT_EQ(race.Rounds[1].Name, "Blue");
  EXPECT_EQ(race.Cars.Items[4].Group, -1);
  EXPECT_EQ(GroupMembers(race, 0), (TIntArray{1, 3, 6}));
  EXPECT_EQ(race.Rounds[0].Heats.size(), 4u);  // 3 members, one run, and the spare
  // TotalHeats is the Red round's 3 heats, not a sum over both rounds.
  EXPECT_EQ(race.TotalHeats, 3);
  // Every lane slot in the Blue round holds member 2, member 4, or 0 for an empty lane.
  for (int32_t h = 0; h < HeatCount(race.Rounds[1]); ++h) {
    for (int32_t car : race.Rounds[1].Heats[h].LaneCars) {
      EXPECT_TRUE(car == 0 || car == 2 || car == 4) << car;
    }
  }
  NoRaceDisplays displays;
  InitRaceDisplays(race, displays);
  EXPECT_EQ(CheckRaceInvariants(race), std::vector<std::string>{});
}

TEST(CreateRace, FinalsMethodClearsNoFinals) {
  RaceState race;
  RaceRandom random;
  RecordingNotifier notifier;
  RaceSetup setup = SetupOf(6, 3, {"A", "A", "A", "B", "B", "B"});
  // Method item 1 picks finals, and the race keeps its NoFinals flag clear.
  UseGroups(setup, {"A", "B"}, 1);
  CreateRace(race, setup, ReadScheduleLines, random, notifier);
  EXPECT_EQ(race.GroupsMethod, GroupsMethod::Finals);
  EXPECT_FALSE(race.NoFinals);
  EXPECT_EQ(race.RoundCount, 2);
}

struct GroupSizeCase {
  const char* name;
  bool stearns;
  std::vector<int> groupSizes;  // racers per group, in group order
  // One expected message per group that is too small for the chosen schedule. An empty list means
  // the race is made.
  std::vector<std::string> messages;
};

std::ostream& operator<<(std::ostream& out, const GroupSizeCase& c) {
  return out << c.name;
}

class GroupSizes : public ::testing::TestWithParam<GroupSizeCase> {};

TEST_P(GroupSizes, SmallGroupsEmptyTheRace) {
  const GroupSizeCase& c = GetParam();
  std::vector<std::string> texts;
  std::vector<std::string> names;
  // Makes group names G0, G1 and so on, each repeated groupSizes[g] times, so the racers fill the
  // groups in order.
  for (size_t g = 0; g < c.groupSizes.size(); ++g) {
    names.push_back("G" + std::to_string(g));
    texts.insert(texts.end(), static_cast<size_t>(c.groupSizes[g]), names.back());
  }
  RaceSetup setup = SetupOf(static_cast<int>(texts.size()), 4, texts);
  UseGroups(setup, names, 0);  // the whole field races; the sizes are still checked
  setup.LaneRotationChecked = !c.stearns;
  setup.StearnsChecked = c.stearns;
  RaceState race;
  RaceRandom random;
  RecordingNotifier notifier;
  CreateRaceResult result = CreateRace(race, setup, ReadScheduleLines, random, notifier);
  // The wizard closes even when groups are too small. The race is left with no rounds, and
  // displays are not set up.
  EXPECT_TRUE(result.CloseWizard);
  EXPECT_EQ(notifier.messages, c.messages);
  EXPECT_EQ(result.InitDisplays, c.messages.empty());
  if (!c.messages.empty()) {
    EXPECT_EQ(race.RoundCount, 0);
    EXPECT_TRUE(race.Rounds.empty());
    EXPECT_EQ(race.TotalHeats, 0);
    EXPECT_EQ(race.CurrentHeat, 0);
  } else {
    EXPECT_EQ(race.RoundCount, 1);
  }
}

// On four lanes, Stearns needs 7 racers per group and lane rotation needs 4. So {7,5,4} fails
// twice, for the 5 and the 4, and {4,3} fails once.
const GroupSizeCase kGroupSizes[] = {
    {"StearnsSevenOnFourLanes", true, {7}, {}},
    {"StearnsSixOnFourLanes", true, {6}, {kStearnsSmall}},
    {"StearnsTwoSmallGroups", true, {7, 5, 4}, {kStearnsSmall, kStearnsSmall}},
    {"LaneRotationFourOnFourLanes", false, {4, 4}, {}},
    {"LaneRotationThreeOnFourLanes", false, {4, 3}, {kLaneRotationSmall}},
};

INSTANTIATE_TEST_SUITE_P(Table, GroupSizes, ::testing::ValuesIn(kGroupSizes),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(CreateRace, WithoutGroupsEarlierGroupNamesAreDropped) {
  RaceState race;
  RaceRandom random;
  RecordingNotifier notifier;
  RaceSetup grouped = SetupOf(8, 4, {"A", "A", "A", "A", "B", "B", "B", "B"});
  UseGroups(grouped, {"A", "B"}, 0);
  ASSERT_TRUE(CreateRace(race, grouped, ReadScheduleLines, random, notifier).InitDisplays);

  // The same racers without groups and two of them on a third group text:
  // nothing is checked against the old names.
  RaceSetup plain = SetupOf(6, 4, {"A", "A", "A", "B", "B", "C"});
  // These racers pass although their texts no longer match the earlier names. The group names are
  // cleared, so they play no part.
  EXPECT_TRUE(CreateRace(race, plain, ReadScheduleLines, random, notifier).InitDisplays);
  EXPECT_TRUE(notifier.messages.empty());
  EXPECT_TRUE(race.GroupNames.empty());
  EXPECT_EQ(race.GroupsMethod, GroupsMethod::NoGroups);
  // Every car, the spare one included, goes back to no group.
  for (const TCar& car : race.Cars.Items)
    EXPECT_EQ(car.Group, -1);
}

TEST(CreateRace, PerfectNForTheWholeFieldRunsByTheUpDown) {
  RaceRandom random;
  RecordingNotifier notifier;
  RaceSetup setup = SetupOf(5, 3);
  setup.RunsText = "2";
  setup.RunsPosition = 1;
  RaceState rotation;
  CreateRace(rotation, setup, ReadScheduleLines, random, notifier);
  // Lane rotation takes its runs from the runs text: 5 heats per run, so 10 for two runs. Runs
  // records the up-down position 1.
  EXPECT_EQ(rotation.TotalHeats, 10);
  EXPECT_EQ(rotation.Runs, 1);

  setup.LaneRotationChecked = false;
  setup.PerfectNChecked = true;
  RaceState perfect;
  CreateRace(perfect, setup, ReadScheduleLines, random, notifier);
  // Perfect N takes its runs from the up-down instead, so one run gives 5 heats.
  EXPECT_EQ(perfect.TotalHeats, 5);
}

TEST(CreateRace, APerfectNRoundTooLargeIsRefusedBeforeAnyChange) {
  RaceState race = ExistingRace();
  const RaceState before = race;
  RaceRandom random;
  RecordingNotifier notifier;
  notifier.answers = {true};
  // 2501 racers at two runs would make 5002 Perfect N heats, two over its 5000 limit. The
  // replacement is accepted, yet the refusal still leaves the race as it was.
  RaceSetup setup = SetupOf(2501, 4);
  setup.LaneRotationChecked = false;
  setup.PerfectNChecked = true;
  setup.RunsPosition = 2;
  const CreateRaceResult result = CreateRace(race, setup, ReadScheduleLines, random, notifier);
  EXPECT_FALSE(result.CloseWizard);
  ExpectSameRace(race, before);
  EXPECT_EQ(notifier.messages,
            (std::vector<std::string>{"Perfect N can make at most 5000 heats in a round; this "
                                      "round would have 5002. Choose Lane Rotation or Stearns "
                                      "for a field this large."}));
}

TEST(CreateRace, RefusalsBeforeAnyChange) {
  RaceState race = ExistingRace();
  const RaceState before = race;
  RaceRandom random;
  RecordingNotifier notifier;

  RaceSetup badRuns = SetupOf(6, 3);
  badRuns.RunsText = "two";
  badRuns.LaneRows[0].Color = "XX0000";  // the runs text is checked first
  try {
    CreateRace(race, badRuns, ReadScheduleLines, random, notifier);
    FAIL() << "created";
  } catch (const ConversionError& e) {
    // The conversion error quotes the text that could not be read as an integer.
    EXPECT_STREQ(e.what(), "'two' is not a valid integer value");
  }
  ExpectSameRace(race, before);

  RaceSetup badColour = SetupOf(6, 3);
  // A colour text that is not hex throws ConversionError too, again before anything changes.
  badColour.LaneRows[2].Color = "12G456";
  EXPECT_THROW(CreateRace(race, badColour, ReadScheduleLines, random, notifier), ConversionError);
  ExpectSameRace(race, before);

  RaceSetup missing = SetupOf(6, 3);
  missing.GenerateSchedule = false;
  missing.ImportSchedule = true;
  missing.ImportPath = "/no/such/heats.vrs";
  // The runs text is not read when importing, so the missing file is what fails, as a FileError
  // rather than a message.
  missing.RunsText = "not used when importing";
  EXPECT_THROW(CreateRace(race, missing, ReadScheduleLines, random, notifier), FileError);
  ExpectSameRace(race, before);
  EXPECT_EQ(notifier.questions.size(), 3u);  // asked each time
}

// The race file finds its sections by the words LANE and GROUP and reads
// line by line: a first group named AIRPLANES made a file that Velmora then
// refused. Such texts are refused after the runs and the schedule file are
// checked and before anything changes; the first in the order of the pages.
TEST(CreateRace, TextsTheRaceFileCannotHoldAreRefusedBeforeAnyChange) {
  // Every line-break refusal starts with this text and ends with the offending text in quotes.
  const std::string lineBreak = "Text with a line break cannot be used in a race: \"";
  struct Case {
    const char* name;
    std::function<void(RaceSetup&)> change;
    std::string message;
  };
  const Case cases[] = {
      {"race name first",
       [](RaceSetup& s) {
         // A bad car name is planted as well, to show that the race name is reported ahead of it.
         s.RacerRows[1].CarName = "Bolt\r";
         s.RaceName = "Spring\nDerby";
       },
       lineBreak + "Spring\nDerby\""},
      {"organisation", [](RaceSetup& s) { s.Organization = "Pack\r\n12"; },
       lineBreak + "Pack\r\n12\""},
      {"logo path", [](RaceSetup& s) { s.LogoPath = "/tmp/logo\n.png"; },
       lineBreak + "/tmp/logo\n.png\""},
      {"second lane before any racer",
       [](RaceSetup& s) {
         // A bad racer name is planted too; the lane comes first in page order.
         s.LaneRows[1].Name = "Blue\rlane";
         s.RacerRows[0].RacerName = "Ann\n";
       },
       lineBreak + "Blue\rlane\""},
      {"group name",
       [](RaceSetup& s) {
         // Even with method item 0, the group names reach the file, so they are checked.
         UseGroups(s, {"Red", "Bl\nue"}, 0);
       },
       lineBreak + "Bl\nue\""},
      {"car names before racer names",
       [](RaceSetup& s) {
         s.RacerRows[0].RacerName = "Ann\n";
         s.RacerRows[3].CarName = "Comet\n";
       },
       lineBreak + "Comet\n\""},
      {"racer names before car numbers",
       [](RaceSetup& s) {
         s.RacerRows[0].CarNumber = "1\r";
         s.RacerRows[2].RacerName = "\nCleo";
       },
       lineBreak + "\nCleo\""},
      {"car number", [](RaceSetup& s) { s.RacerRows[4].CarNumber = "5\n"; }, lineBreak + "5\n\""},
      {"LANE in a group name",
       [](RaceSetup& s) {
         // AIRPLANES contains LANE as part of the word, which is enough for the reader to misplace
         // a section, so it is refused.
         UseGroups(s, {"AIRPLANES", "Boats"}, 2);
       },
       "Group name \"AIRPLANES\" cannot be used: a group name may not contain LANE or GROUP."},
      {"GROUP in a group name",
       [](RaceSetup& s) {
         UseGroups(s, {"Red", "Big GROUP"}, 1);
       },
       "Group name \"Big GROUP\" cannot be used: a group name may not contain LANE or GROUP."},
      {"line breaks before the words",
       [](RaceSetup& s) {
         // The group named LANE comes first, yet the line break in the second name is reported.
         // Every line-break check runs before the word check.
         UseGroups(s, {"LANE", "x\n"}, 1);
       },
       lineBreak + "x\n\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from its own existing race and compares it against a copy taken before the
    // call.
    RaceState race = ExistingRace();
    const RaceState before = race;
    RaceRandom random;
    RecordingNotifier notifier;
    RaceSetup setup = SetupOf(6, 3);
    c.change(setup);
    const CreateRaceResult result = CreateRace(race, setup, ReadScheduleLines, random, notifier);
    EXPECT_FALSE(result.CloseWizard);
    // Exactly one message: checking stops at the first bad text.
    EXPECT_EQ(notifier.messages, std::vector<std::string>{c.message});
    ExpectSameRace(race, before);
  }

  // The runs text and the schedule file are checked first.
  RaceState race;
  RaceRandom random;
  RecordingNotifier notifier;
  RaceSetup badRuns = SetupOf(6, 3);
  badRuns.RunsText = "two";
  badRuns.RaceName = "a\nb";
  // The bad runs text throws before the race name's line break is looked at. That is why no
  // message is recorded across both calls.
  EXPECT_THROW(CreateRace(race, badRuns, ReadScheduleLines, random, notifier), ConversionError);
  RaceSetup missing = SetupOf(6, 3);
  missing.GenerateSchedule = false;
  missing.ImportSchedule = true;
  missing.ImportPath = "/no/such/heats.vrs";
  missing.RaceName = "a\nb";
  EXPECT_THROW(CreateRace(race, missing, ReadScheduleLines, random, notifier), FileError);
  EXPECT_TRUE(notifier.messages.empty());
}

TEST(CreateRace, TextsThatDoNotReachTheFileAreLeftAlone) {
  RaceSetup unused = SetupOf(4, 2);
  unused.LaneRows.push_back({"third\nlane", ""});  // beyond the two lanes
  unused.GroupRows = {"AIRPLANES", "x\n"};         // groups not used
  unused.NextRacerRow.CarName = "next\n";          // the prepared row is never saved
  unused.RacerRows[0].Group = "a\nb";              // only a group's index is saved
  // The words are looked for in upper case only, as the reader does.
  RaceSetup lowerCase = SetupOf(8, 2);
  // The words are matched in upper case only, so "Lanes" and "group" pass.
  UseGroups(lowerCase, {"Lanes", "group", "Red:Blue", "\xff\x01LAN"}, 2);
  // Two racers per group, so all four groups have members.
  for (size_t i = 0; i < lowerCase.RacerRows.size(); ++i)
    lowerCase.RacerRows[i].Group = lowerCase.GroupRows[i / 2];
  for (const RaceSetup& setup : {unused, lowerCase}) {
    RaceState race;
    RaceRandom random;
    RecordingNotifier notifier;
    EXPECT_TRUE(CreateRace(race, setup, ReadScheduleLines, random, notifier).InitDisplays);
    EXPECT_TRUE(notifier.messages.empty()) << notifier.messages.front();
  }
}

// The generators give only the spare heat for runs below 1 and beyond their
// heat limit: such a race is told before anything changes, with the limit.
TEST(CreateRace, RoundsWithoutHeatsOrBeyondTheLimitAreRefusedBeforeAnyChange) {
  struct Case {
    const char* name;
    bool stearns;
    int racers;
    std::string runs;
    std::string message;  // empty: created
  };
  // On one lane, lane rotation gives racers × runs heats and Stearns gives (racers − 1) × runs +
  // 2. The last row, 8 × 2147483647, shows the count is reported without wrapping at 32 bits.
  const Case cases[] = {
      {"no runs", false, 4, "0", "Runs in Each Lane must be at least 1, not 0."},
      {"negative runs", true, 4, "-3", "Runs in Each Lane must be at least 1, not -3."},
      {"rotation at the limit", false, 1000, "100", ""},
      {"rotation beyond", false, 1000, "101",
       "A round can have at most 100000 heats; this round would have 101000. Choose fewer runs."},
      {"stearns below the limit", true, 1000, "100", ""},  // 999 x 100 + 2 heats
      {"stearns beyond", true, 1000, "101",
       "A round can have at most 100000 heats; this round would have 100901. Choose fewer runs."},
      {"largest runs", false, 8, "2147483647",
       "A round can have at most 100000 heats; this round would have 17179869176. Choose fewer "
       "runs."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaceState race = ExistingRace();
    const RaceState before = race;
    RaceRandom random;
    RecordingNotifier notifier;
    // One lane, so every heat holds a single car and the counts stay simple: 1000 racers at 100
    // runs is exactly 100000.
    RaceSetup setup = SetupOf(c.racers, 1);
    setup.LaneRotationChecked = !c.stearns;
    setup.StearnsChecked = c.stearns;
    setup.RunsText = c.runs;
    const CreateRaceResult result = CreateRace(race, setup, ReadScheduleLines, random, notifier);
    if (c.message.empty()) {
      EXPECT_TRUE(result.InitDisplays);
      // A race accepted at or just under the limit must come close to it.
      EXPECT_GT(race.TotalHeats, 99000);
      EXPECT_LE(race.TotalHeats, kMaxRoundHeats);
      continue;
    }
    EXPECT_FALSE(result.CloseWizard);
    EXPECT_EQ(notifier.messages, std::vector<std::string>{c.message});
    ExpectSameRace(race, before);
  }
}

TEST(CreateRace, ImportFitsTheScheduleToTheRace) {
  TempFolder dir;
  // A three-lane schedule that names racers 6 and 9, for a race of 4 racers on 4 lanes.
  WriteBytes(dir.File("heats.vrs"), "LANES:3\r\n1,2,3\r\n4,6,1\r\n2,3,9\r\n");
  RaceSetup setup = SetupOf(4, 4);
  setup.GenerateSchedule = false;
  setup.ImportSchedule = true;
  setup.ImportPath = dir.File("heats.vrs");
  UseGroups(setup, {"Solo"}, 2);  // groups do not split an imported schedule
  RaceState race;
  RaceRandom random;
  RecordingNotifier notifier;
  CreateRaceResult result = CreateRace(race, setup, ReadScheduleLines, random, notifier);
  EXPECT_TRUE(result.InitDisplays);
  // Only racer 6 is named, in a single message, although racer 9 is out of range too.
  EXPECT_EQ(notifier.messages,
            (std::vector<std::string>{"Schedule names racer 6 but the race has 4 racers"}));
  EXPECT_EQ(race.RaceType, RaceType::Imported);
  EXPECT_EQ(race.RoundCount, 1);
  EXPECT_EQ(race.TotalHeats, 3);
  // Out-of-range racers become 0 and the missing fourth lane is filled with 0, so 4,6,1 becomes
  // 4,0,1,0.
  EXPECT_EQ(race.Rounds[0].Heats[0].LaneCars, (TIntArray{1, 2, 3, 0}));
  EXPECT_EQ(race.Rounds[0].Heats[1].LaneCars, (TIntArray{4, 0, 1, 0}));
  EXPECT_EQ(race.Rounds[0].Heats[2].LaneCars, (TIntArray{2, 3, 0, 0}));
  // Each heat keeps one time per race lane: four, not the schedule's three.
  EXPECT_EQ(race.Rounds[0].Heats[2].Times.size(), 4u);
}

TEST(CreateRace, AnInvalidScheduleGivesAnEmptyRound) {
  TempFolder dir;
  // The lane count "none" is not a number, which makes the whole schedule invalid.
  WriteBytes(dir.File("bad.vrs"), "LANES:none\r\n1,2,3\r\n");
  RaceSetup setup = SetupOf(3, 3);
  setup.GenerateSchedule = false;
  setup.ImportSchedule = true;
  setup.ImportPath = dir.File("bad.vrs");
  RaceState race;
  RaceRandom random;
  RecordingNotifier notifier;
  CreateRaceResult result = CreateRace(race, setup, ReadScheduleLines, random, notifier);
  EXPECT_EQ(notifier.messages, (std::vector<std::string>{"Invalid Race Schedule File"}));
  EXPECT_TRUE(result.InitDisplays);
  // The race is still made, with one round that holds only the spare heat and no counted heats.
  EXPECT_EQ(race.RoundCount, 1);
  EXPECT_EQ(race.TotalHeats, 0);
  EXPECT_EQ(race.Rounds[0].Heats.size(), 1u);
}

TEST(CreateRace, ACreatedRaceSurvivesSaveAndLoad) {
  // "owls" matches Owls, and the empty text leaves racer 4 without a group.
  RaceSetup setup = SetupOf(7, 3, {"Owls", "owls", "Hawks", "", "Hawks", "Owls", "Hawks"});
  UseGroups(setup, {"Owls", "Hawks"}, 1);
  setup.RaceName = "Round trip";
  RaceState race;
  RaceRandom random;
  RecordingNotifier notifier;
  ASSERT_TRUE(CreateRace(race, setup, ReadScheduleLines, random, notifier).InitDisplays);
  NoRaceDisplays displays;
  InitRaceDisplays(race, displays);
  TempFolder dir;
  // SaveRace adds .vsr to a path without it and returns the path it wrote.
  const std::string first = SaveRace(race, dir.File("created"));
  EXPECT_EQ(first, dir.File("created.vsr"));
  RaceState loaded;
  LoadRace(loaded, first, random, notifier, displays);
  const std::string second = SaveRace(loaded, dir.File("again.vsr"));
  // Saving the loaded race again must give the same bytes as the first save.
  EXPECT_EQ(ReadBytes(second), ReadBytes(first));
  EXPECT_EQ(loaded.RacerCount, 7);
  // The loaded race holds seven cars, one per racer.
  EXPECT_EQ(loaded.Cars.Items.size(), 7u);
  EXPECT_EQ(loaded.Cars.Items[3].Group, -1);
  EXPECT_EQ(loaded.Cars.Items[1].Group, 0);
}

}  // namespace
}  // namespace velmora
