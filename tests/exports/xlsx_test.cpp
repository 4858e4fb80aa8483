// The workbook as a real spreadsheet reader (openpyxl) sees it: every cell
// of every sheet, with its type and number format; and the names a
// spreadsheet accepts for sheets and cells.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "errors.h"
#include "export_fixture.h"
#include "report_fixture.h"
#include "xlsx_writer.h"

namespace velmora {
namespace {

using testing::ExportRace;
using testing::ReadBytes;
using testing::TempFolder;

struct ReadCell {
  char type = 0;  // 'n', 's' or 'f' (a formula)
  std::string format;
  std::string value;  // a number's repr or a JSON string
};

struct ReadBook {
  std::vector<std::string> sheets;                                       // JSON strings
  std::map<std::string, std::map<std::pair<int, int>, ReadCell>> cells;  // by sheet JSON
  std::string error;
};

// Runs `command` through the shell and collects its standard output until end of file. `status`
// receives `pclose`'s wait status, so it is 0 only when the command exited with 0. If `popen`
// fails, `status` is -1 and the output is empty.
std::string RunCommand(const std::string& command, int& status) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    status = -1;
    return output;
  }
  char buffer[4096];
  size_t n = 0;
  // Appending exactly `n` bytes keeps any zero bytes and a short last chunk intact.
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
    output.append(buffer, n);
  status = pclose(pipe);
  return output;
}

// Runs the dump script under Python and parses its tab-separated lines. A line `sheet<TAB>json`
// starts a sheet and records its name. A line with five fields (row, column, type letter, number
// format, value) is a cell of the most recent sheet. Any other line is ignored.
ReadBook ReadWithOpenpyxl(const std::string& path) {
  ReadBook book;
  int status = 0;
  // Each part is wrapped in single quotes, so a path with spaces stays one argument. `2>&1` puts a
  // Python traceback into `output`, and from there into `book.error`.
  const std::string output = RunCommand(
      std::string("'") + VELMORA_PYTHON3 + "' '" + VELMORA_XLSX_DUMP + "' '" + path + "' 2>&1",
      status);
  // On failure, `sheets` and `cells` stay empty, so callers check `error` before anything else.
  if (status != 0) {
    book.error = output;
    return book;
  }
  std::istringstream lines(output);
  std::string line, sheet;
  while (std::getline(lines, line)) {
    std::vector<std::string> fields;
    std::istringstream parts(line);
    // Splitting on raw tabs is sound only because JSON spells a tab inside a string as `\t`, so no
    // value carries a literal tab.
    for (std::string field; std::getline(parts, field, '\t');)
      fields.push_back(field);
    if (fields.size() == 2 && fields[0] == "sheet") {
      sheet = fields[1];
      book.sheets.push_back(sheet);
    } else if (fields.size() == 5) {
      // `std::stoi` throws on a non-numeric row or column. The type is the first letter of its
      // field.
      book.cells[sheet][{std::stoi(fields[0]), std::stoi(fields[1])}] = {fields[2][0], fields[3],
                                                                         fields[4]};
    }
  }
  return book;
}

// A UTF-8 text as Python's json.dumps(ensure_ascii=False) writes it.
std::string PythonJson(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        // Control bytes without a short escape get four lowercase hex digits, as `json.dumps`
        // writes them.
        if (c < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// Checks one expected cell against what the reader saw. The row and column are 1-based, as in a
// spreadsheet. Both the text and the sheet name are compared in their JSON spelling.
void ExpectCell(const ReadBook& book, const std::string& sheet, int row, int column,
                const ExportCell& expected) {
  // `at` throws if the reader reported no such sheet at all.
  const auto& cells = book.cells.at(sheet);
  const auto found = cells.find({row, column});
  SCOPED_TRACE(sheet + " row " + std::to_string(row) + " column " + std::to_string(column));
  // An empty text is no cell at all to a spreadsheet.
  if (expected.kind == ExportCell::Kind::Blank ||
      (expected.kind == ExportCell::Kind::Text && expected.text.empty())) {
    EXPECT_EQ(found, cells.end());
    return;
  }
  // An `ASSERT` inside a void helper only leaves the helper, not the calling test.
  ASSERT_NE(found, cells.end());
  const ReadCell& cell = found->second;
  switch (expected.kind) {
    case ExportCell::Kind::Text:
      EXPECT_EQ(cell.type, 's');
      EXPECT_EQ(cell.value, PythonJson(expected.text));
      break;
    case ExportCell::Kind::Integer:
      EXPECT_EQ(cell.type, 'n');
      // Comparing as doubles lets `3` and `3.0` both match the integer 3.
      EXPECT_EQ(std::stod(cell.value), static_cast<double>(expected.integer));
      break;
    case ExportCell::Kind::Time:
      EXPECT_EQ(cell.type, 'n');
      EXPECT_EQ(cell.format, "0.0000");
      // The expected number is `Raw()` divided by 10000: a `Raw` of 31000 is expected as 3.1,
      // shown with the format `0.0000`.
      EXPECT_NEAR(std::stod(cell.value), static_cast<double>(expected.time.Raw()) / 10000, 1e-9);
      break;
    case ExportCell::Kind::Blank:
      break;
  }
}

TEST(Xlsx, AReaderGetsBackEveryCellOfEverySheet) {
  TempFolder folder;
  const std::string path = folder.File("race.xlsx");
  // Builds the workbook from the shared race fixture. `SheetNames` then gives the sheet names in
  // the same order as the tables.
  const std::vector<ExportTable> tables = WorkbookTables(ExportRace());
  WriteXlsx(path, tables);
  const ReadBook book = ReadWithOpenpyxl(path);
  ASSERT_EQ(book.error, "");

  const std::vector<std::string> names = SheetNames(tables);
  ASSERT_EQ(book.sheets.size(), tables.size());
  size_t cellCount = 0;
  for (size_t t = 0; t < tables.size(); ++t) {
    const std::string sheet = PythonJson(names[t]);
    ASSERT_EQ(book.sheets[t], sheet);
    const ExportTable& table = tables[t];
    // Row 1 holds the column headers as text cells. Data rows start at row 2 and columns at 1.
    for (size_t c = 0; c < table.Columns.size(); ++c)
      ExpectCell(book, sheet, 1, static_cast<int>(c) + 1, ExportCell::OfText(table.Columns[c]));
    for (size_t r = 0; r < table.Rows.size(); ++r) {
      for (size_t c = 0; c < table.Columns.size(); ++c) {
        ExpectCell(book, sheet, static_cast<int>(r) + 2, static_cast<int>(c) + 1, table.Rows[r][c]);
        const ExportCell& cell = table.Rows[r][c];
        // Only cells the reader should see are counted: blanks and empty texts produce no cell.
        cellCount += cell.kind != ExportCell::Kind::Blank &&
                     !(cell.kind == ExportCell::Kind::Text && cell.text.empty());
      }
    }
    cellCount += table.Columns.size();
  }
  // Nothing more than the tables.
  size_t readCount = 0;
  // Comparing totals catches any extra cell on any sheet that the per-cell checks above would
  // miss.
  for (const auto& [sheet, cells] : book.cells)
    readCount += cells.size();
  EXPECT_EQ(readCount, cellCount);

  // Spot checks that do not go through the tables: a formula start stays
  // text, a Latin-1 name arrives as UTF-8, a time is a number.
  const auto& heats = book.cells.at("\"Heats\"");
  // The value is a JSON string, not a number, so the reader took this formula-like text as text.
  EXPECT_EQ(heats.at({2, 6}).value, "\"=HYPERLINK(\\\"http://x\\\")\"");
  EXPECT_EQ(heats.at({2, 9}).value, "3.1");
  EXPECT_EQ(book.sheets[2], "\"B\xC3\xA4ren\"");
}

TEST(Xlsx, ControlCharactersAndEscapeLookalikesSurvive) {
  TempFolder folder;
  const std::string path = folder.File("odd.xlsx");
  // Covers a control byte, tab, CR and LF, an `_xHHHH_` escape lookalike, leading and trailing
  // spaces, and a three-byte UTF-8 character.
  const std::vector<std::string> texts = {"a\x01z",  "tab\there",  "cr\rlf\nend",
                                          "_x0041_", "  spaced  ", "\xE2\x82\xAC 5"};
  // An `ExportTable` is built from a name, the column headers and the rows.
  ExportTable table{"Odd", {"Text"}, {}};
  for (const std::string& text : texts)
    table.Rows.push_back({ExportCell::OfText(text)});
  WriteXlsx(path, {table});
  const ReadBook book = ReadWithOpenpyxl(path);
  ASSERT_EQ(book.error, "");
  for (size_t i = 0; i < texts.size(); ++i)
    ExpectCell(book, "\"Odd\"", static_cast<int>(i) + 2, 1, ExportCell::OfText(texts[i]));
}

// What a spreadsheet would run if it were a formula is a text cell, spelt as
// typed; the reader tells formulas apart.
TEST(Xlsx, FormulaLookalikesAreTextCells) {
  TempFolder folder;
  const std::string path = folder.File("formulas.xlsx");
  const std::vector<std::string> texts = {"=1+1",
                                          "+4",
                                          "-12",
                                          "@sum(A1)",
                                          "=HYPERLINK(\"http://x\",\"y\")",
                                          "\t=1",
                                          "|calc",
                                          "=cmd|' /C calc'!A0"};
  ExportTable table{"Names", {"Car Name"}, {}};
  for (const std::string& text : texts)
    table.Rows.push_back({ExportCell::OfText(text)});
  WriteXlsx(path, {table});
  const ReadBook book = ReadWithOpenpyxl(path);
  ASSERT_EQ(book.error, "");
  for (size_t i = 0; i < texts.size(); ++i)
    ExpectCell(book, "\"Names\"", static_cast<int>(i) + 2, 1, ExportCell::OfText(texts[i]));
}

// Each case pairs the input table names with the names `SheetNames` must return. The forbidden
// characters `[]:*?/\` and quotes become `_`, and an empty name becomes `Sheet`. Duplicates are
// compared without case and get ` (n)`, where n is their position among the equal names. `History`
// is renamed even when it appears alone. A 40-character name is cut to 31 characters, and a
// numbered duplicate is cut further, to 27 characters plus ` (2)`, so it still fits in 31.
TEST(SheetNames, WhatASpreadsheetAccepts) {
  const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
      {{"Standings", "Tigers", "Heats"}, {"Standings", "Tigers", "Heats"}},
      {{"a[b]c:d*e?f/g\\h"}, {"a_b_c_d_e_f_g_h"}},
      {{""}, {"Sheet"}},
      {{"'quoted'"}, {"_quoted_"}},
      {{"Heats", "heats", "HEATS"}, {"Heats", "heats (2)", "HEATS (3)"}},
      {{"History"}, {"History (2)"}},
      {{"Standings", "Standings"}, {"Standings", "Standings (2)"}},
      {{std::string(40, 'x'), std::string(40, 'x')},
       {std::string(31, 'x'), std::string(27, 'x') + " (2)"}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    std::vector<ExportTable> tables;
    for (const std::string& name : cases[i].first)
      tables.push_back({name, {}, {}});
    EXPECT_EQ(SheetNames(tables), cases[i].second) << i;
  }
  // 31 characters, not bytes.
  std::string umlauts;
  for (int i = 0; i < 40; ++i)
    umlauts += "\xC3\xA4";
  const std::vector<std::string> cut = SheetNames({{umlauts, {}, {}}});
  EXPECT_EQ(cut[0].size(), 62u);
}

TEST(XlsxCellText, LimitsAndGuards) {
  EXPECT_EQ(XlsxCellText("plain"), "plain");
  // An `_xHHHH_` lookalike is protected by prefixing it with `_x005F_`. A non-hex digit, as in
  // `_x00G1_`, is left alone, and an uppercase `X` is matched too.
  EXPECT_EQ(XlsxCellText("_x0041_"), "_x005F_x0041_");
  EXPECT_EQ(XlsxCellText("_x00G1_"), "_x00G1_");
  EXPECT_EQ(XlsxCellText("a_x1234_b_X00ff_"), "a_x005F_x1234_b_x005F_X00ff_");
  // The limit of 32767 counts characters: 40000 ASCII letters give 32767 bytes, while the
  // three-byte euro characters give three times as many bytes.
  EXPECT_EQ(XlsxCellText(std::string(40000, 'a')).size(), 32767u);
  std::string euros;
  for (int i = 0; i < 40000; ++i)
    euros += "\xE2\x82\xAC";
  EXPECT_EQ(XlsxCellText(euros).size(), 32767u * 3);
}

TEST(WriteXlsx, RefusesWhatCannotBeWrittenAndLeavesTheOldFile) {
  TempFolder folder;
  const std::string path = folder.File("keep.xlsx");
  // The file gets known content, so the check after the failure can prove it was not touched.
  std::ofstream(path) << "old";
  ExportTable tooLong{"Big", {"A"}, {}};
  // `kXlsxMaxRows` data rows plus the header row give one row more than a sheet holds, as the
  // message below spells out.
  tooLong.Rows.assign(kXlsxMaxRows, {ExportCell::Blank()});
  try {
    WriteXlsx(path, {tooLong});
    ADD_FAILURE() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Cannot create file " + path +
                  ": the sheet \"Big\" would have 1048577 rows, more than the 1048576 a sheet "
                  "holds");
  }
  EXPECT_EQ(ReadBytes(path), "old");
  // A path inside a missing folder and a path that is itself a folder must both raise `FileError`.
  EXPECT_THROW(WriteXlsx(folder.File("missing/out.xlsx"), {}), FileError);
  EXPECT_THROW(WriteXlsx(folder.Path(), {}), FileError);
}

}  // namespace
}  // namespace velmora
