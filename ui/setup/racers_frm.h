// The wizard's racers page: the field, one grid row per racer with car name,
// racer name, car number and group, edited through the boxes above the
// grid, and the racer list file.
//
// Grid rows and columns as the racer row rules (racer_rows.h) count them:
// row 0 is the title, rows 1..n the racers, so the row count is n + 1; row
// n + 1 is the prepared next row, kept hidden, which holds the label and car
// number "Add racer" shows next and which race creation reads as the spare
// car.
#pragma once

#include <vector>

#include "racer_rows.h"
#include "wizard_page.h"

namespace velmora {

struct LoadedRaceView;
struct LoadedRacerListRow;
struct RaceSetup;
struct Roster;
struct RosterCsvRow;
class TStringGrid;

class TRacers_Frm : public TWizardPage {
  Q_OBJECT

 public:
  TRacers_Frm(Prompter& prompter, QWidget* parent);

  // New race: rows 1 and 2 get the labels "Racer 1", "Racer 2" and the car
  // numbers "1", "2"; nothing else changes.
  void PresetFirstRows();

  // The group choice, as the race setup page sets it: shown with the group
  // names (the first one selected, no racer changed), or emptied and hidden.
  void ShowGroupChoice(const QStringList& groups);
  void HideGroupChoice();

  // Loading a race: the racers of the file, with the group names of the
  // group grid for their group column.
  void ShowLoaded(const LoadedRaceView& view, const QStringList& groupRows);

  void FillSetup(RaceSetup& setup) const;

  // "Add racer" as clicked: the row, then the edits ready for it.
  void Add_Racer_ButtonClick();
  // The steps "Add racer" and "Remove racer" run, also used when lists load.
  void AddRacerRow();
  void RemoveRacerRow();

  QLabel* Track_Setup_Label;
  QLabel* Car_Number_Label;
  QLineEdit* Car_Number_Edit;
  QLabel* Car_Name_Label;
  QLineEdit* Car_Name_Edit;
  QLabel* Racer_Name_Label;
  QLineEdit* Racer_Name_Edit;
  QLabel* Car_Group_Label;
  QComboBox* Groups_ComboBox;
  QPushButton* Add_Racer_Button;
  QPushButton* Remove_Racer_Button;
  TStringGrid* Racer_StringGrid;
  QPushButton* Clear_Racers_Button;
  QPushButton* Save_Racer_List_Button;
  QPushButton* Load_Racer_List_Button;

 signals:
  // A spreadsheet loaded into the grid named these groups, each once.
  void RosterGroupsRead(const QStringList& groups);

 private:
  void EditChange(RacerColumn column, const QLineEdit* edit);
  void Groups_ComboBoxChange();
  void Racer_StringGridClick();
  void Clear_Racers_ButtonClick();
  void Save_Racer_List_ButtonClick();
  void Load_Racer_List_ButtonClick();

  // Puts the grid back to one empty racer row, labelled but with no names or
  // numbers left from the rows it had (the group column kept when asked),
  // and the prepared row of a new list below it.
  void StartEmptyList(bool keepGroups);
  bool showingGroup_ = false;  // the page sets the group choice itself
  void ShowRacerList(const std::vector<LoadedRacerListRow>& racers);
  // Spreadsheets (racers_roster.cpp): the rows of a CSV roster replace the
  // grid's whole, groups included; the grid's racers as CSV rows.
  void ShowRoster(const Roster& roster);
  std::vector<RosterCsvRow> RosterCsvRows() const;
};

}  // namespace velmora
