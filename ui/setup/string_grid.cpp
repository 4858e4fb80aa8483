/*
 * Keeps the texts of every grid row in cells_, apart from the table widget, and mirrors the
 * counted rows plus the hidden rows below them into the table through SyncTable. SetCell writes
 * the stored text and, where the table has the row, its item. A Batch defers SyncTable and the
 * selection until the last Batch ends. Selections made by code set selecting_, so only the user's
 * selections emit RowClicked.
 */
#include "string_grid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <algorithm>

namespace velmora {

// A new grid has one data row, selected: with titles rowCount_ is 2 and row_ is 1; without, 1 and
// 0.
TStringGrid::TStringGrid(int columns, const QStringList& titles, QWidget* parent)
    : QTableWidget(parent),
      fixedRows_(titles.isEmpty() ? 0 : 1),
      columns_(columns),
      rowCount_(fixedRows_ + 1),
      row_(fixedRows_) {
  setColumnCount(columns);
  if (HasTitleRow()) {
    setHorizontalHeaderLabels(titles);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setFixedHeight(18);
  } else {
    horizontalHeader()->hide();
  }
  horizontalHeader()->setMinimumSectionSize(8);
  verticalHeader()->hide();
  verticalHeader()->setMinimumSectionSize(8);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setCornerButtonEnabled(false);
  setWordWrap(false);
  setTabKeyNavigation(false);

  // The table reports table rows, so the grid row is current + fixedRows_; row -1, an unchanged
  // row and a selection made by code are ignored.
  connect(this, &QTableWidget::currentCellChanged, this,
          [this](int current, int, int previous, int) {
            if (selecting_ || current < 0 || current == previous)
              return;
            row_ = current + fixedRows_;
            emit RowClicked();
          });
  connect(this, &QTableWidget::cellClicked, this, [this](int row, int) {
    // A click on the row that was already selected changes no cell.
    if (row == pressedOnSelected_)
      emit RowClicked();
    pressedOnSelected_ = -1;
  });
  SyncTable(true);
}

// Records whether the press lands on the current row before the base class moves the selection, so
// the click handler can tell a repeat click from a new selection already reported by
// currentCellChanged.
void TStringGrid::mousePressEvent(QMouseEvent* event) {
  const int pressed = rowAt(event->position().toPoint().y());
  pressedOnSelected_ = (pressed >= 0 && pressed == currentRow()) ? pressed : -1;
  QTableWidget::mousePressEvent(event);
}

// A count below one data row is raised to it, e.g. 0 on a titled grid becomes 2; a selection
// beyond the new count moves up onto its last row.
void TStringGrid::SetRowCount(int rows) {
  rowCount_ = std::max(rows, fixedRows_ + 1);
  row_ = std::min(row_, rowCount_ - 1);
  SyncTable();
}

QString TStringGrid::Cell(int column, int row) const {
  if (row < 0 || column < 0 || static_cast<size_t>(row) >= cells_.size())
    return {};
  const QStringList& cells = cells_[static_cast<size_t>(row)];
  return column < cells.size() ? cells[column] : QString();
}

// Columns beyond the grid's are ignored; rows beyond the count are stored and appear once the
// count reaches them.
void TStringGrid::SetCell(int column, int row, const QString& text) {
  if (row < 0 || column < 0 || column >= columns_)
    return;
  if (static_cast<size_t>(row) >= cells_.size())
    cells_.resize(static_cast<size_t>(row) + 1);
  QStringList& cells = cells_[static_cast<size_t>(row)];
  while (cells.size() < columns_)
    cells.append(QString());
  cells[column] = text;
  const int tableRow = TableRowOf(row);
  if (tableRow >= 0 && tableRow < rowCount())
    item(tableRow, column)->setText(text);
}

void TStringGrid::ClearAllCells() {
  cells_.clear();
  SyncTable(true);
}

void TStringGrid::SetRow(int row) {
  row_ = std::clamp(row, fixedRows_, rowCount_ - 1);
  ShowSelection();
}

void TStringGrid::SetHiddenRowsBelow(int rows) {
  hiddenBelow_ = std::max(rows, 0);
  SyncTable();
}

void TStringGrid::SetColumnWidths(const std::vector<int>& widths) {
  for (size_t c = 0; c < widths.size() && static_cast<int>(c) < columns_; ++c)
    setColumnWidth(static_cast<int>(c), widths[c]);
}

void TStringGrid::SetRowHeight(int pixels) {
  verticalHeader()->setDefaultSectionSize(pixels);
}

void TStringGrid::SyncTable(bool everyRow) {
  if (batches_ > 0) {
    rewriteDue_ = rewriteDue_ || everyRow;
    return;
  }
  everyRow = everyRow || rewriteDue_;
  rewriteDue_ = false;
  selecting_ = true;
  const int counted = rowCount_ - fixedRows_;
  const int before = rowCount();
  setRowCount(counted + hiddenBelow_);
  // SetCell keeps the texts of the table's rows current, so only rows new to
  // the table need theirs, and only rows at or below the last counted row of
  // before or now can change between shown and hidden: adding one row to a
  // long list costs one row, not the whole list.
  const int firstNew = everyRow ? 0 : std::min(before, rowCount());
  // E.g. a titled grid with 10 racers and one hidden row grows to 11: counted 11, before 11,
  // syncedCounted_ 10, so the loop starts at table row 10, which is shown, and only row 11 gets
  // new items, hidden.
  const int firstShownOrHidden = everyRow ? 0 : std::max(std::min(counted, syncedCounted_), 0);
  for (int tableRow = std::min(firstNew, firstShownOrHidden); tableRow < rowCount(); ++tableRow) {
    if (tableRow >= firstNew) {
      for (int column = 0; column < columns_; ++column) {
        QTableWidgetItem* cell = item(tableRow, column);
        if (!cell) {
          cell = new QTableWidgetItem;
          cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
          setItem(tableRow, column, cell);
        }
        cell->setText(Cell(column, tableRow + fixedRows_));
      }
    }
    setRowHidden(tableRow, tableRow >= counted);
  }
  syncedCounted_ = counted;
  selecting_ = false;
  ShowSelection();
}

void TStringGrid::ShowSelection() {
  if (batches_ > 0)
    return;  // shown when the batch ends
  selecting_ = true;
  const int column = std::max(currentColumn(), 0);
  setCurrentCell(TableRowOf(row_), column);
  selecting_ = false;
}

}  // namespace velmora
