// Velmora's reader of race schedule files.
#pragma once

#include <string>

#include "notifier.h"
#include "race_types.h"
#include "text_lines.h"

namespace velmora {

// The lines of a schedule file (CR LF, LF or CR), as race creation imports
// them. Throws FileError naming the file when it cannot be read or holds more
// than kMaxScheduleHeats heats.
TextLines ReadScheduleLines(const std::string& path);

// The round a race schedule file holds, with the file's own lane count. An
// invalid file informs "Invalid Race Schedule File" and gives a round without
// real heats; a file that cannot be read throws FileError.
THeats ImportSchedule(const std::string& fileName, Notifier& notifier);

}  // namespace velmora
