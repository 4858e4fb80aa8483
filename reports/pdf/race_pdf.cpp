/*
 * Turns a race into the HTML pages of its reports and paints them into one PDF held in memory,
 * which WriteRacePdf can then write to a file. kReportKeys ties each report to its key and fixes
 * their default order. Utf8ReportHtml picks the report writer and joins its lines. RacePdf
 * converts the race texts to UTF-8 once, reads each page into blocks and hands them to PdfPages in
 * the order the options list. A QGuiApplication must exist before RacePdf runs, and
 * EnsureGuiApplication provides one for programs that have none.
 */
#include "race_pdf.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <array>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "errors.h"
#include "fields.h"
#include "pdf_pages.h"
#include "printable_schedule.h"
#include "report_html.h"
#include "utf8_race.h"
#include "utf8_text.h"

namespace velmora {
namespace {

// Margins in millimetres on all four sides, the writer's resolution in dots per inch, and the body
// text size in points.
constexpr double kMarginMillimetres = 15;
constexpr int kResolution = 600;
constexpr double kBodyPoints = 10;

// The one table behind PdfReportKey, PdfReportFromKey and AllPdfReports, so the keys and the
// default report order stay in step.
const std::array<std::pair<PdfReport, const char*>, 5> kReportKeys = {{
    {PdfReport::LaneStatistics, "lane-statistics"},
    {PdfReport::ScheduleSheet, "schedule-sheet"},
    {PdfReport::RaceResults, "race-results"},
    {PdfReport::DetailedResults, "detailed-results"},
    {PdfReport::PrintableSchedule, "printable-schedule"},
}};

// The lines as one page.
std::string JoinedLines(const std::vector<std::string>& lines) {
  std::string html;
  for (const std::string& line : lines) {
    html += line;
    html += '\n';
  }
  return html;
}

// `utf8` holds its texts in UTF-8 already.
std::string Utf8ReportHtml(const RaceState& utf8, PdfReport report, const PdfOptions& options) {
  const std::string date = RaceTextToUtf8(options.DateText);
  switch (report) {
    case PdfReport::LaneStatistics:
      return JoinedLines(LaneStatisticsLines(utf8, date));
    case PdfReport::ScheduleSheet:
      return JoinedLines(ScheduleSheetLines(utf8));
    case PdfReport::RaceResults:
      return JoinedLines(RaceResultsLines(utf8, options.RaceResults, date));
    case PdfReport::DetailedResults:
      return JoinedLines(DetailedResultsLines(utf8, options.DetailedResults, date));
    case PdfReport::PrintableSchedule:
      // PrintableSchedule reaches the return after the switch, and so does any value outside the
      // listed enumerators.
      break;
  }
  return JoinedLines(PrintableScheduleLines(utf8));
}

}  // namespace

std::string PdfReportKey(PdfReport report) {
  for (const auto& [kind, key] : kReportKeys) {
    if (kind == report)
      return key;
  }
  // A report missing from kReportKeys gives an empty key.
  return {};
}

std::optional<PdfReport> PdfReportFromKey(const std::string& key) {
  for (const auto& [kind, name] : kReportKeys) {
    // Keys must match exactly, including case; an unknown key gives nullopt.
    if (key == name)
      return kind;
  }
  return std::nullopt;
}

std::vector<PdfReport> AllPdfReports() {
  std::vector<PdfReport> reports;
  reports.reserve(kReportKeys.size());
  for (const auto& entry : kReportKeys)
    reports.push_back(entry.first);
  return reports;
}

std::string PdfReportHtml(const RaceState& race, PdfReport report, const PdfOptions& options) {
  return Utf8ReportHtml(RaceWithUtf8Texts(race), report, options);
}

QByteArray RacePdf(const RaceState& race, const PdfOptions& options) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(kResolution);
    writer.setPageSize(
        QPageSize(options.PageSize == PdfPageSize::Letter ? QPageSize::Letter : QPageSize::A4));
    writer.setPageMargins(
        QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
        QPageLayout::Millimeter);
    writer.setTitle(QString::fromStdString(RaceTextToUtf8(race.RaceName)));
    writer.setCreator(QStringLiteral("Velmora"));
    QPainter painter;
    // Without an active painter no page can be drawn, so the build stops here with an exception.
    if (!painter.begin(&writer))
      throw std::runtime_error("The PDF writer could not start.");
    // Converted once and shared by every report, where PdfReportHtml converts the race again on
    // each call.
    const RaceState utf8 = RaceWithUtf8Texts(race);
    PdfPages pages(writer, painter, kBodyPoints);
    for (PdfReport report : options.Reports)
      pages.AddReport(ReadReportHtml(Utf8ReportHtml(utf8, report, options)));
    painter.end();
  }
  return bytes;
}

void WriteRacePdf(const std::string& path, const RaceState& race, const PdfOptions& options) {
  // The whole PDF is built in memory before the file is touched, so a failed build leaves any
  // existing file as it was.
  const QByteArray bytes = RacePdf(race, options);
  WriteFileAtomic(path, std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
}

void EnsureGuiApplication() {
  if (QCoreApplication::instance() != nullptr)
    return;
  // Qt's notes about its own set-up (no XDG_RUNTIME_DIR, fonts) mean nothing
  // to a command's user; only its errors are worth printing.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
      std::fprintf(stderr, "%s\n", qPrintable(message));
  });
  // The offscreen platform needs no display, and it is used only when the variable is unset or
  // empty.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // These are static because QGuiApplication keeps references to argc and argv, and both must stay
  // valid for as long as it lives.
  static int argc = 1;
  static char name[] = "velmora";
  static char* argv[] = {name, nullptr};
  // Never destroyed: Qt's own statics go at exit, and the application must
  // not outlive them.
  static QGuiApplication* application = new QGuiApplication(argc, argv);
  (void)application;
}

}  // namespace velmora
