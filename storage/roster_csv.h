// Rosters as spreadsheets save them: CSV with commas, semicolons or tabs,
// quoted fields, UTF-8 (with or without a byte order mark) or Latin-1, and
// a header row naming the columns in any order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class RosterEncoding { Utf8, Latin1 };

// One racer row as read. A column the file does not have, or a line too
// short to reach it, is empty (not set); every value is UTF-8, the form the
// windows keep typed text in.
struct RosterRow {
  std::optional<std::string> CarName;
  std::optional<std::string> RacerName;
  std::optional<std::string> CarNumber;
  std::optional<std::string> Group;
  size_t Line = 0;  // the 1-based line the row starts on
};

struct Roster {
  std::vector<RosterRow> Rows;
  // The groups named, in order of first appearance, each once (letter case
  // aside, the first spelling kept).
  std::vector<std::string> GroupNames;
  bool HasHeader = false;
  char Delimiter = ',';
  RosterEncoding Encoding = RosterEncoding::Utf8;
};

// True when the path's extension is ".csv", letter case aside.
bool IsCsvPath(const std::string& path);
// `path` with ".csv" appended unless its extension is ".csv" (any case).
std::string RosterCsvPath(const std::string& path);

// Reads a roster from a CSV file's bytes. Throws FileError "Cannot load
// racer list PATH: line N: WHY" for a file that cannot be read as a roster;
// nothing is returned then, so the caller's racers stay as they are.
Roster ParseRosterCsv(const std::string& bytes, const std::string& path);
// Reads a CSV file (a regular file of at most the usual size).
Roster LoadRosterCsv(const std::string& path);

// One racer row to write; texts are race texts (UTF-8, or Latin-1 from old
// files).
struct RosterCsvRow {
  std::string CarName;
  std::string RacerName;
  std::string CarNumber;
  std::string Group;
};

// UTF-8 with a byte order mark (which spreadsheet programs need to see
// UTF-8), a header row "Car Name,Racer Name,Car Number,Group", commas, CR
// LF, quotes where a field needs them.
std::string RosterCsvBytes(const std::vector<RosterCsvRow>& rows);
// Writes RosterCsvBytes to RosterCsvPath(path) atomically; returns the path
// written. Throws FileError.
std::string SaveRosterCsv(const std::string& path, const std::vector<RosterCsvRow>& rows);

}  // namespace velmora
