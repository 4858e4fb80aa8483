// What the main window's Results button and Reports menu do: open the
// statistics, option and awards windows, and write the schedule sheet and
// the lane statistics through the main window's save dialog.
#pragma once

#include "document_opener.h"
#include "prompter.h"
#include "race_types.h"
#include "report_generation.h"
#include "window_links.h"

namespace velmora {

class Tfinal_results_form;
class Traceresults_form;
class TDetailed_Reports_Form;
class Tawards_form;

class TReportActions : public ReportsLink {
 public:
  TReportActions(RaceState& race, Prompter& prompter, DocumentOpener& opener,
                 Tfinal_results_form& statistics, Traceresults_form& raceResults,
                 TDetailed_Reports_Form& detailedResults, Tawards_form& awards);

  void SetDateSource(ReportDateSource source) { date_ = std::move(source); }

  void OpenStatistics() override;
  void GenerateScheduleSheet() override;
  void GenerateLaneStatistics() override;
  void OpenDetailedResults() override;
  void OpenRaceResults() override;
  void OpenAwards() override;

 private:
  RaceState& race_;
  Prompter& prompter_;
  DocumentOpener& opener_;
  Tfinal_results_form& statistics_;
  Traceresults_form& raceResults_;
  TDetailed_Reports_Form& detailedResults_;
  Tawards_form& awards_;
  ReportDateSource date_;
};

}  // namespace velmora
