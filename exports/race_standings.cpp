/*
 * Assembles RaceStandings from a race snapshot and the per-car figures stored in the race. The
 * overall list and each group list follow the snapshot's standings and are then reordered and
 * renumbered by WithdrawnLastUnplaced, so withdrawn racers end up last and unplaced; the group
 * places shown in the overall list are counted beforehand over the snapshot's groups. The finals
 * list takes its figures from the finals round's results instead, in two passes: placed racers,
 * then withdrawn ones.
 */
#include "race_standings.h"

#include <algorithm>
#include <map>

#include "race_snapshot.h"
#include "round_results.h"

namespace velmora {
namespace {

using PlaceOfCar = std::map<int32_t, int32_t>;

StandingsRow RowOf(const RaceState& race, const RaceSnapshot& snapshot, bool hasGroups,
                   const SnapshotStanding& standing) {
  StandingsRow row;
  row.Place = standing.Place;
  row.Car = standing.Car;
  row.HasResult = standing.HasResult;
  const SnapshotCar* car = snapshot.CarAt(standing.Car);
  if (car != nullptr) {
    row.Withdrawn = car->Withdrawn;
    row.CarName = car->CarName;
    row.RacerName = car->RacerName;
    row.CarNumber = car->CarNumber;
    if (hasGroups && car->Group >= 0)
      row.GroupName = snapshot.GroupNames[static_cast<size_t>(car->Group)];
  }
  // The figures come from race.Cars, not from the snapshot, and the index is used whether or not
  // CarAt found a car, so standing.Car must be a valid index there.
  const TCar& figures = race.Cars.Items[static_cast<size_t>(standing.Car)];
  row.AverageTime = figures.AverageTime;
  row.CumulativeTime = figures.CumulativeTime;
  row.AveragePoints = figures.AveragePoints;
  row.Wins = figures.Wins;
  row.Losses = figures.Losses;
  row.Score = figures.Score;
  return row;
}

// Picks the figure the standings sort on for the scoring type; AverageTime falls through to the
// average.
Currency ScoreOf(const RoundResultRow& result, ScoringType scoring) {
  switch (scoring) {
    case ScoringType::Points:
      return result.AveragePlace;
    case ScoringType::CumulativeTime:
      return result.Total;
    case ScoringType::FastestTime:
      return result.Best;
    case ScoringType::AverageTime:
      break;
  }
  return result.Average;
}

StandingsRow FinalsRow(const RaceSnapshot& snapshot, bool hasGroups, const RoundResultRow& result) {
  StandingsRow row;
  row.Place = result.Place;
  row.Car = result.Car;
  row.HasResult = result.HasResult;
  row.AverageTime = result.Average;
  row.CumulativeTime = result.Total;
  row.AveragePoints = result.AveragePlace;
  row.Wins = result.Wins;
  // Losses are the runs not won: 4 runs with 1 win give 3.
  row.Losses = result.Runs - result.Wins;
  row.Score = ScoreOf(result, snapshot.ScoringType);
  if (const SnapshotCar* car = snapshot.CarAt(result.Car)) {
    row.Withdrawn = car->Withdrawn;
    row.CarName = car->CarName;
    row.RacerName = car->RacerName;
    row.CarNumber = car->CarNumber;
    if (hasGroups && car->Group >= 0)
      row.GroupName = snapshot.GroupNames[static_cast<size_t>(car->Group)];
  }
  return row;
}

// The cars of the last raced finals in that round's order, with the
// figures of that round alone; withdrawn racers after the others, unplaced.
StandingsList FinalsList(const RaceSnapshot& snapshot, bool hasGroups) {
  StandingsList finals;
  finals.Title = "Finals";
  std::map<int32_t, std::pair<int32_t, int32_t>> lastOfGroup;  // group -> (rank, place)
  std::map<int32_t, int32_t> countOfGroup;
  for (const RoundResultRow& result :
       RoundResultsWithoutWithdrawn(snapshot, snapshot.FinalsRound)) {
    StandingsRow row = FinalsRow(snapshot, hasGroups, result);
    const SnapshotCar* car = snapshot.CarAt(result.Car);
    // Group places share ties like the overall places: cars of one group at round places 1, 3, 3,
    // 6 get ranks 1, 2, 3, 4, but the third matches the previous car's place and takes its group
    // place, giving 1, 2, 2, 4.
    if (!row.GroupName.empty() && car != nullptr) {
      // Equal results share a place within the group as they do overall.
      const int32_t rank = ++countOfGroup[car->Group];
      auto last = lastOfGroup.find(car->Group);
      row.GroupPlace = last != lastOfGroup.end() && last->second.second == result.Place
                           ? last->second.first
                           : rank;
      lastOfGroup[car->Group] = {row.GroupPlace, result.Place};
    }
    finals.Rows.push_back(std::move(row));
  }
  // The second pass reads the full results again and keeps only withdrawn racers, so they follow
  // every placed one, in the results' order, with place 0 and group place 0.
  for (const RoundResultRow& result : RoundResults(snapshot, snapshot.FinalsRound)) {
    StandingsRow row = FinalsRow(snapshot, hasGroups, result);
    if (row.Withdrawn) {
      row.Place = 0;
      finals.Rows.push_back(std::move(row));
    }
  }
  return finals;
}

// Withdrawn racers after the others (the standings already list them so;
// kept whatever order a race was left in), without a place; the others
// placed 1, 2, 3 ... in list order.
void WithdrawnLastUnplaced(StandingsList& list, bool groupPlaces) {
  // stable_partition keeps each side in its former order, and places are then renumbered
  // consecutively: [A, W, B] with W withdrawn becomes A 1, B 2, W 0, and places shared in the
  // snapshot become distinct.
  std::stable_partition(list.Rows.begin(), list.Rows.end(),
                        [](const StandingsRow& row) { return !row.Withdrawn; });
  int32_t place = 0;
  for (StandingsRow& row : list.Rows) {
    row.Place = row.Withdrawn ? 0 : ++place;
    if (groupPlaces)
      row.GroupPlace = row.Place;
  }
}

}  // namespace

RaceStandings ComputeRaceStandings(const RaceState& race) {
  const RaceSnapshot snapshot = MakeRaceSnapshot(race, SnapshotOptions{}, 0);
  RaceStandings standings;
  standings.ScoreCaption = snapshot.ScoreCaption;
  standings.HasGroups = race.GroupsMethod != GroupsMethod::NoGroups && !snapshot.GroupNames.empty();

  // Places within each group, withdrawn racers placed nowhere.
  PlaceOfCar groupPlace;
  // A car takes a place in its group unless it is withdrawn; a standing whose car CarAt cannot
  // find still takes one.
  for (const SnapshotGroup& group : snapshot.Groups) {
    int32_t place = 0;
    for (const SnapshotStanding& standing : group.Standings) {
      const SnapshotCar* car = snapshot.CarAt(standing.Car);
      if (car == nullptr || !car->Withdrawn)
        groupPlace[standing.Car] = ++place;
    }
  }
  standings.Overall.Title = "Overall";
  for (const SnapshotStanding& standing : snapshot.Standings) {
    StandingsRow row = RowOf(race, snapshot, standings.HasGroups, standing);
    // Without groups, or for a car absent from every snapshot group, the overall row keeps group
    // place 0.
    if (standings.HasGroups && groupPlace.count(standing.Car) > 0)
      row.GroupPlace = groupPlace[standing.Car];
    standings.Overall.Rows.push_back(std::move(row));
  }
  WithdrawnLastUnplaced(standings.Overall, false);
  if (standings.HasGroups) {
    for (const SnapshotGroup& group : snapshot.Groups) {
      StandingsList list;
      list.Title = group.Name;
      for (const SnapshotStanding& standing : group.Standings) {
        StandingsRow row = RowOf(race, snapshot, true, standing);
        row.GroupPlace = standing.Place;
        list.Rows.push_back(std::move(row));
      }
      // With groupPlaces set, each row's group place ends up as its place in this list.
      WithdrawnLastUnplaced(list, true);
      standings.Groups.push_back(std::move(list));
    }
  }
  // HasFinals needs only a round named exactly "Finals"; whether it was raced comes from the
  // snapshot.
  for (const SnapshotRound& round : snapshot.Rounds)
    standings.HasFinals = standings.HasFinals || round.Name == "Finals";
  standings.FinalsRaced = snapshot.FinalsRaced;
  // Before the finals are raced the list has no rows but keeps its title.
  if (snapshot.FinalsRaced)
    standings.Finals = FinalsList(snapshot, standings.HasGroups);
  else
    standings.Finals.Title = "Finals";
  return standings;
}

}  // namespace velmora
