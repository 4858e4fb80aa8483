// A loaded race shown on the wizard's pages, as the main window's Load
// hands it over: every page's controls, with the side effects of "Use
// Groups", the port list and the racers page's rows.
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include "race_displays.h"
#include "race_file.h"
#include "radio_group.h"
#include "recording_notifier.h"
#include "up_down.h"
#include "wizard_rig.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// Header lines of a race file with the given logo path. Tests edit keys in the returned bytes to
// drop or change single lines.
QByteArray Header(const QByteArray& logo) {
  return "RACETYPE:PerfectN\r\n"
         "RUNS:2\r\n"
         "SCORINGTYPE:CumulativeTime\r\n"
         "IGNOREWORST:yes\r\n"
         "GROUPSMETHOD:Finals\r\n"
         "LANECOUNT:3\r\n"
         "RACENAME:Winter Regatta\r\n"
         "ORGANIZATION:Harbour Club\r\n"
         "VEHICLE:Rocket\r\n"
         "LOGO:" +
         logo +
         "\r\n"
         "TIMERTYPE:NewBoldDTX000\r\n"
         "TIMERPORT:/dev/ttyV1\r\n"
         "PARPORT:632\r\n"
         "LIGHTTREEENABLED:TRUE\r\n"
         "LIGHTTREEEPINS:2:4:6:8:9:3\r\n"
         "LIGHTTREEEDURATION:250\r\n"
         "SOLENOIDENABLED:TRUE\r\n"
         "SOLENOIDPIN:9\r\n"
         "SOLENOIDDURATION:1750\r\n"
         "PARSENSORENABLED:TRUE\r\n"
         "PARSENSORINVERT:TRUE\r\n"
         "PARSENSORPINS:1:2:3:4:0\r\n";
}

// Two lanes, two groups, two rounds of one heat each, and four racers. Dee's GROUP:-1 means no
// group, so her row shows an empty group cell.
const QByteArray kBody =
    "LANE:0:FF0000:Red lane\r\n"
    "LANE:1:0000FF:Blue lane\r\n"
    "GROUP:Red\r\n"
    "GROUP:Blue\r\n"
    "ROUND::Red\r\n"
    "HEAT:1\r\nLANE:1:1:3.2\r\nLANE:2:2:3.1\r\n"
    "ROUND::Blue\r\n"
    "HEAT:1\r\nLANE:1:3:0\r\nLANE:2:0:0\r\n"
    "\r\n"
    "RACER:1\r\nRACERNAME:Ann\r\nCARNAME:Bolt\r\nCARNUMBER:7\r\nGROUP:0\r\n\r\n"
    "RACER:2\r\nRACERNAME:Ben\r\nCARNAME:Comet\r\nCARNUMBER:12b\r\nGROUP:0\r\n\r\n"
    "RACER:3\r\nRACERNAME:Cy\r\nCARNAME:Dart\r\nCARNUMBER:3\r\nGROUP:1\r\n\r\n"
    "RACER:4\r\nRACERNAME:Dee\r\nCARNAME:Echo\r\nCARNUMBER:4\r\nGROUP:-1\r\n\r\n";

}  // namespace

// Loads race files the way the main window does and checks what the wizard pages show, then saves
// and reloads to compare bytes.
class LoadRaceTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir folder_;

  // Writes content into the temporary folder and returns its path. The file is closed when QFile
  // goes out of scope.
  QString Write(const char* name, const QByteArray& content) {
    const QString path = folder_.filePath(QLatin1String(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
      qFatal("cannot write %s", name);
    file.write(content);
    return path;
  }

  // Loads as the main window does, then hands the view to the wizard.
  static void Load(WizardRig& rig, const QString& path) {
    RecordingNotifier notifier;
    const LoadedRaceView view =
        LoadRace(rig.race, QFile::encodeName(path).toStdString(), rig.random, notifier, rig.main);
    rig.form->ShowLoadedRace(view);
  }

 private slots:
  void everyPageShowsTheFile() {
    QImage logo(20, 20, QImage::Format_RGB32);
    logo.fill(Qt::green);
    const QString logoPath = folder_.filePath(QStringLiteral("club.png"));
    QVERIFY(logo.save(logoPath));
    // The logo path is written in the file's 8-bit encoding, the same encoding Load uses for the
    // race path.
    const QString race = Write("race.vsr", Header(QFile::encodeName(logoPath)) + kBody);

    WizardRig rig({"/dev/ttyS0", "/dev/ttyV1"});
    TSetup_Form& form = *rig.form;
    // Earlier values that the file replaces.
    form.Race_Setup_Frm1->Groups_StringGrid->SetCell(0, 0, QStringLiteral("Old"));
    TStringGrid* racers = form.Racers_Frm1->Racer_StringGrid;
    // Six stale rows and a row count of 7 check that the load leaves no earlier rows behind.
    for (int row = 1; row <= 6; ++row)
      racers->SetCell(kRacerGroup, row, QStringLiteral("Stale"));
    racers->SetRowCount(7);
    Load(rig, race);
    QVERIFY(!form.isVisible());  // loading does not open the wizard

    TSchedule_Setup_Frm& schedule = *form.Schedule_Setup_Frm1;
    QVERIFY(schedule.PerfectN_Radio->isChecked());
    QVERIFY(!schedule.LaneRotation_Radio->isChecked());
    QCOMPARE(schedule.Heats_In_Each_Lane_Edit->text(), QStringLiteral("2"));
    // RUNS:2 shows both in the edit and as the round count up-down position.
    QCOMPARE(schedule.RoundCount_UpDown->Position(), 2);

    TRace_Setup_Frm& setup = *form.Race_Setup_Frm1;
    QCOMPARE(setup.Scoring_RadioGroup->ItemIndex(), 2);  // cumulative shows as fastest
    QVERIFY(setup.IgnoreWorstTime_CheckBox->isChecked());
    QVERIFY(setup.UseGroups_CheckBox->isChecked());
    // GROUPSMETHOD:Finals selects item 1 of the methods box.
    QCOMPARE(setup.GroupsMethod_GroupBox->ItemIndex(), 1);
    QCOMPARE(setup.GroupNames(), (QStringList{"Red", "Blue"}));

    TCustomize_Frm& customize = *form.Customize_Frm1;
    QCOMPARE(customize.Race_Name_Edit->text(), QStringLiteral("Winter Regatta"));
    QCOMPARE(customize.OrganizationName_Edit->text(), QStringLiteral("Harbour Club"));
    // VEHICLE:Rocket shows as the plural item "Rockets", the reverse of the finish test's
    // "Airplanes" to "Airplane".
    QCOMPARE(customize.Vehicle_Type_Combo->currentText(), QStringLiteral("Rockets"));
    QCOMPARE(customize.Logo_Path_Edit->text(), logoPath);
    QCOMPARE(customize.Logo_Preview_Image->pixmap().toImage().pixelColor(5, 5), QColor(Qt::green));

    TTrack_Setup_Frm& track = *form.Track_Setup_Frm1;
    QCOMPARE(track.Timer_Combo->currentText(), QStringLiteral("NewBold DTX000"));
    // Both ports the rig lists are shown, and the TIMERPORT one is checked.
    QCOMPARE(track.PortButtons().size(), 2);
    QCOMPARE(track.CheckedPort(), std::optional<std::string>("/dev/ttyV1"));
    QCOMPARE(track.Lanes_ComboBox->currentText(), QStringLiteral("2"));
    QCOMPARE(track.Lanes_StringGrid->RowCount(), 3);
    QCOMPARE(RowTexts(track.Lanes_StringGrid, 1), (QStringList{"Red lane", "FF0000"}));
    QCOMPARE(RowTexts(track.Lanes_StringGrid, 2), (QStringList{"Blue lane", "0000FF"}));

    TAdditionalHardware_Frm& hardware = *form.AdditionalHardware_Frm1;
    // PARPORT:632 shows as LPT2, the same pairing the hardware test's Test button writes to.
    QCOMPARE(hardware.Port_Combo->currentText(), QStringLiteral("LPT2"));
    QVERIFY(hardware.Use_LightTree_CheckBox->isChecked());
    // The six pin combos take the file's pins in order.
    const char* pins[] = {"Pin 2", "Pin 4", "Pin 6", "Pin 8", "Pin 9", "Pin 3"};
    for (int k = 0; k < 6; ++k)
      QCOMPARE(hardware.PinCombos[k]->currentText(), QLatin1String(pins[k]));
    QCOMPARE(hardware.TimeCombo->currentText(), QStringLiteral("0.25"));
    QVERIFY(hardware.Use_SolenoidStart_CheckBox->isChecked());
    QCOMPARE(hardware.Solenoid_ComboBox->currentText(), QStringLiteral("Pin 9"));
    QCOMPARE(hardware.Duration_ComboBox->currentText(), QStringLiteral("1.75"));
    QVERIFY(hardware.Use_FinishLineSensor_CheckBox->isChecked());
    QVERIFY(hardware.Invert_CheckBox->isChecked());
    // PARSENSORPINS:1:2:3:4:0 shows as Lane1 to Lane4, then Start.
    const char* sensors[] = {"Lane1", "Lane2", "Lane3", "Lane4", "Start"};
    for (int k = 0; k < 5; ++k)
      QCOMPARE(hardware.SensorPinCombos[k]->currentText(), QLatin1String(sensors[k]));

    // Racers: the file's rows, group names from the group rows, nothing of
    // the rows before; the prepared row below has its label and number.
    QCOMPARE(racers->RowCount(), 5);
    QCOMPARE(RowTexts(racers, 1), (QStringList{"Racer 1", "Bolt", "Ann", "7", "Red"}));
    QCOMPARE(RowTexts(racers, 2), (QStringList{"Racer 2", "Comet", "Ben", "12b", "Red"}));
    QCOMPARE(RowTexts(racers, 3), (QStringList{"Racer 3", "Dart", "Cy", "3", "Blue"}));
    QCOMPARE(RowTexts(racers, 4), (QStringList{"Racer 4", "Echo", "Dee", "4", ""}));
    QCOMPARE(RowTexts(racers, 5), (QStringList{"Racer 5", "", "", "5", ""}));
    QComboBox* choice = form.Racers_Frm1->Groups_ComboBox;
    QVERIFY(!choice->isHidden());
    // "Use Groups" was ticked before the group lines were read: the choice
    // holds the one row there was then, until the next name change.
    QCOMPARE(choice->count(), 1);
    QCOMPARE(choice->itemText(0), QStringLiteral("Old"));
    Click(form.Race_Setup_Button);
    // Selecting a group row is enough to rebuild the choice from the current names.
    ClickRow(setup.Groups_StringGrid, 1);
    QCOMPARE(choice->count(), 2);
    QCOMPARE(choice->itemText(0), QStringLiteral("Red"));
    QCOMPARE(choice->itemText(1), QStringLiteral("Blue"));
  }

  // Renamed keys and NoGroups test that absent lines leave the controls set before the load.
  void missingKeysAndGroupsLeaveControls() {
    // Lines without their key leave their controls; a file without groups
    // keeps one group row with the name it had; no racers leave one row.
    QByteArray header = Header("");
    // Renamed keys, so no race type or timer port line is found.
    header.replace("RACETYPE:PerfectN", "RACEKIND:PerfectN");
    header.replace("TIMERPORT:/dev/ttyV1", "PORT:/dev/ttyV1");
    header.replace("GROUPSMETHOD:Finals", "GROUPSMETHOD:NoGroups");
    const QString path = Write("plain.vsr", header + "LANE:0:FF0000:Red lane\r\n");
    WizardRig rig({"/dev/ttyV1"});
    TSetup_Form& form = *rig.form;
    // This click only changes the page. The rig's race type stays lane rotation, which the load
    // then shows.
    Click(form.Schedule_Setup_Frm1->Stearns_Radio);
    form.Race_Setup_Frm1->GroupsMethod_GroupBox->SetItemIndex(2);
    form.Race_Setup_Frm1->Groups_StringGrid->SetCell(0, 0, QStringLiteral("Kept"));
    // The port listed and checked before the load stays checked, because the file has no TIMERPORT
    // line.
    form.Track_Setup_Frm1->RefreshPortList();
    form.Track_Setup_Frm1->PortButtons()[0]->setChecked(true);
    Load(rig, path);
    // The race type kept from before the load is lane rotation: its radio.
    QVERIFY(form.Schedule_Setup_Frm1->LaneRotation_Radio->isChecked());
    // NoGroups unticks Use Groups but leaves the method box at item 2.
    QCOMPARE(form.Race_Setup_Frm1->GroupsMethod_GroupBox->ItemIndex(), 2);
    QVERIFY(!form.Race_Setup_Frm1->UseGroups_CheckBox->isChecked());
    QCOMPARE(form.Race_Setup_Frm1->GroupNames(), QStringList{QStringLiteral("Kept")});
    QCOMPARE(form.Track_Setup_Frm1->CheckedPort(), std::optional<std::string>("/dev/ttyV1"));
    QCOMPARE(form.Customize_Frm1->Logo_Path_Edit->text(), QString());
    TStringGrid* racers = form.Racers_Frm1->Racer_StringGrid;
    // No RACER lines: the header plus one empty racer row.
    QCOMPARE(racers->RowCount(), 2);
    QCOMPARE(RowTexts(racers, 1), (QStringList{"Racer 1", "", "", "", ""}));
  }

  // A race saved after Finish, loaded into a fresh wizard and finished
  // again unchanged, is saved to the same bytes.
  void loadedRaceFinishesToTheSameFile() {
    const QString first = Write("first.vsr", Header("") + kBody);
    WizardRig rig({"/dev/ttyV1"});
    Load(rig, first);
    const std::string saved =
        SaveRace(rig.race, QFile::encodeName(folder_.filePath("a.vsr")).toStdString());

    WizardRig again({"/dev/ttyV1"});
    Load(again, QString::fromStdString(saved));
    again.OpenForNewRace();
    // The loaded race counts as an earlier race, so Finish asks to replace it.
    again.prompter.QueueAnswer(true);
    Click(Find<QPushButton>(again.form->Track_Setup_Frm1, "Finish_Button"));
    QVERIFY(!again.form->isVisible());
    const std::string created =
        SaveRace(again.race, QFile::encodeName(folder_.filePath("b.vsr")).toStdString());

    WizardRig third({"/dev/ttyV1"});
    Load(third, QString::fromStdString(created));
    third.OpenForNewRace();
    third.prompter.QueueAnswer(true);
    // Finish is clicked from the racers page here and from the track page above, so the same
    // result is reached from either page's button.
    Click(Find<QPushButton>(third.form->Racers_Frm1, "Finish_Button"));
    const std::string recreated =
        SaveRace(third.race, QFile::encodeName(folder_.filePath("c.vsr")).toStdString());

    QFile b(QString::fromStdString(created));
    QFile c(QString::fromStdString(recreated));
    QVERIFY(b.open(QIODevice::ReadOnly));
    QVERIFY(c.open(QIODevice::ReadOnly));
    const QByteArray bytes = b.readAll();
    QCOMPARE(c.readAll(), bytes);
    // Spot checks that the race type, runs, groups method, timer port and a racer's lines survive
    // both passes.
    QVERIFY(bytes.contains("RACETYPE:PerfectN\r\nRUNS:2\r\n"));
    QVERIFY(bytes.contains("GROUPSMETHOD:Finals"));
    QVERIFY(bytes.contains("TIMERPORT:/dev/ttyV1"));
    QVERIFY(bytes.contains("RACER:3\r\nRACERNAME:Cy\r\nCARNAME:Dart\r\nCARNUMBER:3\r\nGROUP:1"));
  }
};

QTEST_MAIN(LoadRaceTest)
#include "load_race_test.moc"
