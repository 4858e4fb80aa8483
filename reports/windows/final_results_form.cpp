/*
 * Shows racer statistics in a fixed-size window. TStatisticsGrid is a read-only QTableWidget: the
 * titles are its horizontal header, and a cell item is created the first time that cell is
 * written. Each Fetch Results press rebuilds every data row from the race, inside RunGuarded with
 * the prompter. Column 0 is never written.
 */
#include "final_results_form.h"

#include <QHeaderView>

#include <algorithm>

#include "currency.h"
#include "display_paint.h"  // ToDisplayText: the race's 8-bit text
#include "race_reports.h"

namespace velmora {
namespace {

// Must match the nine header labels set in the grid's constructor.
constexpr int kColumns = 9;
// 25 grid rows at creation: the title row and 24 below it.
constexpr int kRowsAtCreation = 25;

// CurrencyToText returns a std::string; fromStdString reads it as UTF-8.
QString CurrencyCell(Currency value) {
  return QString::fromStdString(CurrencyToText(value));
}

}  // namespace

TStatisticsGrid::TStatisticsGrid(QWidget* parent) : QTableWidget(parent) {
  setColumnCount(kColumns);
  setHorizontalHeaderLabels({QString(), QStringLiteral("Car Name"), QStringLiteral("Racer Name"),
                             QStringLiteral("Number"), QStringLiteral("Average Time"),
                             QStringLiteral("Cumulative Time"), QStringLiteral("Score"),
                             QStringLiteral("Wins"), QStringLiteral("Losses")});
  QHeaderView* columns = horizontalHeader();
  columns->setDefaultSectionSize(100);
  columns->setSectionResizeMode(QHeaderView::Interactive);
  columns->setHighlightSections(false);
  for (int column = 0; column < kColumns; ++column)
    setColumnWidth(column, 100);
  QHeaderView* rows = verticalHeader();
  rows->setVisible(false);
  // Lowering the minimum to 1 lets the 16-pixel default row height apply even where a style's
  // minimum would be taller.
  rows->setMinimumSectionSize(1);
  rows->setDefaultSectionSize(16);
  rows->setSectionResizeMode(QHeaderView::Fixed);
  setShowGrid(true);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  // Together with items that never get ItemIsEditable, this keeps every cell read-only.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  // 25 - 1 gives 24 empty data rows below the header before any fetch.
  SetDataRows(kRowsAtCreation - 1);
}

void TStatisticsGrid::SetDataRows(int rows) {
  // A negative count is clamped to 0, which leaves only the header.
  setRowCount(std::max(rows, 0));
}

void TStatisticsGrid::SetCell(int row, int column, const QString& text) {
  // An existing item is reused; a new one is enabled and selectable but not editable, and setItem
  // hands it to the table.
  QTableWidgetItem* cell = item(row, column);
  if (!cell) {
    cell = new QTableWidgetItem;
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setItem(row, column, cell);
  }
  cell->setText(text);
}

QString TStatisticsGrid::Cell(int row, int column) const {
  const QTableWidgetItem* cell = item(row, column);
  // A cell that was never written reads as an empty string.
  return cell ? cell->text() : QString();
}

Tfinal_results_form::Tfinal_results_form(RaceState& race, Prompter& prompter, QWidget* parent)
    : ChildWindow(parent), race_(race), prompter_(prompter) {
  setObjectName(QStringLiteral("final_results_form"));
  setWindowTitle(QStringLiteral("Detailed Car Statistics"));
  // Title and close box only, with no minimise or maximise; setFixedSize also stops resizing.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(560, 319);

  results_grid = new TStatisticsGrid(this);
  results_grid->setObjectName(QStringLiteral("results_grid"));
  results_grid->setGeometry(16, 8, 529, 265);

  Fetch_Results_Button = new QPushButton(QStringLiteral("Fetch Results"), this);
  Fetch_Results_Button->setObjectName(QStringLiteral("Fetch_Results_Button"));
  Fetch_Results_Button->setGeometry(224, 288, 105, 25);
  connect(Fetch_Results_Button, &QPushButton::clicked, this,
          &Tfinal_results_form::Fetch_Results_ButtonClick);
}

void Tfinal_results_form::Fetch_Results_ButtonClick() {
  RunGuarded(prompter_, [this] {
    // The statistics of the last standings, as they are; only the racers the
    // race really holds are read. Withdrawn racers come after the others.
    const std::vector<size_t> order = RacersWithdrawnLast(race_);
    // order holds indexes into race_.Cars.Items, with withdrawn racers at the end.
    const int racers = static_cast<int>(order.size());
    // clearContents deletes the items but keeps the header; SetDataRows then sets the row count to
    // the racers now held. Rows left over from a longer earlier fetch go away, and a race with no
    // racers leaves no rows.
    results_grid->clearContents();
    results_grid->SetDataRows(racers);
    for (int i = 0; i < racers; ++i) {
      const TCar& car = race_.Cars.Items[order[static_cast<size_t>(i)]];
      // A withdrawn racer's car name gets kWithdrawnMark appended, so the grid shows which rows
      // are withdrawn.
      results_grid->SetCell(i, 1,
                            displays::ToDisplayText(car.CarName) +
                                (car.Withdrawn ? QLatin1String(kWithdrawnMark) : QLatin1String()));
      results_grid->SetCell(i, 2, displays::ToDisplayText(car.RacerName));
      results_grid->SetCell(i, 3, displays::ToDisplayText(car.CarNumber));
      results_grid->SetCell(i, 4, CurrencyCell(car.AverageTime));
      results_grid->SetCell(i, 5, CurrencyCell(car.CumulativeTime));
      // The Score column shows AveragePoints.
      results_grid->SetCell(i, 6, CurrencyCell(car.AveragePoints));
      results_grid->SetCell(i, 7, QString::number(car.Wins));
      results_grid->SetCell(i, 8, QString::number(car.Losses));
    }
  });
}

}  // namespace velmora
