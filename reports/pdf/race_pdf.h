// Every report of a race, and the printable schedule, as one PDF file made
// with Qt's PDF writer: each report from a new page, on A4 or Letter.
//
// The reports are the HTML pages the report writers make, read into blocks
// (report_html.h) and painted by our own layout (pdf_pages.h): titles and
// lines of text, tables with their cells' colours and a grid, cut between
// rows with the heading rows again on each continued page. Their names are
// escaped text; the PDF holds them in UTF-8, read as the displays read race
// texts (UTF-8 when valid, else Latin-1). The pages never load anything: a
// picture or link in a page is no more than its text.
#pragma once

#include <QByteArray>

#include <optional>
#include <string>
#include <vector>

#include "race_reports.h"
#include "race_types.h"

namespace velmora {

enum class PdfReport {
  LaneStatistics,
  ScheduleSheet,
  RaceResults,
  DetailedResults,
  PrintableSchedule,
};

enum class PdfPageSize { A4, Letter };

// "lane-statistics", "schedule-sheet", "race-results", "detailed-results",
// "printable-schedule".
std::string PdfReportKey(PdfReport report);
std::optional<PdfReport> PdfReportFromKey(const std::string& key);
// Every report, in the order above.
std::vector<PdfReport> AllPdfReports();

struct PdfOptions {
  PdfPageSize PageSize = PdfPageSize::A4;
  std::vector<PdfReport> Reports = AllPdfReports();  // in this order
  std::string DateText;  // printed under the titles, as the report windows print it
  RaceResultsOptions RaceResults;
  DetailedResultsOptions DetailedResults;
};

// The HTML page of one report of the race (UTF-8).
std::string PdfReportHtml(const RaceState& race, PdfReport report, const PdfOptions& options);

// The PDF file's bytes. Needs a QGuiApplication (see EnsureGuiApplication).
QByteArray RacePdf(const RaceState& race, const PdfOptions& options);

// Writes RacePdf atomically; an existing file stays whole until the new one
// is. Throws FileError "Cannot create file PATH: REASON".
void WriteRacePdf(const std::string& path, const RaceState& race, const PdfOptions& options);

// For a program without windows (velmora-cli): makes a QGuiApplication when
// there is no application yet, on the "offscreen" platform unless
// QT_QPA_PLATFORM names one. It lives until the program ends.
void EnsureGuiApplication();

}  // namespace velmora
