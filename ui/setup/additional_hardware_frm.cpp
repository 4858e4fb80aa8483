/*
 * Builds the additional hardware wizard page with fixed geometry and moves its values between the
 * controls, the race setup and loaded race files. The combo boxes hold list indexes. FillSetup and
 * ShowLoaded copy only those indexes. The Test handlers turn indexes into a port address, pins and
 * milliseconds through the setup_choices helpers, write them into the live race and drive the
 * device straight away. The hidden parallel timer group is only written by ShowLoaded; FillSetup
 * never reads it.
 */
#include "additional_hardware_frm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "race_creation.h"
#include "race_file.h"
#include "setup_choices.h"
#include "start_devices.h"

namespace velmora {
namespace {

// Both helpers map the current list index through the item tables, so the lists must keep the
// order of those tables.
int32_t PinOf(const QComboBox* list) {
  return PinOfItem(list->currentIndex());
}
int32_t MillisecondsOf(const QComboBox* list) {
  return MillisecondsOfItem(list->currentIndex());
}

// Leaves the device switched off in the race however the test ends.
class SwitchedOn {
 public:
  // The flag becomes true only for this object's lifetime, and the destructor sets it to false
  // even if it was true before the test.
  explicit SwitchedOn(bool& enabled) : enabled_(enabled) { enabled_ = true; }
  ~SwitchedOn() { enabled_ = false; }
  // Copying is deleted, so only one object can own and clear the flag.
  SwitchedOn(const SwitchedOn&) = delete;
  SwitchedOn& operator=(const SwitchedOn&) = delete;

 private:
  bool& enabled_;
};

}  // namespace

TAdditionalHardware_Frm::TAdditionalHardware_Frm(Prompter& prompter, RaceState& race,
                                                 PortOutput& port, Clock& clock, QWidget* parent)
    : TWizardPage(prompter, parent), race_(race), port_(port), clock_(clock) {
  Additional_Hardware_Label =
      AddTitle("Additional_Hardware_Label", QStringLiteral("Additional Hardware"));
  pport_label = AddLabel(this, "pport_label", QStringLiteral("Parallel port:"), 8, 44);
  Port_Combo = AddList(this, "Port_Combo", ListItems(ParallelPortNames()), 0, {84, 40, 70, 22});

  LightTree_GroupBox = new QGroupBox(QStringLiteral("Light Tree"), this);
  LightTree_GroupBox->setObjectName(QStringLiteral("LightTree_GroupBox"));
  LightTree_GroupBox->setGeometry(8, 70, 220, 272);
  Use_LightTree_CheckBox =
      AddCheckBox(LightTree_GroupBox, "Use_LightTree_CheckBox",
                  QStringLiteral("Use Electronic Light Tree"), {10, 20, 200, 18});
  Light_Label = AddLabel(LightTree_GroupBox, "Light_Label", QStringLiteral("Light"), 10, 46);
  Pin_Label = AddLabel(LightTree_GroupBox, "Pin_Label", QStringLiteral("Pin"), 100, 46);
  const QStringList lights{QStringLiteral("Prestage"), QStringLiteral("Yellow1"),
                           QStringLiteral("Yellow2"),  QStringLiteral("Yellow3"),
                           QStringLiteral("Green"),    QStringLiteral("Red")};
  // The rows sit 25 px apart from y 62. PinCombo k+1 starts at list item k+1, so Prestage starts
  // at item 1 and Red at item 6.
  for (int k = 0; k < 6; ++k) {
    const int y = 62 + 25 * k;
    QLabel* name = AddLabel(LightTree_GroupBox, nullptr, lights[k], 10, y + 4);
    // The std::string holds the name for the call, because AddList receives only its c_str().
    const std::string objectName = "PinCombo" + std::to_string(k + 1);
    PinCombos[k] = AddList(LightTree_GroupBox, objectName.c_str(), ListItems(PinListNames()), k + 1,
                           {100, y, 70, 22});
    name->setBuddy(PinCombos[k]);
  }
  Interval_Lable =
      AddLabel(LightTree_GroupBox, "Interval_Lable", QStringLiteral("Interval"), 10, 218);
  // The interval list starts at item 2; the solenoid's duration list below starts at item 1.
  TimeCombo = AddList(LightTree_GroupBox, "TimeCombo", ListItems(DurationListNames()), 2,
                      {100, 214, 70, 22});
  LightTreeTest_Button = AddButton(LightTree_GroupBox, "LightTreeTest_Button",
                                   QStringLiteral("Test"), {100, 242, 70, 25});

  Solenoid_GroupBox = new QGroupBox(QStringLiteral("Solenoid Start Gate"), this);
  Solenoid_GroupBox->setObjectName(QStringLiteral("Solenoid_GroupBox"));
  Solenoid_GroupBox->setGeometry(236, 70, 159, 146);
  Use_SolenoidStart_CheckBox = AddCheckBox(Solenoid_GroupBox, "Use_SolenoidStart_CheckBox",
                                           QStringLiteral("Use Solenoid Start"), {10, 20, 145, 18});
  SolenoidPin_Label =
      AddLabel(Solenoid_GroupBox, "SolenoidPin_Label", QStringLiteral("Pin"), 10, 50);
  Solenoid_ComboBox = AddList(Solenoid_GroupBox, "Solenoid_ComboBox", ListItems(PinListNames()), 0,
                              {70, 46, 78, 22});
  Duration_Label =
      AddLabel(Solenoid_GroupBox, "Duration_Label", QStringLiteral("Duration"), 10, 80);
  Duration_ComboBox = AddList(Solenoid_GroupBox, "Duration_ComboBox",
                              ListItems(DurationListNames()), 1, {70, 76, 78, 22});
  SolenoidTest_Button = AddButton(Solenoid_GroupBox, "SolenoidTest_Button", QStringLiteral("Test"),
                                  {70, 108, 78, 25});

  // Never shown; its values only come from and go to race files.
  FinishLine_GroupBox = new QGroupBox(QStringLiteral("Parallel Timer"), this);
  FinishLine_GroupBox->setObjectName(QStringLiteral("FinishLine_GroupBox"));
  FinishLine_GroupBox->setGeometry(236, 222, 159, 100);
  FinishLine_GroupBox->setVisible(false);
  Use_FinishLineSensor_CheckBox =
      AddCheckBox(FinishLine_GroupBox, "Use_FinishLineSensor_CheckBox",
                  QStringLiteral("Use Parallel Timer"), {8, 16, 140, 18});
  Invert_CheckBox = AddCheckBox(FinishLine_GroupBox, "Invert_CheckBox", QStringLiteral("Invert"),
                                {8, 34, 80, 18});
  const QStringList choices{QStringLiteral("Start"), QStringLiteral("Lane1"),
                            QStringLiteral("Lane2"), QStringLiteral("Lane3"),
                            QStringLiteral("Lane4"), QStringLiteral("Empty")};
  const char* const sensorNames[] = {"Pin10_Combo", "Pin11_Combo", "Pin12_Combo", "Pin13_Combo",
                                     "Pin15_Combo"};
  const char* const sensorPins[] = {"Pin 10", "Pin 11", "Pin 12", "Pin 13", "Pin 15"};
  const int sensorDefaults[] = {1, 2, 3, 4, 0};
  // Defaults index into choices, so Pin 10 starts at "Lane1" and Pin 15 at "Start".
  for (int k = 0; k < 5; ++k) {
    AddLabel(FinishLine_GroupBox, nullptr, QLatin1String(sensorPins[k]), 8, 56 + 8 * k);
    SensorPinCombos[k] =
        AddList(FinishLine_GroupBox, sensorNames[k], choices, sensorDefaults[k], {60, 54, 60, 20});
  }
  for (int k = 0; k < 4; ++k) {
    const std::string name = "Time" + std::to_string(k + 1) + "_Edit";
    TimeEdits[k] = AddEdit(FinishLine_GroupBox, name.c_str(), {124, 16 + 20 * k, 30, 18});
    TimeEdits[k]->setReadOnly(true);
  }
  TimerTest_Button =
      AddButton(FinishLine_GroupBox, "TimerTest_Button", QStringLiteral("Test"), {8, 76, 50, 20});

  // Adds the page's Next and Finish buttons through the TWizardPage helper.
  AddStepAndFinish("Next_Button", QStringLiteral("Next"));

  // Only the two Test buttons are connected, each handler running inside Guarded; the timer's Test
  // button has no handler.
  connect(LightTreeTest_Button, &QPushButton::clicked, this,
          [this] { Guarded([this] { LightTreeTest_ButtonClick(); }); });
  connect(SolenoidTest_Button, &QPushButton::clicked, this,
          [this] { Guarded([this] { SolenoidTest_ButtonClick(); }); });
}

void TAdditionalHardware_Frm::ApplyParallelPort() {
  // Some items give no address; then the race keeps whatever port it already had.
  if (std::optional<int32_t> address = ParallelPortOfItem(Port_Combo->currentIndex()))
    race_.ParallelPort = *address;
}

void TAdditionalHardware_Frm::LightTreeTest_ButtonClick() {
  ApplyParallelPort();
  // The test uses the choices now on screen, before Finish. The pins and interval stay in race_
  // afterwards, while the enable flag goes back to false.
  for (size_t k = 0; k < PinCombos.size(); ++k)
    race_.LightTreePins[k] = PinOf(PinCombos[k]);
  race_.LightTreeDuration = MillisecondsOf(TimeCombo);
  // The guard lives until the method returns, so the light tree is enabled for the whole of
  // RunStartSequence.
  SwitchedOn on(race_.LightTreeEnabled);
  RunStartSequence(race_, port_, clock_);
}

void TAdditionalHardware_Frm::SolenoidTest_ButtonClick() {
  ApplyParallelPort();
  race_.SolenoidPin = PinOf(Solenoid_ComboBox);
  race_.SolenoidDuration = MillisecondsOf(Duration_ComboBox);
  // As with the light tree, the solenoid's pin and duration stay written and the enable flag ends
  // false.
  SwitchedOn on(race_.SolenoidEnabled);
  FireSolenoid(race_, port_, clock_);
}

void TAdditionalHardware_Frm::FillSetup(RaceSetup& setup) const {
  // Indexes, not pins or milliseconds, go into the setup; the hidden timer group is not read.
  setup.PortItem = Port_Combo->currentIndex();
  setup.UseLightTree = Use_LightTree_CheckBox->isChecked();
  for (size_t k = 0; k < PinCombos.size(); ++k)
    setup.LightTreePinItems[k] = PinCombos[k]->currentIndex();
  setup.LightTreeTimeItem = TimeCombo->currentIndex();
  setup.UseSolenoid = Use_SolenoidStart_CheckBox->isChecked();
  setup.SolenoidPinItem = Solenoid_ComboBox->currentIndex();
  setup.SolenoidDurationItem = Duration_ComboBox->currentIndex();
}

void TAdditionalHardware_Frm::ShowLoaded(const LoadedRaceView& view) {
  // Each value is applied only when the file carried it, so a missing item leaves its control as
  // it was; each pin array is applied whole or not at all.
  if (view.PortItem)
    Port_Combo->setCurrentIndex(*view.PortItem);
  if (view.UseLightTree)
    Use_LightTree_CheckBox->setChecked(*view.UseLightTree);
  if (view.LightTreePinItems) {
    for (size_t k = 0; k < PinCombos.size(); ++k)
      PinCombos[k]->setCurrentIndex((*view.LightTreePinItems)[k]);
  }
  if (view.LightTreeTimeItem)
    TimeCombo->setCurrentIndex(*view.LightTreeTimeItem);
  if (view.UseSolenoid)
    Use_SolenoidStart_CheckBox->setChecked(*view.UseSolenoid);
  if (view.SolenoidPinItem)
    Solenoid_ComboBox->setCurrentIndex(*view.SolenoidPinItem);
  if (view.SolenoidDurationItem)
    Duration_ComboBox->setCurrentIndex(*view.SolenoidDurationItem);
  // The hidden timer group's controls get their values only here, from the file.
  if (view.UseFinishLineSensor)
    Use_FinishLineSensor_CheckBox->setChecked(*view.UseFinishLineSensor);
  if (view.InvertSensor)
    Invert_CheckBox->setChecked(*view.InvertSensor);
  if (view.SensorPinItems) {
    for (size_t k = 0; k < SensorPinCombos.size(); ++k)
      SensorPinCombos[k]->setCurrentIndex((*view.SensorPinItems)[k]);
  }
}

}  // namespace velmora
