// Moving the heat on show, as the main window's Next and Previous buttons and
// its Rounds list do. Every step is bounded by RoundCount and the rounds' heat
// counts, so the empty state (no race yet, or a race left without rounds)
// moves nowhere and reads no round.
#pragma once

#include <cstdint>
#include <optional>

#include "race_types.h"

namespace velmora {

// The next heat of the round, else heat 1 of the next round; at the last heat
// of the last round nothing changes.
void NextHeat(RaceState& race);

// The previous heat of the round, else the last heat of the previous round.
void PreviousHeat(RaceState& race);

// Heat 1 of the round at a 0-based list index; TotalHeats is the round's heat
// count, or 1 for a round without heats. An index that is not a round of the
// race changes nothing and gives false.
bool ChooseRound(RaceState& race, int index);

// A heat by its 1-based round and heat numbers.
struct HeatPlace {
  int32_t Round = 0;
  int32_t Heat = 0;
  bool operator==(const HeatPlace&) const = default;
};

// The next heat not raced that holds a car, looking on from the heat on show
// through the later rounds and then from round 1 up to the heat on show
// itself; nothing when every such heat is raced.
std::optional<HeatPlace> NextOpenHeat(const RaceState& race);

// Shows NextOpenHeat, as choosing its round and stepping to it would; false
// and nothing changed when there is none.
bool GoToNextOpenHeat(RaceState& race);

}  // namespace velmora
