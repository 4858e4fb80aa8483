// Check-in: the roster of the racers page with a "here" mark per racer, a
// search box that finds a racer by name or car number as it is typed, and
// Enter toggling the one racer found, so a barcode scanner that types a car
// number and Enter checks a car in. The wizard's Finish then offers to leave
// out the racers not checked in.
#pragma once

#include <functional>
#include <vector>

#include "check_in_list.h"
#include "child_window.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace velmora {

class TCheckIn_Form : public ChildWindow {
  Q_OBJECT

 public:
  enum Column { kHere = 0, kCarNumber = 1, kCarName = 2, kRacerName = 3, kGroup = 4 };
  using RosterSource = std::function<std::vector<CheckInList::Racer>()>;

  // `roster` gives the racers page's racers each time the window opens.
  TCheckIn_Form(CheckInList& list, RosterSource roster, QWidget* parent = nullptr);

  // Shows the roster as the racers page holds it now, in front of `opener`
  // (the main window or the wizard), which stays disabled until this window
  // closes. Already open: brought to the front.
  void OpenFrom(QWidget* opener);

  QLabel* Search_Label;
  QLineEdit* Search_Edit;
  QTableWidget* CheckIn_Table;
  QLabel* Count_Label;
  QLabel* Status_Label;
  QPushButton* Close_Button;

 private:
  void Search_EditChange();
  void Search_EditReturn();
  void CheckIn_TableChange(QTableWidgetItem* item);

  void Fill();
  void ShowCount();
  // Marks or unmarks racer `index` and shows it in the list.
  void SetHere(size_t index, bool here);

  CheckInList& list_;
  RosterSource roster_;
  bool filling_ = false;  // the list is written by the window, not the user
};

}  // namespace velmora
