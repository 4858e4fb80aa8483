/*
 * Creates the race day tools and wires them to the main window: the history keeper, the recovery
 * keeper built on it, the history, monitor and preferences windows, and the Race day menu actions.
 * The keeper is made first because the recovery keeper and history window take it by reference.
 * guard_ is loaded from the stored preferences and replaced whenever Preferences emits Stored. It
 * serves two checks, the one the main window calls with a timer line and the one the time entry
 * window calls with typed times, and both end in AcceptResult. The destructor removes the
 * callbacks that capture this.
 */
#include "race_day_tools.h"

#include <QAction>
#include <QKeySequence>

#include <optional>

#include "child_times_form.h"
#include "heat_corrections.h"
#include "heat_history_form.h"
#include "heat_history_keeper.h"
#include "main_unit.h"
#include "monitored_timer_link.h"
#include "preferences_form.h"
#include "prompter.h"
#include "prompter_notifier.h"
#include "race_day_menu.h"
#include "race_navigation.h"
#include "recovery.h"
#include "recovery_keeper.h"
#include "timer_line_outcome.h"
#include "timer_log.h"
#include "timer_monitor_form.h"

namespace velmora {
namespace {

// When no check is on, every result is let through without looking at the heat.
bool AnyCheck(const ResultGuard& guard) {
  return guard.MinTime || guard.MaxTime || guard.AllSameTime;
}

// The heat on show, when it is a heat of the race.
const THeat* HeatOnShow(const RaceState& race) {
  const THeats* round = RoundAt(race, race.CurrentRound);
  // CurrentHeat counts from 1: with 4 heats, heat 3 is Heats[2], and 0 or 5 gives null.
  if (round == nullptr || race.CurrentHeat < 1 || race.CurrentHeat > HeatCount(*round))
    return nullptr;
  return &round->Heats[static_cast<size_t>(race.CurrentHeat - 1)];
}

QString HeatText(const RaceState& race) {
  return QObject::tr("round %1 heat %2").arg(race.CurrentRound).arg(race.CurrentHeat);
}

}  // namespace

RaceDayFolders UserRaceDayFolders() {
  return {RecoveryFolder(), TimerLogFolder()};
}

RaceDayTools::RaceDayTools(TMainForm& main, TTimeEntry_Form* timeEntry, MonitoredTimerLink& link,
                           const RaceDayFolders& folders, QObject* parent)
    : QObject(parent), main_(main), timeEntry_(timeEntry), guard_(GuardOf(LoadRacePreferences())) {
  history_ = std::make_unique<HeatHistoryKeeper>(main, timeEntry);
  recovery_ = std::make_unique<RecoveryKeeper>(main, *history_, folders.Recovery);
  historyForm_ = std::make_unique<Heat_History_Form>(main, *history_);
  monitorForm_ = std::make_unique<Timer_Monitor_Form>(main, link, folders.TimerLog);
  preferencesForm_ = std::make_unique<Preferences_Form>(main.Prompts());
  // With WA_QuitOnClose off, a tool window left open does not keep the program running after the
  // main window closes.
  for (QWidget* window : std::initializer_list<QWidget*>{historyForm_.get(), monitorForm_.get(),
                                                         preferencesForm_.get()})
    window->setAttribute(Qt::WA_QuitOnClose, false);

  main.SetTitleShowsFile(LoadRacePreferences().TitleShowsFile);
  connect(preferencesForm_.get(), &Preferences_Form::Stored, this,
          [this](const RacePreferences& preferences) {
            guard_ = GuardOf(preferences);
            main_.SetTitleShowsFile(preferences.TitleShowsFile);
          });
  main.SetTimerResultCheck([this](const std::string& line) {
    if (!AnyCheck(guard_))
      return true;
    const std::optional<std::vector<Currency>> times = main_.TimesTheTimerLineWouldRecord(line);
    // A line that gives no times has nothing to judge and is accepted; otherwise the times go
    // through the same AcceptResult as typed times.
    return !times || AcceptResult(*times);
  });
  if (timeEntry != nullptr) {
    timeEntry->SetTimesCheck(
        [this](const std::vector<Currency>& times) { return AcceptResult(times); });
  }
  // The restore offer is hooked to the main window's first show only when recovery is active.
  if (recovery_->Active())
    main.SetFirstShowHook([this] { return recovery_->OfferRestore(); });
  AddActions();
}

RaceDayTools::~RaceDayTools() {
  if (timeEntry_)
    timeEntry_->SetTimesCheck(nullptr);
  // The lambdas handed to both windows capture this, so they are removed here; timeEntry_ is a
  // QPointer and is null if that window is already gone.
  main_.SetTimerResultCheck(nullptr);
  main_.SetFirstShowHook(nullptr);
}

void RaceDayTools::AddActions() {
  TRaceDayMenu& menu = *main_.RaceDay_Menu;
  using Section = TRaceDayMenu::Section;
  discard_ =
      menu.AddAction(Section::Heat, "Discard_Heat_Action", tr("Discard results of this heat"));
  nextOpen_ =
      menu.AddAction(Section::Heat, "Next_Open_Heat_Action", tr("Go to the next heat not raced"),
                     QKeySequence(Qt::CTRL | Qt::Key_PageDown));
  QAction* history = menu.AddAction(Section::Heat, "Heat_History_Action", tr("Heat history…"));
  QAction* monitor = menu.AddAction(Section::Heat, "Timer_Monitor_Action", tr("Timer monitor…"));
  QAction* preferences =
      menu.AddAction(Section::Settings, "Preferences_Action", tr("Preferences…"));
  connect(discard_, &QAction::triggered, this, &RaceDayTools::Discard_Heat_ActionClick);
  connect(nextOpen_, &QAction::triggered, this, &RaceDayTools::Next_Open_Heat_ActionClick);
  connect(history, &QAction::triggered, historyForm_.get(), &Heat_History_Form::Open);
  connect(monitor, &QAction::triggered, monitorForm_.get(), &Timer_Monitor_Form::Open);
  connect(preferences, &QAction::triggered, preferencesForm_.get(), &Preferences_Form::Open);
  // Enabled states are set each time the menu emits Refreshing, not once here.
  connect(&menu, &TRaceDayMenu::Refreshing, this, &RaceDayTools::RefreshActions);
}

void RaceDayTools::RefreshActions() {
  const RaceState& race = main_.Race();
  // Both actions need a race with rounds and a stopped timer; Discard also needs the heat on show
  // to be raced.
  const bool idle = race.RoundCount > 0 && !main_.TimerRunning();
  const THeat* heat = HeatOnShow(race);
  discard_->setEnabled(idle && heat != nullptr && heat->Raced);
  nextOpen_->setEnabled(idle);
}

bool RaceDayTools::AcceptResult(const std::vector<Currency>& times) {
  if (!AnyCheck(guard_))
    return true;
  const RaceState& race = main_.Race();
  const THeat* heat = HeatOnShow(race);
  // With no heat on show there are no lane cars to compare against, so the times are accepted.
  if (heat == nullptr)
    return true;
  // Only a non-empty Lanes list leads to the question, and then the user's answer decides.
  const UnusualResult unusual = FindUnusualLanes(heat->LaneCars, times, race.LaneCount, guard_);
  if (unusual.Lanes.empty())
    return true;
  const QString question = tr("The result of %1 is unusual.\n").arg(HeatText(race)) +
                           QString::fromStdString(unusual.Question);
  return main_.Prompts().WarningQuestion(question);
}

void RaceDayTools::Discard_Heat_ActionClick() {
  Prompter& prompter = main_.Prompts();
  RunGuarded(prompter, [&] {
    RaceState& race = main_.Race();
    if (race.RoundCount <= 0)
      return;
    if (main_.TimerRunning()) {
      prompter.Information(tr("A heat is running. Stop the timer before discarding a result."));
      return;
    }
    // Round and heat are read once and used both for DiscardHeat and for the history entry.
    const int32_t round = race.CurrentRound;
    const int32_t heat = race.CurrentHeat;
    const THeat* shown = HeatOnShow(race);
    if (shown == nullptr || !shown->Raced) {
      prompter.Information(
          tr("There is no result to discard: %1 is not raced.").arg(HeatText(race)));
      return;
    }
    const QString question =
        tr("Discard the results of %1? Its times and places are cleared and the heat can be "
           "raced again. The heat history keeps the times.")
            .arg(HeatText(race));
    if (!prompter.WarningQuestion(question))
      return;
    // The change is made inside a RaceChangeScope on main_. A refusal is only told; a discard adds
    // its history entry before NoteRaceChanged.
    const RaceChangeScope change(&main_);
    PrompterNotifier notifier(prompter);
    const DiscardOutcome outcome = DiscardHeat(race, round, heat, main_.Random(), notifier);
    if (!outcome.Discarded) {
      prompter.Information(QString::fromStdString(outcome.Refusal));
      return;
    }
    history_->Add(DiscardedEntry(outcome, round, heat, HistoryTimeNow()));
    main_.NoteRaceChanged();
  });
}

void RaceDayTools::Next_Open_Heat_ActionClick() {
  Prompter& prompter = main_.Prompts();
  RunGuarded(prompter, [&] {
    RaceState& race = main_.Race();
    if (race.RoundCount <= 0)
      return;
    if (main_.TimerRunning()) {
      prompter.Information(tr("A heat is running. Stop the timer before moving to another heat."));
      return;
    }
    // GoToNextOpenHeat returns false when no heat is left to race; the displays are refreshed only
    // after it has moved.
    if (!GoToNextOpenHeat(race)) {
      prompter.Information(tr("Every heat of the race is raced."));
      return;
    }
    main_.RefreshRaceDisplays();
  });
}

}  // namespace velmora
