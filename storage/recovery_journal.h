// The recovery copy's journal: every heat history entry appended the moment
// it happens, by the thread that changes the race, without waiting for the
// disk. The copy itself is written a little later on a worker; a process
// killed in between still leaves every entry here, and restoring replays
// the ones the copy does not hold yet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "heat_history.h"
#include "history_journal.h"

namespace velmora {

// The journal's first line, "J1<TAB>ID", names the race's journal; the
// recovery state names the journal its copy belongs to, so a journal begun
// for a newer race is never replayed into an older copy. History lines
// follow, and "S1<TAB>ROUND<TAB>HEAT" lines for the heat on show.
std::string RecoveryJournalHeader(const std::string& id);
std::string RecoveryJournalShownLine(int32_t round, int32_t heat);

struct RecoveryJournalContent {
  std::string Id;  // empty when the first line is no header
  HistoryJournal History;
  // The heat on show last written; zeros when none was.
  int32_t ShownRound = 0;
  int32_t ShownHeat = 0;
};

// A missing file is an empty journal without an id. Throws FileError for a
// file that exists but cannot be read.
RecoveryJournalContent ReadRecoveryJournal(const std::string& path);

class RecoveryJournal {
 public:
  // The journal kRecoveryJournalFile in `folder` (made when missing).
  explicit RecoveryJournal(std::string folder);

  // A race created, loaded or restored: a journal with a new id holding
  // `history` replaces the old one (temporary file, then rename). Returns
  // the id. Throws FileError.
  const std::string& Start(const HeatHistory& history);
  // One more entry; a write that fails throws FileError, and the copy's own
  // history still holds the entry once the worker writes it.
  void Append(const HeatHistoryEntry& entry);
  // Another heat on show. Throws FileError.
  void Show(int32_t round, int32_t heat);

  const std::string& Id() const { return id_; }
  const std::string& Path() const { return path_; }

 private:
  std::string folder_;
  std::string path_;
  std::string id_;
};

}  // namespace velmora
