/*
 * Carries a race file in and out for the commands. Loading runs LoadRace with a printing notifier
 * and no displays. Saving picks one of two history paths, depending on whether the target resolves
 * to the input file, and only then writes the race.
 */
#include "cli_race.h"

#include <sys/stat.h>

#include "history_journal.h"

#include "cli_support.h"
#include "race_displays.h"
#include "race_file.h"

namespace velmora::cli {

void LoadRaceFile(const std::string& path, RaceState& race, RaceRandom& random) {
  PrintingNotifier notifier;
  NoRaceDisplays displays;
  LoadRace(race, path, random, notifier, displays);
}

namespace {

// Equal strings match without touching the disk. Otherwise both paths must exist and share device
// and inode, so a link or another spelling of the same path also matches. A path that does not
// exist yet never matches.
bool SameFile(const std::string& a, const std::string& b) {
  if (a == b)
    return true;
  struct stat sa {};
  struct stat sb {};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

}  // namespace

void SaveRaceWithHistory(const RaceState& race, const std::string& input, const std::string& target,
                         const std::vector<HeatHistoryEntry>& added) {
  const std::string written = RaceFilePath(target);
  const std::string inputJournal = HistoryJournalPath(input);
  const std::string targetJournal = HistoryJournalPath(written);
  // Saving back into its own file: only the new entries are appended, and earlier journal entries
  // stay untouched.
  if (SameFile(written, input)) {
    for (const HeatHistoryEntry& entry : added)
      AppendHistoryEntry(inputJournal, entry);
  } else if (!added.empty() || Exists(inputJournal) || Exists(targetJournal)) {
    // The target's journal is rebuilt from the input's journal plus `added`, not merged with what
    // the target had. With nothing added and neither journal present, no journal is written at
    // all.
    HeatHistory history = ReadHistoryJournal(inputJournal).Entries;
    history.insert(history.end(), added.begin(), added.end());
    WriteHistoryJournal(targetJournal, history);
  }
  // SaveRace gets `target` as given because it adds the extension itself. The journal paths above
  // were built from the already-extended name.
  SaveRace(race, target);
}

}  // namespace velmora::cli
