/*
 * Separates the rounds a race was created with from the rounds it appended later, removes appended
 * rounds that hold no raced heat, and keeps the round and heat on show inside the rounds that are
 * left. CreatedRoundCount and HoldsRacedHeat decide what RemoveUnracedAppendedRounds removes. That
 * function then renumbers CurrentRound and ends with KeepHeatOnShowValid, which also sets
 * TotalHeats from the round on show. Each of them counts only the rounds within both Rounds.size()
 * and RoundCount.
 */
#include "appended_rounds.h"

#include <algorithm>
#include <limits>

namespace velmora {

int32_t CreatedRoundCount(const RaceState& race) {
  // Rounds in use are the smaller of the vector size and RoundCount, with a negative RoundCount
  // counted as 0, so a RoundCount above the vector size never indexes past it.
  const int32_t inUse =
      static_cast<int32_t>(std::min<size_t>(race.Rounds.size(), std::max(race.RoundCount, 0)));
  int32_t created = 1;
  if (race.RaceType != RaceType::Imported && (race.GroupsMethod == GroupsMethod::Finals ||
                                              race.GroupsMethod == GroupsMethod::NoIntergroup)) {
    // One created round per group name: three names give 3 created rounds. With no names it is
    // still 1.
    created =
        std::max<int32_t>(1, static_cast<int32_t>(std::min<size_t>(
                                 race.GroupNames.size(), std::numeric_limits<int32_t>::max())));
  }
  return std::min(created, inUse);
}

bool HoldsRacedHeat(const THeats& round) {
  for (int32_t h = 0; h < HeatCount(round); ++h) {
    if (round.Heats[static_cast<size_t>(h)].Raced)
      return true;
  }
  return false;
}

std::vector<int32_t> RemoveUnracedAppendedRounds(RaceState& race, int32_t afterRound) {
  std::vector<int32_t> removed;
  const int32_t inUse =
      static_cast<int32_t>(std::min<size_t>(race.Rounds.size(), std::max(race.RoundCount, 0)));
  // Rounds up to afterRound, and every created round, are never candidates. With 2 created rounds,
  // afterRound 1 and 5 rounds in use, rounds 3 to 5 are checked.
  const int32_t first = std::max(afterRound, CreatedRoundCount(race)) + 1;
  for (int32_t r = first; r <= inUse; ++r) {
    if (!HoldsRacedHeat(race.Rounds[static_cast<size_t>(r - 1)]))
      removed.push_back(r);
  }
  if (removed.empty())
    return removed;

  const int32_t shown = race.CurrentRound;
  const bool shownRemoved = std::find(removed.begin(), removed.end(), shown) != removed.end();
  // Removed from the back, so the numbers still to remove stay right.
  for (auto it = removed.rbegin(); it != removed.rend(); ++it)
    race.Rounds.erase(race.Rounds.begin() + (*it - 1));
  race.RoundCount = inUse - static_cast<int32_t>(removed.size());
  if (shownRemoved) {
    // The removed round on show is replaced by round afterRound, clamped to the rounds left, with
    // its heat reset to 1.
    race.CurrentRound = std::clamp(afterRound, 1, std::max(race.RoundCount, 1));
    race.CurrentHeat = 1;
  } else {
    // A kept round on show moves down by the number of removed rounds before it: round 5 with
    // rounds 3 and 4 removed becomes round 3.
    const auto before =
        std::count_if(removed.begin(), removed.end(), [shown](int32_t r) { return r < shown; });
    race.CurrentRound = shown - static_cast<int32_t>(before);
  }
  // Needed even when nothing on show moved, because TotalHeats must match the round now on show.
  KeepHeatOnShowValid(race);
  return removed;
}

void KeepHeatOnShowValid(RaceState& race) {
  const int32_t rounds =
      static_cast<int32_t>(std::min<size_t>(race.Rounds.size(), std::max(race.RoundCount, 0)));
  if (rounds == 0) {
    race.CurrentRound = 0;
    race.CurrentHeat = 0;
    race.TotalHeats = 0;
    return;
  }
  race.CurrentRound = std::clamp(race.CurrentRound, 1, rounds);
  race.TotalHeats = HeatCount(race.Rounds[static_cast<size_t>(race.CurrentRound - 1)]);
  race.CurrentHeat = std::clamp(race.CurrentHeat, 1, std::max(race.TotalHeats, 1));
}

}  // namespace velmora
