// The wizard as the program wires it: opened by the main window's New Race,
// showing its race on the main window after Finish, and filled by the main
// window's Load.
#include <QTemporaryDir>

#include "app_rig.h"
#include "radio_group.h"

using namespace velmora;
using namespace velmora::testing;

// Each slot builds its own AppRig, so no state carries from one test to the next. The slots drive
// the main window's buttons and the wizard's pages by clicking, then read the results back from
// the widgets and from rig.race.
class MainWindowWizardTest : public QObject {
  Q_OBJECT

 private:
  // Reads the text of the label with this object name among the main window's children.
  static QString MainText(AppRig& rig, const char* name) {
    return Find<QLabel>(&rig.Main(), name)->text();
  }
  // Reports whether the main window's child with this object name is enabled.
  static bool MainEnabled(AppRig& rig, const char* name) {
    return Find<QWidget>(&rig.Main(), name)->isEnabled();
  }

 private slots:
  void newRaceOpensTheWizardAndTheCloseBoxComesBack() {
    AppRig rig;
    TStringGrid* racers = rig.Wizard().Racers_Frm1->Racer_StringGrid;
    // Puts "99" into row 2's car number before New Race. Opening the wizard then resets the cell
    // to "2", which shows the racers grid is refilled on New Race.
    racers->SetCell(kRacerCarNumber, 2, QStringLiteral("99"));
    rig.ClickMain("New_Race_Button");
    QVERIFY(rig.Wizard().isVisible());
    QVERIFY(rig.Wizard().Track_Setup_Frm1->isVisible());
    // The main window stays disabled while the wizard is open. Closing the wizard with its close
    // box re-enables it but builds no race: RoundCount stays 0 and the race name label keeps
    // "Velmora".
    QVERIFY(!rig.Main().isEnabled());
    QCOMPARE(racers->Cell(kRacerCarNumber, 2), QStringLiteral("2"));
    rig.Wizard().close();
    QVERIFY(rig.Main().isEnabled());
    QCOMPARE(rig.race.RoundCount, 0);
    QCOMPARE(MainText(rig, "Race_Name_Label"), QStringLiteral("Velmora"));
  }

  void finishShowsTheRaceOnTheMainWindow() {
    AppRig rig;
    TSetup_Form& wizard = rig.Wizard();
    rig.ClickMain("New_Race_Button");
    Click(wizard.Customize_Button);
    TypeInto(wizard.Customize_Frm1->Race_Name_Edit, QStringLiteral("Spring Derby"));
    Click(wizard.Racers_Button);
    // Two Add Racer clicks before Finish. The race built from these pages is then checked for
    // three heats.
    Click(wizard.Racers_Frm1->Add_Racer_Button);
    Click(wizard.Racers_Frm1->Add_Racer_Button);
    Click(Find<QPushButton>(wizard.Racers_Frm1, "Finish_Button"));
    QVERIFY(!wizard.isVisible());
    QVERIFY(rig.Main().isEnabled());
    QCOMPARE(MainText(rig, "Race_Name_Label"), QStringLiteral("Spring Derby"));
    QVERIFY(MainEnabled(rig, "Next_Heat_Button"));
    QVERIFY(MainEnabled(rig, "Manual_TimeEntry_Button"));
    QCOMPARE(Find<QComboBox>(&rig.Main(), "Rounds_ComboBox")->itemText(0),
             QStringLiteral("Round 1"));
    QCOMPARE(rig.race.TotalHeats, 3);

    // A second race asks before it replaces the first.
    rig.ClickMain("New_Race_Button");
    // The answer is queued before Finish, so the replace question is answered No. That leaves the
    // wizard open and the main window disabled until the close box is used.
    rig.prompter.QueueAnswer(false);
    Click(Find<QPushButton>(wizard.Track_Setup_Frm1, "Finish_Button"));
    QCOMPARE(rig.prompter.Texts(ScriptedPrompter::Kind::Question).size(), 1);
    QVERIFY(wizard.isVisible());
    QVERIFY(!rig.Main().isEnabled());
    wizard.close();
    QVERIFY(rig.Main().isEnabled());
  }

  // Groups too small for lane rotation: the messages, then a main window
  // that is enabled and does not act on the empty race.
  void groupSizeFailureLeavesNoRaceToRun() {
    AppRig rig;
    TSetup_Form& wizard = rig.Wizard();
    rig.ClickMain("New_Race_Button");
    Click(wizard.Race_Setup_Button);
    TRace_Setup_Frm& setup = *wizard.Race_Setup_Frm1;
    TypeInto(setup.GroupName_Edit, QStringLiteral("Red"));
    Click(setup.UseGroups_CheckBox);
    // Picks index 2 of the groups method. The load test below pairs that index with
    // GroupsMethod::NoIntergroup.
    Click(setup.GroupsMethod_GroupBox->Item(2));
    Click(wizard.Racers_Button);
    Click(wizard.Racers_Frm1->Add_Racer_Button);
    Click(wizard.Racers_Frm1->Add_Racer_Button);
    // Only racer row 1 goes into Red, which leaves the group too small for lane rotation.
    ClickRow(wizard.Racers_Frm1->Racer_StringGrid, 1);
    ChooseItem(wizard.Racers_Frm1->Groups_ComboBox, QStringLiteral("Red"));
    // The message comes over the main window: the wizard has closed.
    bool wizardOpen = true;
    bool mainEnabled = false;
    // The callback runs while the next prompt is shown. It captures whether the wizard was already
    // hidden and the main window enabled at that moment, not only afterwards.
    rig.prompter.WhileNextIsOpen([&] {
      wizardOpen = wizard.isVisible();
      mainEnabled = rig.Main().isEnabled();
    });
    Click(Find<QPushButton>(wizard.Racers_Frm1, "Finish_Button"));
    QCOMPARE(rig.prompter.Texts(ScriptedPrompter::Kind::Information).size(), 1);
    QVERIFY(!wizardOpen);
    QVERIFY(mainEnabled);
    QVERIFY(!wizard.isVisible());
    QVERIFY(rig.Main().isEnabled());
    QCOMPARE(rig.race.RoundCount, 0);
    // QVERIFY2 names the failing button, since the four checks share one line.
    for (const char* name : {"Prev_Heat_Button", "Next_Heat_Button", "StartStop_Timer_Button",
                             "Manual_TimeEntry_Button"})
      QVERIFY2(!Find<QWidget>(&rig.Main(), name)->isEnabled(), name);
    QCOMPARE(Find<QComboBox>(&rig.Main(), "Rounds_ComboBox")->count(), 0);
    // Clicking the heat buttons on the empty race must not start any rounds.
    rig.ClickMain("Next_Heat_Button");
    rig.ClickMain("Prev_Heat_Button");
    QCOMPARE(rig.race.RoundCount, 0);
  }

  void loadPutsTheRaceOnThePages() {
    // The rig is given this port list so the track page can check "/dev/ttyS1" as the loaded timer
    // port.
    AppRig rig({"/dev/ttyS1"});
    // The open dialog that Load Race shows is answered with this file.
    rig.prompter.QueueOpenFile(QStringLiteral(VELMORA_TEST_DATA_DIR "/storage/groups.vsr"));
    rig.ClickMain("Load_Race_Button");
    QVERIFY(rig.prompter.Texts(ScriptedPrompter::Kind::Error).isEmpty());
    QCOMPARE(MainText(rig, "Race_Name_Label"), QStringLiteral("Winter Regatta"));
    TSetup_Form& wizard = rig.Wizard();
    QVERIFY(!wizard.isVisible());
    QCOMPARE(wizard.Customize_Frm1->Race_Name_Edit->text(), QStringLiteral("Winter Regatta"));
    QCOMPARE(wizard.Customize_Frm1->Vehicle_Type_Combo->currentText(), QStringLiteral("Boats"));
    QVERIFY(wizard.Schedule_Setup_Frm1->PerfectN_Radio->isChecked());
    QVERIFY(wizard.Race_Setup_Frm1->UseGroups_CheckBox->isChecked());
    QCOMPARE(wizard.Race_Setup_Frm1->GroupsMethod_GroupBox->ItemIndex(), 2);
    QCOMPARE(wizard.Race_Setup_Frm1->GroupNames(), (QStringList{"Red", "Blue"}));
    QCOMPARE(wizard.Track_Setup_Frm1->CheckedPort(), std::optional<std::string>("/dev/ttyS1"));
    QCOMPARE(wizard.Track_Setup_Frm1->Timer_Combo->currentText(), QStringLiteral("SmartLine"));
    QCOMPARE(wizard.Track_Setup_Frm1->Lanes_ComboBox->currentText(), QStringLiteral("3"));
    TStringGrid* racers = wizard.Racers_Frm1->Racer_StringGrid;
    QCOMPARE(racers->RowCount() - 1, rig.race.RacerCount);
    QCOMPARE(racers->Cell(kRacerCarName, 2), QStringLiteral("Comet: the fast one"));
    QCOMPARE(racers->Cell(kRacerGroup, 1), QStringLiteral("Red"));

    // The loaded settings make the next race.
    rig.ClickMain("New_Race_Button");
    // Yes accepts replacing the loaded race, so Finish builds a new race from the settings the
    // load put on the pages.
    rig.prompter.QueueAnswer(true);
    Click(Find<QPushButton>(wizard.Track_Setup_Frm1, "Finish_Button"));
    QVERIFY(!wizard.isVisible());
    QCOMPARE(rig.race.RaceType, RaceType::PerfectN);
    QCOMPARE(rig.race.GroupsMethod, GroupsMethod::NoIntergroup);
    QCOMPARE(rig.race.RoundCount, 2);
    QCOMPARE(rig.race.Rounds[0].Name, std::string("Red"));
    QCOMPARE(rig.race.TimerPort, std::string("/dev/ttyS1"));
    // The vehicle combo shows "Boats", while the built race holds "Boat".
    QCOMPARE(rig.race.VehicleType, std::string("Boat"));
  }
};

QTEST_MAIN(MainWindowWizardTest)
#include "main_window_wizard_test.moc"
