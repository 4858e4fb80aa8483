// The wizard window: its page buttons, the one page on show, the Next and
// Back routing, opening for a new race and closing with the close box.
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>

#include "color_picture_button.h"
#include "radio_group.h"
#include "up_down.h"
#include "wizard_rig.h"

using namespace velmora;
using namespace velmora::testing;

class WizardFrameTest : public QObject {
  Q_OBJECT

 private:
  // Names of the wizard pages whose own hidden flag is clear. Unlike isVisible, isHidden ignores
  // whether the form itself is shown, so this also works on a form that was never opened.
  // Comparing the result with a one-item list checks that exactly one page is on show.
  static QStringList VisiblePages(TSetup_Form& form) {
    QStringList shown;
    for (TWizardPage* page : form.findChildren<TWizardPage*>()) {
      if (!page->isHidden())
        shown << page->objectName();
    }
    return shown;
  }

 private slots:
  // Checks the freshly built form without opening it: a fixed 558 by 396 window (minimum equals
  // maximum), six bold 121 by 25 page buttons in their on-screen order, and six pages each laid
  // exactly over the container box.
  void windowAndPageButtons() {
    WizardRig rig;
    TSetup_Form& form = *rig.form;
    QCOMPARE(form.objectName(), QStringLiteral("Setup_Form"));
    QCOMPARE(form.windowTitle(), QStringLiteral("New Race Setup"));
    QCOMPARE(form.minimumSize(), QSize(558, 396));
    QCOMPARE(form.maximumSize(), QSize(558, 396));

    const std::pair<const char*, const char*> buttons[] = {
        {"Track_Setup_Button", "Track Setup"},
        {"Customize_Button", "Customize"},
        {"AdditionalHardware_Button", "Additional Hardware"},
        {"Race_Setup_Button", "Race Setup"},
        {"Racers_Button", "Racers"},
        {"Schedule_Button", "Heat Scheduling"}};
    // Starting at -1 lets the first button sit at y 0. Because each y must exceed the one before,
    // the array order becomes the top-to-bottom order of the buttons.
    int previousTop = -1;
    for (const auto& [name, caption] : buttons) {
      auto* button = Find<QPushButton>(&form, name);
      QCOMPARE(button->text(), QLatin1String(caption));
      QCOMPARE(button->size(), QSize(121, 25));
      QVERIFY(button->font().bold());
      QVERIFY2(button->y() > previousTop, name);  // top to bottom
      previousTop = button->y();
    }
    auto* box = Find<QFrame>(&form, "Frm_Container_Box");
    QCOMPARE(box->size(), QSize(403, 360));
    // Each page's rectangle must equal the box's, both taken in their parents' coordinates, so
    // every page fills the area the box marks out.
    for (const char* page : {"Track_Setup_Frm1", "Customize_Frm1", "AdditionalHardware_Frm1",
                             "Race_Setup_Frm1", "Racers_Frm1", "Schedule_Setup_Frm1"}) {
      QCOMPARE(Find<TWizardPage>(&form, page)->geometry(), box->geometry());
    }
    // qobject_cast proves that the first and last pages are their own page classes, not merely
    // TWizardPage.
    QVERIFY(qobject_cast<TTrack_Setup_Frm*>(Find<QWidget>(&form, "Track_Setup_Frm1")));
    QVERIFY(qobject_cast<TSchedule_Setup_Frm*>(Find<QWidget>(&form, "Schedule_Setup_Frm1")));
    // Before any button is pressed, only the track page is unhidden.
    QCOMPARE(VisiblePages(form), QStringList{QStringLiteral("Track_Setup_Frm1")});
  }

  // Each row pairs a page button with the one page that must be unhidden after it is clicked. The
  // track row comes last and proves there is a way back to the first page.
  void pageButtonShowsItsPageOnly_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("page");
    QTest::newRow("customize") << "Customize_Button"
                               << "Customize_Frm1";
    QTest::newRow("hardware") << "AdditionalHardware_Button"
                              << "AdditionalHardware_Frm1";
    QTest::newRow("race setup") << "Race_Setup_Button"
                                << "Race_Setup_Frm1";
    QTest::newRow("racers") << "Racers_Button"
                            << "Racers_Frm1";
    QTest::newRow("scheduling") << "Schedule_Button"
                                << "Schedule_Setup_Frm1";
    QTest::newRow("track") << "Track_Setup_Button"
                           << "Track_Setup_Frm1";
  }
  void pageButtonShowsItsPageOnly() {
    QFETCH(QString, button);
    QFETCH(QString, page);
    WizardRig rig;
    rig.OpenForNewRace();
    // Clicking Heat Scheduling first moves off the track page shown after opening. So the track
    // row proves its button brings that page back rather than leaving it in place. The scheduling
    // row clicks the same button twice and must still show a single page.
    Click(Find<QPushButton>(rig.form.get(), "Schedule_Button"));
    Click(Find<QPushButton>(rig.form.get(), qPrintable(button)));
    QCOMPARE(VisiblePages(*rig.form), QStringList{page});
  }

  // Rows give the page to start on, the button pressed inside it, and the one page expected
  // afterwards. Next steps down the page-button order one page at a time, and Back from scheduling
  // steps up to racers.
  void nextAndBackRouting_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("shown");
    QTest::newRow("track") << "Track_Setup_Frm1"
                           << "Next_Button"
                           << "Customize_Frm1";
    QTest::newRow("customize") << "Customize_Frm1"
                               << "Next_Button"
                               << "AdditionalHardware_Frm1";
    QTest::newRow("hardware") << "AdditionalHardware_Frm1"
                              << "Next_Button"
                              << "Race_Setup_Frm1";
    QTest::newRow("race setup") << "Race_Setup_Frm1"
                                << "Next_Button"
                                << "Racers_Frm1";
    QTest::newRow("racers") << "Racers_Frm1"
                            << "Next_Button"
                            << "Schedule_Setup_Frm1";
    QTest::newRow("scheduling") << "Schedule_Setup_Frm1"
                                << "Back_Button"
                                << "Racers_Frm1";
  }
  void nextAndBackRouting() {
    QFETCH(QString, page);
    QFETCH(QString, button);
    QFETCH(QString, shown);
    WizardRig rig;
    rig.OpenForNewRace();
    auto* from = Find<TWizardPage>(rig.form.get(), qPrintable(page));
    // The start page is reached as a person would reach it: by clicking page buttons in
    // top-to-bottom order until that page is unhidden. For Race_Setup_Frm1, for example, the loop
    // stops after the fourth click.
    const char* pageButton[] = {
        "Track_Setup_Button", "Customize_Button", "AdditionalHardware_Button",
        "Race_Setup_Button",  "Racers_Button",    "Schedule_Button"};
    for (const char* name : pageButton) {
      Click(Find<QPushButton>(rig.form.get(), name));
      if (!from->isHidden())
        break;
    }
    // Find searches only inside the start page, and the parent check demands that the button be a
    // direct child of it. So each page must own its Next or Back button instead of sharing one on
    // the form.
    auto* step = Find<QPushButton>(from, qPrintable(button));
    QCOMPARE(step->parentWidget(), from);
    Click(step);
    QCOMPARE(VisiblePages(*rig.form), QStringList{shown});
  }

  // Every page found, whatever its kind, must own a direct-child Finish button captioned Finish.
  // The form does not need opening for this.
  void everyPageHasFinish() {
    WizardRig rig;
    for (TWizardPage* page : rig.form->findChildren<TWizardPage*>()) {
      auto* finish = Find<QPushButton>(page, "Finish_Button");
      QCOMPARE(finish->text(), QStringLiteral("Finish"));
      QCOMPARE(finish->parentWidget(), page);
    }
  }

  // Captions and start values of every page, as a person sees them.
  void startValues_data() {
    // Each row names a page, a control inside it, and the text it shows on a fresh, unopened form:
    // the current item for lists, the text for edits, labels and buttons.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    // The data tag is the control name alone. The page column is what tells same-named controls on
    // different pages apart in the lookup.
    auto row = [](const char* page, const char* control, const char* text) {
      QTest::addRow("%s", control) << page << control << text;
    };
    row("Track_Setup_Frm1", "Track_Setup_Label", "Track Setup");
    row("Track_Setup_Frm1", "Lane_Count_Label", "Lanes");
    row("Track_Setup_Frm1", "Lanes_ComboBox", "3");
    row("Track_Setup_Frm1", "Lane_Name_Label", "Lane name");
    row("Track_Setup_Frm1", "Lane_Color_Label", "Lane color");
    row("Track_Setup_Frm1", "Timer_Type_Label", "Timer");
    row("Track_Setup_Frm1", "Timer_Combo", "No Timer");
    row("Track_Setup_Frm1", "Refresh_Ports_Button", "Refresh Ports");
    row("Customize_Frm1", "Customize_Label", "Customize");
    row("Customize_Frm1", "Race_Name_Label", "Race name");
    row("Customize_Frm1", "Organization_Name_Label", "Organization Name");
    row("Customize_Frm1", "Vehicle_Type_Label", "Vehicle being raced");
    row("Customize_Frm1", "Vehicle_Type_Combo", "Cars");
    row("Customize_Frm1", "Logo_Label", "Organization Logo");
    row("Customize_Frm1", "Logo_Browse_Button", "Browse");
    row("AdditionalHardware_Frm1", "Additional_Hardware_Label", "Additional Hardware");
    row("AdditionalHardware_Frm1", "pport_label", "Parallel port:");
    row("AdditionalHardware_Frm1", "Port_Combo", "LPT1");
    row("AdditionalHardware_Frm1", "Use_LightTree_CheckBox", "Use Electronic Light Tree");
    row("AdditionalHardware_Frm1", "Pin_Label", "Pin");
    row("AdditionalHardware_Frm1", "Light_Label", "Light");
    row("AdditionalHardware_Frm1", "PinCombo1", "Pin 3");
    row("AdditionalHardware_Frm1", "PinCombo6", "Pin 8");
    row("AdditionalHardware_Frm1", "Interval_Lable", "Interval");
    row("AdditionalHardware_Frm1", "TimeCombo", "0.75");
    row("AdditionalHardware_Frm1", "LightTreeTest_Button", "Test");
    row("AdditionalHardware_Frm1", "Use_SolenoidStart_CheckBox", "Use Solenoid Start");
    row("AdditionalHardware_Frm1", "SolenoidPin_Label", "Pin");
    row("AdditionalHardware_Frm1", "Solenoid_ComboBox", "Pin 2");
    row("AdditionalHardware_Frm1", "Duration_Label", "Duration");
    row("AdditionalHardware_Frm1", "Duration_ComboBox", "0.50");
    row("AdditionalHardware_Frm1", "Use_FinishLineSensor_CheckBox", "Use Parallel Timer");
    row("AdditionalHardware_Frm1", "Invert_CheckBox", "Invert");
    row("AdditionalHardware_Frm1", "Pin10_Combo", "Lane1");
    row("AdditionalHardware_Frm1", "Pin13_Combo", "Lane4");
    row("AdditionalHardware_Frm1", "Pin15_Combo", "Start");
    row("Race_Setup_Frm1", "Race_Setup_Label", "Race Setup");
    row("Race_Setup_Frm1", "IgnoreWorstTime_CheckBox", "Ignore Worst Time");
    row("Race_Setup_Frm1", "UseGroups_CheckBox", "Use Groups");
    row("Race_Setup_Frm1", "GroupAdd_Button", "Add group");
    row("Race_Setup_Frm1", "GroupDelete_Button", "Delete group");
    // This racers-page label carries the track page's object name but must read Racers. The
    // page-scoped lookup in startValues reaches this one, not the track page's.
    row("Racers_Frm1", "Track_Setup_Label", "Racers");
    row("Racers_Frm1", "Car_Number_Label", "Car number");
    row("Racers_Frm1", "Car_Name_Label", "Car name");
    row("Racers_Frm1", "Racer_Name_Label", "Racer name");
    row("Racers_Frm1", "Car_Group_Label", "Group");
    row("Racers_Frm1", "Add_Racer_Button", "Add racer");
    row("Racers_Frm1", "Remove_Racer_Button", "Remove racer");
    row("Racers_Frm1", "Clear_Racers_Button", "Clear racers");
    row("Racers_Frm1", "Save_Racer_List_Button", "Save Racer List");
    row("Racers_Frm1", "Load_Racer_List_Button", "Load Racer List");
    row("Schedule_Setup_Frm1", "Scheduling_Setup_Label", "Heat Scheduling");
    row("Schedule_Setup_Frm1", "Generate_Schedule_Radio", "Generate Schedule");
    row("Schedule_Setup_Frm1", "Import_Schedule_Radio", "Import Schedule");
    row("Schedule_Setup_Frm1", "Heats_In_Each_Lane_Caption", "Runs in Each Lane");
    row("Schedule_Setup_Frm1", "Heats_In_Each_Lane_Edit", "1");
    row("Schedule_Setup_Frm1", "LaneRotation_Radio", "Lane Rotation");
    row("Schedule_Setup_Frm1", "Stearns_Radio", "Stearns");
    row("Schedule_Setup_Frm1", "PerfectN_Radio", "Perfect N");
    row("Schedule_Setup_Frm1", "Import_Schedule_Edit", "");
    row("Schedule_Setup_Frm1", "Import_Browse_Button", "Browse");
  }
  void startValues() {
    QFETCH(QString, page);
    QFETCH(QString, control);
    QFETCH(QString, text);
    WizardRig rig;
    // The page is found first and the control is looked up inside it, so a name shared by two
    // pages resolves to the one on the row's page. Find stops the run with qFatal if either name
    // is missing.
    auto* widget =
        Find<QWidget>(Find<QWidget>(rig.form.get(), qPrintable(page)), qPrintable(control));
    QString shown;
    // The casts are tried in order: label, button, list, edit. QAbstractButton covers push, check
    // and radio buttons alike. Any other kind fails the row, so a row for another kind of control
    // needs its own branch here.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      shown = label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      shown = button->text();
    } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
      shown = list->currentText();
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      shown = edit->text();
    } else {
      QFAIL("unexpected control kind");
    }
    QCOMPARE(shown, text);
  }

  // Checks start states other than captions on the unopened form: editability, read-only edits,
  // hidden controls, grid sizes, and the chosen items of the radio groups and the up-down.
  void startStates() {
    WizardRig rig;
    TSetup_Form& form = *rig.form;
    QVERIFY(!form.Track_Setup_Frm1->Lanes_ComboBox->isEditable());
    // Four rows: with the three lanes shown in Lanes_ComboBox, row 0 is the title row and rows 1
    // to 3 are the lanes.
    QCOMPARE(form.Track_Setup_Frm1->Lanes_StringGrid->RowCount(), 4);
    QCOMPARE(form.Track_Setup_Frm1->ComPort_ScrollBox->size(), QSize(185, 121));
    QCOMPARE(form.Track_Setup_Frm1->Choose_Color_Button->size(), QSize(20, 20));
    QVERIFY(form.Track_Setup_Frm1->Lane_Color_Edit->isReadOnly());
    QCOMPARE(form.Customize_Frm1->Logo_Container_Shape->size(), QSize(145, 121));
    QCOMPARE(form.Customize_Frm1->Logo_Preview_Image->size(), QSize(143, 121));
    QVERIFY(form.Customize_Frm1->Logo_Path_Edit->isReadOnly());
    QVERIFY(form.AdditionalHardware_Frm1->FinishLine_GroupBox->isHidden());
    QCOMPARE(form.Race_Setup_Frm1->Scoring_RadioGroup->ItemIndex(), 0);
    QCOMPARE(form.Race_Setup_Frm1->GroupsMethod_GroupBox->ItemIndex(), 0);
    QCOMPARE(form.Race_Setup_Frm1->Groups_StringGrid->RowCount(), 1);
    QCOMPARE(form.Race_Setup_Frm1->Groups_StringGrid->columnWidth(0), 149);
    QVERIFY(!form.Race_Setup_Frm1->UseGroups_CheckBox->isChecked());
    // On the racers page, the group list and its label start hidden, while Use Groups on the race
    // setup page starts unchecked.
    QVERIFY(form.Racers_Frm1->Groups_ComboBox->isHidden());
    QVERIFY(form.Racers_Frm1->Car_Group_Label->isHidden());
    TStringGrid* racers = form.Racers_Frm1->Racer_StringGrid;
    QCOMPARE(racers->RowCount(), 2);
    // Header texts and widths of the five racer columns, index by index. For example, column 0 has
    // an empty title and width 64, and column 3 is # at width 31.
    const QStringList titles{"", "Car Name", "Racer Name", "#", "Group"};
    const int widths[] = {64, 104, 64, 31, 77};
    for (int c = 0; c < 5; ++c) {
      QCOMPARE(racers->horizontalHeaderItem(c)->text(), titles[c]);
      QCOMPARE(racers->columnWidth(c), widths[c]);
    }
    QCOMPARE(racers->rowHeight(0), 16);
    QVERIFY(form.Schedule_Setup_Frm1->Generate_Schedule_Radio->isChecked());
    QVERIFY(form.Schedule_Setup_Frm1->LaneRotation_Radio->isChecked());
    QCOMPARE(form.Schedule_Setup_Frm1->RoundCount_UpDown->Position(), 1);
  }

  // After opening for a new race, rows 1 and 2 read Racer 1 and Racer 2 in column 0 and 1 and 2 in
  // the # column. The car name Bolt typed beforehand is kept, while the typed number 77 no longer
  // appears in the row.
  void newRacePresetsRowsOneAndTwoOnly() {
    WizardRig rig;
    TRacers_Frm& racers = *rig.form->Racers_Frm1;
    TStringGrid* grid = racers.Racer_StringGrid;
    grid->SetCell(kRacerCarName, 1, QStringLiteral("Bolt"));
    grid->SetCell(kRacerCarNumber, 1, QStringLiteral("77"));
    // Clicking Racers leaves the track page first, so the check below proves that opening returns
    // the wizard to the track page.
    Click(rig.form->Racers_Button);
    rig.OpenForNewRace();
    QCOMPARE(RowTexts(grid, 1), (QStringList{"Racer 1", "Bolt", "", "1", ""}));
    QCOMPARE(RowTexts(grid, 2), (QStringList{"Racer 2", "", "", "2", ""}));
    QCOMPARE(VisiblePages(*rig.form), QStringList{QStringLiteral("Track_Setup_Frm1")});
    QVERIFY(rig.form->isVisible());
    // The rig disables the main window before opening, as New Race does. The wizard itself must
    // stay enabled so the user can work in it.
    QVERIFY(!rig.main.widget.isEnabled());
    QVERIFY(rig.form->isEnabled());
  }

  // The close box: no race, values kept for the next opening, main enabled.
  void closeBoxKeepsEverything() {
    WizardRig rig;
    rig.OpenForNewRace();
    // Home selects the first item and four Down presses reach the fifth, which the reopened wizard
    // shows as 5.
    ChooseItem(rig.form->Track_Setup_Frm1->Lanes_ComboBox, 4);
    Click(rig.form->Customize_Button);
    TypeInto(rig.form->Customize_Frm1->Race_Name_Edit, QStringLiteral("Spring Derby"));
    // Closing with the close box must re-enable the main window and leave no trace in the race: no
    // round count, no display initialisation and no prompt shown.
    rig.form->close();
    QVERIFY(!rig.form->isVisible());
    QVERIFY(rig.main.widget.isEnabled());
    QCOMPARE(rig.race.RoundCount, 0);
    QCOMPARE(rig.main.inits, 0);
    QVERIFY(rig.prompter.Requests().empty());

    // Reopening returns to the track page yet keeps the lane count and race name chosen before the
    // close.
    rig.OpenForNewRace();
    QCOMPARE(VisiblePages(*rig.form), QStringList{QStringLiteral("Track_Setup_Frm1")});
    QCOMPARE(rig.form->Track_Setup_Frm1->Lanes_ComboBox->currentText(), QStringLiteral("5"));
    QCOMPARE(rig.form->Customize_Frm1->Race_Name_Edit->text(), QStringLiteral("Spring Derby"));
    // The rig disabled the main window again when reopening, so a second close must undo that too.
    rig.form->close();
    QVERIFY(rig.main.widget.isEnabled());
  }

  // Next pressed from the keyboard leaves the focus in the page now shown.
  void keyboardNextFocusesTheNextPage() {
    // Space on a focused push button clicks it, as a keyboard user would. After the page switch,
    // the focus must land on a named control of the page now shown: Generate_Schedule_Radio going
    // forward and Car_Number_Edit coming back.
    WizardRig rig;
    rig.OpenForNewRace();
    Click(rig.form->Racers_Button);
    QPushButton* next = Find<QPushButton>(rig.form->Racers_Frm1, "Next_Button");
    next->setFocus();
    QTest::keyClick(next, Qt::Key_Space);
    QVERIFY(rig.form->Schedule_Setup_Frm1->isVisible());
    QCOMPARE(QApplication::focusWidget(), rig.form->Schedule_Setup_Frm1->Generate_Schedule_Radio);
    QPushButton* back = Find<QPushButton>(rig.form->Schedule_Setup_Frm1, "Back_Button");
    back->setFocus();
    QTest::keyClick(back, Qt::Key_Space);
    QCOMPARE(QApplication::focusWidget(), rig.form->Racers_Frm1->Car_Number_Edit);
  }

  // Tab from the page buttons reaches the page's controls and its buttons.
  void keyboardReachesPageControls() {
    // Presses Tab forty times from the Racers page button and collects the name of whatever holds
    // the focus after each press. Forty is only an upper bound. Reaching Track_Setup_Button again
    // shows that the chain leads from the page back to the page buttons.
    WizardRig rig;
    rig.OpenForNewRace();
    Click(rig.form->Racers_Button);
    QWidget* start = rig.form->Racers_Button;
    start->setFocus();
    QSet<QString> reached;
    for (int i = 0; i < 40; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      if (QWidget* focus = QApplication::focusWidget())
        reached << focus->objectName();
    }
    for (const char* name : {"Car_Number_Edit", "Car_Name_Edit", "Racer_Name_Edit",
                             "Add_Racer_Button", "Remove_Racer_Button", "Clear_Racers_Button",
                             "Racer_StringGrid", "Save_Racer_List_Button", "Load_Racer_List_Button",
                             "Next_Button", "Finish_Button", "Track_Setup_Button"}) {
      QVERIFY2(reached.contains(QLatin1String(name)), name);
    }
  }
};

QTEST_MAIN(WizardFrameTest)
#include "wizard_frame_test.moc"
