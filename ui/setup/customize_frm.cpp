/*
 * Lays out the customize page's controls at fixed places, copies them into a RaceSetup in
 * FillSetup, and refills them from a loaded race in ShowLoaded. The logo path edit is read-only,
 * so only Browse or a loaded race changes it. ShowLogo draws the preview from that path: its
 * errors reach the user through Guarded on Browse, but are swallowed on load.
 */
#include "customize_frm.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <stdexcept>

#include "race_creation.h"
#include "race_file.h"
#include "setup_choices.h"

namespace velmora {

TCustomize_Frm::TCustomize_Frm(Prompter& prompter, QWidget* parent)
    : TWizardPage(prompter, parent) {
  Customize_Label = AddTitle("Customize_Label", QStringLiteral("Customize"));

  Race_Name_Label = AddLabel(this, "Race_Name_Label", QStringLiteral("Race name"), 8, 44);
  Race_Name_Edit = AddEdit(this, "Race_Name_Edit", {8, 60, 387, 21});
  Organization_Name_Label =
      AddLabel(this, "Organization_Name_Label", QStringLiteral("Organization Name"), 8, 90);
  OrganizationName_Edit = AddEdit(this, "OrganizationName_Edit", {8, 106, 387, 21});
  Vehicle_Type_Label =
      AddLabel(this, "Vehicle_Type_Label", QStringLiteral("Vehicle being raced"), 8, 136);
  Vehicle_Type_Combo =
      AddList(this, "Vehicle_Type_Combo", ListItems(VehicleListNames()), 0, {8, 152, 145, 22});

  Logo_Label = AddLabel(this, "Logo_Label", QStringLiteral("Organization Logo"), 8, 184);
  Logo_Container_Shape = new QFrame(this);
  Logo_Container_Shape->setObjectName(QStringLiteral("Logo_Container_Shape"));
  Logo_Container_Shape->setGeometry(8, 200, 145, 121);
  Logo_Container_Shape->setFrameShape(QFrame::Box);
  Logo_Preview_Image = new QLabel(this);
  Logo_Preview_Image->setObjectName(QStringLiteral("Logo_Preview_Image"));
  // The preview is one pixel in from the frame's left edge and two pixels narrower (143 against
  // 145), so the frame's left and right borders show around the picture.
  Logo_Preview_Image->setGeometry(9, 200, 143, 121);
  Logo_Preview_Image->setScaledContents(true);
  Logo_Path_Edit = AddEdit(this, "Logo_Path_Edit", {160, 200, 235, 21});
  Logo_Path_Edit->setReadOnly(true);
  Logo_Browse_Button =
      AddButton(this, "Logo_Browse_Button", QStringLiteral("Browse"), {160, 226, 75, 25});

  AddStepAndFinish("Next_Button", QStringLiteral("Next"));

  connect(Logo_Browse_Button, &QPushButton::clicked, this,
          [this] { Guarded([this] { Logo_Browse_ButtonClick(); }); });
}

void TCustomize_Frm::Logo_Browse_ButtonClick() {
  // The dialog opens at the folder of the logo path now shown. If the user cancels, the result is
  // empty and nothing changes.
  const QString chosen = prompter_.ChoosePicture(QFileInfo(Logo_Path_Edit->text()).path());
  if (chosen.isEmpty())
    return;
  const QString path = QFileInfo(chosen).absoluteFilePath();
  // ShowLogo runs before the path is written, so a file that fails to load throws and leaves both
  // the path edit and the preview as they were.
  ShowLogo(path);
  Logo_Path_Edit->setText(path);
}

void TCustomize_Frm::ShowLogo(const QString& path) {
  // A FIFO or a device would be read for ever.
  if (!QFileInfo(path).isFile()) {
    throw std::runtime_error(
        ToRaceText(QStringLiteral("Cannot load the picture %1: it is not a file").arg(path)));
  }
  // A QImageReader is used so that its errorString can go into the thrown message when the read
  // fails.
  QImageReader reader(path);
  const QImage picture = reader.read();
  if (picture.isNull()) {
    throw std::runtime_error(ToRaceText(
        QStringLiteral("Cannot load the picture %1: %2").arg(path, reader.errorString())));
  }
  Logo_Preview_Image->setPixmap(QPixmap::fromImage(picture));
}

void TCustomize_Frm::FillSetup(RaceSetup& setup) const {
  setup.RaceName = ToRaceText(Race_Name_Edit->text());
  setup.Organization = ToRaceText(OrganizationName_Edit->text());
  // The vehicle is stored as its index in the combo, which is filled from VehicleListNames, not as
  // its text; ShowLoaded sets it back by the same index.
  setup.VehicleItem = Vehicle_Type_Combo->currentIndex();
  setup.LogoPath = ToFileName(Logo_Path_Edit->text());
}

void TCustomize_Frm::ShowLoaded(const LoadedRaceView& view) {
  Race_Name_Edit->setText(FromRaceText(view.RaceName));
  // A field the loaded race lacks leaves that control's current value. The race name is the only
  // field here that is always set.
  if (view.Organization)
    OrganizationName_Edit->setText(FromRaceText(*view.Organization));
  if (view.VehicleItem)
    Vehicle_Type_Combo->setCurrentIndex(*view.VehicleItem);
  if (view.LogoPath) {
    const QString path = FromFileName(*view.LogoPath);
    Logo_Path_Edit->setText(path);
    // A logo that is gone, or no picture, leaves the preview as it was.
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
      try {
        ShowLogo(path);
      } catch (const std::runtime_error&) {
      }
    }
  }
}

}  // namespace velmora
