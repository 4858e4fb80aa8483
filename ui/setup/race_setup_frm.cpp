/*
 * Lays out the race setup page and keeps the group grid, the name edit and the racers page's group
 * choice in step. A row click copies that row's name into the edit. Each edit change writes the
 * name back into the selected row and rebuilds racers_'s choice through RefreshGroupChoice. Add
 * and Delete change the rows and the selection. FillSetup reads every control into a RaceSetup,
 * and ShowLoaded sets them from a loaded race.
 */
#include "race_setup_frm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "race_creation.h"
#include "race_file.h"
#include "racers_frm.h"
#include "radio_group.h"
#include "string_grid.h"

namespace velmora {

TRace_Setup_Frm::TRace_Setup_Frm(Prompter& prompter, TRacers_Frm& racers, QWidget* parent)
    : TWizardPage(prompter, parent), racers_(racers) {
  Race_Setup_Label = AddTitle("Race_Setup_Label", QStringLiteral("Race Setup"));

  Scoring_RadioGroup = new TRadioGroup(
      QStringLiteral("Scoring"),
      {QStringLiteral("Average Time"), QStringLiteral("Points"), QStringLiteral("Fastest Time")},
      22, this);
  Scoring_RadioGroup->setObjectName(QStringLiteral("Scoring_RadioGroup"));
  Scoring_RadioGroup->setGeometry(8, 40, 170, 88);
  // Average Time is chosen until ShowLoaded finds a scoring item in a file.
  Scoring_RadioGroup->SetItemIndex(0);

  Options_GroupBox = new QGroupBox(QStringLiteral("Options"), this);
  Options_GroupBox->setObjectName(QStringLiteral("Options_GroupBox"));
  Options_GroupBox->setGeometry(8, 136, 170, 48);
  IgnoreWorstTime_CheckBox = AddCheckBox(Options_GroupBox, "IgnoreWorstTime_CheckBox",
                                         QStringLiteral("Ignore Worst Time"), {10, 20, 150, 18});

  Groups_GroupBox = new QGroupBox(QStringLiteral("Groups"), this);
  Groups_GroupBox->setObjectName(QStringLiteral("Groups_GroupBox"));
  Groups_GroupBox->setGeometry(186, 40, 209, 196);
  UseGroups_CheckBox = AddCheckBox(Groups_GroupBox, "UseGroups_CheckBox",
                                   QStringLiteral("Use Groups"), {10, 20, 150, 18});
  // Column 0 holds one group name per row, starting at row 0; GroupNames reads every row,
  // including empty names.
  Groups_StringGrid = new TStringGrid(1, {}, Groups_GroupBox);
  Groups_StringGrid->setObjectName(QStringLiteral("Groups_StringGrid"));
  Groups_StringGrid->setGeometry(10, 42, 170, 90);
  Groups_StringGrid->SetColumnWidths({149});
  Groups_StringGrid->SetRowHeight(16);
  Groups_StringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Groups_StringGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  GroupName_Edit = AddEdit(Groups_GroupBox, "GroupName_Edit", {10, 138, 170, 21});
  GroupAdd_Button =
      AddButton(Groups_GroupBox, "GroupAdd_Button", QStringLiteral("Add group"), {10, 164, 82, 25});
  GroupDelete_Button = AddButton(Groups_GroupBox, "GroupDelete_Button",
                                 QStringLiteral("Delete group"), {98, 164, 82, 25});

  GroupsMethod_GroupBox = new TRadioGroup(QStringLiteral("Groups Method"),
                                          {QStringLiteral("Groups race other groups"),
                                           QStringLiteral("Top 3 in each group progress to finals"),
                                           QStringLiteral("Groups do not race other groups")},
                                          20, this);
  GroupsMethod_GroupBox->setObjectName(QStringLiteral("GroupsMethod_GroupBox"));
  GroupsMethod_GroupBox->setGeometry(8, 242, 387, 82);
  GroupsMethod_GroupBox->SetItemIndex(0);

  AddStepAndFinish("Next_Button", QStringLiteral("Next"));

  connect(UseGroups_CheckBox, &QCheckBox::toggled, this,
          [this] { Guarded([this] { UseGroups_CheckBoxClick(); }); });
  connect(GroupName_Edit, &QLineEdit::textChanged, this,
          [this] { Guarded([this] { GroupName_EditChange(); }); });
  connect(Groups_StringGrid, &TStringGrid::RowClicked, this,
          [this] { Guarded([this] { Groups_StringGridClick(); }); });
  connect(GroupAdd_Button, &QPushButton::clicked, this,
          [this] { Guarded([this] { GroupAdd_ButtonClick(); }); });
  connect(GroupDelete_Button, &QPushButton::clicked, this,
          [this] { Guarded([this] { GroupDelete_ButtonClick(); }); });
}

QStringList TRace_Setup_Frm::GroupNames() const {
  QStringList names;
  for (int row = 0; row < Groups_StringGrid->RowCount(); ++row)
    names << Groups_StringGrid->Cell(0, row);
  return names;
}

void TRace_Setup_Frm::RefreshGroupChoice() {
  if (UseGroups_CheckBox->isChecked()) {
    // The choice is rebuilt whole from the rows each time, so a renamed row shows at once, and
    // ShowGroupChoice then selects item 0.
    racers_.ShowGroupChoice(GroupNames());
  } else {
    racers_.HideGroupChoice();
  }
}

void TRace_Setup_Frm::UseGroups_CheckBoxClick() {
  RefreshGroupChoice();
}

void TRace_Setup_Frm::GroupName_EditChange() {
  // Each keystroke renames the selected row. After GroupAdd, that row is the new empty one, so
  // typing fills it.
  Groups_StringGrid->SetCell(0, Groups_StringGrid->Row(), GroupName_Edit->text());
  RefreshGroupChoice();
}

void TRace_Setup_Frm::Groups_StringGridClick() {
  // When the text differs, setText fires textChanged, which runs GroupName_EditChange: it writes
  // the same name back into this row and rebuilds the group choice.
  GroupName_Edit->setText(Groups_StringGrid->Cell(0, Groups_StringGrid->Row()));
}

void TRace_Setup_Frm::GroupAdd_ButtonClick() {
  TStringGrid& grid = *Groups_StringGrid;
  // For example, with 2 rows the count becomes 3, added is 2, and that row is emptied and
  // selected.
  grid.SetRowCount(grid.RowCount() + 1);
  const int added = grid.RowCount() - 1;
  grid.SetCell(0, added, QString());
  grid.SetRow(added);
  // Typing names the new group, not the previous one.
  GroupName_Edit->setText(QString());
  GroupName_Edit->setFocus();
}

void TRace_Setup_Frm::GroupDelete_ButtonClick() {
  TStringGrid& grid = *Groups_StringGrid;
  // Trace with rows A, B, C and row 1 selected: last is 2, row 1 takes C, row 2 is emptied, the
  // count drops to 2 and row 1 is selected, leaving A, C.
  const int last = grid.RowCount() - 1;
  // The names below move up one row; the last row's name is emptied.
  for (int row = grid.Row(); row < last; ++row)
    grid.SetCell(0, row, grid.Cell(0, row + 1));
  grid.SetCell(0, last, QString());
  // The grid never drops below one row: deleting the only row empties its name but keeps the row.
  if (grid.RowCount() > 1)
    grid.SetRowCount(grid.RowCount() - 1);
  // Whatever was selected, the selection ends on the last remaining row.
  grid.SetRow(grid.RowCount() - 1);
}

void TRace_Setup_Frm::FillSetup(RaceSetup& setup) const {
  setup.ScoringItem = Scoring_RadioGroup->ItemIndex();
  setup.IgnoreWorst = IgnoreWorstTime_CheckBox->isChecked();
  setup.UseGroups = UseGroups_CheckBox->isChecked();
  // Cleared first, so a RaceSetup filled before keeps none of its earlier rows; every grid row is
  // copied, including empty names.
  setup.GroupRows.clear();
  for (const QString& name : GroupNames())
    setup.GroupRows.push_back(ToRaceText(name));
  setup.GroupsMethodItem = GroupsMethod_GroupBox->ItemIndex();
}

void TRace_Setup_Frm::ShowLoaded(const LoadedRaceView& view) {
  if (view.ScoringItem)
    Scoring_RadioGroup->SetItemIndex(*view.ScoringItem);
  if (view.IgnoreWorst)
    IgnoreWorstTime_CheckBox->setChecked(*view.IgnoreWorst);
  if (view.UseGroups)
    UseGroups_CheckBox->setChecked(*view.UseGroups);  // runs its click handler when it changes
  if (view.GroupsMethodItem)
    GroupsMethod_GroupBox->SetItemIndex(*view.GroupsMethodItem);

  // The group rows: the file's groups, or one row keeping the name it had.
  TStringGrid& grid = *Groups_StringGrid;
  {
    TStringGrid::Batch batch(grid);
    // Cutting to one row first drops any extra rows. With no loaded groups the loop does nothing
    // and row 0 keeps its name.
    grid.SetRowCount(1);
    for (size_t k = 0; k < view.GroupRows.size(); ++k) {
      const int row = static_cast<int>(k);
      // Growing one row per group leaves exactly as many rows as groups; for example, two groups
      // give rows 0 and 1 and a count of 2.
      grid.SetRowCount(row + 1);
      grid.SetCell(0, row, FromRaceText(view.GroupRows[k]));
    }
  }
  // The group choice keeps what "Use Groups" gave it above, from the rows
  // as they were then; it follows the loaded groups at the next name change
  // or "Use Groups" click, as after any change of the rows.
}

}  // namespace velmora
