// The rounds a race was created with, and the rounds it appended to itself
// afterwards (tie-breakers, finals), which changes of the schedule may take
// back.
#pragma once

#include <cstdint>
#include <vector>

#include "race_types.h"

namespace velmora {

// The number of rounds the race was created with, within RoundCount: one
// round per group when groups race apart or send their best to a final (a
// generated schedule), else one. Every round after them was appended.
int32_t CreatedRoundCount(const RaceState& race);

// True when a real heat of the round is raced.
bool HoldsRacedHeat(const THeats& round);

// Removes every round the race appended itself after round `afterRound`
// (1-based) that holds no raced heat; the race appends them again once it is
// complete. The heat on show stays on its round where that round is kept,
// else moves to heat 1 of round `afterRound`. Returns the 1-based numbers
// (before the removal) of the rounds removed.
std::vector<int32_t> RemoveUnracedAppendedRounds(RaceState& race, int32_t afterRound);

// Brings CurrentRound, TotalHeats and CurrentHeat back within the race after
// its rounds or heats changed: the round within 1..RoundCount, TotalHeats
// its heat count, the heat within 1..TotalHeats. An empty race keeps zeros.
void KeepHeatOnShowValid(RaceState& race);

}  // namespace velmora
