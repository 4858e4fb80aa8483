// The schedule generators: each turns an entry list into one round of heats,
// the real heats followed by the spare heat.
#pragma once

#include <cstdint>

#include "race_random.h"
#include "race_types.h"

namespace velmora {

// Each entry once in every lane per run, then shuffled by random exchanges
// within each lane.
THeats GenerateLaneRotation(TIntArray entries, int32_t laneCount, int32_t runs, RaceRandom& random);
// A fixed staggered pattern: each lane starts two entries further down.
THeats GenerateStearns(TIntArray entries, int32_t laneCount, int32_t runs);
// The rotation without duplicates, then improved by every exchange within a
// lane that neither doubles a racer in a heat nor puts it in adjacent heats.
THeats GeneratePerfectN(TIntArray entries, int32_t laneCount, int32_t runs);

// Perfect N tries every pair of heats in every lane, so its time grows with
// the square of the heats: 4,000 take seconds, 100,000 would take most of an
// hour. Its callers refuse rounds of more heats than this.
inline constexpr int64_t kMaxPerfectNHeats = 5000;
// The message of a Perfect N round that would be too large.
std::string PerfectNTooLargeMessage(int64_t heats);

// The real heats a generator makes of `entries` entries and `runs` runs,
// without overflow; 0 when it makes none from them (no runs, no entries,
// Stearns with fewer than two).
int64_t RotationHeats(int64_t entries, int64_t runs);  // lane rotation and Perfect N
int64_t StearnsHeats(int64_t entries, int64_t runs);

// No generator makes a round of more heats than this: far beyond any real
// race, small enough that its race file stays well within what the reader
// takes (8 lanes of 100,000 heats are some 30 MB), and it keeps the heat
// count from overflowing. Beyond it a generator gives only the spare heat,
// so race creation refuses such a round first.
inline constexpr int64_t kMaxRoundHeats = 100000;
// The message of a round that would have more heats than that.
std::string RoundTooLargeMessage(int64_t heats);

bool ListContains(const TIntArray& list, int32_t value);

// 1..count followed by zeros up to laneCount entries.
TIntArray AllRacersList(int32_t count, int32_t laneCount);

}  // namespace velmora
