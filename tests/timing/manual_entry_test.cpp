/*
 * Drives manual time entry on a four-lane race that has no timer. A heat must be recorded only
 * when every lane's text reads as a time and at least one time is above zero. Each table row runs
 * through EnterManualTimes, which records and tells the notifier why it refused, and through
 * ReadManualTimes, which only parses. Raw times are ten-thousandths of a second, so "3.1" reads as
 * 31000. Two more tests enter a second set of times into the same heat, one refused and one
 * accepted.
 */
#include "manual_entry.h"

#include <gtest/gtest.h>

#include "race_builder.h"
#include "recording_notifier.h"

namespace velmora {
namespace {

struct EntryCase {
  const char* name;
  std::vector<std::string> texts;
  std::string message;            // empty: recorded
  std::vector<int64_t> recorded;  // raw times when recorded
};

// Lets gtest show a row by its name, not by its fields, when a check on it fails.
void PrintTo(const EntryCase& c, std::ostream* os) {
  *os << c.name;
}

class ManualEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ManualEntryTest, RecordsOnlyWhenEveryLaneIsATime) {
  const EntryCase& c = GetParam();
  // Four lanes, so the MissingLane row, which has only three texts, fails for want of a lane.
  RaceState race = testing::MakeTimedRace(TimerKind::NoTimer, 4);
  RaceRandom random;
  testing::RecordingNotifier notifier;
  bool ok = EnterManualTimes(race, c.texts, random, notifier);
  const THeat& heat = race.Rounds[0].Heats[0];
  if (c.message.empty()) {
    EXPECT_TRUE(ok);
    EXPECT_TRUE(notifier.messages.empty());
    ASSERT_TRUE(heat.Raced);
    std::vector<int64_t> raw;
    for (Currency t : heat.Times)
      raw.push_back(t.Raw());
    EXPECT_EQ(raw, c.recorded);
  } else {
    EXPECT_FALSE(ok);
    // Only the first bad text is reported: the MinusOne row names "-1" and never gets as far as
    // "x".
    EXPECT_EQ(notifier.messages, std::vector<std::string>{c.message});
    EXPECT_FALSE(heat.Raced);
    // A refused entry leaves the leader list empty as well as the heat unraced.
    EXPECT_TRUE(race.Leaders.Items.empty());
  }
}

// What the unusual-result question is asked about: the times the entry
// would record, exactly when every text is a time.
TEST_P(ManualEntryTest, ReadTimesAreTheTimesEntered) {
  const EntryCase& c = GetParam();
  const std::optional<std::vector<Currency>> read = ReadManualTimes(4, c.texts);
  // This is a starts-with test. Rows refused for a bad text must read as nothing, while the
  // NoTimeAboveZero row, refused with another message, still reads.
  const bool invalid = c.message.rfind(kInvalidTimePrefix, 0) == 0;
  ASSERT_EQ(read.has_value(), !invalid);
  // Refused rows carry no expected times, so only recorded rows are compared.
  if (!read || !c.message.empty())
    return;
  std::vector<int64_t> raw;
  for (Currency t : *read)
    raw.push_back(t.Raw());
  EXPECT_EQ(raw, c.recorded);
}

TEST(ReadManualTimes, NeedsLanes) {
  // Zero lanes reads as nothing even when text is given. Texts past the lane count are ignored, so
  // one lane reads "3" and never looks at "x".
  EXPECT_FALSE(ReadManualTimes(0, {"3"}).has_value());
  EXPECT_EQ(ReadManualTimes(1, {"3", "x"})->size(), 1u);
}

// The rows show that spaces and a leading plus are trimmed and exponent form reads, and that -2
// reads as -20000 while -1 is refused. A comma decimal or a trailing carriage return does not
// read. The lambda names each instance after its row.
INSTANTIATE_TEST_SUITE_P(
    Texts, ManualEntryTest,
    ::testing::Values(
        EntryCase{"FourLanes", {"3.1", "3.2", "3.3", "3.4"}, "", {31000, 32000, 33000, 34000}},
        EntryCase{"BlanksAndZero", {" 3.45 ", "0", "+2.5", "3e0"}, "", {34500, 0, 25000, 30000}},
        EntryCase{"NegativeCounts", {"-2", "3", "3", "3"}, "", {-20000, 30000, 30000, 30000}},
        EntryCase{"EmptyLane", {"3.1", "", "3.3", "3.4"}, "Invalid Time: ", {}},
        EntryCase{"MissingLane", {"3.1", "3.2", "3.3"}, "Invalid Time: ", {}},
        EntryCase{"MinusOne", {"3.1", "-1", "x", "3.4"}, "Invalid Time: -1", {}},
        EntryCase{"FirstBadTextIsTold", {"3.1", "3,2", "abc", "3.4"}, "Invalid Time: 3,2", {}},
        EntryCase{"LineEnd", {"3.1\r", "3", "3", "3"}, "Invalid Time: 3.1\r", {}},
        // Every lane a time, but none above zero: a heat nobody finished.
        EntryCase{"NoTimeAboveZero",
                  {"0", "-2", " 0.0000", "-0.5"},
                  "No lane has a time above zero, so the heat was not recorded.",
                  {}}),
    [](const auto& row) { return std::string(row.param.name); });

// Manual entry records whatever the timer's Start is waiting for; a heat
// refused for want of a finish keeps its earlier result.
TEST(ManualEntry, ARefusedHeatKeepsItsEarlierResult) {
  RaceState race = testing::MakeTimedRace(TimerKind::NoTimer, 2);
  RaceRandom random;
  testing::RecordingNotifier notifier;
  ASSERT_TRUE(EnterManualTimes(race, {"3.0", "3.5"}, random, notifier));
  // All zeros is refused, so the first result of 3.0 and 3.5 stays in place.
  EXPECT_FALSE(EnterManualTimes(race, {"0", "0"}, random, notifier));
  EXPECT_TRUE(race.Rounds[0].Heats[0].Raced);
  EXPECT_EQ(race.Rounds[0].Heats[0].Times,
            (std::vector<Currency>{Currency::FromRaw(30000), Currency::FromRaw(35000)}));
  // Car one's average is still its single recorded 3.0 seconds.
  EXPECT_EQ(race.Cars.Items[0].AverageTime, Currency::FromRaw(30000));
}

TEST(ManualEntry, EnteringARacedHeatAgainReplacesItsResult) {
  RaceState race = testing::MakeTimedRace(TimerKind::NoTimer, 2);
  RaceRandom random;
  testing::RecordingNotifier notifier;
  ASSERT_TRUE(EnterManualTimes(race, {"3.0", "3.5"}, random, notifier));
  ASSERT_TRUE(EnterManualTimes(race, {"3.9", "3.1"}, random, notifier));
  // The lower time places first, so lane two's 3.1 beats lane one's 3.9.
  EXPECT_EQ(race.Rounds[0].Heats[0].Places, (TIntArray{2, 1}));
  // The average is 3.9 alone, not a mean with the replaced 3.0, so the old result no longer
  // counts.
  EXPECT_EQ(race.Cars.Items[0].AverageTime, Currency::FromRaw(39000));
}

}  // namespace
}  // namespace velmora
