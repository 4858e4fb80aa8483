// The recovery copy: after every change the whole race is written to a
// folder of its own, so that a crash, a kill or a power cut loses nothing.
// The copy is written on a worker thread (the caller hands over the bytes
// and never waits on the disk); the latest state handed over wins.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "heat_history.h"
#include "history_journal.h"
#include "race_types.h"
#include "text_file.h"

namespace velmora {

// $XDG_DATA_HOME/velmora/recovery/ (an absolute XDG_DATA_HOME only), else
// $HOME/.local/share/velmora/recovery/, the home folder taken from the user
// database when HOME is not set. Ends with "/".
std::string RecoveryFolder();

// Makes the folder and the ones above it, private to the user. Throws
// FileError.
void MakePrivateFolders(const std::string& folder);

// The files of a copy inside its folder.
inline constexpr const char* kRecoveryRaceFile = "current.vsr";
inline constexpr const char* kRecoveryStateFile = "current.state";
inline constexpr const char* kRecoveryHistoryFile = "current.vsr.history";
// The history as it grows, appended by the thread that changes the race
// (RecoveryJournal): what the latest copy has not caught up with yet.
inline constexpr const char* kRecoveryJournalFile = "current.journal";

// What the race file does not hold: where the race belongs and what was on
// show.
struct RecoveryState {
  std::string RaceFile;  // the race's own file; empty when it was never saved
  int32_t Round = 0;     // the heat on show
  int32_t Heat = 0;
  std::string Changed;  // local time of the change, "YYYY-MM-DD HH:MM:SS"
  // The journal of the race's history and how many of its entries the race
  // holds the effects of; empty and -1 when unknown.
  std::string Journal;
  int64_t HistoryEntries = -1;
};

// "RACEFILE:path", "ROUND:n", "HEAT:n", "CHANGED:time", and when known
// "JOURNAL:id" and "ENTRIES:n".
std::string RecoveryStateBytes(const RecoveryState& state);
// Reads what it can: a missing or damaged item keeps its default.
RecoveryState ParseRecoveryState(const TextLines& lines);

// The bytes of one copy.
struct RecoverySnapshot {
  std::string RaceBytes;
  std::string StateBytes;
  std::string HistoryBytes;
};

// Serialises a race, its state and its history (on the calling thread).
RecoverySnapshot MakeRecoverySnapshot(const RaceState& race, const RecoveryState& state,
                                      const HeatHistory& history);

// Writes a copy now, each file atomically (history, race, then state),
// creating the folder. Throws FileError.
void WriteRecoveryCopy(const std::string& folder, const RecoverySnapshot& snapshot);

// Removes the copy's files from the folder (missing ones are fine).
void RemoveRecoveryCopy(const std::string& folder);

// Writes the copy on a worker thread. The caller hands over a copy of the
// race (moved in, or copied on the call: about a millisecond for 1,000
// racers) and the history as it grows; serialising and writing happen on
// the worker. A race handed over replaces one not yet started, so the
// latest state wins; history entries are never dropped.
class RecoveryWriter {
 public:
  explicit RecoveryWriter(std::string folder);
  // Writes what is still pending, then stops.
  ~RecoveryWriter();
  RecoveryWriter(const RecoveryWriter&) = delete;
  RecoveryWriter& operator=(const RecoveryWriter&) = delete;

  // The race after a change, with what the race file does not hold. Never
  // waits for the disk.
  void Submit(RaceState race, RecoveryState state);
  // The history of the race handed over next (a race created, loaded or
  // restored): replaces the one kept, and drops a race of the old history
  // still waiting to be written.
  void SetHistory(const HeatHistory& history);
  // One more entry of the history (a heat recorded, discarded, reinstated).
  void AddHistoryEntry(const HeatHistoryEntry& entry);
  // Bytes made by the caller, written as they are (the kept history is not
  // used).
  void Submit(RecoverySnapshot snapshot);
  // Waits until everything handed over is written.
  void Flush();
  // A clean exit: drops what is pending, waits for a write in progress and
  // removes the copy. A later Submit writes a new copy.
  void Retire();

  // The last write's failure, empty after a write that succeeded.
  std::string LastError() const;
  // Copies written so far.
  uint64_t WritesDone() const;

 private:
  void Run();

  struct Work {
    std::optional<RaceState> Race;  // serialised on the worker with the kept history
    RecoveryState State;
    std::optional<RecoverySnapshot> Bytes;  // or bytes as they are
  };

  const std::string folder_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::optional<Work> pending_;
  std::string historyBytes_;
  bool writing_ = false;
  bool stopping_ = false;
  std::string lastError_;
  uint64_t written_ = 0;
  std::thread worker_;
};

struct RecoveryCopy {
  std::string RacePath;  // the copy's race file, to load as any race file
  RecoveryState State;
  HistoryJournal History;
  // The journal beside the copy (RecoveryJournal), when there is one.
  std::string JournalId;
  HistoryJournal Journal;
  int32_t JournalRound = 0;  // the heat on show the journal names last
  int32_t JournalHeat = 0;
};

// The copy left in the folder, when it holds a race file.
std::optional<RecoveryCopy> FindRecoveryCopy(const std::string& folder);

// What restoring a copy brings back besides the race file.
struct RecoveredHistory {
  HeatHistory History;   // the race's whole history
  HeatHistory ToReplay;  // its last entries, which the race copy does not hold yet
  // The state, with the heat on show last known and the time of the last
  // entry to replay when that is later than the copy's change.
  RecoveryState Shown;
};

// The journal when it belongs to the copy's race and is not behind the
// copy's history, else the copy's history; the entries after the ones the
// race copy holds are to be replayed (none when that count is unknown). The
// heat on show is the journal's last, where it belongs to the copy's race.
RecoveredHistory RecoveredHistoryOf(const RecoveryCopy& copy);

// Only one running Velmora keeps a copy in a folder. The lock is held while
// the object lives and let go by the system however the process ends.
class RecoveryLock {
 public:
  // Creates the folder; null when another process, or another lock of this
  // one, holds it. Throws FileError when the folder cannot be made.
  static std::unique_ptr<RecoveryLock> Take(const std::string& folder);
  ~RecoveryLock();
  RecoveryLock(const RecoveryLock&) = delete;
  RecoveryLock& operator=(const RecoveryLock&) = delete;

 private:
  explicit RecoveryLock(int fd) : fd_(fd) {}
  int fd_;
};

// The lock's file inside the folder; never part of a copy.
inline constexpr const char* kRecoveryLockFile = "lock";

// Keeps the copy aside under a dated name, "kept-STAMP.vsr" with its state,
// history and journal beside it ("-2", "-3" ... added when the name is taken), and
// returns the race file's new path. Nothing is ever deleted. `stamp`
// defaults to the local time now as "YYYY-MM-DD-HHMMSS". Throws FileError.
std::string KeepRecoveryAside(const std::string& folder, std::string stamp = {});

// Shows the heat the state names when it is a heat of the race.
void ShowRecoveredHeat(RaceState& race, const RecoveryState& state);

// "Velmora did not close normally. Restore the race "NAME" (N heats raced,
// last change TIME)?", NAME the race's name, else its file's name.
std::string RecoveryQuestion(const RaceState& race, const RecoveryState& state);

}  // namespace velmora
