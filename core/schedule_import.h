// A race schedule file's lines made into one round, as race creation imports
// it. The storage library reads the file (ReadScheduleLines) and the core
// parses its lines here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "notifier.h"
#include "race_types.h"
#include "text_lines.h"

namespace velmora {

// The file's lane count above this is refused like a lane count of 0: no
// track has that many lanes.
inline constexpr int32_t kMaxScheduleLanes = 1000;
// A heat keeps the entries of this many lanes at most, the widest track;
// fitting to a race cuts every heat to the race's lanes anyway.
inline constexpr int32_t kScheduleLanesKept = 8;

// The round a schedule file's lines describe: line 1 "KEY:lanes", then one
// heat per line, each with min(lanes, kScheduleLanesKept) entries. An invalid
// lane count informs "Invalid Race Schedule File" and gives a round without
// real heats.
THeats ScheduleFromLines(const TextLines& lines, Notifier& notifier);

// Makes every real heat of an imported round exactly `laneCount` lanes wide
// (missing lanes empty, extra lanes dropped) and empties every lane whose
// entry is not a racer of the race (below 0 or above racerCount). Returns
// the first such entry in heat and lane order, if any.
std::optional<int32_t> FitScheduleToRace(THeats& round, int32_t laneCount, int32_t racerCount);

// "Schedule names racer N but the race has M racers".
std::string ScheduleRacerMessage(int32_t entry, int32_t racerCount);

}  // namespace velmora
