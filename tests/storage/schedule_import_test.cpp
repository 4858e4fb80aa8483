/*
 * Tests the schedule importer, which reads a header line and then one heat per line into a round,
 * and checks how it fills, trims and flags bad input. It also checks the limit on the number of
 * heats and how FitScheduleToRace shapes a round to a race. Table cases run through ImportSchedule
 * with a RecordingNotifier, whose messages show whether the file was flagged invalid. Files that
 * cannot be read throw FileError instead of being flagged.
 */
#include "race_schedule.h"

#include <gtest/gtest.h>

#include "errors.h"
#include "fields.h"
#include "recording_notifier.h"
#include "schedule_import.h"
#include "storage_test_util.h"

namespace velmora {
namespace {

using testing::RecordingNotifier;
using testing::TempFolder;
using testing::WriteBytes;

// Only the first HeatCount heats are copied. The round also carries a trailing empty spare heat
// (checked at 393) that HeatCount leaves out, so each expected list holds only the real heats.
std::vector<TIntArray> RealHeats(const THeats& round) {
  std::vector<TIntArray> heats;
  for (int32_t h = 0; h < HeatCount(round); ++h)
    heats.push_back(round.Heats[h].LaneCars);
  return heats;
}

struct ScheduleCase {
  const char* name;
  const char* bytes;
  std::vector<TIntArray> heats;
  // When set, exactly one "Invalid Race Schedule File" message is expected, and every such case in
  // the table expects no real heats.
  bool invalid = false;
};

// Lets gtest print a failing case by its name instead of its bytes.
std::ostream& operator<<(std::ostream& out, const ScheduleCase& c) {
  return out << c.name;
}

class ImportScheduleCases : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(ImportScheduleCases, ReadsTheHeatsOfEachLine) {
  const ScheduleCase& c = GetParam();
  TempFolder dir;
  WriteBytes(dir.File("s.vrs"), c.bytes);
  RecordingNotifier notifier;
  THeats round = ImportSchedule(dir.File("s.vrs"), notifier);
  EXPECT_EQ(RealHeats(round), c.heats);
  EXPECT_EQ(round.Name, "");
  ASSERT_FALSE(round.Heats.empty());
  EXPECT_TRUE(round.Heats.back().LaneCars.empty());  // the spare heat
  for (int32_t h = 0; h < HeatCount(round); ++h) {
    EXPECT_EQ(round.Heats[h].Times.size(), round.Heats[h].LaneCars.size());
    EXPECT_FALSE(round.Heats[h].Raced);
  }
  if (c.invalid) {
    EXPECT_EQ(notifier.messages, (std::vector<std::string>{"Invalid Race Schedule File"}));
  } else {
    EXPECT_TRUE(notifier.messages.empty());
  }
}

// Missing, empty or unreadable entries become racer 1. For example, with LANES:1000 only eight
// lanes are kept, so the empty line gives eight 1s and the line "2" gives 2 and then seven 1s. In
// " 2, 3 ,x" only " 2" reads as a number, so that heat is {2, 1, 1}.
const ScheduleCase kSchedules[] = {
    {"TwoHeats", "LANES:4\r\n1,2,3,4\r\n5,6,7,8\r\n", {{1, 2, 3, 4}, {5, 6, 7, 8}}},
    {"ZeroLanes", "LANES:0\r\n1,2\r\n", {}, true},
    {"LanesNotANumber", "LANES:x\r\n1,2\r\n", {}, true},
    {"EmptyFile", "", {}, true},
    {"NegativeLanes", "LANES:-2\r\n1,2\r\n", {}, true},
    {"AbsurdLaneCount", "LANES:99999\r\n1\r\n", {}, true},
    {"AnyKeyword", "XYZ:4\n1,2,3,4\n", {{1, 2, 3, 4}}},
    // Lanes past the eighth are not kept: no track has them.
    {"SeveralDigits", "LANES:10\r\n1,2,3,4,5,6,7,8,9,10\r\n", {{1, 2, 3, 4, 5, 6, 7, 8}}},
    {"LargeLaneCountKeepsEightEntries",
     "LANES:1000\r\n\r\n2\r\n",
     {{1, 1, 1, 1, 1, 1, 1, 1}, {2, 1, 1, 1, 1, 1, 1, 1}}},
    {"EmptyFieldIsFirstRacer", "LANES:3\r\n3,,5\r\n", {{3, 1, 5}}},
    {"ShortLineIsFirstRacer", "LANES:3\r\n3,5\r\n", {{3, 5, 1}}},
    {"ExtraEntriesIgnored", "LANES:4\r\n1,2,3,4,5\r\n", {{1, 2, 3, 4}}},
    {"TrailingComma", "LANES:3\r\n1,2,\r\n", {{1, 2, 1}}},
    {"LeadingBlanksTrailingBlanks", "LANES:3\r\n 2, 3 ,x\r\n", {{2, 1, 1}}},
    {"EmptyLineIsAHeatOfFirstRacers", "LANES:2\r\n\r\n3,4\r\n", {{1, 1}, {3, 4}}},
    {"CrOnlyNoFinalEnd", "LANES:2\r1,2\r2,1", {{1, 2}, {2, 1}}},
    {"HeaderOnly", "LANES:3\r\n", {}},
    {"EntriesAreNotChecked", "LANES:2\r\n0,-4\r\n", {{0, -4}}},
};

INSTANTIATE_TEST_SUITE_P(Table, ImportScheduleCases, ::testing::ValuesIn(kSchedules),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ImportSchedule, AnUnreadableFileThrowsNamingIt) {
  RecordingNotifier notifier;
  try {
    ImportSchedule("/no/such/schedule.vrs", notifier);
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("/no/such/schedule.vrs"), std::string::npos);
  }
  // A folder path also throws, both from ImportSchedule and from ReadScheduleLines, and the
  // notifier stays empty.
  EXPECT_THROW(ImportSchedule(VELMORA_TEST_DATA, notifier), FileError);  // a folder
  EXPECT_THROW(ReadScheduleLines(VELMORA_TEST_DATA), FileError);
  EXPECT_TRUE(notifier.messages.empty());
}

// A heat costs memory whatever its line holds, so the number of heat lines
// is bounded; both programs' readers refuse a longer file whole.
TEST(ImportSchedule, MoreHeatsThanTheLimitAreRefused) {
  TempFolder dir;
  std::string bytes = "LANES:2\n";
  // These kMaxScheduleHeats lines put full.vrs exactly at the limit. The empty line added for
  // over.vrs still counts as a heat (an empty line is a heat of first racers), so that file is one
  // heat over.
  for (size_t i = 0; i < kMaxScheduleHeats; ++i)
    bytes += "1,2\n";
  WriteBytes(dir.File("full.vrs"), bytes);
  WriteBytes(dir.File("over.vrs"), bytes + "\n");
  RecordingNotifier notifier;
  // The literal 10000 is the value of kMaxScheduleHeats.
  EXPECT_EQ(HeatCount(ImportSchedule(dir.File("full.vrs"), notifier)), 10000);
  EXPECT_EQ(ReadHeatsmithSchedule(dir.File("full.vrs")).Rows.size(), 10000u);

  const std::string refusal = "Cannot load race schedule " + dir.File("over.vrs") +
                              ": line 10002: a schedule has at most 10000 heats";
  try {
    ImportSchedule(dir.File("over.vrs"), notifier);
    ADD_FAILURE() << "imported";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), refusal);
  }
  try {
    ReadHeatsmithSchedule(dir.File("over.vrs"));
    ADD_FAILURE() << "read";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), refusal);
  }
  EXPECT_TRUE(notifier.messages.empty());
}

TEST(ImportSchedule, FittingToTheRaceEmptiesStrangersAndEvensLanes) {
  THeats round;
  round.Heats.resize(4);
  round.Heats[0].LaneCars = {1, 2, 3, 4, 5};  // wider than the track
  round.Heats[1].LaneCars = {9};              // narrower, and names racer 9
  round.Heats[2].LaneCars = {-1, 2, 7};
  // The round is fitted to 3 lanes and 4 racers. Each heat is cut or padded to three lanes, and
  // entries outside 1 to 4 become 0. The first such entry on a kept lane is returned: 9 in heat 1
  // comes before -1 and 7 in heat 2.
  std::optional<int32_t> first = FitScheduleToRace(round, 3, 4);
  EXPECT_EQ(first, 9);  // racer 5 sat on a lane that was dropped
  EXPECT_EQ(RealHeats(round), (std::vector<TIntArray>{{1, 2, 3}, {0, 0, 0}, {0, 2, 0}}));
  for (int32_t h = 0; h < 3; ++h)
    EXPECT_EQ(round.Heats[h].Times.size(), 3u);
  // The spare heat stays empty; only the three real heats get their times sized.
  EXPECT_TRUE(round.Heats[3].LaneCars.empty());

  THeats fine;
  fine.Heats.resize(2);
  fine.Heats[0].LaneCars = {0, 4};
  // A 0 is an empty lane, not a stranger, so {0, 4} gives no value.
  EXPECT_FALSE(FitScheduleToRace(fine, 2, 4).has_value());
}

}  // namespace
}  // namespace velmora
