#include "race_navigation.h"

namespace velmora {

namespace {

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

std::string RoundCaption(int32_t roundNumber, const std::string& name) {
  std::string caption = "Round " + std::to_string(roundNumber);
  if (!name.empty())
    caption += " (" + name + ")";
  return caption;
}

}  // namespace velmora
