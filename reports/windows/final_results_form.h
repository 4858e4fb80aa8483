// "Detailed Car Statistics": a grid of every racer's statistics, filled
// from the race when the user presses Fetch Results.
#pragma once

#include <QPushButton>
#include <QTableWidget>

#include "child_window.h"
#include "prompter.h"
#include "race_types.h"

namespace velmora {

// The statistics grid. Its title row is the table's horizontal header, as in
// every grid of Velmora; the grid row n below the titles is table row n - 1.
// Column 0 stays empty, as the grid's fixed column.
class TStatisticsGrid : public QTableWidget {
  Q_OBJECT

 public:
  explicit TStatisticsGrid(QWidget* parent = nullptr);
  // Rows below the title row.
  void SetDataRows(int rows);
  void SetCell(int row, int column, const QString& text);
  QString Cell(int row, int column) const;
};

class Tfinal_results_form : public ChildWindow {
  Q_OBJECT

 public:
  Tfinal_results_form(RaceState& race, Prompter& prompter, QWidget* parent = nullptr);

  TStatisticsGrid* results_grid;
  QPushButton* Fetch_Results_Button;

 public slots:
  void Fetch_Results_ButtonClick();

 private:
  RaceState& race_;
  Prompter& prompter_;
};

}  // namespace velmora
