// Keeps the race on show safe from a crash, a kill or a power cut: every
// history entry (a heat recorded, discarded, reinstated) and every other
// heat on show goes to the copy's journal at once; the race itself goes to
// the recovery copy a moment after each change (copied then, written on a
// worker, the latest state winning), so copying a large race never delays
// the displays. A clean exit retires the copy; the next start offers to
// restore a copy that is left.
#pragma once

#include <QObject>
#include <QTimer>

#include <memory>
#include <string>

#include "heat_history.h"
#include "recovery.h"
#include "recovery_journal.h"

namespace velmora {

class TMainForm;
class HeatHistoryKeeper;

class RecoveryKeeper : public QObject {
  Q_OBJECT

 public:
  // Keeps the copy in `folder`; an empty folder keeps none. When another
  // running Velmora keeps its copy there, this one keeps none either.
  RecoveryKeeper(TMainForm& main, HeatHistoryKeeper& history, std::string folder,
                 QObject* parent = nullptr);
  ~RecoveryKeeper() override;

  // True when this program keeps a copy.
  bool Active() const { return writer_ != nullptr; }
  const std::string& Folder() const { return folder_; }
  // How long after a change the race is copied; changes meanwhile are
  // copied together.
  static constexpr int kCopyDelayMs = 20;

  // Copies the race now if a copy is due, and waits until the copy holds
  // everything handed over (tests, benchmarks).
  void Flush();
  // The writer's last failure; empty when the last write succeeded.
  std::string LastError() const;

  // At the first showing: when a copy is left, asks whether to restore it.
  // Yes restores it (true); No keeps it aside under a dated name (false).
  bool OfferRestore();

 private:
  void HistoryReplaced(const HeatHistory& history);
  void EntryAdded(const HeatHistoryEntry& entry);
  void RaceChanged();
  void RaceShown();
  // A copy is due: made once the delay is over and the race is whole.
  void ScheduleCopy();
  void CopyWhenWhole();
  void Submit();
  void ExitConfirmed();
  // Tells a failure of the copy once, not at every change.
  void TellFailure(const std::string& message);

  TMainForm& main_;
  HeatHistoryKeeper& history_;
  std::string folder_;
  std::unique_ptr<RecoveryLock> lock_;
  std::unique_ptr<RecoveryJournal> journal_;
  std::unique_ptr<RecoveryWriter> writer_;
  std::string lastChange_;
  QTimer copyTimer_;
  // The heat on show last noted in the journal.
  int32_t shownRound_ = -1;
  int32_t shownHeat_ = -1;
  bool told_ = false;
  bool retired_ = false;
};

}  // namespace velmora
