// "Detailed_Reports_Form": the detailed results options. Its check boxes
// choose the columns of the detailed results report; they keep their ticks
// while the program runs.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include <array>

#include "child_window.h"
#include "document_opener.h"
#include "prompter.h"
#include "race_reports.h"
#include "race_types.h"
#include "report_generation.h"

namespace velmora {

class TDetailed_Reports_Form : public ChildWindow {
  Q_OBJECT

 public:
  TDetailed_Reports_Form(RaceState& race, Prompter& prompter, DocumentOpener& opener,
                         QWidget* parent = nullptr);

  void SetDateSource(ReportDateSource source) { date_ = std::move(source); }
  // The report's columns as the check boxes set them.
  DetailedResultsOptions Options() const;

  QGroupBox* DetailedResults_GroupBox;
  QPushButton* Generate_Detailed_Results_Button;
  // One check box per item of kDetailedResultsItems, in its order
  // (CarName_CheckBox_Detailed .. Losses_CheckBox_Detailed).
  std::array<QCheckBox*, kDetailedResultsItems.size()> OptionBoxes{};
  // The report has no such column: the box stays ticked and cannot change.
  QCheckBox* CumulativePoints_CheckBox_Detailed;
  QPushButton* ExitButton;

 public slots:
  void Generate_Detailed_Results_ButtonClick();
  void ExitButtonClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CreateOptionBoxes(QWidget* box);
  // Sizes the client area so that the window with its frame is 246 x 286.
  void FitToFrame();

  bool fitted_ = false;
  RaceState& race_;
  Prompter& prompter_;
  DocumentOpener& opener_;
  ReportDateSource date_;
};

}  // namespace velmora
