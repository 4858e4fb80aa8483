/*
 * Replays heat history entries into the race in order. A discard is first checked against the
 * heat's current cars and then handed to DiscardHeat. A recording or reinstatement goes through
 * ReinstateHeat. Each entry is either counted as replayed or skipped with a text giving its time,
 * kind, heat and reason, so one refused entry does not stop the later ones.
 */
#include "history_replay.h"

#include <algorithm>

#include "heat_corrections.h"

namespace velmora {
namespace {

std::string HeatName(const HeatHistoryEntry& entry) {
  return "round " + std::to_string(entry.Round) + " heat " + std::to_string(entry.Heat);
}

// Why a discard entry does not fit the race, or empty when it does.
std::string DiscardMismatch(const RaceState& race, const HeatHistoryEntry& entry) {
  std::string missing = MissingHeatText(race, entry.Round, entry.Heat);
  if (!missing.empty())
    return missing;
  const THeat& heat =
      race.Rounds[static_cast<size_t>(entry.Round - 1)].Heats[static_cast<size_t>(entry.Heat - 1)];
  TIntArray cars = heat.LaneCars;
  // Compared over exactly LaneCount lanes, so a heat whose stored array is longer or shorter than
  // the track is judged by its lanes alone.
  cars.resize(static_cast<size_t>(std::max(race.LaneCount, 0)));
  if (cars != entry.Cars)
    return HeatName(entry) + " holds other cars than it did at " + entry.Time;
  return {};
}

}  // namespace

ReplayOutcome ReplayHistoryEntries(RaceState& race, const HeatHistory& entries, RaceRandom& random,
                                   Notifier& notifier) {
  ReplayOutcome outcome;
  for (const HeatHistoryEntry& entry : entries) {
    std::string refusal;
    if (entry.Kind == HeatHistoryKind::Discarded) {
      refusal = DiscardMismatch(race, entry);
      if (refusal.empty()) {
        const DiscardOutcome discard = DiscardHeat(race, entry.Round, entry.Heat, random, notifier);
        refusal = discard.Refusal;
      }
    } else {
      const ReinstateOutcome again = ReinstateHeat(race, entry, entry.Time, random, notifier);
      if (!again.Reinstated) {
        // A failed reinstatement with no reason of its own still gets one, so every skipped text
        // says why.
        refusal =
            again.Refusal.empty() ? HeatName(entry) + " has no time above zero" : again.Refusal;
      }
    }
    if (refusal.empty())
      ++outcome.Replayed;
    else
      outcome.Skipped.push_back(entry.Time + " " + HeatHistoryKindText(entry.Kind) + " " +
                                HeatName(entry) + ": " + refusal);
  }
  return outcome;
}

}  // namespace velmora
