// Which certificates a race gets: overall places, places in each group, the
// finals podium, how many per group, and never one for a withdrawn racer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "award_selection.h"
#include "group_race.h"
#include "race_module.h"

namespace velmora {
namespace {

using testing::GroupRace;
using testing::TimedHeat;

// "2nd Tigers: Racer 3", or "… : (none)" for an award naming no racer.
std::vector<std::string> Printed(const RaceState& race, const AwardChoice& choice) {
  // Turns each selected award into text: its place label, then the racer's name or "(none)".
  std::vector<std::string> lines;
  for (const Award& award : SelectAwards(race, choice)) {
    // Award.Car counts from 0 while CarAt counts from 1, hence the +1. A null result prints
    // "(none)".
    const TCar* car = CarAt(race, award.Car + 1);
    lines.push_back(AwardPlaceText(race, award) + ": " + (car ? car->RacerName : "(none)"));
  }
  return lines;
}

// Builds a choice from the four settings in argument order, so each case states every setting.
AwardChoice Choice(bool overall, bool groups, int32_t perGroup, bool finals) {
  AwardChoice choice;
  choice.OverallPlaces = overall;
  choice.GroupPlaces = groups;
  choice.PerGroup = perGroup;
  choice.FinalsPodium = finals;
  return choice;
}

struct SelectionCase {
  const char* name;
  AwardChoice choice;
  std::vector<int32_t> withdrawn;  // 1-based positions
  std::vector<std::string> printed;
};

class Selection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(Selection, PrintsTheChosenPlaces) {
  const SelectionCase& c = GetParam();
  EXPECT_EQ(Printed(GroupRace(c.withdrawn), c.choice), c.printed);
}

// As the expected lists show, GroupRace ranks racers 1 to 6 overall, puts 1, 3, 5 in Tigers and 2,
// 4, 6 in Bears, and runs a final of racers 4 to 6 that racer 6 wins. PerGroup 0 gives every racer
// of a group, a count above a group's size gives the whole group, and PerGroup does not limit the
// finals podium, as the three finals places with PerGroup 1 show. Kinds print overall, then
// groups, then finals. Withdrawn racers are skipped and later racers move up.
INSTANTIATE_TEST_SUITE_P(
    Cases, Selection,
    ::testing::Values(
        SelectionCase{"DefaultIsEveryRacerOverall",
                      AwardChoice{},
                      {},
                      {"1st: Racer 1", "2nd: Racer 2", "3rd: Racer 3", "4th: Racer 4",
                       "5th: Racer 5", "6th: Racer 6"}},
        SelectionCase{"WithdrawnRacersGetNoneAndTheRestMoveUp",
                      AwardChoice{},
                      {2, 6},
                      {"1st: Racer 1", "2nd: Racer 3", "3rd: Racer 4", "4th: Racer 5"}},
        SelectionCase{"TwoPerGroup",
                      Choice(false, true, 2, false),
                      {},
                      {"1st Tigers: Racer 1", "2nd Tigers: Racer 3", "1st Bears: Racer 2",
                       "2nd Bears: Racer 4"}},
        SelectionCase{"EveryRacerOfEachGroup",
                      Choice(false, true, 0, false),
                      {},
                      {"1st Tigers: Racer 1", "2nd Tigers: Racer 3", "3rd Tigers: Racer 5",
                       "1st Bears: Racer 2", "2nd Bears: Racer 4", "3rd Bears: Racer 6"}},
        SelectionCase{"MoreThanAGroupHoldsGivesTheWholeGroup",
                      Choice(false, true, 10, false),
                      {4},
                      {"1st Tigers: Racer 1", "2nd Tigers: Racer 3", "3rd Tigers: Racer 5",
                       "1st Bears: Racer 2", "2nd Bears: Racer 6"}},
        SelectionCase{"AWithdrawnGroupWinnerLeavesFirstToTheNext",
                      Choice(false, true, 2, false),
                      {1},
                      {"1st Tigers: Racer 3", "2nd Tigers: Racer 5", "1st Bears: Racer 2",
                       "2nd Bears: Racer 4"}},
        SelectionCase{"FinalsPodiumInTheFinalsOwnOrder",
                      Choice(false, false, 3, true),
                      {},
                      {"1st Finals: Racer 6", "2nd Finals: Racer 5", "3rd Finals: Racer 4"}},
        SelectionCase{"AWithdrawnFinalistGetsNone",
                      Choice(false, false, 3, true),
                      {6},
                      {"1st Finals: Racer 5", "2nd Finals: Racer 4"}},
        SelectionCase{"EveryKindOverallThenGroupsThenFinals",
                      Choice(true, true, 1, true),
                      {3},
                      {"1st: Racer 1", "2nd: Racer 2", "3rd: Racer 4", "4th: Racer 5",
                       "5th: Racer 6", "1st Tigers: Racer 1", "1st Bears: Racer 2",
                       "1st Finals: Racer 6", "2nd Finals: Racer 5", "3rd Finals: Racer 4"}},
        SelectionCase{"NoKindChosen", Choice(false, false, 3, false), {}, {}}),
    [](const ::testing::TestParamInfo<SelectionCase>& test) { return test.param.name; });

TEST(AwardSelection, EqualFinalsResultsSharePlacesAndThePodiumStopsAfterThird) {
  RaceState race = GroupRace();
  // Cars 5 and 6 tie for first; a fourth finalist runs last.
  race.Rounds[1].Heats[0] = TimedHeat({4, 5, 6}, {3.06, 3.05, 3.05});
  // A second final heat with car 1 alone at 3.5 adds a fourth finalist who places last.
  race.Rounds[1].Heats.insert(race.Rounds[1].Heats.begin() + 1, TimedHeat({1, 0, 0}, {3.5, 0, 0}));
  race.CurrentRound = 2;
  for (int32_t h = 0; h < 2; ++h)
    AssignPlaces(race, h);
  ComputeStandings(race);
  // The tie makes two firsts, and the next place is "3rd", not "2nd". The podium stops there, so
  // car 1 in fourth is not printed.
  EXPECT_EQ(Printed(race, Choice(false, false, 3, true)),
            (std::vector<std::string>{"1st Finals: Racer 5", "1st Finals: Racer 6",
                                      "3rd Finals: Racer 4"}));
  // With car 5 withdrawn, car 6 is alone in first and car 1 comes third.
  race.Cars.Items[4].Withdrawn = true;
  EXPECT_EQ(Printed(race, Choice(false, false, 3, true)),
            (std::vector<std::string>{"1st Finals: Racer 6", "2nd Finals: Racer 4",
                                      "3rd Finals: Racer 1"}));
}

TEST(AwardSelection, KindsTheRaceCannotGiveAreEmptyAndSaidWhy) {
  const AwardChoice groupsAndFinals = Choice(false, true, 3, true);
  RaceState unraced = GroupRace();
  // An unraced finals heat makes the finals podium empty.
  unraced.Rounds[1].Heats[0].Raced = false;
  EXPECT_EQ(Printed(unraced, Choice(false, false, 3, true)), std::vector<std::string>{});
  SetGroupsMethod(unraced, GroupsMethod::NoGroups);
  EXPECT_EQ(Printed(unraced, groupsAndFinals), std::vector<std::string>{});
  // Each chosen kind that yields nothing adds its own reason, joined by "; " after one lead-in.
  EXPECT_EQ(NoAwardsReason(unraced, groupsAndFinals),
            "No certificates to make: the race has no groups; the finals have not been raced "
            "yet.");

  // All six racers withdrawn.
  RaceState everyoneLeft = GroupRace({1, 2, 3, 4, 5, 6});
  EXPECT_EQ(Printed(everyoneLeft, Choice(true, true, 3, true)), std::vector<std::string>{});
  EXPECT_EQ(NoAwardsReason(everyoneLeft, Choice(true, true, 3, true)),
            "No certificates to make: no racer is still in the race; no racer of a group is "
            "still in the race; no finalist is still in the race.");
  // No kind chosen gives a different message from the per-kind reasons.
  EXPECT_EQ(NoAwardsReason(GroupRace(), Choice(false, false, 3, false)),
            "Choose at least one kind of certificate: overall places, places in each group or "
            "the finals podium.");
  // A race that makes certificates, or has no racers, needs no reason.
  EXPECT_EQ(NoAwardsReason(GroupRace(), AwardChoice{}), "");
  EXPECT_EQ(NoAwardsReason(RaceState{}, Choice(false, false, 3, false)), "");
}

TEST(AwardSelection, ADamagedRaceIsReadOnlyWithinItsLists) {
  RaceState race = GroupRace();
  // The second overall place names no racer and prints "(none)" rather than being dropped.
  race.Leaders.Items[1].CarIndex = 99;  // names no racer
  // With four leaders, only four overall places print.
  race.Leaders.Items.resize(4);         // fewer leaders than racers
  // Racer 1, now in group 7, appears in no group's list, so Tigers starts with racer 3.
  race.Cars.Items[0].Group = 7;         // a group the race does not have
  EXPECT_EQ(
      Printed(race, Choice(true, true, 0, false)),
      (std::vector<std::string>{"1st: Racer 1", "2nd: (none)", "3rd: Racer 3", "4th: Racer 4",
                                "1st Tigers: Racer 3", "2nd Tigers: Racer 5", "1st Bears: Racer 2",
                                "2nd Bears: Racer 4", "3rd Bears: Racer 6"}));
  // With RacerCount 0 nothing prints, though the lists still hold items.
  race.RacerCount = 0;
  EXPECT_EQ(Printed(race, AwardChoice{}), std::vector<std::string>{});
}

}  // namespace
}  // namespace velmora
