#include "race_pdf.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "errors.h"
#include "fields.h"
#include "printable_schedule.h"
#include "utf8_race.h"
#include "utf8_text.h"

namespace velmora {
namespace {

constexpr double kMarginMillimetres = 15;
constexpr int kResolution = 600;
constexpr double kBodyPoints = 10;

const std::array<std::pair<PdfReport, const char*>, 5> kReportKeys = {{
    {PdfReport::LaneStatistics, "lane-statistics"},
    {PdfReport::ScheduleSheet, "schedule-sheet"},
    {PdfReport::RaceResults, "race-results"},
    {PdfReport::DetailedResults, "detailed-results"},
    {PdfReport::PrintableSchedule, "printable-schedule"},
}};

// A page that never fetches what it refers to: a name read as a picture
// would otherwise read a file.
class TextOnlyDocument : public QTextDocument {
 protected:
  QVariant loadResource(int /*type*/, const QUrl& /*name*/) override { return {}; }
};

// The lines as one page. A row of cells that follows "</TR>" without a
// "<TR>" of its own (the lane statistics write their lanes so) is a new row
// to a browser; Qt's rich text needs the "<TR>" written.
std::string JoinedLines(const std::vector<std::string>& lines) {
  std::string html;
  bool rowClosed = false;
  for (const std::string& line : lines) {
    if (rowClosed && line.rfind("<TD", 0) == 0)
      html += "<TR>\n";
    rowClosed = line == "</TR>";
    html += line;
    html += '\n';
  }
  return html;
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Browsers read BGCOLOR=FF0000 (no '#', as the lane statistics write it) as
// a colour; Qt's rich text needs the '#'.
std::string WithColourMarks(const std::string& html) {
  static const std::string kAttribute = "BGCOLOR=";
  std::string out;
  out.reserve(html.size());
  size_t from = 0;
  for (size_t at = html.find(kAttribute); at != std::string::npos;
       at = html.find(kAttribute, from)) {
    const size_t value = at + kAttribute.size();
    out.append(html, from, value - from);
    from = value;
    const bool bare =
        value + 6 <= html.size() &&
        std::all_of(html.begin() + static_cast<std::ptrdiff_t>(value),
                    html.begin() + static_cast<std::ptrdiff_t>(value) + 6, IsHexDigit) &&
        (value + 6 == html.size() || html[value + 6] == '>');
    if (bare)
      out += '#';
  }
  out.append(html, from, std::string::npos);
  return out;
}

// Lays out one page's HTML on the writer's pages and paints them, the first
// on the current page when `fresh` is true and every other on a new one.
void PaintDocument(QPdfWriter& writer, QPainter& painter, const std::string& html, bool fresh) {
  TextOnlyDocument document;
  document.documentLayout()->setPaintDevice(&writer);
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(kBodyPoints);
  document.setDefaultFont(font);
  const std::string marked = WithColourMarks(html);
  document.setHtml(QString::fromUtf8(marked.data(), static_cast<qsizetype>(marked.size())));
  const QSizeF page(writer.width(), writer.height());
  document.setPageSize(page);
  const int pages = document.pageCount();
  for (int p = 0; p < pages; ++p) {
    if (!fresh || p > 0)
      writer.newPage();
    painter.save();
    painter.translate(0, -p * page.height());
    document.drawContents(&painter, QRectF(QPointF(0, p * page.height()), page));
    painter.restore();
  }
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
  return {};
}

std::optional<PdfReport> PdfReportFromKey(const std::string& key) {
  for (const auto& [kind, name] : kReportKeys) {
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
    if (!painter.begin(&writer))
      throw std::runtime_error("The PDF writer could not start.");
    const RaceState utf8 = RaceWithUtf8Texts(race);
    bool fresh = true;
    for (PdfReport report : options.Reports) {
      PaintDocument(writer, painter, Utf8ReportHtml(utf8, report, options), fresh);
      fresh = false;
    }
    painter.end();
  }
  return bytes;
}

void WriteRacePdf(const std::string& path, const RaceState& race, const PdfOptions& options) {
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
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "velmora";
  static char* argv[] = {name, nullptr};
  // Never destroyed: Qt's own statics go at exit, and the application must
  // not outlive them.
  static QGuiApplication* application = new QGuiApplication(argc, argv);
  (void)application;
}

}  // namespace velmora
