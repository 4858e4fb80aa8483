#include "racers_roster.h"

#include <QCheckBox>
#include <QLineEdit>

#include "race_setup_frm.h"
#include "racers_frm.h"
#include "roster_csv.h"
#include "string_grid.h"
#include "text_case.h"

namespace velmora {
namespace {

QString FromUtf8(const std::optional<std::string>& text) {
  return text ? QString::fromStdString(*text) : QString();
}

}  // namespace

void TRacers_Frm::ShowRoster(const Roster& roster) {
  TStringGrid& grid = *Racer_StringGrid;
  TStringGrid::Batch batch(grid);
  // A spreadsheet describes its racers whole: a row of no group must not
  // keep the group of the racer the row held before.
  StartEmptyList(false);
  int row = 1;
  for (const RosterRow& racer : roster.Rows) {
    grid.SetCell(kRacerCarName, row, FromUtf8(racer.CarName));
    grid.SetCell(kRacerName, row, FromUtf8(racer.RacerName));
    // A sheet without car numbers numbers its racers in order, as "Add
    // racer" does; an empty number in the sheet stays empty.
    grid.SetCell(kRacerCarNumber, row,
                 racer.CarNumber ? FromUtf8(racer.CarNumber) : QString::number(row));
    grid.SetCell(kRacerGroup, row, FromUtf8(racer.Group));
    AddRacerRow();
    ++row;
  }
  RemoveRacerRow();
  QStringList groups;
  for (const std::string& name : roster.GroupNames)
    groups << QString::fromStdString(name);
  if (!groups.isEmpty())
    emit RosterGroupsRead(groups);
}

std::vector<RosterCsvRow> TRacers_Frm::RosterCsvRows() const {
  std::vector<RosterCsvRow> rows;
  const TStringGrid& grid = *Racer_StringGrid;
  for (int row = 1; row < grid.RowCount(); ++row) {
    rows.push_back(RosterCsvRow{
        ToRaceText(grid.Cell(kRacerCarName, row)), ToRaceText(grid.Cell(kRacerName, row)),
        ToRaceText(grid.Cell(kRacerCarNumber, row)), ToRaceText(grid.Cell(kRacerGroup, row))});
  }
  return rows;
}

void AddRosterGroups(TRace_Setup_Frm& setup, TRacers_Frm& racers, const QStringList& groups) {
  if (groups.isEmpty())
    return;
  TStringGrid& grid = *setup.Groups_StringGrid;
  QStringList names = setup.GroupNames();
  auto known = [&names](const QString& group) {
    const std::string text = ToRaceText(group);
    for (const QString& name : names) {
      if (SameIgnoringCase(ToRaceText(name), text))
        return true;
    }
    return false;
  };
  {
    TStringGrid::Batch batch(grid);
    for (const QString& group : groups) {
      if (known(group))
        continue;
      if (names.size() == 1 && names[0].isEmpty()) {
        grid.SetCell(0, 0, group);
        names[0] = group;
        continue;
      }
      grid.SetRowCount(grid.RowCount() + 1);
      grid.SetCell(0, grid.RowCount() - 1, group);
      names << group;
    }
  }
  // The name box shows the selected row as it now is, so typing there goes
  // on from the name the row holds.
  setup.GroupName_Edit->setText(grid.Cell(0, grid.Row()));
  if (setup.UseGroups_CheckBox->isChecked())
    racers.ShowGroupChoice(setup.GroupNames());
  else
    setup.UseGroups_CheckBox->setChecked(true);  // its handler shows the group choice
}

}  // namespace velmora
