// The standings and heats tables: who is where, with which figures, and how
// the cells are typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "export_fixture.h"
#include "export_table.h"
#include "race_standings.h"
#include "recording_notifier.h"
#include "roster_changes.h"

namespace velmora {
namespace {

using testing::ExportRace;

// Returns the car indices of the list in row order, so whole orders can be compared at once.
std::vector<int32_t> CarsOf(const StandingsList& list) {
  std::vector<int32_t> cars;
  for (const StandingsRow& row : list.Rows)
    cars.push_back(row.Car);
  return cars;
}

TEST(RaceStandings, OverallFollowsTheStandingsWithEveryFigureAndPlaceInGroup) {
  const RaceState race = ExportRace();
  const RaceStandings standings = ComputeRaceStandings(race);
  ASSERT_TRUE(standings.HasGroups);
  ASSERT_EQ(standings.Overall.Rows.size(), 5u);
  // Row i must be the car at position i of race.Leaders. Places must count up from 1 without gaps,
  // and every figure must be taken unchanged from that car's TCar.
  for (size_t i = 0; i < standings.Overall.Rows.size(); ++i) {
    const StandingsRow& row = standings.Overall.Rows[i];
    SCOPED_TRACE(row.CarName);
    EXPECT_EQ(row.Place, static_cast<int32_t>(i) + 1);
    EXPECT_EQ(row.Car, race.Leaders.Items[i].CarIndex);
    const TCar& car = race.Cars.Items[static_cast<size_t>(row.Car)];
    EXPECT_EQ(row.AverageTime, car.AverageTime);
    EXPECT_EQ(row.CumulativeTime, car.CumulativeTime);
    EXPECT_EQ(row.AveragePoints, car.AveragePoints);
    EXPECT_EQ(row.Wins, car.Wins);
    EXPECT_EQ(row.Losses, car.Losses);
    EXPECT_EQ(row.Score, car.Score);
    EXPECT_TRUE(row.HasResult);
  }
  // Each car's place in its group is its rank among that group's cars.
  std::map<std::string, int32_t> seen;
  // seen counts rows per group name as they come, and the pre-increment gives the first row of
  // each group 1. So with Tigers at overall places 1 and 3, the second Tiger row must carry group
  // place 2.
  for (const StandingsRow& row : standings.Overall.Rows)
    EXPECT_EQ(row.GroupPlace, ++seen[row.GroupName]) << row.CarName;
  // Texts are UTF-8: a Latin-1 name is read as Latin-1, a UTF-8 one kept.
  const StandingsRow& jose =
      *std::find_if(standings.Overall.Rows.begin(), standings.Overall.Rows.end(),
                    [](const StandingsRow& row) { return row.Car == 1; });
  // The fixture stores this racer and group in Latin-1 and the car name in UTF-8. All three must
  // come out as UTF-8, without the UTF-8 name being converted a second time.
  EXPECT_EQ(jose.RacerName, "Jos\xC3\xA9");
  EXPECT_EQ(jose.CarName, "Caf\xC3\xA9 Racer");
  EXPECT_EQ(jose.GroupName, "B\xC3\xA4ren");
}

TEST(RaceStandings, EachGroupListsItsOwnCarsInPlaceOrder) {
  const RaceState race = ExportRace();
  const RaceStandings standings = ComputeRaceStandings(race);
  ASSERT_EQ(standings.Groups.size(), 2u);
  EXPECT_EQ(standings.Groups[0].Title, "Tigers");
  EXPECT_EQ(standings.Groups[1].Title, "B\xC3\xA4ren");
  // Inside a group list, Place and GroupPlace agree and restart from 1. The two lists together
  // must hold five rows, the fixture's car count.
  for (const StandingsList& group : standings.Groups) {
    for (size_t i = 0; i < group.Rows.size(); ++i) {
      EXPECT_EQ(group.Rows[i].Place, static_cast<int32_t>(i) + 1);
      EXPECT_EQ(group.Rows[i].GroupPlace, group.Rows[i].Place);
      EXPECT_EQ(group.Rows[i].GroupName, group.Title);
    }
  }
  EXPECT_EQ(standings.Groups[0].Rows.size() + standings.Groups[1].Rows.size(), 5u);
}

TEST(RaceStandings, FinalsTakeTheRoundsOwnOrderAndFiguresOnceRaced) {
  RaceState race = ExportRace();
  RaceStandings standings = ComputeRaceStandings(race);
  ASSERT_TRUE(standings.HasFinals);
  ASSERT_TRUE(standings.FinalsRaced);
  // Finals by average time in the round alone: Dee 2.9900/3.0400 -> 3.015,
  // Ann 3.0100/3.0000 -> 3.005, Jose 3.0500/3.0200 -> 3.035.
  EXPECT_EQ(CarsOf(standings.Finals), (std::vector<int32_t>{0, 3, 1}));
  // Finals rows carry figures from the finals round alone. The times 30100 and 30000 give a
  // cumulative 60100 and an average 30050, with one win and one loss.
  const StandingsRow& ann = standings.Finals.Rows[0];
  EXPECT_EQ(ann.Place, 1);
  EXPECT_EQ(ann.AverageTime, Currency::FromRaw(30050));
  EXPECT_EQ(ann.CumulativeTime, Currency::FromRaw(60100));
  EXPECT_EQ(ann.Wins, 1);
  EXPECT_EQ(ann.Losses, 1);
  EXPECT_EQ(ann.GroupPlace, 1);                       // the only Tiger
  EXPECT_EQ(standings.Finals.Rows[2].GroupPlace, 2);  // Jose behind Dee

  // Not raced yet: the tab is there, the order is not.
  race.Rounds[1].Heats[1].Raced = false;
  standings = ComputeRaceStandings(race);
  EXPECT_TRUE(standings.HasFinals);
  EXPECT_FALSE(standings.FinalsRaced);
  EXPECT_TRUE(standings.Finals.Rows.empty());
}

// Jose (a finalist of the Baeren) and Cy (a Tiger with a heat still to race)
// leave the race as the race day commands make them leave.
RaceState WithJoseAndCyWithdrawn() {
  RaceState race = ExportRace();
  RaceRandom random;
  testing::RecordingNotifier notifier;
  // The racer numbers 2 and 3 turn out as cars 1 and 2 of Cars.Items in the lists below. Each
  // withdrawal must report Done, so a refused withdrawal fails here rather than later as a wrong
  // order.
  EXPECT_TRUE(WithdrawRacer(race, 2, random, notifier).Done);
  EXPECT_TRUE(WithdrawRacer(race, 3, random, notifier).Done);
  return race;
}

// Holds four row fields as one comparable value. The defaulted operator== lets a whole list be
// compared in one expectation.
struct Placed {
  int32_t car, place, groupPlace;
  bool withdrawn;
  bool operator==(const Placed&) const = default;
};

// Lets gtest print a Placed readably in failure messages.
void PrintTo(const Placed& p, std::ostream* out) {
  *out << "car " << p.car << " place " << p.place << " in group " << p.groupPlace
       << (p.withdrawn ? " withdrawn" : "");
}

std::vector<Placed> PlacesOf(const StandingsList& list) {
  std::vector<Placed> placed;
  for (const StandingsRow& row : list.Rows)
    placed.push_back({row.Car, row.Place, row.GroupPlace, row.Withdrawn});
  return placed;
}

TEST(RaceStandings, WithdrawnRacersComeLastWithoutAPlaceInEveryList) {
  // Withdrawn cars come after all placed cars, keep their earlier relative order, and have place
  // and group place 0. The remaining cars close up, so car 4, formerly fifth, is now third overall
  // and second among the Tigers.
  const RaceStandings standings = ComputeRaceStandings(WithJoseAndCyWithdrawn());
  // Before: Ann, Dee, Jose, Cy, Eve.
  EXPECT_EQ(
      PlacesOf(standings.Overall),
      (std::vector<Placed>{
          {0, 1, 1, false}, {3, 2, 1, false}, {4, 3, 2, false}, {1, 0, 0, true}, {2, 0, 0, true}}));
  ASSERT_EQ(standings.Groups.size(), 2u);
  EXPECT_EQ(PlacesOf(standings.Groups[0]),
            (std::vector<Placed>{{0, 1, 1, false}, {4, 2, 2, false}, {2, 0, 0, true}}));
  EXPECT_EQ(PlacesOf(standings.Groups[1]),
            (std::vector<Placed>{{3, 1, 1, false}, {1, 0, 0, true}}));
  // The finals as raced, Jose's results kept but after the others.
  ASSERT_TRUE(standings.FinalsRaced);
  EXPECT_EQ(PlacesOf(standings.Finals),
            (std::vector<Placed>{{0, 1, 1, false}, {3, 2, 1, false}, {1, 0, 0, true}}));
  // The withdrawn finalist's finals times are kept: 30500 and 30200 average to 30350.
  EXPECT_EQ(standings.Finals.Rows[2].AverageTime, Currency::FromRaw(30350));

  // In the standings table, column 0 is the place and column 1 the place in group, and both are
  // blank for a withdrawn row. The last column reads Yes or No.
  const ExportTable table = StandingsTable("Standings", standings.Overall);
  EXPECT_EQ(table.Columns.back(), "Withdrawn");
  EXPECT_EQ(table.Rows[2].back(), ExportCell::OfText("No"));
  EXPECT_EQ(table.Rows[3][0], ExportCell::Blank());
  EXPECT_EQ(table.Rows[3][1], ExportCell::Blank());
  EXPECT_EQ(table.Rows[3][2], ExportCell::OfText("Caf\xC3\xA9 Racer"));
  EXPECT_EQ(table.Rows[3].back(), ExportCell::OfText("Yes"));
}

TEST(HeatsTable, RowsOfAWithdrawnRacerAreMarkedAndHisEmptiedLanesGone) {
  const ExportTable before = HeatsTable(ExportRace());
  const ExportTable after = HeatsTable(WithJoseAndCyWithdrawn());
  // Cy's lane in the unraced heat 5 is empty now; every raced row stays.
  ASSERT_EQ(after.Rows.size(), before.Rows.size() - 1);
  size_t marked = 0;
  // Column 6 holds the racer name, column 10 whether the heat was raced, and column 11 whether the
  // racer is withdrawn. Every row of a withdrawn racer must come from a raced heat.
  for (const auto& row : after.Rows) {
    const bool withdrawn =
        row[6] == ExportCell::OfText("Jos\xC3\xA9") || row[6] == ExportCell::OfText("Cy, Jr.");
    EXPECT_EQ(row[11], ExportCell::OfText(withdrawn ? "Yes" : "No"));
    marked += withdrawn;
    EXPECT_FALSE(withdrawn && row[10] == ExportCell::OfText("No"));
  }
  EXPECT_EQ(marked, 7u);  // Jose 3 + 2 finals, Cy 2
}

TEST(RaceStandings, WithoutGroupsThereIsNoGroupOrPlaceInGroup) {
  RaceState race = ExportRace();
  // With no groups, the group lists and the group cells must be empty: a blank cell in the
  // standings table and empty text in column 7 of the heats table.
  SetGroupsMethod(race, GroupsMethod::NoGroups);
  const RaceStandings standings = ComputeRaceStandings(race);
  EXPECT_FALSE(standings.HasGroups);
  EXPECT_TRUE(standings.Groups.empty());
  for (const StandingsRow& row : standings.Overall.Rows) {
    EXPECT_EQ(row.GroupPlace, 0);
    EXPECT_EQ(row.GroupName, "");
  }
  const ExportTable table = StandingsTable("Standings", standings.Overall);
  EXPECT_EQ(table.Rows[0][1], ExportCell::Blank());
  for (const auto& row : HeatsTable(race).Rows)
    EXPECT_EQ(row[7], ExportCell::OfText(""));
}

TEST(RaceStandings, ReadsOnlyTheRacersAndRoundsTheRaceHolds) {
  RaceState race = ExportRace();
  race.RacerCount = 9;  // more than Cars holds
  race.RoundCount = 7;  // more than Rounds holds
  race.Leaders.Items.push_back({"ghost", Currency(), 42});
  // Counts beyond what Cars, Rounds and Leaders hold are ignored. The leader entry pointing at car
  // 42 adds no row, and the heats table keeps the fixture's 20 rows.
  const RaceStandings standings = ComputeRaceStandings(race);
  EXPECT_EQ(standings.Overall.Rows.size(), 5u);
  EXPECT_EQ(HeatsTable(race).Rows.size(), 20u);
}

TEST(HeatsTable, OneRowPerOccupiedLaneWithTimesOnlyForRacedHeats) {
  const ExportTable table = HeatsTable(ExportRace());
  EXPECT_EQ(table.Columns, HeatsColumns());
  // Round 1: five heats of three lanes, one lane empty; finals: 2 x 3.
  ASSERT_EQ(table.Rows.size(), 14u + 6u);
  // Round 1 gives 3+3+2+3 rows for its raced heats plus 3 for the unraced heat, and none for the
  // spare heat with no lanes: 14 in all. The finals' two heats add 6, and their empty third heat
  // adds none. The columns are round, round name, heat, lane, car number, car name, racer, group,
  // time, place, raced and withdrawn. Round 1 has no name, so column 1 is empty text.
  const auto& first = table.Rows[0];
  EXPECT_EQ(first[0], ExportCell::OfInteger(1));
  EXPECT_EQ(first[1], ExportCell::OfText(""));
  EXPECT_EQ(first[2], ExportCell::OfInteger(1));
  EXPECT_EQ(first[3], ExportCell::OfInteger(1));
  EXPECT_EQ(first[4], ExportCell::OfText("7"));
  EXPECT_EQ(first[5], ExportCell::OfText("=HYPERLINK(\"http://x\")"));
  EXPECT_EQ(first[6], ExportCell::OfText("Ann"));
  EXPECT_EQ(first[7], ExportCell::OfText("Tigers"));
  EXPECT_EQ(first[8], ExportCell::OfTime(Currency::FromRaw(31000)));
  EXPECT_EQ(first[9], ExportCell::OfInteger(1));
  EXPECT_EQ(first[10], ExportCell::OfText("Yes"));
  EXPECT_EQ(first[11], ExportCell::OfText("No"));
  // Heat 3 has lane 3 empty: lanes 1 and 2 only.
  EXPECT_EQ(table.Rows[6][2], ExportCell::OfInteger(3));
  // Rows 6 and 7 are heat 3's two occupied lanes, so row 8 already opens heat 4.
  EXPECT_EQ(table.Rows[7][3], ExportCell::OfInteger(2));
  EXPECT_EQ(table.Rows[8][2], ExportCell::OfInteger(4));
  // The unraced heat 5: no time, no place.
  const auto& unraced = table.Rows[11];
  // Heat 4 fills rows 8 to 10, so row 11 opens heat 5. Its time and place are blank cells, not
  // zeros.
  EXPECT_EQ(unraced[2], ExportCell::OfInteger(5));
  EXPECT_EQ(unraced[8], ExportCell::Blank());
  EXPECT_EQ(unraced[9], ExportCell::Blank());
  EXPECT_EQ(unraced[10], ExportCell::OfText("No"));
  EXPECT_EQ(table.Rows.back()[1], ExportCell::OfText("Finals"));
}

TEST(WorkbookTables, StandingsEachGroupFinalsAndHeats) {
  std::vector<std::string> names;
  for (const ExportTable& table : WorkbookTables(ExportRace()))
    names.push_back(table.Name);
  // The tables come in a fixed order: overall standings, one table per group in group order,
  // finals, then heats.
  EXPECT_EQ(names,
            (std::vector<std::string>{"Standings", "Tigers", "B\xC3\xA4ren", "Finals", "Heats"}));
}

// Raw values are ten-thousandths, so 123456789 prints as 12345.6789, and 5 keeps its leading zeros
// as 0.0005. The int64_t extremes check both ends, where INT64_MIN has no positive counterpart.
TEST(FourDecimals, AlwaysFourDecimalsAndAPoint) {
  const std::vector<std::pair<int64_t, const char*>> cases = {
      {0, "0.0000"},
      {31000, "3.1000"},
      {5, "0.0005"},
      {-5, "-0.0005"},
      {-31234, "-3.1234"},
      {123456789, "12345.6789"},
      {INT64_MAX, "922337203685477.5807"},
      {INT64_MIN, "-922337203685477.5808"},
  };
  for (const auto& [raw, text] : cases)
    EXPECT_EQ(FourDecimals(Currency::FromRaw(raw)), text) << raw;
}

}  // namespace
}  // namespace velmora
