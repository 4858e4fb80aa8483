// "Standings": the race's standings as people keep them, one tab overall,
// one per group and one for the finals, with every figure of the statistics
// grid and each car's place in its group; withdrawn racers come last, without
// a place, "(withdrawn)" after the car name. Every column sorts on a click of
// its title (numbers as numbers); Copy puts the selected rows, or all of
// them, on the clipboard as tab-separated text with the titles first.
//
// objectNames: the window "Standings_Form"; "Standings_TabWidget"; the
// tables "Overall_Table", "Group_Table_1" ... (one per group, in group
// order), "Finals_Table" on the page "Finals_Tab" with "Finals_Label";
// the buttons "Refresh_Button" and "Copy_Button". The titles row is each
// table's horizontal header, as in every grid of Velmora. Texts are plain.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "child_window.h"
#include "export_table.h"
#include "prompter.h"
#include "race_standings.h"
#include "race_types.h"

namespace velmora {

class Standings_Form : public ChildWindow {
  Q_OBJECT

 public:
  // The finals tab's text while the finals are not raced.
  static constexpr const char* kFinalsNotRaced = "The finals have not been raced yet.";

  Standings_Form(const RaceState& race, Prompter& prompter, QWidget* parent = nullptr);

  // Reads the race again and fills every tab: the tab on show stays, and
  // each table keeps the column it is sorted by.
  void Refresh();
  // Fills the tabs from standings computed elsewhere.
  void ShowStandings(const RaceStandings& standings);

  // The table of the tab on show.
  QTableWidget* CurrentTable() const;
  // What Copy puts on the clipboard: the column titles, then the selected
  // rows of the table on show (every row when none is selected) in the order
  // shown, cells separated by tabs, each line ended by a line feed. A tab
  // or line break inside a name becomes a space.
  QString CopyText() const;

  QTabWidget* Standings_TabWidget;
  QPushButton* Refresh_Button;
  QPushButton* Copy_Button;

 public slots:
  void Refresh_ButtonClick();
  void Copy_ButtonClick();

 protected:
  // Ctrl+C in a table copies as Copy does (a table would copy one cell).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTableWidget* MakeTable(const QString& name);
  // Withdrawn racers' car names get "(withdrawn)" after them.
  void FillTable(QTableWidget* table, const StandingsList& list);
  void ShowFinals(const RaceStandings& standings);

  const RaceState& race_;
  Prompter& prompter_;
  QTableWidget* overall_ = nullptr;
  QWidget* finalsPage_ = nullptr;
  QTableWidget* finals_ = nullptr;
  QLabel* finalsLabel_ = nullptr;
  std::vector<QTableWidget*> groups_;
};

}  // namespace velmora
