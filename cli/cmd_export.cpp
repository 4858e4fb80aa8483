// velmora-cli export: the standings and the heats for a spreadsheet (CSV or
// XLSX), or every report and the printable schedule as one PDF.
#include <CLI/CLI.hpp>
#include <clocale>
#include <ctime>
#include <iostream>
#include <memory>

#include "cli_race.h"
#include "cli_support.h"
#include "csv_writer.h"
#include "export_table.h"
#include "fields.h"
#include "race_standings.h"
#include "text_case.h"
#include "xlsx_writer.h"

#ifdef VELMORA_HAVE_PDF
#include "race_pdf.h"
#endif

namespace velmora::cli {
namespace {

enum class Format { Csv, Xlsx, Pdf };

struct ExportOptions {
  std::string racePath;
  std::string outPath;
  std::string table = "all";
  std::string page = "a4";
  std::string reports;
  std::string date;
};

// Only the tail is lower-cased, so `end` must already be lower case; "RACE.CSV" matches ".csv".
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && LowerAscii(text.substr(text.size() - end.size())) == end;
}

// Tried in the order .csv, .xlsx, .pdf. Anything else, a name without an extension included, is a
// usage error naming OUT.
Format FormatOf(const std::string& path) {
  if (EndsWith(path, ".csv"))
    return Format::Csv;
  if (EndsWith(path, ".xlsx"))
    return Format::Xlsx;
  if (EndsWith(path, ".pdf"))
    return Format::Pdf;
  throw CLI::ValidationError("OUT", "'" + path + "' must end in .csv, .xlsx or .pdf");
}

// Options that belong to another format are a mistake worth telling.
void RefuseForeignOptions(Format format, const CLI::App& sub) {
  // count() > 0 means the option was typed. Defaults such as table "all" or page "a4" do not
  // count.
  const auto given = [&](const char* name) { return sub.get_option(name)->count() > 0; };
  if (format != Format::Csv && given("--table"))
    throw CLI::ValidationError("--table", "applies to a .csv file only");
  // .csv and .xlsx both refuse the PDF options, and only .csv accepts --table, so an .xlsx export
  // takes nothing beyond RACE and OUT.
  for (const char* name : {"--page", "--report", "--date"}) {
    if (format != Format::Pdf && given(name))
      throw CLI::ValidationError(name, "applies to a .pdf file only");
  }
}

// The CSV files of the export and their tables: the one asked for to OUT,
// or with "all" the standings to OUT and beside it the groups (when the race
// has groups), the finals (once raced) and the heats. A table the race
// cannot give is refused.
std::vector<std::pair<std::string, ExportTable>> CsvFiles(const ExportOptions& opts,
                                                          const RaceState& race) {
  const RaceStandings standings = ComputeRaceStandings(race);
  const std::string& kind = opts.table;
  // These refusals come after loading because they depend on the race's content, and they are
  // plain runtime errors rather than usage errors.
  if (kind == "groups" && !standings.HasGroups)
    throw std::runtime_error("--table groups: the race has no groups");
  if (kind == "finals" && !standings.FinalsRaced)
    throw std::runtime_error("--table finals: the finals have not been raced yet");
  const bool all = kind == "all";
  std::vector<std::pair<std::string, ExportTable>> files;
  // The first table added goes to OUT itself; each later one goes to a path CsvPathBeside derives
  // from OUT and the table's name. So with --table heats, the heats land in OUT.
  const auto add = [&](const char* table, ExportTable rows) {
    files.emplace_back(files.empty() ? opts.outPath : CsvPathBeside(opts.outPath, table),
                       std::move(rows));
  };
  // The order of these four steps fixes which table is first, and so which one takes OUT, and the
  // order in which paths are printed.
  if (all || kind == "standings")
    add("standings", StandingsTable("Standings", standings.Overall));
  if ((all && standings.HasGroups) || kind == "groups")
    add("groups", GroupsTable(standings));
  if ((all && standings.FinalsRaced) || kind == "finals")
    add("finals", StandingsTable("Finals", standings.Finals));
  if (all || kind == "heats")
    add("heats", HeatsTable(race));
  return files;
}

// The files written, in the order written. Every file is written whole
// beside its target first; only then do they take their places, so a
// failure leaves every earlier export as it was.
std::vector<std::string> ExportCsv(const ExportOptions& opts) {
  // CSV keeps OUT's name exactly, so the given and written names are the same. The race is then
  // loaded once for all tables.
  RefuseUnusableOutput(opts.outPath, opts.outPath);
  RefuseOutputOverInput(opts.outPath, {opts.racePath});
  RaceState race;
  RaceRandom random;
  LoadRaceFile(opts.racePath, race, random);
  std::vector<std::pair<std::string, std::string>> texts;
  std::vector<std::string> outputs;
  for (const auto& [path, table] : CsvFiles(opts, race)) {
    // Every derived path gets the same checks as OUT before anything is written. A folder or the
    // input file sitting at, say, the heats path refuses the whole export.
    RefuseUnusableOutput(path, path);
    RefuseOutputOverInput(path, {opts.racePath});
    // Every text is built in memory before the first file is written.
    texts.emplace_back(path, CsvText(table));
    outputs.push_back(path);
  }
  WriteFilesAtomic(texts);
  return outputs;
}

std::vector<std::string> ExportXlsx(const ExportOptions& opts) {
  RefuseUnusableOutput(opts.outPath, opts.outPath);
  RefuseOutputOverInput(opts.outPath, {opts.racePath});
  RaceState race;
  RaceRandom random;
  LoadRaceFile(opts.racePath, race, random);
  // WorkbookTables builds every sheet from the race; XLSX has no table choice.
  WriteXlsx(opts.outPath, WorkbookTables(race));
  return {opts.outPath};
}

#ifdef VELMORA_HAVE_PDF
// Today in the short date format of the user's locale, as the report
// windows print it.
std::string TodayText() {
  // Sets the process's LC_TIME from the environment so that %x follows the user's locale. This
  // also changes the locale for the rest of the process.
  std::setlocale(LC_TIME, "");
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[128];
  // strftime returns 0 when the result does not fit in 128 bytes, which gives an empty date text.
  size_t length = std::strftime(text, sizeof text, "%x", &local);
  return std::string(text, length);
}

// An unknown key throws a message listing every known key in AllPdfReports order, as "'KEY' is not
// a report (reports: A, B, ...)".
std::vector<PdfReport> ReportsOf(const std::string& list) {
  std::vector<PdfReport> reports;
  for (const std::string& key : SplitList(list)) {
    const std::optional<PdfReport> report = PdfReportFromKey(key);
    if (!report) {
      std::string known;
      for (PdfReport each : AllPdfReports())
        known.append(known.empty() ? "" : ", ").append(PdfReportKey(each));
      std::string message = "'";
      message.append(key).append("' is not a report (reports: ").append(known).append(")");
      throw CLI::ValidationError("--report", message);
    }
    reports.push_back(*report);
  }
  // An empty --report gives no items from SplitList and so means all reports. Otherwise the keys
  // keep the order given, and a repeated key stays in the list twice.
  return reports.empty() ? AllPdfReports() : reports;
}

std::vector<std::string> ExportPdf(const ExportOptions& opts, bool dateGiven) {
  PdfOptions pdf;
  // Report keys are checked first, so a bad --report is refused before any file is touched.
  pdf.Reports = ReportsOf(opts.reports);
  // Anything but "letter" means A4; the IsMember check already limits --page to those two.
  pdf.PageSize = opts.page == "letter" ? PdfPageSize::Letter : PdfPageSize::A4;
  // dateGiven is used rather than an emptiness test, so --date "" prints an empty date instead of
  // today's.
  pdf.DateText = dateGiven ? opts.date : TodayText();
  RefuseUnusableOutput(opts.outPath, opts.outPath);
  RefuseOutputOverInput(opts.outPath, {opts.racePath});
  RaceState race;
  RaceRandom random;
  LoadRaceFile(opts.racePath, race, random);
  // Called only on the PDF path and after loading, so CSV and XLSX exports never set it up.
  EnsureGuiApplication();
  WriteRacePdf(opts.outPath, race, pdf);
  return {opts.outPath};
}
#else
// Without PDF support, .pdf still passes FormatOf and RefuseForeignOptions, then fails here at run
// time rather than as a usage error.
std::vector<std::string> ExportPdf(const ExportOptions&, bool) {
  throw std::runtime_error("PDF files need Qt, and this velmora-cli was built without it");
}
#endif

// The help footer shown under the export subcommand; it describes the format and file naming the
// functions above produce.
const char* kFooter =
    "The format follows OUT's extension (any letter case), and OUT is written as named.\n"
    ".csv: RFC 4180 (commas, CR LF, quotes where needed), UTF-8 with a byte order\n"
    "mark. --table all (the default) writes the standings to OUT and beside it, named\n"
    "OUT less .csv plus \"-groups.csv\", \"-finals.csv\" and \"-heats.csv\", each group's\n"
    "standings one group after another (when the race has groups), the finals in their\n"
    "own order (once raced) and the heats. --table standings, groups, finals or heats\n"
    "writes that table alone to OUT. The files take their places together: a failure\n"
    "leaves every one as it was. A text beginning with = + - @, tab or CR gets a\n"
    "leading ' so a spreadsheet never runs it as a formula.\n"
    ".xlsx: one workbook, sheets \"Standings\", one per group, \"Finals\" once the finals\n"
    "are raced, and \"Heats\"; numbers are numbers (times with 4 decimals), names text.\n"
    "Standings: Place, Place in Group, Car Name, Racer Name, Car Number, Group, Average\n"
    "Time, Cumulative Time, Average Points, Wins, Losses, Score, Withdrawn. Withdrawn\n"
    "racers come last, without a place. Heats: Round, Round Name, Heat, Lane, Car\n"
    "Number, Car Name, Racer Name, Group, Time, Place, Raced, Withdrawn (one row per\n"
    "occupied lane; an unraced heat has no time or place).\n"
    ".pdf: the reports from a new page each: lane-statistics, schedule-sheet,\n"
    "race-results, detailed-results, printable-schedule (--report picks and orders\n"
    "them; all by default). Needs no display.\n"
    "Names are read as UTF-8 when they are, else as Latin-1. Prints the paths written.";

CommandAction Setup(CLI::App& app) {
  // The options sit in a shared_ptr so the parsed values outlive Setup for the action.
  auto opts = std::make_shared<ExportOptions>();
  CLI::App* sub = app.add_subcommand(
      "export", "Write the standings and heats (CSV, XLSX) or every report (PDF) of a race");
  sub->add_option("RACE", opts->racePath, "The saved race file (.vsr)")->required();
  sub->add_option("OUT", opts->outPath, "The file to write: .csv, .xlsx or .pdf")->required();
  sub->add_option("--table", opts->table,
                  "CSV: standings, groups, finals, heats or all (default all)")
      ->check(CLI::IsMember({"standings", "groups", "finals", "heats", "all"}));
  sub->add_option("--page", opts->page, "PDF: a4 or letter (default a4)")
      ->check(CLI::IsMember({"a4", "letter"}));
  sub->add_option("--report", opts->reports, "PDF: comma-separated reports (default all)");
  // Kept so the action can tell a typed --date from the empty default.
  CLI::Option* date =
      sub->add_option("--date", opts->date, "PDF: the date under the titles (default: today)");
  sub->footer(kFooter);
  // `sub` is a raw pointer into `app`, which owns its subcommands, so the action relies on `app`
  // still existing when it runs.
  return [opts, sub, date]() {
    const Format format = FormatOf(opts->outPath);
    // Options foreign to the format are refused before any file is read.
    RefuseForeignOptions(format, *sub);
    std::vector<std::string> written;
    if (format == Format::Csv)
      written = ExportCsv(*opts);
    else if (format == Format::Xlsx)
      written = ExportXlsx(*opts);
    else
      written = ExportPdf(*opts, date->count() > 0);
    // Paths are printed in write order; for CSV that is OUT first, then the files beside it.
    for (const std::string& path : written)
      std::cout << path << '\n';
    return static_cast<int>(kExitOk);
  };
}

// Registers "export" during static initialisation, before main runs.
const CommandRegistration registration("export", Setup);

}  // namespace
}  // namespace velmora::cli
