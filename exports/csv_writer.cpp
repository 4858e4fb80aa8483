/*
 * Turns an ExportTable into CSV text. CsvText writes the byte order mark, then the column names as
 * text cells, then each row; AppendRecord spells every cell with CsvField. A text cell is guarded
 * against formulas before it is quoted, so the apostrophe lands inside the quotes. WriteCsv hands
 * the whole text to WriteFileAtomic at once.
 */
#include "csv_writer.h"

#include "fields.h"
#include "text_case.h"

namespace velmora {
namespace {

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

// Only the first character counts: "a=b" is left alone, while a name typed as "-5" becomes "'-5".
bool StartsFormula(const std::string& text) {
  if (text.empty())
    return false;
  switch (text.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
      return true;
    default:
      return false;
  }
}

// A field without a comma, quote, CR or LF goes out unchanged; otherwise each quote is doubled and
// the whole is wrapped, so say "hi" becomes "say ""hi""".
std::string Quoted(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos)
    return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"')
      out += '"';
    out += c;
  }
  return out + "\"";
}

void AppendRecord(std::string& out, const std::vector<ExportCell>& cells) {
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0)
      out += ',';
    out += CsvField(cells[i]);
  }
  out += "\r\n";
}

}  // namespace

std::string CsvField(const ExportCell& cell) {
  switch (cell.kind) {
    case ExportCell::Kind::Blank:
      return {};
    case ExportCell::Kind::Integer:
      return std::to_string(cell.integer);
    case ExportCell::Kind::Time:
      return FourDecimals(cell.time);
    case ExportCell::Kind::Text:
      break;
  }
  return Quoted(StartsFormula(cell.text) ? "'" + cell.text : cell.text);
}

std::string CsvText(const ExportTable& table) {
  std::string out = kByteOrderMark;
  std::vector<ExportCell> header;
  header.reserve(table.Columns.size());
  for (const std::string& column : table.Columns)
    header.push_back(ExportCell::OfText(column));
  AppendRecord(out, header);
  for (const std::vector<ExportCell>& row : table.Rows)
    AppendRecord(out, row);
  return out;
}

void WriteCsv(const std::string& path, const ExportTable& table) {
  WriteFileAtomic(path, CsvText(table));
}

std::string CsvPathBeside(const std::string& path, const std::string& table) {
  std::string stem = path;
  // The suffix is matched in any letter case: "Race.CSV" with "heats" gives "Race-heats.csv",
  // while "race.txt" keeps its whole name and gives "race.txt-heats.csv".
  if (stem.size() >= 4 && LowerAscii(stem.substr(stem.size() - 4)) == ".csv")
    stem.resize(stem.size() - 4);
  return stem + "-" + table + ".csv";
}

std::string HeatsCsvPath(const std::string& path) {
  return CsvPathBeside(path, "heats");
}

}  // namespace velmora
