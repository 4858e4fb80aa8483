// Header numbers at the ends of the 32-bit range: they load as they are, and
// the wizard items made from them neither wrap nor overflow (the sanitizer
// build fails on any overflow here).
#include <gtest/gtest.h>

#include <limits>

#include "fields.h"
#include "race_file.h"
#include "recording_notifier.h"
#include "storage_test_util.h"

namespace velmora {
namespace {

TEST(RaceFileLimits, PinsAndDurationsAtTheInt32Limits) {
  const std::vector<std::string> fixture =
      SplitLines(testing::ReadBytes(testing::DataPath("two-lane.vsr")));
  // The edits below write up to index 21, so the fixture needs more than 22 lines for each of them
  // to land on an existing line.
  ASSERT_GT(fixture.size(), 22u);
  // Each case holds the text put into the file, the int32 it must load as, and the expected pin
  // and duration wizard items; as the rows show, a pin item is the value minus 2 (3 gives 1, the
  // maximum gives the maximum minus 2, the minimum plus 2 gives the minimum) and -1 where that
  // subtraction would pass below the int32 minimum.
  struct {
    const char* text;
    int32_t value;
    int pinItem, durationItem;
  } cases[] = {{"-2147483648", std::numeric_limits<int32_t>::min(), -1, -8589935},
               {"-2147483647", std::numeric_limits<int32_t>::min() + 1, -1, -8589935},
               {"-2147483646", std::numeric_limits<int32_t>::min() + 2,
                std::numeric_limits<int32_t>::min(), -8589935},
               {"2147483647", std::numeric_limits<int32_t>::max(),
                std::numeric_limits<int32_t>::max() - 2, 8589933},
               {"3", 3, 1, -1}};
  for (const auto& c : cases) {
    const std::string v = c.text;
    // Each case edits a fresh copy of the fixture, so only these five lines differ from it.
    std::vector<std::string> lines = fixture;
    lines[14] = "LIGHTTREEEPINS:" + v + ":" + v + ":" + v + ":" + v + ":" + v + ":" + v;
    lines[15] = "LIGHTTREEEDURATION:" + v;
    lines[17] = "SOLENOIDPIN:" + v;
    lines[18] = "SOLENOIDDURATION:" + v;
    lines[21] = "PARSENSORPINS:" + v + ":" + v + ":" + v + ":" + v + ":" + v;
    RaceState race;
    RaceRandom random;
    testing::RecordingNotifier notifier;
    NoRaceDisplays displays;
    LoadedRaceView view = LoadRaceLines(race, lines, "limits.vsr", random, notifier, displays);
    // Index 5 is the last of the six pins written into the light tree line above.
    EXPECT_EQ(race.LightTreePins[5], c.value) << v;
    EXPECT_EQ(race.SolenoidPin, c.value);
    EXPECT_EQ(race.LightTreeDuration, c.value);
    ASSERT_TRUE(view.LightTreePinItems && view.SolenoidPinItem && view.LightTreeTimeItem &&
                view.SolenoidDurationItem);
    EXPECT_EQ((*view.LightTreePinItems)[0], c.pinItem) << v;
    EXPECT_EQ(*view.SolenoidPinItem, c.pinItem) << v;
    EXPECT_EQ(*view.LightTreeTimeItem, c.durationItem) << v;
    EXPECT_EQ(*view.SolenoidDurationItem, c.durationItem) << v;
  }
}

}  // namespace
}  // namespace velmora
