/*
 * Reads a schedule file's lines, refusing a file with too many heats, and turns them into a round,
 * reporting invalid content through the notifier.
 */
#include "race_schedule.h"

#include "fields.h"
#include "schedule_import.h"

namespace velmora {

TextLines ReadScheduleLines(const std::string& path) {
  TextLines lines = ReadTextFile(path);
  CheckScheduleLength(lines, path);
  return lines;
}

THeats ImportSchedule(const std::string& fileName, Notifier& notifier) {
  return ScheduleFromLines(ReadScheduleLines(fileName), notifier);
}

}  // namespace velmora
