// Race creation with setup values at the ends of their ranges.
#include <gtest/gtest.h>

#include <limits>

#include "race_creation.h"
#include "recording_notifier.h"

namespace velmora {
namespace {

RaceSetup TwoRacersTwoLanes() {
  RaceSetup setup;
  setup.LanesItem = 1;
  setup.LaneRows.assign(2, LaneRow());
  setup.RacerRows = {{"Racer 1", "Car 1", "A", "1", ""}, {"Racer 2", "Car 2", "B", "2", ""}};
  return setup;
}

// Pin items are "Pin 2".. and duration items 0.25 s steps; items far outside
// the lists stop at the int32 limits instead of overflowing.
TEST(CreateRace, HardwareItemsAtTheIntLimits) {
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  struct {
    int item;
    int32_t pin, duration;
  } cases[] = {{kMin, kMin + 2, kMin},
               {kMax, kMax, kMax},
               {-1, 1, 0},
               {0, 2, 250},
               {7, 9, 2000},
               {8589933, 8589935, 2147483500},
               {8589934, 8589936, kMax}};
  for (const auto& c : cases) {
    RaceSetup setup = TwoRacersTwoLanes();
    setup.LightTreePinItems.fill(c.item);
    setup.SolenoidPinItem = c.item;
    setup.LightTreeTimeItem = c.item;
    setup.SolenoidDurationItem = c.item;
    RaceState race;
    RaceRandom random;
    testing::RecordingNotifier notifier;
    ASSERT_TRUE(CreateRace(race, setup, {}, random, notifier).CloseWizard);
    EXPECT_EQ(race.LightTreePins[0], c.pin) << c.item;
    EXPECT_EQ(race.SolenoidPin, c.pin) << c.item;
    EXPECT_EQ(race.LightTreeDuration, c.duration) << c.item;
    EXPECT_EQ(race.SolenoidDuration, c.duration) << c.item;
  }
}

// A group text names the first group row it matches, letter case aside.
TEST(CreateRace, GroupTextNamesTheFirstMatchingRow) {
  RaceSetup setup = TwoRacersTwoLanes();
  setup.RacerRows[0].Group = "blue";
  setup.RacerRows[1].Group = "RED";
  setup.UseGroups = true;
  setup.GroupRows = {"Red", "BLUE", "Blue", "red"};
  setup.GroupsMethodItem = 0;
  RaceState race;
  RaceRandom random;
  testing::RecordingNotifier notifier;
  CreateRace(race, setup, {}, random, notifier);
  EXPECT_EQ(race.Cars.Items[0].Group, 1);
  EXPECT_EQ(race.Cars.Items[1].Group, 0);
}

}  // namespace
}  // namespace velmora
