/*
 * Keeps the heat history of the race on show in memory and mirrors it to a journal beside the race
 * file. The main window's signals drive it. RaceReplaced starts a new history, from an adopted
 * copy or from the journal, and RaceSaved writes it out through SaveHistoryBeside.
 * TimerLineHandled and TimesRecorded add recorded entries through Add, which is where EntryAdded
 * is emitted. journal_ records which journal the history belongs to, so a save to that same
 * journal appends, while a save under another name rewrites it.
 */
#include "heat_history_keeper.h"

#include <sys/stat.h>

#include <vector>

#include "child_times_form.h"
#include "history_journal.h"
#include "main_unit.h"
#include "prompter.h"

namespace velmora {

void SaveHistoryBeside(const std::string& path, const HeatHistory& history, bool sameRace) {
  struct stat info {};
  const bool exists = lstat(path.c_str(), &info) == 0;
  // For another race the whole history replaces whatever journal is there; a journal that does not
  // exist is not created for an empty history.
  if (!sameRace) {
    if (exists || !history.empty())
      WriteHistoryJournal(path, history);
    return;
  }
  // Entries are matched one for one, so an entry made twice is kept twice.
  const HeatHistory onDisk = ReadHistoryJournal(path).Entries;
  // Each entry on disk can match only one kept entry: with kept A, A and disk A, the second A
  // stays missing and is appended.
  std::vector<bool> matched(onDisk.size(), false);
  std::vector<const HeatHistoryEntry*> missing;
  for (const HeatHistoryEntry& entry : history) {
    bool found = false;
    for (size_t i = 0; i < onDisk.size() && !found; ++i) {
      if (!matched[i] && onDisk[i] == entry) {
        matched[i] = true;
        found = true;
      }
    }
    if (!found)
      missing.push_back(&entry);
  }
  // Sync is asked only with the last append, so three missing entries are synced once, after the
  // third.
  for (size_t i = 0; i < missing.size(); ++i)
    AppendHistoryEntry(path, *missing[i], /*sync=*/i + 1 == missing.size());
}

HeatHistoryKeeper::HeatHistoryKeeper(TMainForm& main, TTimeEntry_Form* timeEntry, QObject* parent)
    : QObject(parent), main_(main) {
  connect(&main, &TMainForm::RaceReplaced, this, &HeatHistoryKeeper::RaceReplaced);
  connect(&main, &TMainForm::RaceSaved, this, &HeatHistoryKeeper::RaceSaved);
  connect(&main, &TMainForm::TimerLineHandled, this, &HeatHistoryKeeper::TimerLineHandled);
  if (timeEntry != nullptr)
    connect(timeEntry, &TTimeEntry_Form::TimesRecorded, this, &HeatHistoryKeeper::TimesRecorded);
}

void HeatHistoryKeeper::Add(const HeatHistoryEntry& entry) {
  history_.push_back(entry);
  emit EntryAdded(history_.back());
}

void HeatHistoryKeeper::RaceReplaced() {
  // What timerSource_ gathered belongs to the race being left, so it is cleared before the new
  // race's history is set up.
  timerSource_.Clear();
  const std::string file = main_.RaceFile().toStdString();
  // A race with no file has no journal: journal_ stays empty and nothing is read.
  journal_ = file.empty() ? std::string() : HistoryJournalPath(file);
  skippedLines_ = 0;
  // An adopted history, from a restored copy, takes the place of the journal and is used for this
  // one race only.
  if (adopted_) {
    history_ = std::move(*adopted_);
    adopted_.reset();
  } else {
    history_.clear();
    if (!journal_.empty()) {
      // A journal that cannot be read leaves the race without its history,
      // never without the race.
      RunGuarded(main_.Prompts(), [&] {
        HistoryJournal journal = ReadHistoryJournal(journal_);
        history_ = std::move(journal.Entries);
        skippedLines_ = journal.SkippedLines;
      });
    }
  }
  emit HistoryReplaced(history_);
}

void HeatHistoryKeeper::RaceSaved() {
  const std::string file = main_.RaceFile().toStdString();
  if (file.empty())
    return;
  const std::string path = HistoryJournalPath(file);
  // The same path as last read or written means the journal already holds the earlier entries, so
  // only new ones are appended.
  const bool sameRace = path == journal_;
  journal_ = path;
  RunGuarded(main_.Prompts(), [&] { SaveHistoryBeside(path, history_, sameRace); });
}

void HeatHistoryKeeper::TimerLineHandled(const std::string& line, const TimerLineOutcome& outcome) {
  const std::string source = timerSource_.Add(line, outcome);
  // Every line is given to timerSource_ before this check, even a line that records nothing; only
  // a recorded line that was not declined adds an entry.
  if (outcome.Effect != TimerLineEffect::kRecorded || outcome.Declined)
    return;
  Add(RecordedEntry(main_.Race(), outcome.Round, outcome.Heat, source, HistoryTimeNow()));
}

void HeatHistoryKeeper::TimesRecorded(int round, int heat) {
  Add(RecordedEntry(main_.Race(), round, heat, kTypedSource, HistoryTimeNow()));
}

}  // namespace velmora
