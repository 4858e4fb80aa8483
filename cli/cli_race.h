// Loading a race file the way the main window's Load does, for the commands
// that read one.
#pragma once

#include <string>
#include <vector>

#include "heat_history.h"
#include "race_random.h"
#include "race_types.h"

namespace velmora::cli {

// Loads `path` into `race` with no displays; messages are printed. Throws
// FileError when the file cannot be loaded.
void LoadRaceFile(const std::string& path, RaceState& race, RaceRandom& random);

// Saves the race to `target` (".vsr" appended as SaveRace does) and keeps its
// heat history beside it, as the windows do: `added` is appended to the
// journal of `input` when the race goes back into its own file; otherwise
// the journal of `input` with `added` after it becomes the target's journal.
// The history is written first, so a result is never in a race file whose
// history lacks it. Throws FileError.
void SaveRaceWithHistory(const RaceState& race, const std::string& input, const std::string& target,
                         const std::vector<HeatHistoryEntry>& added);

}  // namespace velmora::cli
