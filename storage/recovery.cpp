/*
 * Keeps a crash copy of the race in a per-user folder: a history, a race and a state file, each
 * written under a temporary name, synced and renamed into place, with a journal file beside them
 * that RecoveryJournal appends. RecoveryWriter runs one worker thread holding at most one pending
 * piece of work; each Submit replaces it, while SetHistory and AddHistoryEntry maintain the
 * history bytes the worker pairs with a submitted race. Flush and Retire wait on the idle
 * condition that the worker signals after each write. On start-up FindRecoveryCopy reads whichever
 * files survive, RecoveredHistoryOf chooses the journal or the copy's history and the entries to
 * replay, and KeepRecoveryAside moves a copy to a dated name. RecoveryLock holds an flock on a
 * file in the folder, so only one process writes the copy.
 */
#include "recovery.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include "appended_rounds.h"
#include "errors.h"
#include "fd_write.h"
#include "fields.h"
#include "integer_text.h"
#include "race_file.h"
#include "recovery_journal.h"

namespace velmora {
namespace {

// Adds a slash only when one is missing, so "a" and "a/" both give "a/name"; an empty folder gives
// "/name".
std::string Joined(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (path.empty() || path.back() != '/')
    path += '/';
  return path.append(name);
}

bool Exists(const std::string& path) {
  struct stat info {};
  // lstat does not follow links, so a symlink, even a dangling one, counts as existing.
  return lstat(path.c_str(), &info) == 0;
}

// mkdir -p, private to the user.
void MakeFolders(const std::string& folder) {
  std::string path;
  size_t start = 0;
  // Creates each prefix ending before a slash, then the whole path: "/a/b/" skips "", makes "/a"
  // and "/a/b", then meets EEXIST on "/a/b/". An existing folder keeps its mode.
  while (start <= folder.size()) {
    const size_t slash = folder.find('/', start);
    path = folder.substr(0, slash == std::string::npos ? folder.size() : slash);
    if (!path.empty() && mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
      throw FileError("Cannot create folder " + path + ": " + std::strerror(errno));
    if (slash == std::string::npos)
      break;
    start = slash + 1;
  }
}

// Writes `bytes` to ".NAME.tmp" in the folder, syncs it and renames it over
// NAME: NAME is always a whole file, old or new. The folder is the
// program's own, so the temporary name is simply taken over.
void ReplaceFile(int dir, const std::string& folder, const char* name, const std::string& bytes) {
  const std::string temporary = std::string(".") + name + ".tmp";
  auto fail = [&](int error) {
    throw FileError("Cannot create file " + Joined(folder, name) + ": " + std::strerror(error));
  };
  // Clears a temporary left by an interrupted write; O_EXCL then fails if anything takes the name
  // again, and O_NOFOLLOW refuses a link in its place.
  unlinkat(dir, temporary.c_str(), 0);
  const int fd =
      openat(dir, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0)
    fail(errno);
  // WriteFully gives an errno value, zero on success.
  if (const int error = WriteFully(fd, bytes)) {
    close(fd);
    unlinkat(dir, temporary.c_str(), 0);
    fail(error);
  }
  // EINVAL means this file cannot be synced; it counts as no error, so a file system without sync
  // support still gets copies.
  int error = fdatasync(fd) != 0 && errno != EINVAL ? errno : 0;
  // A close failure is reported only when the sync succeeded, so the first error wins.
  if (close(fd) != 0 && error == 0)
    error = errno;
  if (error != 0) {
    unlinkat(dir, temporary.c_str(), 0);
    fail(error);
  }
  if (renameat(dir, temporary.c_str(), dir, name) != 0) {
    const int renameError = errno;
    unlinkat(dir, temporary.c_str(), 0);
    fail(renameError);
  }
}

std::string ValueAfter(std::string_view line, std::string_view key) {
  // Empty when the line is exactly the key; callers check the key with starts_with first.
  return line.size() > key.size() ? std::string(line.substr(key.size())) : std::string();
}

std::string StampNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  // The 17-character stamp fits the buffer; strftime returns 0 only when it would not, giving an
  // empty stamp.
  const size_t n = std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local);
  return std::string(text, n);
}

}  // namespace

void MakePrivateFolders(const std::string& folder) {
  MakeFolders(folder);
}

std::string RecoveryFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (data != nullptr && data[0] == '/') {
    base = data;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
      const passwd* user = getpwuid(getuid());
      // With no home folder at all, the base becomes "/.local/share".
      home = user != nullptr ? user->pw_dir : "";
    }
    base = std::string(home) + "/.local/share";
  }
  // Drops one trailing slash, so "/x/" gives "/x/velmora/recovery/".
  if (!base.empty() && base.back() == '/')
    base.pop_back();
  return base + "/velmora/recovery/";
}

std::string RecoveryStateBytes(const RecoveryState& state) {
  std::string bytes;
  // A line break in a file name would split its line; the name is kept whole
  // only where it has none.
  std::string file = state.RaceFile;
  for (char& c : file) {
    if (c == '\r' || c == '\n')
      c = ' ';
  }
  bytes += "RACEFILE:" + file + "\r\n";
  bytes += "ROUND:" + std::to_string(state.Round) + "\r\n";
  bytes += "HEAT:" + std::to_string(state.Heat) + "\r\n";
  bytes += "CHANGED:" + state.Changed + "\r\n";
  // Journal and entries are written only when known, so on reading a missing line leaves the
  // parser's default of empty or -1.
  if (!state.Journal.empty())
    bytes += "JOURNAL:" + state.Journal + "\r\n";
  if (state.HistoryEntries >= 0)
    bytes += "ENTRIES:" + std::to_string(state.HistoryEntries) + "\r\n";
  return bytes;
}

RecoveryState ParseRecoveryState(const TextLines& lines) {
  RecoveryState state;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    // Unknown lines are ignored and a later line with the same key overrides an earlier one.
    if (line.starts_with("RACEFILE:"))
      state.RaceFile = ValueAfter(line, "RACEFILE:");
    else if (line.starts_with("ROUND:"))
      state.Round = TextToInteger(ValueAfter(line, "ROUND:")).value_or(0);
    else if (line.starts_with("HEAT:"))
      state.Heat = TextToInteger(ValueAfter(line, "HEAT:")).value_or(0);
    else if (line.starts_with("CHANGED:"))
      state.Changed = ValueAfter(line, "CHANGED:");
    else if (line.starts_with("JOURNAL:"))
      state.Journal = ValueAfter(line, "JOURNAL:");
    else if (line.starts_with("ENTRIES:"))
      state.HistoryEntries =
          std::max<int64_t>(TextToInteger(ValueAfter(line, "ENTRIES:")).value_or(-1), -1);
  }
  return state;
}

RecoverySnapshot MakeRecoverySnapshot(const RaceState& race, const RecoveryState& state,
                                      const HeatHistory& history) {
  RecoverySnapshot snapshot;
  const std::vector<std::string> lines = RaceFileLines(race);
  size_t size = 0;
  // Each line plus its CR LF, so the string is allocated once.
  for (const std::string& line : lines)
    size += line.size() + 2;
  snapshot.RaceBytes.reserve(size);
  for (const std::string& line : lines) {
    // As the race file writer writes it: a line break inside a value would
    // split its line.
    const size_t start = snapshot.RaceBytes.size();
    snapshot.RaceBytes += line;
    std::replace_if(
        snapshot.RaceBytes.begin() + static_cast<std::ptrdiff_t>(start), snapshot.RaceBytes.end(),
        [](char c) { return c == '\r' || c == '\n'; }, ' ');
    snapshot.RaceBytes += "\r\n";
  }
  snapshot.StateBytes = RecoveryStateBytes(state);
  snapshot.HistoryBytes = HistoryJournalBytes(history);
  return snapshot;
}

void WriteRecoveryCopy(const std::string& folder, const RecoverySnapshot& snapshot) {
  // Made on every write, so a folder removed while running comes back.
  MakeFolders(folder);
  // The folder's descriptor lets each file be created and renamed relative to the same folder and
  // lets the folder itself be synced.
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0)
    throw FileError("Cannot open folder " + folder + ": " + std::strerror(errno));
  // Closes the folder on every path out, including a ReplaceFile that throws.
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{dir};
  // The history first: a race never names a result its history lacks.
  ReplaceFile(dir, folder, kRecoveryHistoryFile, snapshot.HistoryBytes);
  ReplaceFile(dir, folder, kRecoveryRaceFile, snapshot.RaceBytes);
  ReplaceFile(dir, folder, kRecoveryStateFile, snapshot.StateBytes);
  fsync(dir);  // the three renames last
}

void RemoveRecoveryCopy(const std::string& folder) {
  // The race file goes first: without it there is no copy.
  for (const char* name :
       {kRecoveryRaceFile, kRecoveryStateFile, kRecoveryHistoryFile, kRecoveryJournalFile})
    unlink(Joined(folder, name).c_str());
}

RecoveryWriter::RecoveryWriter(std::string folder)
    : folder_(std::move(folder)), worker_([this] { Run(); }) {}

RecoveryWriter::~RecoveryWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The worker leaves only when nothing is pending, so work still waiting is written before join
    // returns.
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void RecoveryWriter::Submit(RecoverySnapshot snapshot) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Replaces whatever waited unwritten, race or bytes.
    pending_ = Work{std::nullopt, {}, std::move(snapshot)};
  }
  wake_.notify_all();
}

void RecoveryWriter::Submit(RaceState race, RecoveryState state) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_ = Work{std::move(race), std::move(state), std::nullopt};
  }
  wake_.notify_all();
}

void RecoveryWriter::SetHistory(const HeatHistory& history) {
  std::string bytes = HistoryJournalBytes(history);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    historyBytes_ = std::move(bytes);
    // A race still waiting belongs to the history just replaced: written
    // now, it would carry the new race's history. The new race follows.
    if (pending_ && pending_->Race)
      pending_.reset();
  }
  // Dropping the pending work can make Flush's condition true, so its waiters are woken.
  idle_.notify_all();
}

void RecoveryWriter::AddHistoryEntry(const HeatHistoryEntry& entry) {
  // Formatted outside the lock to keep it held briefly. No write starts here; the entry reaches
  // disk with the next race submitted.
  const std::string line = HistoryJournalLine(entry) + "\r\n";
  std::lock_guard<std::mutex> lock(mutex_);
  historyBytes_ += line;
}

void RecoveryWriter::Flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Returns at once when nothing is pending or being written.
  idle_.wait(lock, [this] { return !pending_ && !writing_; });
}

void RecoveryWriter::Retire() {
  std::unique_lock<std::mutex> lock(mutex_);
  pending_.reset();
  idle_.wait(lock, [this] { return !writing_; });
  // Runs with the mutex still held, so the worker cannot take new work while the files are
  // removed; a Submit meanwhile waits, then writes a new copy.
  RemoveRecoveryCopy(folder_);
}

std::string RecoveryWriter::LastError() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastError_;
}

uint64_t RecoveryWriter::WritesDone() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return written_;
}

void RecoveryWriter::Run() {
  // The copy gives way to the thread that runs the race: on a busy or
  // single-core machine the displays never wait for it. (A failure to lower
  // the priority changes nothing else.)
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || pending_.has_value(); });
    if (!pending_) {
      if (stopping_)
        return;
      continue;
    }
    Work work = std::move(*pending_);
    pending_.reset();
    // The history as it stands now belongs with this race.
    std::string history = work.Race ? historyBytes_ : std::string();
    writing_ = true;
    // The lock is released for the disk work, so Submit and AddHistoryEntry never wait on a write.
    lock.unlock();
    std::string error;
    try {
      if (work.Race) {
        // Serialised with an empty history, which is then replaced by the kept bytes.
        RecoverySnapshot snapshot = MakeRecoverySnapshot(*work.Race, work.State, {});
        snapshot.HistoryBytes = std::move(history);
        WriteRecoveryCopy(folder_, snapshot);
      } else {
        WriteRecoveryCopy(folder_, *work.Bytes);
      }
    } catch (const std::exception& e) {
      error = e.what();
    }
    lock.lock();
    writing_ = false;
    // Cleared after a success, so a later good write hides an earlier failure.
    lastError_ = error;
    if (error.empty())
      ++written_;
    idle_.notify_all();
  }
}

std::optional<RecoveryCopy> FindRecoveryCopy(const std::string& folder) {
  RecoveryCopy copy;
  copy.RacePath = Joined(folder, kRecoveryRaceFile);
  // Only the race file decides whether a copy exists; each of the other files falls back to its
  // default when it cannot be read.
  if (!Exists(copy.RacePath))
    return std::nullopt;
  try {
    copy.State = ParseRecoveryState(ReadTextFile(Joined(folder, kRecoveryStateFile)));
  } catch (const FileError&) {
    copy.State = RecoveryState();  // the race alone is still a race
  }
  try {
    copy.History = ReadHistoryJournal(Joined(folder, kRecoveryHistoryFile));
  } catch (const FileError&) {
    copy.History = HistoryJournal();
  }
  try {
    RecoveryJournalContent journal = ReadRecoveryJournal(Joined(folder, kRecoveryJournalFile));
    copy.JournalId = std::move(journal.Id);
    copy.Journal = std::move(journal.History);
    copy.JournalRound = journal.ShownRound;
    copy.JournalHeat = journal.ShownHeat;
  } catch (const FileError&) {
    copy.JournalId.clear();
    copy.Journal = HistoryJournal();
  }
  return copy;
}

RecoveredHistory RecoveredHistoryOf(const RecoveryCopy& copy) {
  RecoveredHistory recovered;
  // For example, with 12 entries in the copy's history and a journal of the same id, a journal of
  // 15 entries is used and one of 10 is not.
  const bool journalFits = !copy.JournalId.empty() && copy.JournalId == copy.State.Journal &&
                           copy.Journal.Entries.size() >= copy.History.Entries.size();
  recovered.History = journalFits ? copy.Journal.Entries : copy.History.Entries;
  recovered.Shown = copy.State;
  // The journal's heat on show is used only when both its round and heat are positive.
  if (journalFits && copy.JournalRound > 0 && copy.JournalHeat > 0) {
    recovered.Shown.Round = copy.JournalRound;
    recovered.Shown.Heat = copy.JournalHeat;
  }
  // Either history belongs to the copy's race (a journal of another race
  // does not fit), so the count of entries the race holds applies to it.
  const int64_t held = copy.State.HistoryEntries;
  // With 15 entries and 12 held, entries 13 to 15 are replayed; an unknown count (-1) or one above
  // the size replays nothing.
  if (held >= 0 && static_cast<uint64_t>(held) <= recovered.History.size()) {
    recovered.ToReplay.assign(recovered.History.begin() + static_cast<std::ptrdiff_t>(held),
                              recovered.History.end());
  }
  // The last change is the last entry brought back, when it is later.
  if (!recovered.ToReplay.empty() && recovered.ToReplay.back().Time > recovered.Shown.Changed)
    recovered.Shown.Changed = recovered.ToReplay.back().Time;
  return recovered;
}

std::unique_ptr<RecoveryLock> RecoveryLock::Take(const std::string& folder) {
  MakeFolders(folder);
  // The file only carries the lock; it is never written or truncated, and O_NOFOLLOW refuses a
  // link in its place.
  const int fd = open(Joined(folder, kRecoveryLockFile).c_str(),
                      O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0)
    throw FileError("Cannot create file " + Joined(folder, kRecoveryLockFile) + ": " +
                    std::strerror(errno));
  // Non-blocking: a held lock gives null at once instead of waiting.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return nullptr;
  }
  // The constructor is private, so make_unique cannot build it here.
  return std::unique_ptr<RecoveryLock>(new RecoveryLock(fd));
}

RecoveryLock::~RecoveryLock() {
  // Closing the descriptor lets go of the flock.
  close(fd_);
}

std::string KeepRecoveryAside(const std::string& folder, std::string stamp) {
  if (stamp.empty())
    stamp = StampNow();
  std::string base;
  // Tries STAMP, STAMP-2, STAMP-3 and so on until none of the four names exists.
  for (int n = 1;; ++n) {
    base = "kept-" + stamp + (n == 1 ? std::string() : "-" + std::to_string(n));
    if (!Exists(Joined(folder, base + ".vsr")) && !Exists(Joined(folder, base + ".state")) &&
        !Exists(Joined(folder, base + ".vsr.history")) &&
        !Exists(Joined(folder, base + ".journal")))
      break;
  }
  // The race file moves last: it is what marks a copy, so a failure partway leaves it found where
  // it was.
  const std::pair<const char*, std::string> moves[] = {
      {kRecoveryJournalFile, base + ".journal"},
      {kRecoveryHistoryFile, base + ".vsr.history"},
      {kRecoveryStateFile, base + ".state"},
      {kRecoveryRaceFile, base + ".vsr"},
  };
  for (const auto& [from, to] : moves) {
    const std::string source = Joined(folder, from);
    const std::string target = Joined(folder, to);
    // A missing file, such as an absent journal, is skipped.
    if (!Exists(source))
      continue;
    // link() never replaces a file; the copy's name goes only once the
    // kept name holds it.
    if (link(source.c_str(), target.c_str()) != 0) {
      std::string message = "Cannot keep ";
      message.append(source).append(" as ").append(target).append(": ").append(
          std::strerror(errno));
      throw FileError(message);
    }
    // After link both names hold the file; removing the old one finishes the move.
    unlink(source.c_str());
  }
  return Joined(folder, base + ".vsr");
}

void ShowRecoveredHeat(RaceState& race, const RecoveryState& state) {
  const THeats* round = RoundAt(race, state.Round);
  // An unknown round or a heat outside 1..HeatCount leaves the race as it is.
  if (round == nullptr || state.Heat < 1 || state.Heat > HeatCount(*round))
    return;
  race.CurrentRound = state.Round;
  race.CurrentHeat = state.Heat;
  KeepHeatOnShowValid(race);
}

std::string RecoveryQuestion(const RaceState& race, const RecoveryState& state) {
  std::string name = race.RaceName;
  if (name.empty()) {
    // The part after the last slash, or the whole path when there is none.
    const size_t slash = state.RaceFile.find_last_of('/');
    name = slash == std::string::npos ? state.RaceFile : state.RaceFile.substr(slash + 1);
  }
  int32_t raced = 0;
  // Counts the heats marked Raced in rounds 1 to RoundCount, stopping at the first round RoundAt
  // does not find.
  for (int32_t r = 1; r <= race.RoundCount; ++r) {
    const THeats* round = RoundAt(race, r);
    if (round == nullptr)
      break;
    for (int32_t h = 0; h < HeatCount(*round); ++h)
      raced += round->Heats[static_cast<size_t>(h)].Raced ? 1 : 0;
  }
  // Exactly 1 gives "1 heat"; 0 and every other count take "heats".
  return "Velmora did not close normally. Restore the race \"" + name + "\" (" +
         std::to_string(raced) + (raced == 1 ? " heat" : " heats") + " raced, last change " +
         (state.Changed.empty() ? std::string("unknown") : state.Changed) + ")?";
}

}  // namespace velmora
