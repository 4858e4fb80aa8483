/*
 * Ranks the cars of one round from the race snapshot. RoundResults turns each car's raced lanes
 * into a row, sorts the rows under the race's scoring and gives equal keys a shared place.
 * RoundResultsWithoutWithdrawn drops withdrawn cars from that list and numbers the places again.
 * PodiumOf takes the top three from a raced finals, else from the overall and group standings.
 * ResultsRound picks the round the audience sees, and OrdinalText turns a place into text such as
 * 2nd.
 */
#include "round_results.h"

#include <algorithm>

#include "race_snapshot.h"

namespace velmora {

namespace {

// Per-car totals for one round, kept in the order cars first appear. Timed counts only lanes with
// a positive time, so Times and Best cover just those lanes, while Runs and Places cover every
// raced lane.
struct Tally {
  int32_t Car = 0;
  int32_t Runs = 0;
  int32_t Wins = 0;
  int32_t Timed = 0;
  CurrencySum Times;
  CurrencySum Places;
  Currency Best;
};

// The value a row is ranked by, where lower is better. AverageTime, and any value the switch does
// not name, falls through to the mean time.
Currency SortKey(const RoundResultRow& row, ScoringType scoring) {
  switch (scoring) {
    case ScoringType::Points:
      return row.AveragePlace;
    case ScoringType::CumulativeTime:
      return row.Total;
    case ScoringType::FastestTime:
      return row.Best;
    case ScoringType::AverageTime:
      break;
  }
  return row.Average;
}

}  // namespace

std::vector<RoundResultRow> RoundResults(const RaceSnapshot& snapshot, int32_t roundNumber) {
  const SnapshotRound* round = snapshot.RoundAt(roundNumber);
  if (round == nullptr)
    return {};
  std::vector<Tally> tallies;
  // Maps a car index to its tally's position, -1 until the car is first seen. Entries whose car
  // index is out of range are skipped entirely.
  std::vector<int32_t> slotOfCar(snapshot.Cars.size(), -1);
  for (const SnapshotHeat& heat : round->Heats) {
    for (const SnapshotEntry& entry : heat.Lanes) {
      if (entry.Car < 0 || static_cast<size_t>(entry.Car) >= snapshot.Cars.size())
        continue;
      int32_t& slot = slotOfCar[static_cast<size_t>(entry.Car)];
      if (slot < 0) {
        slot = static_cast<int32_t>(tallies.size());
        tallies.push_back({});
        tallies.back().Car = entry.Car;
      }
      // The tally is made before this check, so a car scheduled only in unraced heats still gets a
      // row, with HasResult false.
      if (!heat.Raced)
        continue;
      Tally& tally = tallies[static_cast<size_t>(slot)];
      ++tally.Runs;
      tally.Places.Add(Currency::FromWhole(entry.Place));
      if (entry.Place == 1)
        ++tally.Wins;
      // A zero or negative time is left out of the time figures, though its place still counts.
      // Best starts at zero, so the first positive time always replaces it.
      if (entry.Time > Currency()) {
        ++tally.Timed;
        tally.Times.Add(entry.Time);
        if (tally.Best == Currency() || entry.Time < tally.Best)
          tally.Best = entry.Time;
      }
    }
  }

  std::vector<RoundResultRow> rows;
  rows.reserve(tallies.size());
  for (const Tally& tally : tallies) {
    RoundResultRow row;
    row.Car = tally.Car;
    row.Runs = tally.Runs;
    row.Wins = tally.Wins;
    row.HasResult = tally.Runs > 0;
    row.Total = tally.Times.Total();
    // Divides by Timed, not Runs: a car timed at 3.0 and 3.2 in two of three raced lanes averages
    // 3.1.
    row.Average = tally.Times.DividedBy(tally.Timed);
    row.Best = tally.Best;
    row.AveragePlace = tally.Places.DividedBy(tally.Runs);
    rows.push_back(row);
  }
  const ScoringType scoring = snapshot.ScoringType;
  // A car that ran only untimed lanes has no time to rank by.
  const auto ranked = [scoring](const RoundResultRow& row) {
    // Under Points every car with a raced heat is ranked. Under the time scorings a zero key,
    // meaning no positive time, leaves the car unranked.
    return row.HasResult && (scoring == ScoringType::Points || SortKey(row, scoring) > Currency());
  };
  // Ranked rows come first in ascending key. Because the sort is stable, unranked rows and equal
  // keys keep their first-appearance order.
  std::stable_sort(rows.begin(), rows.end(), [&](const RoundResultRow& a, const RoundResultRow& b) {
    if (ranked(a) != ranked(b))
      return ranked(a);
    return ranked(a) && SortKey(a, scoring) < SortKey(b, scoring);
  });
  // Keys 3.1, 3.1 and 3.4 get places 1, 1 and 3: a tie copies the previous place while the index
  // keeps counting. Unranked rows never tie, so each takes its own index.
  for (size_t i = 0; i < rows.size(); ++i) {
    const bool tiedWithPrevious = i > 0 && ranked(rows[i]) && ranked(rows[i - 1]) &&
                                  SortKey(rows[i], scoring) == SortKey(rows[i - 1], scoring);
    rows[i].Place = tiedWithPrevious ? rows[i - 1].Place : static_cast<int32_t>(i) + 1;
  }
  return rows;
}

std::vector<RoundResultRow> RoundResultsWithoutWithdrawn(const RaceSnapshot& snapshot,
                                                         int32_t roundNumber) {
  std::vector<RoundResultRow> kept;
  int32_t previousPlace = 0;  // the previous kept row's place in RoundResults
  for (RoundResultRow row : RoundResults(snapshot, roundNumber)) {
    const SnapshotCar* car = snapshot.CarAt(row.Car);
    if (car != nullptr && car->Withdrawn)
      continue;
    // A row stays tied only if the kept row before it had the same original place, and places then
    // count kept rows. If the original places are 1, 2, 2 and 4 and the first 2 is withdrawn, the
    // kept rows become 1, 2 and 3.
    const bool tied = !kept.empty() && row.Place == previousPlace;
    previousPlace = row.Place;
    row.Place = tied ? kept.back().Place : static_cast<int32_t>(kept.size()) + 1;
    kept.push_back(row);
  }
  return kept;
}

int32_t ResultsRound(const RaceSnapshot& snapshot) {
  // With no round on show, this returns the round count, or 0 when there are no rounds. A round on
  // show with nothing raced yet gives the round before it, except for round 1.
  const SnapshotRound* round = snapshot.RoundAt(snapshot.OnShow.Round);
  if (round == nullptr)
    return snapshot.Rounds.empty() ? 0 : static_cast<int32_t>(snapshot.Rounds.size());
  const bool anyRaced = std::any_of(round->Heats.begin(), round->Heats.end(),
                                    [](const SnapshotHeat& heat) { return heat.Raced; });
  return anyRaced || round->Number == 1 ? round->Number : round->Number - 1;
}

namespace {

// The first three of a standings list among the cars that have results,
// placed in that order.
std::vector<PodiumPlace> TopThree(const RaceSnapshot& snapshot,
                                  const std::vector<SnapshotStanding>& standings) {
  std::vector<PodiumPlace> top;
  // Places here are positions among the kept standings, 1 to 3, so the standings' own ties are not
  // carried over.
  for (const SnapshotStanding& standing : standings) {
    if (top.size() == 3)
      break;
    const SnapshotCar* car = snapshot.CarAt(standing.Car);
    if (standing.HasResult && (car == nullptr || !car->Withdrawn))
      top.push_back({static_cast<int32_t>(top.size()) + 1, standing.Car});
  }
  return top;
}

}  // namespace

Podium PodiumOf(const RaceSnapshot& snapshot) {
  Podium podium;
  podium.Final = snapshot.FinalsRaced;
  if (podium.Final) {
    // Ties share a place, so several cars can hold 3rd and more than three cars can appear. The
    // loop stops at the first row placed after 3rd or without a result.
    for (const RoundResultRow& row : RoundResultsWithoutWithdrawn(snapshot, snapshot.FinalsRound)) {
      if (row.Place > 3 || !row.HasResult)
        break;
      podium.Overall.push_back({row.Place, row.Car});
    }
  } else {
    podium.Overall = TopThree(snapshot, snapshot.Standings);
  }
  for (const SnapshotGroup& group : snapshot.Groups)
    podium.Groups.push_back({group.Name, TopThree(snapshot, group.Standings)});
  return podium;
}

std::string OrdinalText(int32_t place) {
  // Numbers ending in 11 to 13 within each hundred take th; otherwise the last digit picks st, nd
  // or rd. So 112 is 112th and 122 is 122nd. A negative place leaves a negative remainder and gets
  // th.
  const int32_t lastTwo = place % 100;
  const char* suffix = "th";
  if (lastTwo < 11 || lastTwo > 13) {
    switch (place % 10) {
      case 1:
        suffix = "st";
        break;
      case 2:
        suffix = "nd";
        break;
      case 3:
        suffix = "rd";
        break;
      default:
        break;
    }
  }
  return std::to_string(place) + suffix;
}

}  // namespace velmora
