/*
 * Builds each group's standings by collecting the group's member positions, ordering them with
 * SortLeadersWithdrawnLast and numbering places from 1 in that order. Positions are 1-based into
 * Cars, so the car index is position - 1.
 */
#include "group_standings.h"

#include "race_module.h"

namespace velmora {

std::vector<GroupStanding> ComputeGroupStandings(const RaceState& race) {
  std::vector<GroupStanding> standings;
  // members is indexed by g up to GroupNames.size(), so it must hold one list per group name.
  const std::vector<TIntArray> members = GroupMembersOfEach(race, race.GroupNames.size());
  standings.reserve(race.GroupNames.size());
  for (size_t g = 0; g < race.GroupNames.size(); ++g) {
    GroupStanding group;
    group.Group = static_cast<int32_t>(g);
    group.Name = race.GroupNames[g];
    TLeaders leaders;
    for (int32_t position : members[g]) {
      const TCar* car = CarAt(race, position);
      // Positions with no car are dropped, so a group can have fewer places than members.
      if (car)
        leaders.Items.push_back({car->CarName, car->Score, position - 1});
    }
    SortLeadersWithdrawnLast(race, leaders);
    for (size_t k = 0; k < leaders.Items.size(); ++k) {
      const TLeader& leader = leaders.Items[k];
      // The car's own score: SortLeaders may show a score as 0.
      const TCar* car = CarAt(race, leader.CarIndex + 1);
      group.Places.push_back({static_cast<int32_t>(k + 1), leader.CarIndex, leader.Name,
                              car ? car->Score : leader.Score});
    }
    standings.push_back(std::move(group));
  }
  return standings;
}

}  // namespace velmora
