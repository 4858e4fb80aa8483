/*
 * Builds one round of heats from a list of entries, where each entry is a car number and 0 is an
 * empty lane. Each generator first sizes the round with RotationHeats or StearnsHeats. When that
 * count is 0, the lane count is below 1, or it exceeds kMaxRoundHeats, the generator returns only
 * the spare heat. Otherwise it fills EmptyRound's zeroed heats lane by lane. Lane rotation then
 * swaps entries at random within each lane, Perfect N tries every swap within a lane in order, and
 * Stearns keeps its fixed pattern.
 */
#include "race_generation.h"

#include <algorithm>
#include <utility>

namespace velmora {
namespace {

// A round of `heatCount` real heats of `laneCount` empty lanes, plus the
// spare heat.
THeats EmptyRound(int32_t heatCount, int32_t laneCount) {
  THeats round;
  size_t lanes = static_cast<size_t>(std::max(laneCount, 0));
  // Negative counts act as 0. Only the real heats get their zeroed lanes and times. The one extra
  // heat keeps empty lists, because that is the spare heat the invariant check expects to find
  // empty.
  round.Heats.resize(static_cast<size_t>(std::max(heatCount, 0)) + 1);
  for (int32_t h = 0; h < heatCount; ++h) {
    round.Heats[static_cast<size_t>(h)].LaneCars.assign(lanes, 0);
    round.Heats[static_cast<size_t>(h)].Times.assign(lanes, Currency());
  }
  return round;
}

bool HeatContains(const THeat& heat, int32_t value) {
  return ListContains(heat.LaneCars, value);
}

}  // namespace

int64_t RotationHeats(int64_t entries, int64_t runs) {
  if (runs < 1 || entries < 1)
    return 0;
  // Both come from 32-bit counts, so the product fits.
  return runs * entries;
}

int64_t StearnsHeats(int64_t entries, int64_t runs) {
  if (runs < 1 || entries < 2)
    return 0;
  // Example: 5 entries and 2 runs give 4 * 2 + 2 = 10 heats.
  return (entries - 1) * runs + 2;
}

std::string RoundTooLargeMessage(int64_t heats) {
  return "A round can have at most " + std::to_string(kMaxRoundHeats) +
         " heats; this round would have " + std::to_string(heats) + ". Choose fewer runs.";
}

bool ListContains(const TIntArray& list, int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

TIntArray AllRacersList(int32_t count, int32_t laneCount) {
  TIntArray list;
  for (int32_t i = 1; i <= count; ++i)
    list.push_back(i);
  // Padding with 0 lets a field smaller than the lane count still fill every lane; 3 racers on 4
  // lanes give 1, 2, 3, 0.
  while (static_cast<int32_t>(list.size()) < laneCount)
    list.push_back(0);
  return list;
}

THeats GenerateLaneRotation(TIntArray entries, int32_t laneCount, int32_t runs,
                            RaceRandom& random) {
  const int32_t m = static_cast<int32_t>(entries.size());
  const int64_t planned = RotationHeats(m, runs);
  // Refusing a planned count above kMaxRoundHeats also keeps runs * m below within 32-bit range.
  if (planned == 0 || laneCount < 1 || planned > kMaxRoundHeats)
    return EmptyRound(0, laneCount);
  const int32_t n = runs * m;
  THeats round = EmptyRound(n, laneCount);
  auto& heats = round.Heats;

  // Lane L starts at entry L and wraps to entry 0. With 4 entries and 3 lanes, the heats take
  // entries 0,1,2 then 1,2,3 then 2,3,0 then 3,0,1.
  for (int32_t lane = 0; lane < laneCount; ++lane) {
    int32_t j = lane;
    for (int32_t h = 0; h < n; ++h) {
      if (j > m - 1)
        j = 0;
      heats[h].LaneCars[lane] = entries[j];
      ++j;
    }
  }

  // Random exchanges within each lane; one draw for every lane and heat.
  // The partner is drawn below `last`, so the last heat is never a partner.
  const int32_t last = n - 1;
  for (int32_t lane = 0; lane < laneCount; ++lane) {
    for (int32_t h = 0; h <= last; ++h) {
      int32_t r = random.RandomDraw(last);
      int32_t& x = heats[h].LaneCars[lane];
      int32_t& y = heats[r].LaneCars[lane];
      // An exchange is skipped when either value is already elsewhere in the heat it would move
      // to. This also skips r equal to h, since x is then in heats[r].
      if (HeatContains(heats[r], x) || HeatContains(heats[h], y))
        continue;
      std::swap(x, y);
    }
  }
  return round;
}

THeats GenerateStearns(TIntArray entries, int32_t laneCount, int32_t runs) {
  const int32_t m = static_cast<int32_t>(entries.size());
  // The pattern wraps to the second entry, so it needs at least two.
  const int64_t planned = StearnsHeats(m, runs);
  if (planned == 0 || laneCount < 1 || planned > kMaxRoundHeats)
    return EmptyRound(0, laneCount);
  const int32_t k = (m - 1) * runs + 2;
  THeats round = EmptyRound(k, laneCount);
  for (int32_t lane = 0; lane < laneCount; ++lane) {
    // Each lane starts two entries further down and wraps to entry 1, not 0, so entry 0 appears
    // only where lane 0 begins. With 5 entries and 1 run (6 heats), lane 0 takes entries
    // 0,1,2,3,4,1 and lane 1 takes 2,3,4,1,2,3.
    int32_t j = 2 * lane;
    for (int32_t h = 0; h < k; ++h) {
      if (j > m - 1)
        j = 1;
      round.Heats[h].LaneCars[lane] = entries[j];
      ++j;
    }
  }
  return round;
}

THeats GeneratePerfectN(TIntArray entries, int32_t laneCount, int32_t runs) {
  const int32_t m = static_cast<int32_t>(entries.size());
  const int64_t planned = RotationHeats(m, runs);
  if (planned == 0 || laneCount < 1 || planned > kMaxRoundHeats)
    return EmptyRound(0, laneCount);
  const int32_t n = runs * m;
  THeats round = EmptyRound(n, laneCount);
  auto& heats = round.Heats;

  for (int32_t lane = 0; lane < laneCount; ++lane) {
    int32_t j = lane;
    for (int32_t h = 0; h < n; ++h) {
      if (j > m - 1)
        j = 0;
      // A racer already in this heat leaves the lane empty instead.
      heats[h].LaneCars[lane] = HeatContains(heats[h], entries[j]) ? 0 : entries[j];
      ++j;
    }
  }

  // Heat i is compared with heat i-1 and heat i+1, but never with heat n-1; the loops below never
  // exchange into heat n-1 either.
  auto inAdjacentHeat = [&heats, n](int32_t value, int32_t i) {
    return (i > 0 && HeatContains(heats[i - 1], value)) ||
           (i < n - 2 && HeatContains(heats[i + 1], value));
  };

  const int32_t last = n - 1;
  for (int32_t lane = 0; lane < laneCount; ++lane) {
    // Exchanges take effect at once, so each later pair is judged against the heats as already
    // changed. Because 0 counts as a value, a heat that already holds an empty lane refuses to
    // take another 0.
    for (int32_t j = 0; j < last; ++j) {
      for (int32_t k = 0; k < last; ++k) {
        int32_t x = heats[j].LaneCars[lane];
        int32_t y = heats[k].LaneCars[lane];
        if (!HeatContains(heats[k], x) && !HeatContains(heats[j], y) && !inAdjacentHeat(x, k) &&
            !inAdjacentHeat(y, j)) {
          heats[j].LaneCars[lane] = y;
          heats[k].LaneCars[lane] = x;
        }
      }
    }
  }
  return round;
}

std::string PerfectNTooLargeMessage(int64_t heats) {
  return "Perfect N can make at most " + std::to_string(kMaxPerfectNHeats) +
         " heats in a round; this round would have " + std::to_string(heats) +
         ". Choose Lane Rotation or Stearns for a field this large.";
}

}  // namespace velmora
