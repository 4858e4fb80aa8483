// Group standings: each group's racers in the order the standings give
// them, with their place in the group.
#include <gtest/gtest.h>

#include "group_standings.h"
#include "race_builder.h"

namespace velmora {
namespace {

using testing::MakeRace;
using testing::Seconds;

TEST(GroupStandings, EachGroupInItsOwnOrder) {
  RaceState race = MakeRace(7, 2, {{1, 2}});
  race.GroupNames = {"Tigers", "Bears", "Wolves"};
  // Racer: group, score. A score of 0 is a car without a result yet.
  const std::pair<int32_t, double> racers[] = {
      {0, 3.2}, {1, 3.0}, {0, 0}, {0, 3.1}, {-1, 2.0}, {1, 3.0}, {0, 3.2},
  };
  for (size_t i = 0; i < 7; ++i) {
    race.Cars.Items[i].Group = racers[i].first;
    race.Cars.Items[i].Score = Seconds(racers[i].second);
  }
  const std::vector<GroupStanding> standings = ComputeGroupStandings(race);
  ASSERT_EQ(standings.size(), 3u);

  // Tigers: racer 4 (3.1), then the equal 3.2s in racer order (1, 7), and
  // racer 3 without a result last.
  EXPECT_EQ(standings[0].Name, "Tigers");
  EXPECT_EQ(standings[0].Group, 0);
  std::vector<std::pair<int32_t, int32_t>> placeAndCar;
  for (const GroupPlace& p : standings[0].Places)
    placeAndCar.emplace_back(p.Place, p.CarIndex);
  EXPECT_EQ(placeAndCar,
            (std::vector<std::pair<int32_t, int32_t>>{{1, 3}, {2, 0}, {3, 6}, {4, 2}}));
  EXPECT_EQ(standings[0].Places[0].Name, "Car 4");
  EXPECT_EQ(standings[0].Places[0].Score, Seconds(3.1));
  EXPECT_EQ(standings[0].Places[3].Score, Currency());

  // Bears: the tie keeps racer order; racer 5 (no group) is nowhere.
  ASSERT_EQ(standings[1].Places.size(), 2u);
  EXPECT_EQ(standings[1].Places[0].CarIndex, 1);
  EXPECT_EQ(standings[1].Places[1].CarIndex, 5);
  EXPECT_EQ(standings[1].Places[1].Place, 2);

  // A group without racers has no places.
  EXPECT_EQ(standings[2].Name, "Wolves");
  EXPECT_TRUE(standings[2].Places.empty());
}

TEST(GroupStandings, NoGroupsAndSpareCar) {
  RaceState race = MakeRace(2, 2, {{1, 2}});
  EXPECT_TRUE(ComputeGroupStandings(race).empty());
  // The spare car after the racers is never a member.
  race.GroupNames = {"All"};
  race.Cars.Items.push_back(TCar{});
  race.Cars.Items.back().Group = 0;
  for (TCar& car : race.Cars.Items)
    car.Group = 0;
  const std::vector<GroupStanding> standings = ComputeGroupStandings(race);
  ASSERT_EQ(standings.size(), 1u);
  EXPECT_EQ(standings[0].Places.size(), 2u);
}

}  // namespace
}  // namespace velmora
