/*
 * Carries out the main window's report commands for ReportsLink. The Open methods hand on to the
 * form references given at construction, and the Generate methods pass a writer over race_ to
 * GenerateHtmlReport. Each body runs inside RunGuarded with the prompter.
 */
#include "report_actions.h"

#include "awards_form.h"
#include "detailed_reports_form.h"
#include "final_results_form.h"
#include "race_reports.h"
#include "raceresults_form.h"
#include "report_dates.h"

namespace velmora {

TReportActions::TReportActions(RaceState& race, Prompter& prompter, DocumentOpener& opener,
                               Tfinal_results_form& statistics, Traceresults_form& raceResults,
                               TDetailed_Reports_Form& detailedResults, Tawards_form& awards)
    : race_(race),
      prompter_(prompter),
      opener_(opener),
      statistics_(statistics),
      raceResults_(raceResults),
      detailedResults_(detailedResults),
      awards_(awards),
      date_(&TodayShortDateText) {}

void TReportActions::OpenStatistics() {
  RunGuarded(prompter_, [this] { statistics_.OpenFromMainWindow(); });
}

void TReportActions::GenerateScheduleSheet() {
  RunGuarded(prompter_, [this] {
    GenerateHtmlReport(prompter_, opener_,
                       [this](const std::string& path) { return WriteScheduleSheet(race_, path); });
  });
}

void TReportActions::GenerateLaneStatistics() {
  RunGuarded(prompter_, [this] {
    GenerateHtmlReport(
        prompter_, opener_,
        [this](const std::string& path) { return WriteLaneStatistics(race_, path, date_()); },
        // This report keeps the name exactly as chosen.
        [](const std::string& chosen) { return chosen; });
  });
}

void TReportActions::OpenDetailedResults() {
  RunGuarded(prompter_, [this] { detailedResults_.OpenFromMainWindow(); });
}

void TReportActions::OpenRaceResults() {
  RunGuarded(prompter_, [this] { raceResults_.OpenFromMainWindow(); });
}

void TReportActions::OpenAwards() {
  // Unlike the other forms, this one is placed beside the main window rather than opened from it.
  RunGuarded(prompter_, [this] { awards_.ShowBesideMainWindow(); });
}

}  // namespace velmora
