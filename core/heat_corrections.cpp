/*
 * Takes back a raced heat's result, and records times into any heat, while keeping the round and
 * heat on show valid. MissingHeatText is the shared range check that each entry point runs first,
 * and Rounds and Heats are indexed only after it returns empty. DiscardHeat clears the heat and
 * drops the unraced appended rounds after it, then computes the standings and checks completion.
 * RecordHeatAt points the heat on show at the target so that RecordHeatTimes works on it, then
 * restores what was shown.
 */
#include "heat_corrections.h"

#include <algorithm>

#include "appended_rounds.h"
#include "race_completion.h"

namespace velmora {

std::string MissingHeatText(const RaceState& race, int32_t round, int32_t heat) {
  const THeats* found = RoundAt(race, round);
  if (found == nullptr) {
    return "round " + std::to_string(round) + " does not exist: the race has " +
           std::to_string(std::max(race.RoundCount, 0)) + " round(s)";
  }
  const int32_t heats = HeatCount(*found);
  // The heat is checked only once the round exists, so a bad round reports the round, never the
  // heat.
  if (heat < 1 || heat > heats) {
    return "heat " + std::to_string(heat) + " does not exist: round " + std::to_string(round) +
           " has " + std::to_string(heats) + " heat(s)";
  }
  return {};
}

DiscardOutcome DiscardHeat(RaceState& race, int32_t round, int32_t heat, RaceRandom& random,
                           Notifier& notifier) {
  DiscardOutcome outcome;
  outcome.Refusal = MissingHeatText(race, round, heat);
  if (!outcome.Refusal.empty())
    return outcome;
  THeat& target = race.Rounds[static_cast<size_t>(round - 1)].Heats[static_cast<size_t>(heat - 1)];
  if (!target.Raced) {
    outcome.Refusal = "round " + std::to_string(round) + " heat " + std::to_string(heat) +
                      " is not raced: there is no result to discard";
    return outcome;
  }
  // A negative LaneCount counts as no lanes.
  const size_t lanes = static_cast<size_t>(std::max(race.LaneCount, 0));
  // The copies are cut or padded to LaneCount, so the outcome holds exactly one car and one time
  // per lane.
  outcome.Cars = target.LaneCars;
  outcome.Cars.resize(lanes);
  outcome.Times = target.Times;
  outcome.Times.resize(lanes);

  // Zeroing every lane's time and clearing places makes the heat read as never raced.
  target.Times.assign(lanes, Currency());
  target.Places.clear();
  target.Raced = false;

  const int32_t shownRound = race.CurrentRound;
  // Passing the heat's round as afterRound means only appended rounds after it can go; the
  // discarded heat's own round always stays.
  outcome.RemovedRounds = RemoveUnracedAppendedRounds(race, round);
  // When the round on show was removed, RemoveUnracedAppendedRounds moved the display to heat 1 of
  // this round; this moves it on to the discarded heat itself.
  if (std::find(outcome.RemovedRounds.begin(), outcome.RemovedRounds.end(), shownRound) !=
      outcome.RemovedRounds.end()) {
    race.CurrentRound = round;
    race.CurrentHeat = heat;
  }
  KeepHeatOnShowValid(race);
  ComputeStandings(race);
  // A discarded heat without any car holds nothing up: the race may be
  // complete without it.
  CheckRaceComplete(race, random, notifier);
  outcome.Discarded = true;
  return outcome;
}

RecordOutcome RecordHeatAt(RaceState& race, int32_t round, int32_t heat,
                           const std::vector<Currency>& times, RaceRandom& random,
                           Notifier& notifier) {
  if (!MissingHeatText(race, round, heat).empty())
    return RecordOutcome::kNoHeat;
  // The heat on show is saved so it can be put back after the recording.
  const int32_t shownRound = race.CurrentRound;
  const int32_t shownHeat = race.CurrentHeat;
  const int32_t shownTotal = race.TotalHeats;
  race.CurrentRound = round;
  // RecordHeatTimes is given the round on show, so CurrentRound, TotalHeats and CurrentHeat are
  // set to the target first.
  race.TotalHeats = HeatCount(race.Rounds[static_cast<size_t>(round - 1)]);
  race.CurrentHeat = heat;
  const RecordOutcome outcome = RecordHeatTimes(race, times, heat, random, notifier);
  // Recording only ever appends rounds, so the heat on show is still there.
  race.CurrentRound = shownRound;
  race.CurrentHeat = shownHeat;
  race.TotalHeats = shownTotal;
  // Restoring the saved values may leave TotalHeats stale if the recording changed that round, so
  // it is recomputed here.
  KeepHeatOnShowValid(race);
  return outcome;
}

}  // namespace velmora
