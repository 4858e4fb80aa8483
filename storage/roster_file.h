// The racers page's two kinds of roster file: the racer list (.vrl) and a
// spreadsheet's CSV. Which one a file is comes from its name, and for a name
// that says neither, from what it holds.
#pragma once

#include <string>
#include <vector>

#include "racer_list.h"
#include "roster_csv.h"

namespace velmora {

struct RosterFile {
  bool Csv = false;
  std::vector<LoadedRacerListRow> List;  // a racer list's racers (Csv false)
  Roster Sheet;                          // a CSV roster (Csv true)
};

// True when the bytes are read as a racer list rather than CSV: a line that
// holds "RACER:", or nothing but line ends (which a racer list reads as no
// racers, as it always has).
bool IsRacerListText(const std::string& bytes);

// A name ending in ".csv" (any letter case) is read as CSV, one ending in
// ".vrl" exactly as LoadRacerList reads it, any other by its content. A CSV
// roster without a racer is refused. Throws FileError "Cannot load racer
// list PATH: line N: WHY" (or a file's open error); nothing is returned
// then, so the caller's racers stay as they are.
RosterFile LoadRosterFile(const std::string& path);

// The file a save writes for the chosen name: the name itself when it ends
// in ".csv", else the racer list's name (RacerListPath).
std::string RosterFilePath(const std::string& path);

}  // namespace velmora
