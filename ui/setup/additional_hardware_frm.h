// The wizard's additional hardware page: the parallel port, the light tree
// and the solenoid start gate on it, each with a Test button that drives the
// device at once, and the parallel finish-line timer group, which is never
// shown but holds the values race files carry.
#pragma once

#include <array>

#include "wizard_page.h"

class QGroupBox;

namespace velmora {

struct LoadedRaceView;
struct RaceSetup;
struct RaceState;
class Clock;
class PortOutput;

class TAdditionalHardware_Frm : public TWizardPage {
  Q_OBJECT

 public:
  // The Test buttons write their settings into `race` and drive the devices
  // through `port`, timed by `clock`.
  TAdditionalHardware_Frm(Prompter& prompter, RaceState& race, PortOutput& port, Clock& clock,
                          QWidget* parent);

  void FillSetup(RaceSetup& setup) const;
  void ShowLoaded(const LoadedRaceView& view);

  QLabel* Additional_Hardware_Label;
  QLabel* pport_label;
  QComboBox* Port_Combo;
  QGroupBox* LightTree_GroupBox;
  QCheckBox* Use_LightTree_CheckBox;
  QLabel* Pin_Label;
  QLabel* Light_Label;
  std::array<QComboBox*, 6> PinCombos;  // PinCombo1 .. PinCombo6
  QLabel* Interval_Lable;
  QComboBox* TimeCombo;
  QPushButton* LightTreeTest_Button;
  QGroupBox* Solenoid_GroupBox;
  QCheckBox* Use_SolenoidStart_CheckBox;
  QLabel* SolenoidPin_Label;
  QComboBox* Solenoid_ComboBox;
  QLabel* Duration_Label;
  QComboBox* Duration_ComboBox;
  QPushButton* SolenoidTest_Button;
  QGroupBox* FinishLine_GroupBox;
  QCheckBox* Use_FinishLineSensor_CheckBox;
  QCheckBox* Invert_CheckBox;
  std::array<QComboBox*, 5> SensorPinCombos;  // Pin10_Combo .. Pin13_Combo, Pin15_Combo
  std::array<QLineEdit*, 4> TimeEdits;        // Time1_Edit .. Time4_Edit
  QPushButton* TimerTest_Button;

 private:
  void LightTreeTest_ButtonClick();
  void SolenoidTest_ButtonClick();
  // The race's parallel port from the port list; unchanged without a choice.
  void ApplyParallelPort();

  RaceState& race_;
  PortOutput& port_;
  Clock& clock_;
};

}  // namespace velmora
