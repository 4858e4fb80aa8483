// The wizard's race setup page: scoring, the worst-time option and the
// groups (whether they are used, their names and how they race). The group
// names feed the racers page's group choice.
#pragma once

#include "wizard_page.h"

class QGroupBox;

namespace velmora {

struct LoadedRaceView;
struct RaceSetup;
class TRacers_Frm;
class TRadioGroup;
class TStringGrid;

class TRace_Setup_Frm : public TWizardPage {
  Q_OBJECT

 public:
  TRace_Setup_Frm(Prompter& prompter, TRacers_Frm& racers, QWidget* parent);

  // The names of the group rows, in row order.
  QStringList GroupNames() const;

  void FillSetup(RaceSetup& setup) const;
  // The header items first (their click handlers run), then the group rows.
  void ShowLoaded(const LoadedRaceView& view);

  QLabel* Race_Setup_Label;
  TRadioGroup* Scoring_RadioGroup;
  QGroupBox* Options_GroupBox;
  QCheckBox* IgnoreWorstTime_CheckBox;
  QGroupBox* Groups_GroupBox;
  QCheckBox* UseGroups_CheckBox;
  TStringGrid* Groups_StringGrid;
  QLineEdit* GroupName_Edit;
  QPushButton* GroupAdd_Button;
  QPushButton* GroupDelete_Button;
  TRadioGroup* GroupsMethod_GroupBox;

 private:
  void UseGroups_CheckBoxClick();
  void GroupName_EditChange();
  void Groups_StringGridClick();
  void GroupAdd_ButtonClick();
  void GroupDelete_ButtonClick();
  // The racers page's group choice follows the group rows while groups are
  // used, and is emptied otherwise.
  void RefreshGroupChoice();

  TRacers_Frm& racers_;
};

}  // namespace velmora
