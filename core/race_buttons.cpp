/*
 * Works out which race buttons are enabled from their previous state, an event and two facts taken
 * from the race. Each event sets only the buttons it concerns, and the rest carry over unchanged.
 * A race without rounds then forces the heat, Start and manual entry buttons off.
 */
#include "race_buttons.h"

namespace velmora {

RaceButtonFacts ButtonFactsOf(const RaceState& race) {
  // WithoutRounds needs lanes as well, so a race with neither lanes nor rounds has both facts
  // false.
  return {race.RoundCount > 0, race.LaneCount > 0 && race.RoundCount <= 0};
}

RaceButtons UpdateRaceButtons(RaceButtons buttons, RaceButtonEvent event,
                              const RaceButtonFacts& facts) {
  switch (event) {
    case RaceButtonEvent::kRaceShown:
      buttons.Heat = facts.HasRounds;
      buttons.StartStop = facts.HasRounds;
      buttons.ManualEntry = facts.HasRounds;
      break;
    case RaceButtonEvent::kRefreshed:
      break;
    case RaceButtonEvent::kHeatMoved:
      buttons.Heat = true;
      break;
    case RaceButtonEvent::kTimerStarted:
      buttons.Heat = false;
      buttons.NewRace = false;
      buttons.ManualEntry = false;
      break;
    case RaceButtonEvent::kTimerStopped:
      buttons.NewRace = true;
      // Stop leaves StartStop as it was; only kRaceShown sets it from the facts.
      if (!facts.WithoutRounds) {
        buttons.Heat = true;
        buttons.ManualEntry = true;
      }
      break;
    case RaceButtonEvent::kWaitEnded:
      if (!facts.WithoutRounds) {
        buttons.Heat = true;
        buttons.ManualEntry = true;
      }
      break;
  }
  // Every refresh ends with this: a race without rounds has nothing to race.
  if (facts.WithoutRounds) {
    buttons.Heat = false;
    buttons.StartStop = false;
    buttons.ManualEntry = false;
  }
  return buttons;
}

}  // namespace velmora
