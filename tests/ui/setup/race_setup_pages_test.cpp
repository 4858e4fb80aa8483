// The race setup page's groups and the heat scheduling page's choices.
#include <QTemporaryDir>

#include "radio_group.h"
#include "up_down.h"
#include "wizard_rig.h"

using namespace velmora;
using namespace velmora::testing;

// Open rebuilds the rig for each slot and cleanup drops it, so no wizard state carries between
// slots.
class RaceSetupPagesTest : public QObject {
  Q_OBJECT

 private:
  // The raw pointers below point into the form this rig owns. They are valid only until cleanup
  // resets it.
  std::unique_ptr<WizardRig> rig_;
  TRace_Setup_Frm* setup_ = nullptr;
  TSchedule_Setup_Frm* schedule_ = nullptr;
  TStringGrid* groups_ = nullptr;
  QComboBox* choice_ = nullptr;

  // Opens a fresh wizard for a new race, keeps pointers to the pages the tests use, and shows the
  // race setup page.
  void Open() {
    rig_ = std::make_unique<WizardRig>();
    rig_->OpenForNewRace();
    setup_ = rig_->form->Race_Setup_Frm1;
    schedule_ = rig_->form->Schedule_Setup_Frm1;
    groups_ = setup_->Groups_StringGrid;
    // This is the racers page's group combo, which the race setup page fills from its group names.
    choice_ = rig_->form->Racers_Frm1->Groups_ComboBox;
    Click(rig_->form->Race_Setup_Button);
  }

  // Names the groups by typing: the first row, then Add group for each next.
  void TypeGroups(const QStringList& names) {
    // Selects row 0 first so the first name edits it. Each later name adds a row before typing, so
    // {"Red", "Blue"} gives row 0 Red and row 1 Blue.
    ClickRow(groups_, 0);
    for (int i = 0; i < names.size(); ++i) {
      if (i > 0)
        Click(setup_->GroupAdd_Button);
      TypeInto(setup_->GroupName_Edit, names[i]);
    }
  }

  QStringList ChoiceItems() const {
    QStringList items;
    for (int i = 0; i < choice_->count(); ++i)
      items << choice_->itemText(i);
    return items;
  }

 private slots:
  // QtTest calls cleanup after every test function. Destroying the rig here means the next Open
  // starts from a new wizard.
  void cleanup() { rig_.reset(); }

  void useGroupsFillsAndEmptiesTheRacersChoice() {
    Open();
    TypeGroups({"Red", "Blue"});
    QCOMPARE(setup_->GroupNames(), (QStringList{"Red", "Blue"}));
    QVERIFY(choice_->isHidden());
    // The combo is filled only once Use groups is ticked, so the typed names alone leave it empty.
    QCOMPARE(choice_->count(), 0);  // not used yet: emptied on every name change
    Click(setup_->UseGroups_CheckBox);
    QCOMPARE(ChoiceItems(), (QStringList{"Red", "Blue"}));
    QCOMPARE(choice_->currentText(), QStringLiteral("Red"));
    QVERIFY(!choice_->isHidden());
    QVERIFY(!rig_->form->Racers_Frm1->Car_Group_Label->isHidden());
    // No racer is given a group by it.
    QCOMPARE(rig_->form->Racers_Frm1->Racer_StringGrid->Cell(4, 1), QString());

    Click(setup_->UseGroups_CheckBox);
    QCOMPARE(choice_->count(), 0);
    QVERIFY(choice_->isHidden());
    QVERIFY(rig_->form->Racers_Frm1->Car_Group_Label->isHidden());
  }

  void renamingAGroupRenamesTheChoiceAtOnce() {
    Open();
    TypeGroups({"Red", "Blue"});
    Click(setup_->UseGroups_CheckBox);
    ClickRow(groups_, 0);
    QCOMPARE(setup_->GroupName_Edit->text(), QStringLiteral("Red"));
    TypeInto(setup_->GroupName_Edit, QStringLiteral("Green"));
    QCOMPARE(ChoiceItems(), (QStringList{"Green", "Blue"}));
    QCOMPARE(groups_->Cell(0, 0), QStringLiteral("Green"));
  }

  void deleteGroup_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<QStringList>("after");
    // Deleting the only row leaves one empty row rather than none, so GroupNames gives {""}.
    QTest::newRow("the only row") << QStringList{"Red"} << 0 << QStringList{""};
    QTest::newRow("first of three")
        << QStringList{"Red", "Blue", "Green"} << 0 << QStringList{"Blue", "Green"};
    QTest::newRow("middle of three")
        << QStringList{"Red", "Blue", "Green"} << 1 << QStringList{"Red", "Green"};
    QTest::newRow("last of two") << QStringList{"Red", "Blue"} << 1 << QStringList{"Red"};
  }
  void deleteGroup() {
    QFETCH(QStringList, names);
    QFETCH(int, deleted);
    QFETCH(QStringList, after);
    Open();
    TypeGroups(names);
    Click(setup_->UseGroups_CheckBox);
    ClickRow(groups_, deleted);
    Click(setup_->GroupDelete_Button);
    QCOMPARE(setup_->GroupNames(), after);
    // The selection lands on the last remaining row. For "middle of three", two names remain and
    // the row is 1.
    QCOMPARE(groups_->Row(), after.size() - 1);
    // The choice is not refreshed until the next name change.
    QCOMPARE(ChoiceItems(), names);
  }

  void addGroupThenTypeNamesTheNewRow() {
    Open();
    TypeGroups({"Red", "Blue"});
    Click(setup_->GroupAdd_Button);
    QCOMPARE(groups_->RowCount(), 3);
    QCOMPARE(groups_->Row(), 2);
    // The edit starts empty with the focus: typing names the new group and
    // leaves the one before as it was.
    QCOMPARE(setup_->GroupName_Edit->text(), QString());
    // Checks that Add group moved the focus to the name edit. The keys are then sent to whichever
    // widget has the focus, as a user's typing would be.
    QWidget* focused = setup_->window()->focusWidget();
    QCOMPARE(focused, setup_->GroupName_Edit);
    QTest::keyClicks(focused, QStringLiteral("Yellow"));
    QCOMPARE(setup_->GroupNames(), (QStringList{"Red", "Blue", "Yellow"}));
  }

  void groupsMethodAndScoringAreExclusiveChoices() {
    Open();
    TRadioGroup* method = setup_->GroupsMethod_GroupBox;
    Click(method->Item(2));
    QCOMPARE(method->ItemIndex(), 2);
    Click(method->Item(1));
    QCOMPARE(method->ItemIndex(), 1);
    QCOMPARE(method->Item(1)->text(), QStringLiteral("Top 3 in each group progress to finals"));
    Click(setup_->Scoring_RadioGroup->Item(2));
    QCOMPARE(setup_->Scoring_RadioGroup->ItemIndex(), 2);
    QCOMPARE(setup_->Scoring_RadioGroup->Item(2)->text(), QStringLiteral("Fastest Time"));
  }

  void upDownStaysWithinOneToTwentyFive() {
    Open();
    Click(rig_->form->Schedule_Button);
    TUpDown* upDown = schedule_->RoundCount_UpDown;
    QLineEdit* runs = schedule_->Heats_In_Each_Lane_Edit;
    // The position starts at 1, since two Up clicks reach 3 in the test below. So Down stays at
    // the lower bound of 1.
    Click(upDown->DownButton());
    QCOMPARE(runs->text(), QStringLiteral("1"));
    QCOMPARE(upDown->Position(), 1);
    // Thirty clicks is more than enough to pass the top, so the value must clamp at 25.
    for (int i = 0; i < 30; ++i)
      Click(upDown->UpButton());
    QCOMPARE(runs->text(), QStringLiteral("25"));
    QCOMPARE(upDown->Position(), 25);
    // The edit's arrow keys step as well.
    runs->setFocus();
    QTest::keyClick(runs, Qt::Key_Down);
    QCOMPARE(runs->text(), QStringLiteral("24"));
  }

  void typedRunsAreTakenAsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("position");
    // Out-of-range numbers clamp to 1..25. Text that is no number leaves the position at 3, where
    // the two Up clicks put it.
    QTest::newRow("in range") << "7" << 7;
    QTest::newRow("above") << "30" << 25;
    QTest::newRow("below") << "0" << 1;
    QTest::newRow("not a number") << "two" << 3;
  }
  void typedRunsAreTakenAsTyped() {
    QFETCH(QString, typed);
    QFETCH(int, position);
    Open();
    Click(rig_->form->Schedule_Button);
    Click(schedule_->RoundCount_UpDown->UpButton());
    Click(schedule_->RoundCount_UpDown->UpButton());
    TypeInto(schedule_->Heats_In_Each_Lane_Edit, typed);
    // The edit keeps exactly what was typed even when the position differs from it.
    QCOMPARE(schedule_->Heats_In_Each_Lane_Edit->text(), typed);
    QCOMPARE(schedule_->RoundCount_UpDown->Position(), position);
  }

  void scheduleRadiosFormTwoPairs() {
    Open();
    Click(rig_->form->Schedule_Button);
    // Import and Generate form one pair, and Lane rotation and PerfectN another. Checking in one
    // pair does not change the other.
    Click(schedule_->Import_Schedule_Radio);
    QVERIFY(!schedule_->Generate_Schedule_Radio->isChecked());
    QVERIFY(schedule_->LaneRotation_Radio->isChecked());
    Click(schedule_->PerfectN_Radio);
    QVERIFY(schedule_->Import_Schedule_Radio->isChecked());
    QVERIFY(!schedule_->LaneRotation_Radio->isChecked());
    QVERIFY(schedule_->PerfectN_Radio->isChecked());
  }

  void browseSetsThePathOnly() {
    Open();
    Click(rig_->form->Schedule_Button);
    TypeInto(schedule_->Import_Schedule_Edit, QStringLiteral("typed.vrs"));
    // Nothing is queued in the prompter, so the open dialog returns no file and the typed path
    // must stay.
    Click(schedule_->Import_Browse_Button);  // cancelled
    QCOMPARE(schedule_->Import_Schedule_Edit->text(), QStringLiteral("typed.vrs"));
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("heats.vrs"));
    rig_->prompter.QueueOpenFile(file);
    Click(schedule_->Import_Browse_Button);
    QCOMPARE(schedule_->Import_Schedule_Edit->text(), file);
    // Browsing fills the path but does not switch the schedule radio to Import.
    QVERIFY(schedule_->Generate_Schedule_Radio->isChecked());
    // One filter string is recorded per Browse click, the cancelled one included.
    QCOMPARE(rig_->prompter.Texts(ScriptedPrompter::Kind::OpenFile),
             (QStringList{"Velmora Race Schedule|*.vrs", "Velmora Race Schedule|*.vrs"}));
  }
};

QTEST_MAIN(RaceSetupPagesTest)
#include "race_setup_pages_test.moc"
