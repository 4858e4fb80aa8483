// "Reports": the race results options. Its check boxes choose what the race
// results report shows; they keep their ticks while the program runs.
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

class Traceresults_form : public ChildWindow {
  Q_OBJECT

 public:
  Traceresults_form(RaceState& race, Prompter& prompter, DocumentOpener& opener,
                    QWidget* parent = nullptr);

  void SetDateSource(ReportDateSource source) { date_ = std::move(source); }
  // The report's options as the check boxes set them.
  RaceResultsOptions Options() const;

  QGroupBox* RaceResults_GroupBox;
  QPushButton* Generate_Colorful_Race_Results;
  // One check box per item of kRaceResultsItems, in its order (CarNumber_Checkbox ..
  // AverageTimes_CheckBox).
  std::array<QCheckBox*, kRaceResultsItems.size()> OptionBoxes{};
  QPushButton* ExitButton;

 public slots:
  void Generate_Colorful_Race_ResultsClick();
  void ExitButtonClick();

 private:
  RaceState& race_;
  Prompter& prompter_;
  DocumentOpener& opener_;
  ReportDateSource date_;
};

}  // namespace velmora
