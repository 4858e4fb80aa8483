// A grid of texts as the wizard's lane, racer and group lists use it.
//
// Grid rows are counted as the race code counts them: with a title row, row 0
// is the title and the data rows are 1, 2, ...; without one, the data rows
// are 0, 1, .... The title row is Qt's horizontal header, so with a title
// grid row r is table row r - 1; every grid of Velmora with a title row
// shows it this way.
//
// The grid keeps the texts of rows it no longer counts: shrinking the row
// count hides rows, growing it shows their old texts again. The racers page
// relies on that for its prepared next row, the row just below the last one
// counted, which it shows as one hidden table row (SetHiddenRowsBelow).
//
// Rows are selected whole and never edited in place. A selection made by the
// user (a click, the arrow keys) or a click on the selected row emits
// RowClicked; SetRow selects without it.
#pragma once

#include <QStringList>
#include <QTableWidget>
#include <vector>

namespace velmora {

class TStringGrid : public QTableWidget {
  Q_OBJECT

 public:
  // `titles` holds one title per column; empty for a grid without title row.
  TStringGrid(int columns, const QStringList& titles, QWidget* parent = nullptr);

  bool HasTitleRow() const { return fixedRows_ == 1; }
  int FixedRows() const { return fixedRows_; }

  // The number of grid rows, the title row included; at least FixedRows + 1.
  int RowCount() const { return rowCount_; }
  void SetRowCount(int rows);

  // Any row, also one beyond the row count; empty where nothing was written.
  QString Cell(int column, int row) const;
  void SetCell(int column, int row, const QString& text);
  // The highest row that holds texts, counted or not; -1 when none does.
  int StoredRows() const { return static_cast<int>(cells_.size()) - 1; }
  // Empties every cell of every row, counted or not.
  void ClearAllCells();

  // The selected grid row (FixedRows when the user selected none yet).
  int Row() const { return row_; }
  void SetRow(int row);

  // Rows below the counted ones that are kept in the table but not shown.
  void SetHiddenRowsBelow(int rows);

  // While a Batch lives, row counts, texts and the selection are kept by the
  // grid alone and reach the table once, when the last Batch ends: a long
  // list filled row by row then costs one pass over the table instead of one
  // per row.
  class Batch {
   public:
    explicit Batch(TStringGrid& grid) : grid_(grid) { ++grid_.batches_; }
    ~Batch() {
      if (--grid_.batches_ == 0)
        grid_.SyncTable();
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    TStringGrid& grid_;
  };

  // Every column's width and the height of every row, in pixels.
  void SetColumnWidths(const std::vector<int>& widths);
  void SetRowHeight(int pixels);

 signals:
  void RowClicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int TableRowOf(int row) const { return row - fixedRows_; }
  // Brings the table's rows in line with the grid rows; `everyRow` also
  // rewrites the texts of rows the table already has.
  void SyncTable(bool everyRow = false);
  void ShowSelection();

  int fixedRows_;
  int columns_;
  int rowCount_;
  int hiddenBelow_ = 0;
  int row_;
  int syncedCounted_ = 0;  // the counted table rows at the last SyncTable
  int batches_ = 0;
  bool rewriteDue_ = false;  // a SyncTable(true) held back by a Batch
  bool selecting_ = false;   // a selection made by code, not by the user
  int pressedOnSelected_ = -1;
  std::vector<QStringList> cells_;  // by grid row; grows, never shrinks
};

}  // namespace velmora
