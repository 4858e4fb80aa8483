// The heat history journal beside a race file, NAME.vsr.history: one line
// per entry, only ever appended to, each line carrying a checksum so that a
// line cut short by a crash or a power cut is recognised and skipped.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "heat_history.h"

namespace velmora {

// The journal of a race file: its path with ".history" appended.
std::string HistoryJournalPath(const std::string& raceFile);

// One entry as a journal line, without its line end:
// "H1<TAB>kind<TAB>time<TAB>round<TAB>heat<TAB>cars<TAB>times<TAB>source<TAB>crc",
// the source escaped (no tab or line break is left in it) and crc the CRC-32
// of everything before its tab, as eight lower-case hex digits.
std::string HistoryJournalLine(const HeatHistoryEntry& entry);
// The entry of a journal line; nothing for a line that is not whole.
std::optional<HeatHistoryEntry> ParseHistoryJournalLine(std::string_view line);

struct HistoryJournal {
  HeatHistory Entries;
  size_t SkippedLines = 0;  // non-empty lines that are not whole entries
};

// The entries of a journal's bytes, in order; lines that are not whole (a
// line torn by a crash) are skipped and counted.
HistoryJournal ParseHistoryJournal(const std::string& bytes);
// Reads a journal; a missing file is an empty history. Throws FileError for
// a file that exists but cannot be read.
HistoryJournal ReadHistoryJournal(const std::string& path);

// The whole journal of a history, each line ended by CR LF.
std::string HistoryJournalBytes(const HeatHistory& history);

// Appends one entry, creating the file when missing. A journal whose last
// line was torn first gets a line end, so the torn part stays a line of its
// own. With `sync` the entry is on the disk when this returns. Throws
// FileError "Cannot write file PATH: REASON".
void AppendHistoryEntry(const std::string& path, const HeatHistoryEntry& entry, bool sync = true);

// Replaces the journal with the whole history at once (temporary file, then
// rename): for a race saved under a new name. Throws FileError.
void WriteHistoryJournal(const std::string& path, const HeatHistory& history);

}  // namespace velmora
