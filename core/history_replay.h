// Bringing back the latest entries of a heat history into a race copied a
// moment before them: restoring after a crash replays what the copy had not
// caught up with, so no recorded heat is lost.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "heat_history.h"
#include "notifier.h"
#include "race_random.h"
#include "race_types.h"

namespace velmora {

struct ReplayOutcome {
  size_t Replayed = 0;
  // One text per entry left out, naming its heat and why.
  std::vector<std::string> Skipped;
};

// Applies the entries in order: a recording or a reinstatement records its
// times into its heat again, a discard takes the heat's result back. An
// entry whose heat is no longer in the race or holds other cars than it did
// then, or a discard of a heat that is not raced, changes nothing and is
// skipped. The heat on show stays where it is.
ReplayOutcome ReplayHistoryEntries(RaceState& race, const HeatHistory& entries, RaceRandom& random,
                                   Notifier& notifier);

}  // namespace velmora
