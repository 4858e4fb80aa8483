// Recording heat results, placing lanes, per-car statistics and standings.
#pragma once

#include <cstdint>
#include <vector>

#include "notifier.h"
#include "race_random.h"
#include "race_types.h"

namespace velmora {

// The sentinel time used while placing lanes: 2147483647.0000.
inline constexpr Currency kSentinelTime = Currency::FromWhole(2147483647);

// What a recording did.
enum class RecordOutcome {
  kRecorded,         // the heat holds the times; places, standings and completion follow
  kNoHeat,           // there is no such heat; nothing changed
  kNoTimeAboveZero,  // refused and told: a heat without any finish would read back unraced
};

// The message of a recording in which no lane has a time above zero.
inline constexpr const char* kNoTimeAboveZeroMessage =
    "No lane has a time above zero, so the heat was not recorded.";

// Records the times of heat `heatNumber` (1-based) of the current round,
// places it, recomputes the standings and runs the completion check. A
// recording in which no lane (of the first LaneCount times) is above zero
// changes nothing and tells kNoTimeAboveZeroMessage.
RecordOutcome RecordHeatTimes(RaceState& race, const std::vector<Currency>& times,
                              int32_t heatNumber, RaceRandom& random, Notifier& notifier);

// Places the lanes of heat `heatIndex` (0-based) of the current round:
// positive times by time (equal times: lower lane first), then the lanes
// without a positive time in lane order.
void AssignPlaces(RaceState& race, int32_t heatIndex);

// Index of the first smallest time below the sentinel (0 if none).
int32_t FastestIndex(const std::vector<Currency>& times);

// Rebuilds every racer's statistics and Leaders from the raced heats alone:
// a car without a time above zero has no time figures (0), its points count
// every run it has, and its Score follows the scoring type.
void ComputeStandings(RaceState& race);

// Sorts entries lo..hi best first; entries with Score 0 (no result) go after
// every entry with a real score.
void SortLeaders(TLeaders& leaders, int32_t lo, int32_t hi);

// Sorts standings (CarIndex the 0-based racer) as SortLeaders does, the
// racers still in the race first and the withdrawn ones after them, each part
// sorted by itself, so a withdrawal moves no other racer's place.
void SortLeadersWithdrawnLast(const RaceState& race, TLeaders& leaders);

}  // namespace velmora
