// The Preferences window of the Race day menu: the accepted car times and
// the check for every car having the same time, and the timer's control
// settings. OK stores them (QSettings); a time that is not one is told and
// nothing changes.
#pragma once

#include <QWidget>

#include "race_preferences.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace velmora {

class Prompter;

class Preferences_Form : public QWidget {
  Q_OBJECT

 public:
  explicit Preferences_Form(Prompter& prompter, QWidget* parent = nullptr);

  // Shows the stored preferences.
  void Open();
  // What the controls say now.
  RacePreferences Shown() const;

 public slots:
  void OK_ButtonClick();

 signals:
  void Stored(const velmora::RacePreferences& preferences);

 public:
  QCheckBox* Min_Time_CheckBox = nullptr;
  QLineEdit* Min_Time_Edit = nullptr;
  QCheckBox* Max_Time_CheckBox = nullptr;
  QLineEdit* Max_Time_Edit = nullptr;
  QCheckBox* Same_Time_CheckBox = nullptr;
  QCheckBox* Timer_Control_CheckBox = nullptr;
  QSpinBox* Timer_Overdue_SpinBox = nullptr;
  QCheckBox* Title_File_CheckBox = nullptr;
  QPushButton* OK_Button = nullptr;
  QPushButton* Cancel_Button = nullptr;

 private:
  void Show(const RacePreferences& preferences);
  void FollowChecks();

  Prompter& prompter_;
};

}  // namespace velmora
