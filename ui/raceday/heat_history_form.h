// The Heat history window: every recording, discard and reinstatement of the
// race on show, newest last, with its time, the heat, the cars and times, and
// where the times came from; a list of heats to show one heat's entries;
// "Reinstate" records a chosen entry's times into its heat again.
#pragma once

#include <QWidget>

#include <optional>

#include "heat_history.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace velmora {

class TMainForm;
class HeatHistoryKeeper;

class Heat_History_Form : public QWidget {
  Q_OBJECT

 public:
  enum Column { kTime, kWhat, kRound, kHeat, kCars, kTimes, kSource, kColumns };

  Heat_History_Form(TMainForm& main, HeatHistoryKeeper& history, QWidget* parent = nullptr);

  // Shows the window, the heat on show chosen in the list of heats.
  void Open();
  // The index in the history of the grid's row; nothing for no such row.
  std::optional<size_t> EntryOfRow(int row) const;

 public slots:
  void Reinstate_ButtonClick();

 protected:
  void showEvent(QShowEvent* event) override;

 public:
  QComboBox* History_Heat_ComboBox = nullptr;
  QTableWidget* History_Grid = nullptr;
  QLabel* History_Skipped_Label = nullptr;
  QPushButton* Reinstate_Button = nullptr;

 private:
  // The list of heats, keeping the one chosen where it still exists.
  void FillHeats();
  void FillGrid();
  void Refill();

  TMainForm& main_;
  HeatHistoryKeeper& history_;
  // The history changed while the window was hidden: filled when shown.
  bool stale_ = true;
};

// The text of a car list with the race's car numbers ("12, 7, -").
QString CarNumbersText(const RaceState& race, const TIntArray& cars);

}  // namespace velmora
