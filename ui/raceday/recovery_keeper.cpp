/*
 * Keeps a recovery copy of the race in a folder. The constructor takes the folder's lock, and only
 * when it gets one does it build the journal and the writer and connect the history keeper's and
 * main window's signals. History entries and a newly shown heat go to the journal at once. Race
 * changes start a short single-shot timer whose timeout hands a snapshot to the writer, postponed
 * while the main window is in the middle of a race change. Every slot returns at once when writer_
 * is null or retired_ is set. OfferRestore, at start, reads a copy left behind and either restores
 * it or sets it aside.
 */
#include "recovery_keeper.h"

#include <QFileInfo>

#include "fields.h"
#include "heat_history_keeper.h"
#include "history_replay.h"
#include "main_unit.h"
#include "prompter.h"
#include "race_file.h"

namespace velmora {
namespace {

// Shows nothing and answers No to every question, so replaying entries during a restore raises no
// prompts.
class QuietNotifier : public Notifier {
 public:
  void Inform(const std::string&) override {}
  bool Ask(const std::string&) override { return false; }
};

// A race with no rounds and no racers is never copied.
bool HasRace(const RaceState& race) {
  return race.RoundCount > 0 || race.RacerCount > 0;
}

}  // namespace

RecoveryKeeper::RecoveryKeeper(TMainForm& main, HeatHistoryKeeper& history, std::string folder,
                               QObject* parent)
    : QObject(parent), main_(main), history_(history), folder_(std::move(folder)) {
  // With no folder there is no lock, journal or writer, and writer_ stays null.
  if (folder_.empty())
    return;
  try {
    lock_ = RecoveryLock::Take(folder_);
  } catch (const std::exception&) {
    lock_.reset();  // no folder of its own: the race runs without a copy
  }
  // A null lock leaves the same state as an empty folder.
  if (!lock_)
    return;
  journal_ = std::make_unique<RecoveryJournal>(folder_);
  writer_ = std::make_unique<RecoveryWriter>(folder_);
  // ScheduleCopy starts the timer only when it is idle, so every change within the 20 ms delay
  // goes into one copy.
  copyTimer_.setSingleShot(true);
  copyTimer_.setInterval(kCopyDelayMs);
  connect(&copyTimer_, &QTimer::timeout, this, &RecoveryKeeper::CopyWhenWhole);
  connect(&history, &HeatHistoryKeeper::HistoryReplaced, this, &RecoveryKeeper::HistoryReplaced);
  connect(&history, &HeatHistoryKeeper::EntryAdded, this, &RecoveryKeeper::EntryAdded);
  connect(&main, &TMainForm::RaceChanged, this, &RecoveryKeeper::RaceChanged);
  connect(&main, &TMainForm::RaceShown, this, &RecoveryKeeper::RaceShown);
  // The end of a race change also goes to RaceShown, so a heat change skipped during the change is
  // noted then.
  connect(&main, &TMainForm::RaceChangeEnded, this, &RecoveryKeeper::RaceShown);
  connect(&main, &TMainForm::RaceSaved, this, &RecoveryKeeper::ScheduleCopy);
  connect(&main, &TMainForm::ExitConfirmed, this, &RecoveryKeeper::ExitConfirmed);
}

RecoveryKeeper::~RecoveryKeeper() {
  // A copy still due goes to the writer, which writes it before it stops.
  if (copyTimer_.isActive() && !main_.InRaceChange())
    Submit();
}

void RecoveryKeeper::Flush() {
  if (!writer_)
    return;
  // A due copy is submitted now, and the writer's Flush then waits for it.
  if (copyTimer_.isActive() && !main_.InRaceChange()) {
    copyTimer_.stop();
    Submit();
  }
  writer_->Flush();
}

std::string RecoveryKeeper::LastError() const {
  return writer_ ? writer_->LastError() : std::string();
}

bool RecoveryKeeper::OfferRestore() {
  if (!writer_)
    return false;
  const std::optional<RecoveryCopy> copy = FindRecoveryCopy(folder_);
  if (!copy)
    return false;
  Prompter& prompter = main_.Prompts();
  RaceState found;
  std::string unreadable;
  try {
    LoadedRaceView view;
    // The copy is parsed into a fresh RaceState, and a parse error is kept as text instead of
    // leaving this method.
    found = ParseRaceFile(RaceState(), ReadLines(copy->RacePath), copy->RacePath, view);
  } catch (const std::exception& error) {
    unreadable = error.what();
  }
  bool restored = false;
  RecoveredHistory recovered = RecoveredHistoryOf(*copy);
  if (unreadable.empty()) {
    // The question names what Yes brings back: the copy with the entries
    // it had not caught up with.
    QuietNotifier quiet;
    // The replay for the question runs on a local RaceRandom, while the restore below replays with
    // main_.Random() by reference.
    RaceRandom random = main_.Random();
    ReplayHistoryEntries(found, recovered.ToReplay, random, quiet);
  }
  if (unreadable.empty() &&
      prompter.WarningQuestion(QString::fromStdString(RecoveryQuestion(found, recovered.Shown)))) {
    // The recovered history is adopted before RestoreRace and cleared again if the restore fails.
    history_.AdoptForNextRace(recovered.History);
    const RecoveryState state = recovered.Shown;
    restored = main_.RestoreRace(QString::fromStdString(copy->RacePath),
                                 QString::fromStdString(state.RaceFile), [&](RaceState& race) {
                                   QuietNotifier quiet;
                                   RaceRandom& random = main_.Random();
                                   ReplayHistoryEntries(race, recovered.ToReplay, random, quiet);
                                   // During the restore the missed entries are replayed onto the
                                   // restored race, which then shows the heat recorded in the
                                   // copy.
                                   ShowRecoveredHeat(race, state);
                                 });
    if (restored)
      lastChange_ = state.Changed;
    else
      history_.AdoptForNextRace({});
  }
  if (!restored) {
    // Never deleted: a copy declined or unreadable stays under a dated name.
    RunGuarded(prompter, [&] {
      // Both a declined copy and an unreadable copy are moved aside, but only an unreadable one is
      // reported.
      const std::string kept = KeepRecoveryAside(folder_);
      if (!unreadable.empty())
        prompter.Information(
            QStringLiteral("Velmora did not close normally, but its copy of the "
                           "race cannot be read (%1). It was kept as %2.")
                .arg(QString::fromStdString(unreadable), QString::fromStdString(kept)));
    });
  }
  return restored;
}

void RecoveryKeeper::HistoryReplaced(const HeatHistory& history) {
  if (!writer_ || retired_)
    return;
  // The writer takes the whole new history, and the journal starts over from it.
  writer_->SetHistory(history);
  try {
    journal_->Start(history);
  } catch (const std::exception& error) {
    TellFailure(error.what());
  }
}

void RecoveryKeeper::EntryAdded(const HeatHistoryEntry& entry) {
  if (!writer_ || retired_)
    return;
  writer_->AddHistoryEntry(entry);
  try {
    journal_->Append(entry);
  } catch (const std::exception& error) {
    TellFailure(error.what());
  }
  // The next copy's Changed time is the time of this entry.
  lastChange_ = entry.Time;
}

void RecoveryKeeper::RaceChanged() {
  // A change with no history entry is stamped with the current time.
  lastChange_ = HistoryTimeNow();
  ScheduleCopy();
}

void RecoveryKeeper::ScheduleCopy() {
  if (writer_ && !retired_ && !copyTimer_.isActive())
    copyTimer_.start();
}

void RecoveryKeeper::CopyWhenWhole() {
  // A message open in the middle of a change runs this timer too: the race
  // is copied once the change is over.
  if (main_.InRaceChange())
    copyTimer_.start();
  else
    Submit();
}

void RecoveryKeeper::RaceShown() {
  const RaceState& race = main_.Race();
  // Only another heat on show is news; the race's changes come as
  // RaceChanged. A race in the middle of a change is looked at once the
  // change is over.
  if (!writer_ || retired_ || !HasRace(race) || main_.InRaceChange() ||
      (race.CurrentRound == shownRound_ && race.CurrentHeat == shownHeat_))
    return;
  // The heat is noted before the journal write, so a failing write is not tried again at every
  // RaceShown.
  shownRound_ = race.CurrentRound;
  shownHeat_ = race.CurrentHeat;
  try {
    journal_->Show(race.CurrentRound, race.CurrentHeat);
  } catch (const std::exception& error) {
    TellFailure(error.what());
  }
  ScheduleCopy();
}

void RecoveryKeeper::Submit() {
  const RaceState& race = main_.Race();
  if (!writer_ || retired_ || !HasRace(race))
    return;
  RecoveryState state;
  state.RaceFile = main_.RaceFile().toStdString();
  state.Round = race.CurrentRound;
  state.Heat = race.CurrentHeat;
  // When nothing has changed since start, the copy is stamped with the current time.
  state.Changed = lastChange_.empty() ? HistoryTimeNow() : lastChange_;
  state.Journal = journal_->Id();
  state.HistoryEntries = static_cast<int64_t>(history_.History().size());
  // Submitting also notes the heat on show, so RaceShown does not journal that heat again.
  shownRound_ = race.CurrentRound;
  shownHeat_ = race.CurrentHeat;
  writer_->Submit(race, std::move(state));
  // The writer's last error is checked after each submit; TellFailure reports only the first one.
  const std::string error = writer_->LastError();
  if (!error.empty())
    TellFailure(error);
}

void RecoveryKeeper::ExitConfirmed() {
  if (!writer_)
    return;
  // retired_ is set before the writer retires, so signals during shutdown write nothing more.
  retired_ = true;
  copyTimer_.stop();
  writer_->Retire();
}

void RecoveryKeeper::TellFailure(const std::string& message) {
  // told_ is never reset, so at most one failure message appears for the keeper's lifetime.
  if (told_)
    return;
  told_ = true;
  RunGuarded(main_.Prompts(), [&] {
    main_.Prompts().Error(
        QStringLiteral("The recovery copy of the race cannot be written (%1). Save the race "
                       "often until this is mended.")
            .arg(QString::fromStdString(message)));
  });
}

}  // namespace velmora
