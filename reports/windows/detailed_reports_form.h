// "Detailed_Reports_Form": the detailed results options. Its check boxes
// choose the columns of the detailed results report; they keep their ticks
// while the program runs.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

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
  QCheckBox* CarName_CheckBox_Detailed;
  QCheckBox* RacerName_CheckBox_Detailed;
  QCheckBox* CarNumber_CheckBox_Detailed;
  QCheckBox* AverageTime_CheckBox_Detailed;
  QCheckBox* CumulativeTime_CheckBox_Detailed;
  QCheckBox* AveragePoints_CheckBox_Detailed;
  QCheckBox* CumulativePoints_CheckBox_Detailed;
  QCheckBox* Wins_CheckBox_Detailed;
  QCheckBox* Losses_CheckBox_Detailed;
  QPushButton* ExitButton;

 public slots:
  void Generate_Detailed_Results_ButtonClick();
  void ExitButtonClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Sizes the client area so that the window with its frame is 246 x 286.
  void FitToFrame();

  bool fitted_ = false;
  RaceState& race_;
  Prompter& prompter_;
  DocumentOpener& opener_;
  ReportDateSource date_;
};

}  // namespace velmora
