// The rounds a finished race adds to itself: tie-breakers and finals.
#pragma once

#include <cstdint>

#include "notifier.h"
#include "race_random.h"
#include "race_types.h"

namespace velmora {

// How many cars of each group the finals take ("Top 3 in each group
// progress to finals").
inline constexpr int32_t kFinalistsPerGroup = 3;

// True when the race has at least one real heat with a car and every such
// heat of every round is raced. A heat without any car cannot be raced and
// holds nothing up.
bool IsRaceComplete(const RaceState& race);

// Appends a "Tie Breakers" round when the race is complete and cars are
// tied; otherwise, under the finals method, a "Finals" round unless the race
// already has one (once the finals are raced and settled, the race is over).
void CheckRaceComplete(RaceState& race, RaceRandom& random, Notifier& notifier);

// Appends a "Tie Breakers" round for cars sharing an AverageTime above zero
// (a car without a finish has no result to tie with; a withdrawn car races no
// more); true when it appended one.
bool AddTieBreakers(RaceState& race, Notifier& notifier);

// The "Finals" round of the best `perGroup` cars of each group, withdrawn
// cars left out.
THeats BuildFinals(const RaceState& race, int32_t perGroup, RaceRandom& random, Notifier& notifier);

}  // namespace velmora
