// The racers page's rules for its rows, shared by the page's grid and by
// velmora-cli new, which builds the same rows without a window.
//
// Rows as the page counts them: row 0 is the title, rows 1..n the racers, so
// the row count is n + 1; row n + 1 is the prepared next row (kept hidden)
// with the label and car number "Add racer" shows next, which race creation
// reads as the spare car. Rows below it keep what they held.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "race_creation.h"

namespace velmora {

// The grid's columns.
enum RacerColumn : int {
  kRacerLabel = 0,
  kRacerCarName = 1,
  kRacerName = 2,
  kRacerCarNumber = 3,
  kRacerGroup = 4,
};
inline constexpr int kRacerColumns = 5;

// The cells the rules work on: the page's string grid, or RacerRowTable.
class RacerGrid {
 public:
  virtual ~RacerGrid() = default;
  virtual std::string Cell(int column, int row) const = 0;
  virtual void SetCell(int column, int row, const std::string& text) = 0;
  // The title row and the racer rows.
  virtual int RowCount() const = 0;
  virtual void SetRowCount(int rows) = 0;
  virtual int SelectedRow() const = 0;
  virtual void SelectRow(int row) = 0;
};

// "Racer N".
std::string RacerLabel(int row);
// The car number a prepared row gets: its label from the seventh character,
// at most five characters.
std::string PreparedCarNumber(const std::string& label);

// A new race: rows 1 and 2 get the labels "Racer 1", "Racer 2" and the car
// numbers "1", "2"; nothing else changes.
void PresetFirstRacerRows(RacerGrid& grid);
// "Add racer": the prepared row becomes the last racer row, a new prepared
// row below it gets its label and car number, and the new racer is selected.
void AddRacerRow(RacerGrid& grid);
// "Remove racer": the racers below the selected one move up whole (car
// numbers included), the labels stay with their rows; the only racer row is
// emptied instead of removed. The last racer row is selected.
void RemoveRacerRow(RacerGrid& grid);
// A new list on emptied cells: one racer row labelled "Racer 1" without a
// car number, and the prepared row "Racer 2" with car number 2; row 1 selected.
void StartRacerList(RacerGrid& grid);

// One racer of a list; a cell without a value keeps what the grid held.
struct ListedRacer {
  std::optional<std::string> CarName;
  std::optional<std::string> RacerName;
  std::optional<std::string> CarNumber;
  std::optional<std::string> Group;
};
// The racers of a list into a started list, each with "Add racer", ended
// with "Remove racer" of the row added after the last one.
void FillRacerList(RacerGrid& grid, const std::vector<ListedRacer>& racers);

// The racer rows and the prepared next row as race creation reads them.
void ReadRacerRows(const RacerGrid& grid, RaceSetup& setup);

// A RacerGrid of plain strings, as the page's grid would hold them: rows
// that were never written are empty.
class RacerRowTable : public RacerGrid {
 public:
  // The page as a new race opens it: one racer row.
  RacerRowTable() = default;

  std::string Cell(int column, int row) const override;
  void SetCell(int column, int row, const std::string& text) override;
  int RowCount() const override { return rowCount_; }
  void SetRowCount(int rows) override { rowCount_ = rows; }
  int SelectedRow() const override { return selected_; }
  void SelectRow(int row) override { selected_ = row; }

 private:
  std::vector<std::vector<std::string>> cells_;  // [row][column]
  int rowCount_ = 2;
  int selected_ = 1;
};

}  // namespace velmora
