/*
 * Builds the racers page: edits and a hidden group choice above a racer grid whose row 0 is the
 * heading row, with racers from row 1. The edits write into the selected row as they change, and a
 * row click copies that row back into them. The race setup page fills the group choice through
 * ShowGroupChoice and HideGroupChoice, and showingGroup_ marks the page's own changes to the
 * choice so they write nothing into the grid. Adding, removing, presetting and filling rows, and
 * reading them into RaceSetup, go through PageRows to the shared racer row functions; clearing,
 * saving and loading act on the grid here.
 */
#include "racers_frm.h"

#include <QScopedValueRollback>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "race_creation.h"
#include "race_file.h"
#include "racer_list.h"
#include "racer_rows.h"
#include "roster_file.h"
#include "save_dialog.h"
#include "string_grid.h"
#include "text_case.h"

namespace velmora {
namespace {

// The racer list first, as the dialogs open on it; spreadsheets beside it.
const char* const kRacerListFilter = "Velmora Racer List|*.vrl|CSV spreadsheet|*.csv";
const char* const kClearQuestion = "Are you sure you want to clear all racers?";

// The page's grid as the racer row rules see it.
class PageRows : public RacerGrid {
 public:
  explicit PageRows(TStringGrid& grid) : grid_(grid) {}
  std::string Cell(int column, int row) const override {
    return ToRaceText(grid_.Cell(column, row));
  }
  void SetCell(int column, int row, const std::string& text) override {
    grid_.SetCell(column, row, FromRaceText(text));
  }
  int RowCount() const override { return grid_.RowCount(); }
  void SetRowCount(int rows) override { grid_.SetRowCount(rows); }
  int SelectedRow() const override { return grid_.Row(); }
  void SelectRow(int row) override { grid_.SetRow(row); }

 private:
  TStringGrid& grid_;
};

}  // namespace

TRacers_Frm::TRacers_Frm(Prompter& prompter, QWidget* parent) : TWizardPage(prompter, parent) {
  Track_Setup_Label = AddTitle("Track_Setup_Label", QStringLiteral("Racers"));

  Car_Number_Label = AddLabel(this, "Car_Number_Label", QStringLiteral("Car number"), 8, 40);
  Car_Number_Edit = AddEdit(this, "Car_Number_Edit", {8, 56, 60, 21});
  Car_Name_Label = AddLabel(this, "Car_Name_Label", QStringLiteral("Car name"), 76, 40);
  Car_Name_Edit = AddEdit(this, "Car_Name_Edit", {76, 56, 108, 21});
  Racer_Name_Label = AddLabel(this, "Racer_Name_Label", QStringLiteral("Racer name"), 190, 40);
  Racer_Name_Edit = AddEdit(this, "Racer_Name_Edit", {190, 56, 106, 21});
  Car_Group_Label = AddLabel(this, "Car_Group_Label", QStringLiteral("Group"), 302, 40);
  // The group list starts empty with no current item (-1) and hidden until ShowGroupChoice fills
  // and shows it.
  Groups_ComboBox = AddList(this, "Groups_ComboBox", {}, -1, {302, 56, 93, 22});
  Car_Group_Label->hide();
  Groups_ComboBox->hide();

  Add_Racer_Button =
      AddButton(this, "Add_Racer_Button", QStringLiteral("Add racer"), {8, 84, 90, 25});
  Remove_Racer_Button =
      AddButton(this, "Remove_Racer_Button", QStringLiteral("Remove racer"), {104, 84, 90, 25});
  Clear_Racers_Button =
      AddButton(this, "Clear_Racers_Button", QStringLiteral("Clear racers"), {200, 84, 90, 25});

  Racer_StringGrid =
      new TStringGrid(kRacerColumns,
                      {QString(), QStringLiteral("Car Name"), QStringLiteral("Racer Name"),
                       QStringLiteral("#"), QStringLiteral("Group")},
                      this);
  Racer_StringGrid->setObjectName(QStringLiteral("Racer_StringGrid"));
  Racer_StringGrid->setGeometry(8, 116, 361, 206);
  Racer_StringGrid->SetColumnWidths({64, 104, 64, 31, 77});
  Racer_StringGrid->SetRowHeight(16);
  Racer_StringGrid->SetHiddenRowsBelow(1);
  Racer_StringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Racer_StringGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  Save_Racer_List_Button = AddButton(this, "Save_Racer_List_Button",
                                     QStringLiteral("Save Racer List"), {8, 328, 105, 25});
  Load_Racer_List_Button = AddButton(this, "Load_Racer_List_Button",
                                     QStringLiteral("Load Racer List"), {118, 328, 105, 25});

  AddStepAndFinish("Next_Button", QStringLiteral("Next"));

  // The grid starts with one racer row.
  Racer_StringGrid->SetRowCount(2);

  // Each edit writes its own column of the selected row as the text changes; the row written
  // follows the grid's selection at that moment.
  connect(Car_Name_Edit, &QLineEdit::textChanged, this,
          [this] { Guarded([this] { EditChange(kRacerCarName, Car_Name_Edit); }); });
  connect(Racer_Name_Edit, &QLineEdit::textChanged, this,
          [this] { Guarded([this] { EditChange(kRacerName, Racer_Name_Edit); }); });
  connect(Car_Number_Edit, &QLineEdit::textChanged, this,
          [this] { Guarded([this] { EditChange(kRacerCarNumber, Car_Number_Edit); }); });
  // The user's choice writes the group, also when it is the item already
  // shown; changes the page makes itself (filling the list, showing a row's
  // group) write nothing.
  connect(Groups_ComboBox, &QComboBox::activated, this,
          [this] { Guarded([this] { Groups_ComboBoxChange(); }); });
  // A change to no item (index -1) never writes, even when showingGroup_ is false.
  connect(Groups_ComboBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!showingGroup_ && index >= 0)
      Guarded([this] { Groups_ComboBoxChange(); });
  });
  connect(Racer_StringGrid, &TStringGrid::RowClicked, this,
          [this] { Guarded([this] { Racer_StringGridClick(); }); });
  connect(Add_Racer_Button, &QPushButton::clicked, this,
          [this] { Guarded([this] { Add_Racer_ButtonClick(); }); });
  connect(Remove_Racer_Button, &QPushButton::clicked, this,
          [this] { Guarded([this] { RemoveRacerRow(); }); });
  connect(Clear_Racers_Button, &QPushButton::clicked, this,
          [this] { Guarded([this] { Clear_Racers_ButtonClick(); }); });
  connect(Save_Racer_List_Button, &QPushButton::clicked, this,
          [this] { Guarded([this] { Save_Racer_List_ButtonClick(); }); });
  connect(Load_Racer_List_Button, &QPushButton::clicked, this,
          [this] { Guarded([this] { Load_Racer_List_ButtonClick(); }); });
}

void TRacers_Frm::PresetFirstRows() {
  PageRows rows(*Racer_StringGrid);
  PresetFirstRacerRows(rows);
}

void TRacers_Frm::ShowGroupChoice(const QStringList& groups) {
  // The rollback sets showingGroup_ for the whole call and restores the old value on return or
  // throw. So clear, addItems and setCurrentIndex(0) write no group into the selected racer's row.
  const QScopedValueRollback<bool> showing(showingGroup_, true);
  Groups_ComboBox->clear();
  Groups_ComboBox->addItems(groups);
  Groups_ComboBox->setCurrentIndex(0);
  Car_Group_Label->show();
  Groups_ComboBox->show();
}

void TRacers_Frm::HideGroupChoice() {
  const QScopedValueRollback<bool> showing(showingGroup_, true);
  Groups_ComboBox->clear();
  Car_Group_Label->hide();
  Groups_ComboBox->hide();
}

void TRacers_Frm::EditChange(RacerColumn column, const QLineEdit* edit) {
  Racer_StringGrid->SetCell(column, Racer_StringGrid->Row(), edit->text());
}

void TRacers_Frm::Groups_ComboBoxChange() {
  // The group is stored as text, not as an index, so a row keeps its group name after the list is
  // rebuilt or reordered.
  Racer_StringGrid->SetCell(kRacerGroup, Racer_StringGrid->Row(), Groups_ComboBox->currentText());
}

void TRacers_Frm::Racer_StringGridClick() {
  const int row = Racer_StringGrid->Row();
  // Each setText fires EditChange, which writes the same text back into this row, so the row
  // itself does not change.
  Car_Name_Edit->setText(Racer_StringGrid->Cell(kRacerCarName, row));
  Racer_Name_Edit->setText(Racer_StringGrid->Cell(kRacerName, row));
  Car_Number_Edit->setText(Racer_StringGrid->Cell(kRacerCarNumber, row));
  // Matching ignores case and compares race text. For example, a row holding "red" selects the
  // item "Red". The first match wins; with no match, found stays -1 and the choice shows no item.
  const std::string group = ToRaceText(Racer_StringGrid->Cell(kRacerGroup, row));
  int found = -1;
  for (int i = 0; i < Groups_ComboBox->count() && found < 0; ++i) {
    if (SameIgnoringCase(ToRaceText(Groups_ComboBox->itemText(i)), group))
      found = i;
  }
  // Without the rollback, setting the index would write the matched item's spelling back into the
  // row, replacing "red" with "Red".
  const QScopedValueRollback<bool> showing(showingGroup_, true);
  Groups_ComboBox->setCurrentIndex(found);
}

void TRacers_Frm::AddRacerRow() {
  PageRows rows(*Racer_StringGrid);
  velmora::AddRacerRow(rows);
}

void TRacers_Frm::Add_Racer_ButtonClick() {
  AddRacerRow();
  // The edits show the new row (no names yet, its prepared car number) and
  // the car number has the focus, selected, so typing fills the new racer
  // instead of adding to the previous one.
  Racer_StringGridClick();
  Car_Number_Edit->setFocus();
  Car_Number_Edit->selectAll();
}

void TRacers_Frm::RemoveRacerRow() {
  PageRows rows(*Racer_StringGrid);
  velmora::RemoveRacerRow(rows);
}

void TRacers_Frm::Clear_Racers_ButtonClick() {
  // Declining leaves every row as it was.
  if (!prompter_.WarningQuestion(QLatin1String(kClearQuestion)))
    return;
  TStringGrid& grid = *Racer_StringGrid;
  // Row 0, the heading row, is not touched; every cell of every racer row is blanked before the
  // count is cut, so no old text remains.
  for (int row = 1; row < grid.RowCount(); ++row) {
    for (int column = 0; column < kRacerColumns; ++column)
      grid.SetCell(column, row, QString());
  }
  // For example, with 5 racer rows all are blanked, then a count of 2 keeps the heading row and
  // one empty racer row, which is selected.
  grid.SetRowCount(2);
  grid.SetRow(1);
}

void TRacers_Frm::Save_Racer_List_ButtonClick() {
  const QString path = ChooseSaveFile(
      prompter_, QLatin1String(kRacerListFilter), QString(), QStringLiteral("SaveDialog1"),
      [](const QString& chosen) { return FromFileName(RosterFilePath(ToFileName(chosen))); });
  if (path.isEmpty())
    return;
  // A CSV path saves what RosterCsvRows returns and stops there. Any other path saves the grid's
  // racer rows in the racer list format, which has car name, racer name and car number but no
  // group.
  if (IsCsvPath(ToFileName(path))) {
    SaveRosterCsv(ToFileName(path), RosterCsvRows());
    return;
  }
  std::vector<RacerListRow> rows;
  // Row 0 is the heading row, so saving starts at row 1; every racer row is saved, including empty
  // ones.
  for (int row = 1; row < Racer_StringGrid->RowCount(); ++row) {
    rows.push_back(RacerListRow{ToRaceText(Racer_StringGrid->Cell(kRacerCarName, row)),
                                ToRaceText(Racer_StringGrid->Cell(kRacerName, row)),
                                ToRaceText(Racer_StringGrid->Cell(kRacerCarNumber, row))});
  }
  SaveRacerList(ToFileName(path), rows);
}

void TRacers_Frm::Load_Racer_List_ButtonClick() {
  const QString path = prompter_.OpenFile(QLatin1String(kRacerListFilter), QString(),
                                          QStringLiteral("Open_RacerList_Dialog"));
  if (path.isEmpty())
    return;
  // Read completely before the grid changes: a file that cannot be read
  // leaves the rows as they were.
  const RosterFile file = LoadRosterFile(ToFileName(path));
  // The loaded file's Csv flag, not the filter chosen in the dialog, decides whether the
  // spreadsheet or the racer list is shown.
  if (file.Csv)
    ShowRoster(file.Sheet);
  else
    ShowRacerList(file.List);
}

void TRacers_Frm::StartEmptyList(bool keepGroups) {
  TStringGrid& grid = *Racer_StringGrid;
  QStringList groups;
  // With keepGroups, the group cells of rows 0 through StoredRows are copied out before
  // ClearAllCells and written back to the same rows. Groups therefore stay by row position: groups
  // on rows 1 and 2 stay there whatever racers are loaded onto them. Without keepGroups the loop
  // never runs, and every cell is emptied.
  for (int row = 0; keepGroups && row <= grid.StoredRows(); ++row)
    groups << grid.Cell(kRacerGroup, row);
  grid.ClearAllCells();
  for (int row = 0; row < groups.size(); ++row)
    grid.SetCell(kRacerGroup, row, groups[row]);
  PageRows rows(grid);
  StartRacerList(rows);
}

void TRacers_Frm::ShowRacerList(const std::vector<LoadedRacerListRow>& racers) {
  TStringGrid::Batch batch(*Racer_StringGrid);
  // A list holds no groups: the group column stays as it was.
  StartEmptyList(true);
  std::vector<ListedRacer> listed;
  listed.reserve(racers.size());
  for (const LoadedRacerListRow& racer : racers)
    listed.push_back({racer.CarName, racer.RacerName, racer.CarNumber, std::nullopt});
  PageRows rows(*Racer_StringGrid);
  FillRacerList(rows, listed);
}

void TRacers_Frm::ShowLoaded(const LoadedRaceView& view, const QStringList& groupRows) {
  TStringGrid::Batch batch(*Racer_StringGrid);
  // The race's racers replace the rows whole: a racer of no group must not
  // show the group of the racer the row held before.
  StartEmptyList(false);
  std::vector<ListedRacer> listed;
  listed.reserve(view.Racers.size());
  for (const LoadedRacer& racer : view.Racers) {
    std::optional<std::string> group;
    // Group indexes groupRows, the setup page's group names. A negative or too-large index gives
    // the racer no group: with groups A and B, Group 1 gives "B" and Group 2 gives none.
    if (racer.Group >= 0 && racer.Group < groupRows.size())
      group = ToRaceText(groupRows[racer.Group]);
    listed.push_back({racer.CarName, racer.RacerName, racer.CarNumber, group});
  }
  PageRows rows(*Racer_StringGrid);
  FillRacerList(rows, listed);
}

void TRacers_Frm::FillSetup(RaceSetup& setup) const {
  PageRows rows(*Racer_StringGrid);
  ReadRacerRows(rows, setup);
}

}  // namespace velmora
