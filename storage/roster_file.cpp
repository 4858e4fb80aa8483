/*
 * Decides whether a roster file is a racer list or CSV and loads it: a .csv name always goes to
 * the CSV reader, a name RacerListPath leaves unchanged goes to LoadRacerList, and any other is
 * read once and sent by its content, a CSV yielding no rows being refused.
 */
#include "roster_file.h"

#include "errors.h"
#include "text_file.h"

namespace velmora {
namespace {

bool HasVrlExtension(const std::string& path) {
  return RacerListPath(path) == path;
}

}  // namespace

bool IsRacerListText(const std::string& bytes) {
  if (bytes.find("RACER:") != std::string::npos)
    return true;
  // Empty bytes, or only line ends, count as a racer list with no racers rather than an empty CSV.
  return bytes.find_first_not_of("\r\n") == std::string::npos;
}

RosterFile LoadRosterFile(const std::string& path) {
  RosterFile file;
  if (!IsCsvPath(path) && HasVrlExtension(path)) {
    file.List = LoadRacerList(path);
    return file;
  }
  const std::string bytes = ReadTextFileBytes(path);
  if (!IsCsvPath(path) && IsRacerListText(bytes)) {
    file.List = ParseRacerList(TextLines(bytes), path);
    return file;
  }
  file.Csv = true;
  file.Sheet = ParseRosterCsv(bytes, path);
  if (file.Sheet.Rows.empty()) {
    throw FileError(
        "Cannot load racer list " + path + ": line " +
        std::to_string(file.Sheet.HasHeader ? 2 : 1) +
        (file.Sheet.HasHeader ? ": no racer follows the header row" : ": the file holds no racer"));
  }
  return file;
}

std::string RosterFilePath(const std::string& path) {
  return IsCsvPath(path) ? path : RacerListPath(path);
}

}  // namespace velmora
