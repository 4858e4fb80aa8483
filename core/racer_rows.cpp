/*
 * Keeps the racers page's rows in step as racers are added, removed, listed and read, on any
 * RacerGrid. The last counted row is the prepared next row. AddRacerRow turns it into a racer and
 * prepares a new one below. RemoveRacerRow shifts racers up over the selected one and prepares the
 * last row again, and ReadRacerRows hands the racers and the prepared row to race creation
 * separately.
 */
#include "racer_rows.h"

namespace velmora {

std::string RacerLabel(int row) {
  return "Racer " + std::to_string(row);
}

std::string PreparedCarNumber(const std::string& label) {
  // "Racer 12" gives "12", since the six characters of "Racer " are skipped; a label of six
  // characters or fewer gives "".
  return label.size() > 6 ? label.substr(6, 5) : std::string();
}

void PresetFirstRacerRows(RacerGrid& grid) {
  for (int row = 1; row <= 2; ++row) {
    grid.SetCell(kRacerLabel, row, RacerLabel(row));
    grid.SetCell(kRacerCarNumber, row, std::to_string(row));
  }
}

void AddRacerRow(RacerGrid& grid) {
  // Row count 3 (racers 1 and 2, prepared row 3) becomes 4: row 4 gets "Racer 4" and car number
  // "4", and row 3, the old prepared row, is selected.
  grid.SetRowCount(grid.RowCount() + 1);
  const int next = grid.RowCount();
  const std::string label = RacerLabel(next);
  grid.SetCell(kRacerLabel, next, label);
  grid.SetCell(kRacerCarNumber, next, PreparedCarNumber(label));
  grid.SelectRow(next - 1);
}

void RemoveRacerRow(RacerGrid& grid) {
  constexpr RacerColumn kMoved[] = {kRacerCarName, kRacerName, kRacerCarNumber, kRacerGroup};
  const int selected = grid.SelectedRow();
  if (grid.RowCount() <= 2) {
    // The only racer row stays, emptied.
    for (RacerColumn column : kMoved)
      grid.SetCell(column, selected, std::string());
    grid.SelectRow(1);
    return;
  }
  // The racers below move up whole, car numbers included, so each keeps its
  // number; the labels stay with their rows.
  for (int row = selected; row <= grid.RowCount(); ++row) {
    for (RacerColumn column : kMoved)
      grid.SetCell(column, row, grid.Cell(column, row + 1));
  }
  grid.SetRowCount(grid.RowCount() - 1);
  // The prepared next row is again the one "Add racer" would have made.
  const int next = grid.RowCount();
  grid.SetCell(kRacerCarNumber, next, PreparedCarNumber(grid.Cell(kRacerLabel, next)));
  grid.SelectRow(grid.RowCount() - 1);
}

void StartRacerList(RacerGrid& grid) {
  grid.SetRowCount(2);
  grid.SetCell(kRacerLabel, 1, RacerLabel(1));
  grid.SetCell(kRacerLabel, 2, RacerLabel(2));
  grid.SetCell(kRacerCarNumber, 2, std::to_string(2));
  grid.SelectRow(1);
}

void FillRacerList(RacerGrid& grid, const std::vector<ListedRacer>& racers) {
  int row = 1;
  for (const ListedRacer& racer : racers) {
    if (racer.RacerName)
      grid.SetCell(kRacerName, row, *racer.RacerName);
    if (racer.CarName)
      grid.SetCell(kRacerCarName, row, *racer.CarName);
    if (racer.CarNumber)
      grid.SetCell(kRacerCarNumber, row, *racer.CarNumber);
    if (racer.Group)
      grid.SetCell(kRacerGroup, row, *racer.Group);
    // A racer without a car number keeps the one the prepared row was given.
    AddRacerRow(grid);
    ++row;
  }
  // Removes the empty row added after the last racer; with no racers it empties row 1 instead.
  RemoveRacerRow(grid);
}

void ReadRacerRows(const RacerGrid& grid, RaceSetup& setup) {
  auto rowAt = [&grid](int row) {
    return RacerRow{grid.Cell(kRacerLabel, row), grid.Cell(kRacerCarName, row),
                    grid.Cell(kRacerName, row), grid.Cell(kRacerCarNumber, row),
                    grid.Cell(kRacerGroup, row)};
  };
  setup.RacerRows.clear();
  // Rows 1 to RowCount - 1 are racers; the row at RowCount is the prepared one.
  for (int row = 1; row < grid.RowCount(); ++row)
    setup.RacerRows.push_back(rowAt(row));
  setup.NextRacerRow = rowAt(grid.RowCount());
}

std::string RacerRowTable::Cell(int column, int row) const {
  if (row < 0 || column < 0 || column >= kRacerColumns ||
      static_cast<size_t>(row) >= cells_.size()) {
    return {};
  }
  return cells_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

void RacerRowTable::SetCell(int column, int row, const std::string& text) {
  if (row < 0 || column < 0 || column >= kRacerColumns)
    return;
  if (static_cast<size_t>(row) >= cells_.size()) {
    // Not storing an empty text keeps the table from growing for nothing.
    if (text.empty())
      return;  // unwritten cells read as empty anyway
    cells_.resize(static_cast<size_t>(row) + 1, std::vector<std::string>(kRacerColumns));
  }
  cells_[static_cast<size_t>(row)][static_cast<size_t>(column)] = text;
}

}  // namespace velmora
