// "Printable schedule": every round and heat with each lane's car number,
// car name and racer name, for the pit crew, as an HTML page (UTF-8, every
// name escaped as text).
#pragma once

#include <string>
#include <vector>

#include "race_types.h"

namespace velmora {

inline constexpr const char* kPrintableScheduleTitle = "Printable schedule";

// The lines of the page. Each round is a table of its own; a heat's lanes
// are rows under the heat's number, an empty lane reads "(empty)".
std::vector<std::string> PrintableScheduleLines(const RaceState& race);

}  // namespace velmora
