/*
 * Builds the wizard's heat scheduling page: generated heats, with a runs-per-lane count and one of
 * three race types, or a schedule file to import, chosen by browsing. Two button groups keep each
 * set of choices exclusive on its own. FillSetup copies every choice into the race setup, and
 * ShowLoaded puts a loaded race's race type and runs text back.
 */
#include "schedule_setup_frm.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "race_creation.h"
#include "race_file.h"
#include "up_down.h"

namespace velmora {
namespace {

const char* const kScheduleFilter = "Velmora Race Schedule|*.vrs";

}  // namespace

TSchedule_Setup_Frm::TSchedule_Setup_Frm(Prompter& prompter, QWidget* parent)
    : TWizardPage(prompter, parent) {
  Scheduling_Setup_Label = AddTitle("Scheduling_Setup_Label", QStringLiteral("Heat Scheduling"));

  // Two exclusive pairs: generated or imported, and the race type, which
  // stays chosen while the heats are imported.
  Generate_Schedule_Radio = AddRadio(this, "Generate_Schedule_Radio",
                                     QStringLiteral("Generate Schedule"), {8, 42, 200, 18});
  GenerateSchedule_GroupBox = new QGroupBox(QStringLiteral("Generate Schedule"), this);
  GenerateSchedule_GroupBox->setObjectName(QStringLiteral("GenerateSchedule_GroupBox"));
  GenerateSchedule_GroupBox->setGeometry(24, 64, 371, 84);
  Heats_In_Each_Lane_Caption = AddLabel(GenerateSchedule_GroupBox, "Heats_In_Each_Lane_Caption",
                                        QStringLiteral("Runs in Each Lane"), 12, 26);
  Heats_In_Each_Lane_Edit =
      AddEdit(GenerateSchedule_GroupBox, "Heats_In_Each_Lane_Edit", {120, 22, 40, 21});
  // The runs count is limited to 1..25 and starts at 1; FillSetup reports both its position and
  // the edit's own text.
  RoundCount_UpDown = new TUpDown(GenerateSchedule_GroupBox);
  RoundCount_UpDown->setObjectName(QStringLiteral("RoundCount_UpDown"));
  RoundCount_UpDown->setGeometry(160, 22, 16, 21);
  RoundCount_UpDown->SetRange(1, 25);
  RoundCount_UpDown->SetBuddy(Heats_In_Each_Lane_Edit);
  RoundCount_UpDown->SetPosition(1);
  Heats_In_Each_Lane_Caption->setBuddy(Heats_In_Each_Lane_Edit);
  LaneRotation_Radio = AddRadio(GenerateSchedule_GroupBox, "LaneRotation_Radio",
                                QStringLiteral("Lane Rotation"), {12, 54, 120, 18});
  Stearns_Radio = AddRadio(GenerateSchedule_GroupBox, "Stearns_Radio", QStringLiteral("Stearns"),
                           {140, 54, 100, 18});
  PerfectN_Radio = AddRadio(GenerateSchedule_GroupBox, "PerfectN_Radio",
                            QStringLiteral("Perfect N"), {250, 54, 110, 18});

  Import_Schedule_Radio =
      AddRadio(this, "Import_Schedule_Radio", QStringLiteral("Import Schedule"), {8, 160, 200, 18});
  Import_Schedule_GroupBox = new QGroupBox(QStringLiteral("Import Schedule"), this);
  Import_Schedule_GroupBox->setObjectName(QStringLiteral("Import_Schedule_GroupBox"));
  Import_Schedule_GroupBox->setGeometry(24, 182, 371, 58);
  Import_Schedule_Edit =
      AddEdit(Import_Schedule_GroupBox, "Import_Schedule_Edit", {12, 24, 268, 21});
  Import_Browse_Button = AddButton(Import_Schedule_GroupBox, "Import_Browse_Button",
                                   QStringLiteral("Browse"), {286, 22, 75, 25});

  // A QButtonGroup is exclusive by default, so once the defaults below are set, one button of each
  // set stays checked and a click cannot uncheck it.
  auto* source = new QButtonGroup(this);
  source->addButton(Generate_Schedule_Radio);
  source->addButton(Import_Schedule_Radio);
  auto* raceType = new QButtonGroup(this);
  raceType->addButton(LaneRotation_Radio);
  raceType->addButton(Stearns_Radio);
  raceType->addButton(PerfectN_Radio);
  Generate_Schedule_Radio->setChecked(true);
  LaneRotation_Radio->setChecked(true);

  AddStepAndFinish("Back_Button", QStringLiteral("Back"));

  connect(Import_Browse_Button, &QPushButton::clicked, this,
          [this] { Guarded([this] { Import_Browse_ButtonClick(); }); });
}

// A cancelled dialog gives an empty name and leaves the path as it was; a chosen file is stored as
// an absolute path.
void TSchedule_Setup_Frm::Import_Browse_ButtonClick() {
  const QString chosen = prompter_.OpenFile(QLatin1String(kScheduleFilter), QString(),
                                            QStringLiteral("Open_Schedule_Dialog"));
  if (chosen.isEmpty())
    return;
  Import_Schedule_Edit->setText(QFileInfo(chosen).absoluteFilePath());
}

// All five flags are copied as they stand, so race creation decides what a combination means; the
// runs come both as the edit's text and as the up-down's position.
void TSchedule_Setup_Frm::FillSetup(RaceSetup& setup) const {
  setup.GenerateSchedule = Generate_Schedule_Radio->isChecked();
  setup.ImportSchedule = Import_Schedule_Radio->isChecked();
  setup.LaneRotationChecked = LaneRotation_Radio->isChecked();
  setup.StearnsChecked = Stearns_Radio->isChecked();
  setup.PerfectNChecked = PerfectN_Radio->isChecked();
  setup.RunsText = ToRaceText(Heats_In_Each_Lane_Edit->text());
  setup.RunsPosition = RoundCount_UpDown->Position();
  setup.ImportPath = ToFileName(Import_Schedule_Edit->text());
}

// Only what the view holds is shown: a missing or out-of-range race type leaves the radios as they
// were, and the source choice and import path are never touched here.
void TSchedule_Setup_Frm::ShowLoaded(const LoadedRaceView& view) {
  if (view.RaceTypeRadio) {
    // The index order matches the race type flags: 0 lane rotation, 1 Stearns, 2 Perfect N.
    QRadioButton* const radios[] = {LaneRotation_Radio, Stearns_Radio, PerfectN_Radio};
    if (*view.RaceTypeRadio >= 0 && *view.RaceTypeRadio < 3)
      radios[*view.RaceTypeRadio]->setChecked(true);
  }
  if (view.RunsText)
    Heats_In_Each_Lane_Edit->setText(FromRaceText(*view.RunsText));
}

}  // namespace velmora
