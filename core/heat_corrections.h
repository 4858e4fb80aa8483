// Taking a heat's result back, and recording a heat other than the one on
// show: what the Race day menu and velmora-cli discard do.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "notifier.h"
#include "race_module.h"
#include "race_random.h"
#include "race_types.h"

namespace velmora {

// Why round `round` heat `heat` (1-based) is not a heat of the race, as
// "round 3 does not exist: the race has 2 round(s)"; empty when it is one.
std::string MissingHeatText(const RaceState& race, int32_t round, int32_t heat);

struct DiscardOutcome {
  bool Discarded = false;
  std::string Refusal;  // why nothing changed, when not discarded
  // The heat as it was: its cars and the times taken back (LaneCount each).
  TIntArray Cars;
  std::vector<Currency> Times;
  // The appended rounds removed, numbered as before the removal.
  std::vector<int32_t> RemovedRounds;
};

// Returns a raced heat to not raced: its times become 0 and its places go,
// the standings are computed again, and the rounds the race appended itself
// after the heat's round that hold no raced heat are removed (they come back
// when the race is complete again). A heat on show in a removed round moves
// to the discarded heat. A heat that does not exist or is not raced changes
// nothing and gives the refusal.
DiscardOutcome DiscardHeat(RaceState& race, int32_t round, int32_t heat, RaceRandom& random,
                           Notifier& notifier);

// Records `times` into round `round` heat `heat` as RecordHeatTimes records
// the heat on show, and leaves the heat on show where it was. kNoHeat when
// there is no such heat.
RecordOutcome RecordHeatAt(RaceState& race, int32_t round, int32_t heat,
                           const std::vector<Currency>& times, RaceRandom& random,
                           Notifier& notifier);

}  // namespace velmora
