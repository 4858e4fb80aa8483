// Withdraw a racer: the race's racers, found by name or car number as in
// check-in; the racer chosen leaves the race after a question. Its lanes in
// the heats not yet raced become empty and the results already raced stay;
// what changed and how fair the schedule is now are told afterwards.
#pragma once

#include <vector>

#include "check_in_list.h"
#include "child_window.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velmora {

class RaceRandom;
class TMainForm;

class TWithdrawRacer_Form : public ChildWindow {
  Q_OBJECT

 public:
  enum Column { kCarNumber = 0, kCarName = 1, kRacerName = 2, kGroup = 3 };

  TWithdrawRacer_Form(TMainForm& main, RaceRandom& random, QWidget* parent = nullptr);

  // Shows the race's racers in front of the main window, which stays
  // disabled until this window closes.
  void Open();

  QLabel* Search_Label;
  QLineEdit* Search_Edit;
  QTableWidget* Racers_Table;
  QPushButton* Withdraw_Button;
  QPushButton* Close_Button;

 private:
  void Search_EditChange();
  void Search_EditReturn();
  void Withdraw_ButtonClick();

  void Fill();
  // The racer (1-based position) selected in the list and still in the
  // race; 0 for none.
  int SelectedPosition() const;
  void ShowButtons();

  TMainForm& main_;
  RaceRandom& random_;
  std::vector<CheckInList::Racer> racers_;  // the race's racers, as listed
};

}  // namespace velmora
