// The wizard's customize page: the race and organisation names, the kind of
// vehicle raced and the organisation's logo.
#pragma once

#include "wizard_page.h"

class QFrame;

namespace velmora {

struct LoadedRaceView;
struct RaceSetup;

class TCustomize_Frm : public TWizardPage {
  Q_OBJECT

 public:
  TCustomize_Frm(Prompter& prompter, QWidget* parent);

  void FillSetup(RaceSetup& setup) const;
  void ShowLoaded(const LoadedRaceView& view);

  QLabel* Customize_Label;
  QLabel* Race_Name_Label;
  QLineEdit* Race_Name_Edit;
  QLabel* Organization_Name_Label;
  QLineEdit* OrganizationName_Edit;
  QLabel* Vehicle_Type_Label;
  QComboBox* Vehicle_Type_Combo;
  QLabel* Logo_Label;
  QFrame* Logo_Container_Shape;
  QLabel* Logo_Preview_Image;
  QLineEdit* Logo_Path_Edit;
  QPushButton* Logo_Browse_Button;

 private:
  void Logo_Browse_ButtonClick();
  // Shows the picture in the preview; throws when the file is no picture
  // Qt can read, leaving the preview as it was.
  void ShowLogo(const QString& path);
};

}  // namespace velmora
