// Which of the main window's race buttons can be clicked: the rules in one
// place, as a function of the buttons before an event, the event and the
// race. The window applies the result to its controls.
#pragma once

#include "race_types.h"

namespace velmora {

// The enabled state of the buttons that follow the race. `Heat` is the
// Previous and Next buttons and the Rounds list together.
struct RaceButtons {
  bool Heat = true;
  bool StartStop = false;
  bool ManualEntry = false;
  bool NewRace = true;
  bool operator==(const RaceButtons&) const = default;
};

enum class RaceButtonEvent {
  kRaceShown,     // a race created or loaded, or another round chosen
  kRefreshed,     // the displays refreshed
  kHeatMoved,     // Next or Previous moved the heat on show
  kTimerStarted,  // Start succeeded
  kTimerStopped,  // Stop
  kWaitEnded,     // a timer line ended the wait for the heat
};

// What the race says about the buttons.
struct RaceButtonFacts {
  bool HasRounds = false;      // RoundCount > 0
  bool WithoutRounds = false;  // a race with lanes but no rounds (a failed group size check)
};
RaceButtonFacts ButtonFactsOf(const RaceState& race);

// The buttons after `event`. A race without rounds keeps the heat, Start and
// manual entry buttons off whatever happens; a running heat keeps the heat
// buttons, manual entry and New Race off until its line or Stop; New Race
// comes back only with Stop.
RaceButtons UpdateRaceButtons(RaceButtons buttons, RaceButtonEvent event,
                              const RaceButtonFacts& facts);

}  // namespace velmora
