// What the audience scenes rank: the cars of one round by what they did in
// that round alone ("Round results", the order of a raced finals) and the
// podium.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "currency.h"

namespace velmora {

struct RaceSnapshot;

struct RoundResultRow {
  int32_t Place = 0;  // 1-based; equal results share a place (1, 1, 3)
  int32_t Car = 0;    // 0-based index into the snapshot's Cars
  int32_t Runs = 0;   // raced heats of the round the car ran in
  int32_t Wins = 0;
  Currency Average;  // mean of the car's positive times in the round
  Currency Best;     // its fastest positive time
  Currency Total;    // the sum of its positive times
  Currency AveragePlace;
  bool HasResult = false;  // at least one raced heat
};

// Every car scheduled in round `roundNumber` (1-based), best first under the
// race's scoring: average time, average place, total time or best time.
// Cars without a result come last in the order they first appear; equal
// results keep that order too.
std::vector<RoundResultRow> RoundResults(const RaceSnapshot& snapshot, int32_t roundNumber);

// RoundResults without the withdrawn racers, placed again among the others
// (equal results still share a place), so nobody ranks behind a racer who
// has left.
std::vector<RoundResultRow> RoundResultsWithoutWithdrawn(const RaceSnapshot& snapshot,
                                                         int32_t roundNumber);

// The round whose results the audience sees: the round on show, or the one
// before it while the round on show has no raced heat yet; 0 for none.
int32_t ResultsRound(const RaceSnapshot& snapshot);

struct PodiumPlace {
  int32_t Place = 0;
  int32_t Car = 0;
};

struct PodiumGroup {
  std::string Name;
  std::vector<PodiumPlace> Places;  // at most three
};

// The first three overall and of each group: from the last raced finals
// once there is one (Final true), else from the standings of the cars that
// have results so far. Withdrawn racers are never on it.
struct Podium {
  bool Final = false;
  std::vector<PodiumPlace> Overall;
  std::vector<PodiumGroup> Groups;
};
Podium PodiumOf(const RaceSnapshot& snapshot);

// 1st, 2nd, 3rd, 4th ... 11th, 12th, 13th ... 21st.
std::string OrdinalText(int32_t place);

}  // namespace velmora
