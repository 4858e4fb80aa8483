/*
 * Moves the race's current round and heat: one heat forward or back, to a chosen round, or to the
 * next heat still to race. Round heat counts are read through RoundAt, or with the index bounded
 * by both RoundCount and the Rounds list. TotalHeats is refreshed whenever the round changes, so
 * later steps compare against the round on show.
 */
#include "race_navigation.h"

#include <algorithm>

namespace velmora {

namespace {

// Zero for a number outside the race, so callers never read a round that is not there.
int32_t HeatCountOf(const RaceState& race, int32_t roundNumber) {
  const THeats* round = RoundAt(race, roundNumber);
  return round == nullptr ? 0 : HeatCount(*round);
}

}  // namespace

void NextHeat(RaceState& race) {
  if (race.CurrentHeat < race.TotalHeats) {
    ++race.CurrentHeat;
  } else if (race.CurrentHeat == race.TotalHeats && race.CurrentRound < race.RoundCount) {
    ++race.CurrentRound;
    race.CurrentHeat = 1;
    race.TotalHeats = HeatCountOf(race, race.CurrentRound);
  }
}

void PreviousHeat(RaceState& race) {
  if (race.CurrentHeat > 1) {
    --race.CurrentHeat;
  } else if (race.CurrentHeat == 1 && race.CurrentRound > 1) {
    --race.CurrentRound;
    // TotalHeats is set before CurrentHeat because the heat taken is the last one of the newly
    // shown round.
    race.TotalHeats = HeatCountOf(race, race.CurrentRound);
    race.CurrentHeat = race.TotalHeats;
  }
}

bool ChooseRound(RaceState& race, int index) {
  if (index < 0 || index >= race.RoundCount || RoundAt(race, index + 1) == nullptr)
    return false;
  race.CurrentRound = index + 1;
  const int32_t heats = HeatCountOf(race, race.CurrentRound);
  race.TotalHeats = heats == 0 ? 1 : heats;
  race.CurrentHeat = 1;
  return true;
}

namespace {

bool IsOpen(const RaceState& race, const THeat& heat) {
  if (heat.Raced)
    return false;
  // Only lanes within LaneCount count; a heat whose lanes all hold 0 (empty) is not open.
  const size_t lanes =
      std::min(heat.LaneCars.size(), static_cast<size_t>(std::max(race.LaneCount, 0)));
  for (size_t k = 0; k < lanes; ++k) {
    if (heat.LaneCars[k] > 0)
      return true;
  }
  return false;
}

}  // namespace

std::optional<HeatPlace> NextOpenHeat(const RaceState& race) {
  const int32_t rounds =
      static_cast<int32_t>(std::min<size_t>(race.Rounds.size(), std::max(race.RoundCount, 0)));
  if (rounds == 0)
    return std::nullopt;
  // Every heat once, starting after the heat on show and coming round to it.
  const int32_t startRound = std::clamp(race.CurrentRound, 1, rounds);
  const int32_t startHeat = std::max(race.CurrentHeat, 0);
  // Runs rounds + 1 steps. For 3 rounds with round 2 heat 4 on show, step 0 reads round 2 from
  // heat 5, steps 1 and 2 read rounds 3 and 1, and step 3 reads round 2 heats 1 to 4. With
  // CurrentHeat 0, step 0 covers the whole round and the last step none.
  for (int32_t step = 0; step <= rounds; ++step) {
    const int32_t r = (startRound - 1 + step) % rounds + 1;
    const THeats& round = race.Rounds[static_cast<size_t>(r - 1)];
    const int32_t heats = HeatCount(round);
    int32_t from = 1;
    int32_t to = heats;
    if (step == 0)
      from = startHeat + 1;
    if (step == rounds)
      to = std::min(startHeat, heats);
    for (int32_t h = std::max(from, 1); h <= to; ++h) {
      if (IsOpen(race, round.Heats[static_cast<size_t>(h - 1)]))
        return HeatPlace{r, h};
    }
  }
  return std::nullopt;
}

bool GoToNextOpenHeat(RaceState& race) {
  const std::optional<HeatPlace> next = NextOpenHeat(race);
  if (!next)
    return false;
  race.CurrentRound = next->Round;
  // An open heat was found in this round, so its count is at least 1 and needs no fallback.
  race.TotalHeats = HeatCount(race.Rounds[static_cast<size_t>(next->Round - 1)]);
  race.CurrentHeat = next->Heat;
  return true;
}

}  // namespace velmora
