/*
 * Adds the race day roster tools: check-in, from both the Race day menu and a button on the
 * wizard's racers page, plus withdrawing a racer and adding a late racer. The check-in form reads
 * the roster from the racers page each time it asks. The wizard calls ReviewSetup at Finish, which
 * can drop racers not checked in from the setup. The callback captures this, so the destructor
 * removes it again.
 */
#include "roster_tools.h"

#include <QAction>
#include <QPushButton>

#include "add_late_racer_form.h"
#include "check_in_form.h"
#include "child_setup_form.h"
#include "main_unit.h"
#include "race_creation.h"
#include "race_day_menu.h"
#include "racers_frm.h"
#include "withdraw_racer_form.h"

namespace velmora {
namespace {

// The free space of the racers page right of "Clear racers", above the grid.
const QRect kCheckInButtonPlace(296, 84, 99, 25);

}  // namespace

// Expects absent to be at most racers. With 1 absent of 4, the question names "1 racer" and "3
// racers".
QString LeaveOutQuestion(size_t absent, size_t racers) {
  const size_t here = racers - absent;
  return QStringLiteral(
             "Leave out the %1 not checked in?\n\nYes makes the race of the %2 checked in; "
             "No keeps every racer.")
      .arg(absent == 1 ? QStringLiteral("1 racer") : QStringLiteral("%1 racers").arg(absent),
           here == 1 ? QStringLiteral("1 racer") : QStringLiteral("%1 racers").arg(here));
}

TRosterTools::TRosterTools(TMainForm& main, TSetup_Form& wizard, RaceRandom& random)
    : main_(main), wizard_(wizard) {
  TRacers_Frm& racers = *wizard.Racers_Frm1;
  // The roster is rebuilt from the racers page on each call, so it follows edits made since.
  checkIn_ = std::make_unique<TCheckIn_Form>(checkIns_, [&racers] {
    RaceSetup setup;
    racers.FillSetup(setup);
    return CheckInList::RosterOf(setup);
  });
  withdraw_ = std::make_unique<TWithdrawRacer_Form>(main, random);
  lateRacer_ = std::make_unique<TAddLateRacer_Form>(main, random);
  for (QWidget* window :
       std::initializer_list<QWidget*>{checkIn_.get(), withdraw_.get(), lateRacer_.get()})
    window->setAttribute(Qt::WA_QuitOnClose, false);

  TRaceDayMenu& menu = *main.RaceDay_Menu;
  Check_In_Action =
      menu.AddAction(TRaceDayMenu::Section::Roster, "Check_In_Action", tr("Check-in…"));
  Withdraw_Racer_Action = menu.AddAction(TRaceDayMenu::Section::Roster, "Withdraw_Racer_Action",
                                         tr("Withdraw a racer…"));
  Add_Late_Racer_Action = menu.AddAction(TRaceDayMenu::Section::Roster, "Add_Late_Racer_Action",
                                         tr("Add a late racer…"));
  // The button belongs to the racers page and is placed at a fixed spot on it.
  Check_In_Button = new QPushButton(tr("Check-in"), &racers);
  Check_In_Button->setObjectName(QStringLiteral("Check_In_Button"));
  Check_In_Button->setGeometry(kCheckInButtonPlace);
  // Without auto-default, pressing Enter on the page does not press this button.
  Check_In_Button->setAutoDefault(false);
  Check_In_Button->setToolTip(tr("Mark who is here; Finish can leave out the others"));
  // Tab reaches it after "Clear racers", as it stands beside it.
  QWidget::setTabOrder(racers.Clear_Racers_Button, Check_In_Button);

  Prompter& prompter = main.Prompts();
  auto guarded = [&prompter](auto handler) {
    return [&prompter, handler] { RunGuarded(prompter, handler); };
  };
  connect(Check_In_Action, &QAction::triggered, this, guarded([this] { Check_In_ActionClick(); }));
  connect(Withdraw_Racer_Action, &QAction::triggered, this,
          guarded([this] { Withdraw_Racer_ActionClick(); }));
  connect(Add_Late_Racer_Action, &QAction::triggered, this,
          guarded([this] { Add_Late_Racer_ActionClick(); }));
  connect(Check_In_Button, &QPushButton::clicked, this,
          guarded([this] { Check_In_ButtonClick(); }));
  connect(&menu, &TRaceDayMenu::Refreshing, this, &TRosterTools::RefreshActions);
  // The callback captures this; the destructor sets an empty one.
  wizard.SetSetupReview([this](RaceSetup& setup) { ReviewSetup(setup); });
}

TRosterTools::~TRosterTools() {
  wizard_.SetSetupReview({});
}

void TRosterTools::RefreshActions() {
  const RaceState& race = main_.Race();
  // Withdrawing needs racers, while adding a late racer needs only a race with rounds.
  const bool racers = race.RoundCount > 0 && race.RacerCount > 0;
  Withdraw_Racer_Action->setEnabled(racers);
  Add_Late_Racer_Action->setEnabled(race.RoundCount > 0);
}

void TRosterTools::Check_In_ActionClick() {
  checkIn_->OpenFrom(&main_);
}

void TRosterTools::Check_In_ButtonClick() {
  // From the wizard's button the form opens from the wizard, and from the menu it opens from the
  // main window.
  checkIn_->OpenFrom(&wizard_);
}

void TRosterTools::Withdraw_Racer_ActionClick() {
  // Refreshing first makes the check current even when the action fires without the menu opening.
  RefreshActions();
  if (Withdraw_Racer_Action->isEnabled())
    withdraw_->Open();
}

void TRosterTools::Add_Late_Racer_ActionClick() {
  RefreshActions();
  if (Add_Late_Racer_Action->isEnabled())
    lateRacer_->Open();
}

void TRosterTools::ReviewSetup(RaceSetup& setup) {
  // The roster comes from this setup, and the positions NotHere gives are then used as positions
  // in setup.RacerRows.
  checkIns_.SetRoster(CheckInList::RosterOf(setup));
  const std::vector<size_t> absent = checkIns_.NotHere();
  if (absent.empty())
    return;
  if (!main_.Prompts().WarningQuestion(LeaveOutQuestion(absent.size(), setup.RacerRows.size())))
    return;
  // Erasing walks backwards, so for ascending positions each erase leaves the rows still to erase
  // in place: {1, 3} erases row 3, then row 1.
  for (auto it = absent.rbegin(); it != absent.rend(); ++it)
    setup.RacerRows.erase(setup.RacerRows.begin() + static_cast<std::ptrdiff_t>(*it));
}

}  // namespace velmora
