// The heat history of the race on show: every recording (from the timer,
// with the lines it came from, or typed), discard and reinstatement, kept
// while the race is on show, written beside its file when it is saved
// (NAME.vsr.history) and read back when it is loaded.
#pragma once

#include <QObject>

#include <optional>
#include <string>

#include "heat_history.h"
#include "timer_line_outcome.h"

namespace velmora {

class TMainForm;
class TTimeEntry_Form;

class HeatHistoryKeeper : public QObject {
  Q_OBJECT

 public:
  HeatHistoryKeeper(TMainForm& main, TTimeEntry_Form* timeEntry, QObject* parent = nullptr);

  const HeatHistory& History() const { return history_; }
  // Lines of the journal read with the race that were not whole entries.
  size_t SkippedLines() const { return skippedLines_; }

  // Keeps one more entry (a discard or reinstatement made by a window).
  void Add(const HeatHistoryEntry& entry);

  // The next race put in place is a restored copy with this history.
  void AdoptForNextRace(HeatHistory history) { adopted_ = std::move(history); }

 signals:
  // Another race's history: what was kept before belongs to another race.
  void HistoryReplaced(const velmora::HeatHistory& history);
  void EntryAdded(const velmora::HeatHistoryEntry& entry);

 private:
  void RaceReplaced();
  void RaceSaved();
  void TimerLineHandled(const std::string& line, const TimerLineOutcome& outcome);
  void TimesRecorded(int round, int heat);

  TMainForm& main_;
  HeatHistory history_;
  size_t skippedLines_ = 0;
  std::optional<HeatHistory> adopted_;
  ResultSource timerSource_;
  // The journal beside the race's own file as last read or written; empty
  // for a race that has no file yet.
  std::string journal_;
};

// Appends to the journal at `path` the entries of `history` it does not
// hold yet (another program may have added its own), or writes the whole
// history when `sameRace` is false. Nothing is written for an empty history
// where no journal exists. Throws FileError.
void SaveHistoryBeside(const std::string& path, const HeatHistory& history, bool sameRace);

}  // namespace velmora
