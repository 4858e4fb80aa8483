// Add a late racer: car name, racer name, car number and group of a racer
// who arrives after the race has begun. The racer joins the race after the
// last one, in the empty lanes of the heats not yet raced and in new heats
// where those do not give every lane; the message tells what changed and
// how fair the schedule is now.
#pragma once

#include "child_window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

class RaceRandom;
class TMainForm;

class TAddLateRacer_Form : public ChildWindow {
  Q_OBJECT

 public:
  TAddLateRacer_Form(TMainForm& main, RaceRandom& random, QWidget* parent = nullptr);

  // Empty boxes, the next free car number and the race's groups, in front of
  // the main window, which stays disabled until this window closes.
  void Open();

  QLabel* Car_Name_Label;
  QLineEdit* Car_Name_Edit;
  QLabel* Racer_Name_Label;
  QLineEdit* Racer_Name_Edit;
  QLabel* Car_Number_Label;
  QLineEdit* Car_Number_Edit;
  QLabel* Group_Label;
  QComboBox* Group_ComboBox;
  QPushButton* Add_Button;
  QPushButton* Cancel_Button;

 private:
  void Add_ButtonClick();

  TMainForm& main_;
  RaceRandom& random_;
};

// The car number offered to a late racer: one more than the highest whole
// number among the race's car numbers, or one more than the racers when none
// is a number.
QString NextCarNumber(const struct RaceState& race);

}  // namespace velmora
