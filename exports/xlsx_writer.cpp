/*
 * Writes tables as an XLSX workbook through libxlsxwriter, one sheet per table. WriteXlsx settles
 * distinct sheet names first, then makes the workbook inside a private scratch folder while the
 * library's stderr messages are silenced, writing each sheet's column widths, header and rows in
 * that order. Closing the workbook tells whether it was written; only then are its bytes copied to
 * the target with WriteFileAtomic. Failures become a FileError naming the target path, and the
 * scratch folder is removed when WriteXlsx returns or throws.
 */
#include "xlsx_writer.h"

#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "errors.h"
#include "fields.h"
#include "text_case.h"

namespace velmora {
namespace {

// Limits a spreadsheet keeps: 31 characters in a sheet name and 32767 in a cell's text; column
// widths are capped at 50.
constexpr size_t kSheetNameMax = 31;
constexpr size_t kCellTextMax = 32767;
constexpr double kWidestColumn = 50;

[[noreturn]] void CannotCreate(const std::string& path, const std::string& reason) {
  throw FileError("Cannot create file " + path + ": " + reason);
}

// Every byte except a UTF-8 continuation byte (10xxxxxx) starts a character, so counting lead
// bytes counts characters: "é" is two bytes and one character.
bool IsLeadByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

size_t CharacterCount(const std::string& text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), IsLeadByte));
}

// The first `count` characters of a UTF-8 text.
std::string FirstCharacters(const std::string& text, size_t count) {
  size_t seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // The cut falls at the lead byte of character count+1, so a multibyte character is never
    // split: "héllo" with count 2 gives "hé".
    if (IsLeadByte(text[i]) && seen++ == count)
      return text.substr(0, i);
  }
  return text;
}

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "_xHHHH_" begins at text[i].
bool IsEscapeForm(const std::string& text, size_t i) {
  if (i + 7 > text.size() || text[i] != '_' || (text[i + 1] != 'x' && text[i + 1] != 'X') ||
      text[i + 6] != '_')
    return false;
  return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i) + 2,
                     text.begin() + static_cast<std::ptrdiff_t>(i) + 6, IsHex);
}

// Forbidden characters and control bytes become '_' before the 31-character cut, a name left empty
// becomes "Sheet", and an apostrophe at either end becomes '_': "A/B" gives "A_B", "'Q'" gives
// "_Q_".
std::string SheetNameOf(const std::string& name) {
  std::string out;
  for (char c : name) {
    const bool refused = std::string_view("[]:*?/\\").find(c) != std::string_view::npos ||
                         (static_cast<unsigned char>(c) < 0x20);
    out += refused ? '_' : c;
  }
  out = FirstCharacters(out, kSheetNameMax);
  if (out.empty())
    return "Sheet";
  if (out.front() == '\'')
    out.front() = '_';
  if (out.back() == '\'')
    out.back() = '_';
  return out;
}

// libxlsxwriter prints its errors on stderr as well as returning them; the
// error this writer throws is the one the user sees, so while the workbook
// is made the library's lines go nowhere.
class QuietStderr {
 public:
  // If stderr cannot be duplicated it is not redirected, since it could not be put back; the
  // /dev/null descriptor is closed once it has been copied.
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0)
      dup2(null, STDERR_FILENO);
    if (null >= 0)
      close(null);
  }
  ~QuietStderr() {
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

// The temporary folder the workbook is made in before it takes its place.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& target) {
    std::error_code error;
    // When the temp folder is unknown /tmp is used; mkdtemp replaces the XXXXXX with a unique
    // suffix and creates the folder.
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error)
      base = "/tmp";
    std::string pattern = (base / "velmora-xlsx-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      CannotCreate(target, "no temporary folder for the workbook");
    path_ = pattern;
  }
  // Removes the folder with everything in it, errors ignored, so a failed export leaves no scratch
  // files.
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& Path() const { return path_; }
  // Where the workbook is made.
  std::string Book() const { return path_ + "/book.xlsx"; }

 private:
  std::string path_;
};

// Closes the workbook whatever happens; Close reports how it went.
class Workbook {
 public:
  // tmpdir points into folder_, the object's own copy, so that pointer stays valid as long as the
  // workbook.
  Workbook(const ScratchFolder& scratch, const std::string& target) : folder_(scratch.Path()) {
    lxw_workbook_options options{};
    options.constant_memory = 1;  // rows go to disk as they are written
    options.tmpdir = folder_.data();
    book_ = workbook_new_opt(scratch.Book().c_str(), &options);
    if (book_ == nullptr)
      CannotCreate(target, "the workbook could not be started");
    bold_ = workbook_add_format(book_);
    format_set_bold(bold_);
    time_ = workbook_add_format(book_);
    format_set_num_format(time_, "0.0000");
  }
  // Closes a workbook that Close was never called on, as when a sheet throws; the result is
  // dropped.
  ~Workbook() {
    if (book_ != nullptr)
      workbook_close(book_);
  }
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  lxw_workbook* Book() const { return book_; }
  lxw_format* Bold() const { return bold_; }
  lxw_format* Time() const { return time_; }
  // The error of closing, which writes the file; a system error (a full
  // disk) is told as the system tells it.
  std::string Close() {
    // errno is cleared so that only an error set during the close is reported; when none is set,
    // the library's message is used.
    errno = 0;
    const lxw_error error = workbook_close(book_);
    const int systemError = errno;
    book_ = nullptr;
    if (error == LXW_NO_ERROR)
      return {};
    return systemError != 0 ? std::strerror(systemError) : lxw_strerror(error);
  }

 private:
  std::string folder_;
  lxw_workbook* book_ = nullptr;
  lxw_format* bold_ = nullptr;
  lxw_format* time_ = nullptr;
};

void Check(lxw_error error, const std::string& target) {
  if (error != LXW_NO_ERROR)
    CannotCreate(target, lxw_strerror(error));
}

// Width is the longest header, text or four-decimal time in characters plus 2, capped at 50: a
// "Cumulative Time" header alone gives 17. Integers are not measured, and each row must have a
// cell for every column.
double ColumnWidth(const ExportTable& table, size_t column) {
  size_t widest = CharacterCount(table.Columns[column]);
  for (const std::vector<ExportCell>& row : table.Rows) {
    const ExportCell& cell = row[column];
    if (cell.kind == ExportCell::Kind::Text)
      widest = std::max(widest, CharacterCount(cell.text));
    else if (cell.kind == ExportCell::Kind::Time)
      widest = std::max(widest, FourDecimals(cell.time).size());
  }
  return std::min(kWidestColumn, static_cast<double>(widest) + 2);
}

lxw_error WriteCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const ExportCell& cell,
                    const Workbook& book) {
  switch (cell.kind) {
    case ExportCell::Kind::Blank:
      return LXW_NO_ERROR;
    case ExportCell::Kind::Integer:
      return worksheet_write_number(sheet, row, column, static_cast<double>(cell.integer), nullptr);
    case ExportCell::Kind::Time:
      // A time goes in as a number, raw divided by the scale, shown with four decimals.
      return worksheet_write_number(
          sheet, row, column, static_cast<double>(cell.time.Raw()) / Currency::kScale, book.Time());
    case ExportCell::Kind::Text:
      break;
  }
  return worksheet_write_string(sheet, row, column, XlsxCellText(cell.text).c_str(), nullptr);
}

void WriteSheet(const Workbook& book, const ExportTable& table, const std::string& name,
                const std::string& target) {
  // The header counts toward the limit, so a table may hold one row fewer than kXlsxMaxRows.
  if (table.Rows.size() + 1 > kXlsxMaxRows) {
    CannotCreate(target, "the sheet \"" + name + "\" would have " +
                             std::to_string(table.Rows.size() + 1) + " rows, more than the " +
                             std::to_string(kXlsxMaxRows) + " a sheet holds");
  }
  lxw_worksheet* sheet = workbook_add_worksheet(book.Book(), name.c_str());
  if (sheet == nullptr)
    CannotCreate(target, "the sheet name \"" + name + "\" was refused");
  for (size_t c = 0; c < table.Columns.size(); ++c) {
    const auto column = static_cast<lxw_col_t>(c);
    Check(worksheet_set_column(sheet, column, column, ColumnWidth(table, c), nullptr), target);
  }
  worksheet_freeze_panes(sheet, 1, 0);
  for (size_t c = 0; c < table.Columns.size(); ++c) {
    Check(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c),
                                 XlsxCellText(table.Columns[c]).c_str(), book.Bold()),
          target);
  }
  // Rows are written in ascending order after the header, which constant-memory mode needs since
  // each row is flushed as it is written; cells beyond the column list are skipped.
  for (size_t r = 0; r < table.Rows.size(); ++r) {
    const std::vector<ExportCell>& row = table.Rows[r];
    for (size_t c = 0; c < row.size() && c < table.Columns.size(); ++c) {
      Check(
          WriteCell(sheet, static_cast<lxw_row_t>(r + 1), static_cast<lxw_col_t>(c), row[c], book),
          target);
    }
  }
}

std::string ReadBook(const ScratchFolder& scratch, const std::string& target) {
  std::ifstream in(scratch.Book(), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A read that stops at end of file counts as success; any other stream failure throws.
  if (!in.good() && !in.eof())
    CannotCreate(target, "the finished workbook could not be read back");
  return bytes;
}

}  // namespace

std::vector<std::string> SheetNames(const std::vector<ExportTable>& tables) {
  std::vector<std::string> names;
  // Names compare without ASCII case, and "history" is taken from the start, so a table named
  // History gets "History (2)".
  std::set<std::string> taken = {"history"};
  for (const ExportTable& table : tables) {
    const std::string base = SheetNameOf(table.Name);
    std::string name = base;
    for (int n = 2; taken.count(LowerAscii(name)) > 0; ++n) {
      const std::string suffix = " (" + std::to_string(n) + ")";
      // The base is cut so the name with its suffix fits 31 characters; a second "Finals" becomes
      // "Finals (2)".
      name = FirstCharacters(base, kSheetNameMax - suffix.size()) + suffix;
    }
    taken.insert(LowerAscii(name));
    names.push_back(name);
  }
  return names;
}

std::string XlsxCellText(const std::string& text) {
  std::string out;
  size_t characters = 0;
  // Steps one whole UTF-8 character at a time, so the cut at 32767 never splits one; a guarded
  // escape form counts seven characters (the prefix plus its underscore) and is left out entirely
  // if it does not fit.
  for (size_t i = 0; i < text.size();) {
    size_t length = 1;
    while (i + length < text.size() && !IsLeadByte(text[i + length]))
      ++length;
    const bool guard = IsEscapeForm(text, i);
    const size_t added = guard ? 7 : 1;
    if (characters + added > kCellTextMax)
      break;
    // The "_x005F" prefix keeps a literal "_xHHHH_" in the text from being read as an escape form.
    if (guard)
      out += "_x005F";
    out.append(text, i, length);
    characters += added;
    i += length;
  }
  return out;
}

void WriteXlsx(const std::string& path, const std::vector<ExportTable>& tables) {
  if (path.empty())
    CannotCreate(path, "no file name");
  const std::vector<std::string> names = SheetNames(tables);
  // The scratch folder lives outside the block, so the finished file can still be read after the
  // workbook and the silencing have ended.
  ScratchFolder scratch(path);
  {
    const QuietStderr quiet;
    // Declared after quiet, book is destroyed first, so a close in its destructor is silenced too.
    Workbook book(scratch, path);
    for (size_t t = 0; t < tables.size(); ++t)
      WriteSheet(book, tables[t], names[t], path);
    const std::string error = book.Close();
    if (!error.empty())
      CannotCreate(path, error);
  }
  WriteFileAtomic(path, ReadBook(scratch, path));
}

}  // namespace velmora
