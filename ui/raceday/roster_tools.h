// The roster on race day: check-in (from the Race day menu and the racers
// page), withdrawing a racer and adding a late racer (from the Race day
// menu), and the question at the wizard's Finish about racers not checked
// in.
#pragma once

#include <QObject>

#include <memory>

#include "check_in_list.h"

class QAction;
class QPushButton;

namespace velmora {

struct RaceSetup;
class RaceRandom;
class TAddLateRacer_Form;
class TCheckIn_Form;
class TMainForm;
class TSetup_Form;
class TWithdrawRacer_Form;

class TRosterTools : public QObject {
  Q_OBJECT

 public:
  TRosterTools(TMainForm& main, TSetup_Form& wizard, RaceRandom& random);
  ~TRosterTools() override;

  TCheckIn_Form& CheckInForm() { return *checkIn_; }
  TWithdrawRacer_Form& WithdrawForm() { return *withdraw_; }
  TAddLateRacer_Form& LateRacerForm() { return *lateRacer_; }
  CheckInList& CheckIns() { return checkIns_; }

  // At Finish, with at least one racer checked in: asks whether to leave out
  // the racers not checked in and, on Yes, takes them out of the setup. The
  // racers page keeps them for another race.
  void ReviewSetup(RaceSetup& setup);

  QAction* Check_In_Action = nullptr;
  QAction* Withdraw_Racer_Action = nullptr;
  QAction* Add_Late_Racer_Action = nullptr;
  // On the racers page, in the free space beside "Clear racers".
  QPushButton* Check_In_Button = nullptr;

 private:
  void Check_In_ActionClick();
  void Withdraw_Racer_ActionClick();
  void Add_Late_Racer_ActionClick();
  void Check_In_ButtonClick();
  // Before the menu opens: the race tools need a race with racers.
  void RefreshActions();

  TMainForm& main_;
  TSetup_Form& wizard_;
  CheckInList checkIns_;
  std::unique_ptr<TCheckIn_Form> checkIn_;
  std::unique_ptr<TWithdrawRacer_Form> withdraw_;
  std::unique_ptr<TAddLateRacer_Form> lateRacer_;
};

// "Leave out the 3 racers not checked in? ..." for `absent` of `racers`.
QString LeaveOutQuestion(size_t absent, size_t racers);

}  // namespace velmora
