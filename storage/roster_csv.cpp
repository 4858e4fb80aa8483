/*
 * Reads and writes racer rosters as CSV. Reading settles the encoding (UTF-8, or else Latin-1
 * converted to UTF-8), picks the delimiter from the first line, splits the text into records with
 * libcsv one line at a time so each record knows its line, drops blank records, maps columns by a
 * header row when the first record looks like one, and cleans each value into a RosterRow. Writing
 * adds a byte order mark and a fixed header, and each field is made UTF-8, guarded against
 * formulas and quoted when needed.
 */
#include "roster_csv.h"

#include <csv.h>

#include <algorithm>
#include <array>

#include "errors.h"
#include "fields.h"
#include "race_texts.h"
#include "text_case.h"

namespace velmora {
namespace {

// Ignored is value 0 and there are seven values, matching the seven flags ParseRosterCsv indexes
// by column.
enum class Column { Ignored, CarName, RacerName, FirstName, LastName, CarNumber, Group };

// Header words, compared in lower case with runs of blanks as one space.
struct Synonym {
  const char* name;
  Column column;
};
constexpr std::array<Synonym, 33> kSynonyms = {{
    {"car name", Column::CarName},      {"carname", Column::CarName},
    {"car", Column::CarName},           {"vehicle", Column::CarName},
    {"vehicle name", Column::CarName},  {"racer name", Column::RacerName},
    {"racername", Column::RacerName},   {"racer", Column::RacerName},
    {"name", Column::RacerName},        {"driver", Column::RacerName},
    {"driver name", Column::RacerName}, {"full name", Column::RacerName},
    {"first name", Column::FirstName},  {"firstname", Column::FirstName},
    {"first", Column::FirstName},       {"given name", Column::FirstName},
    {"last name", Column::LastName},    {"lastname", Column::LastName},
    {"last", Column::LastName},         {"surname", Column::LastName},
    {"family name", Column::LastName},  {"car number", Column::CarNumber},
    {"car #", Column::CarNumber},       {"car#", Column::CarNumber},
    {"car no", Column::CarNumber},      {"car no.", Column::CarNumber},
    {"number", Column::CarNumber},      {"#", Column::CarNumber},
    {"group", Column::Group},           {"den", Column::Group},
    {"class", Column::Group},           {"division", Column::Group},
    {"category", Column::Group},
}};

// Lower-cases, turns each run of spaces and tabs into one space, drops leading blanks and trailing
// blanks or colons, then needs an exact synonym. Example: "  Car   No.: " becomes "car no." and
// maps to CarNumber.
Column ColumnOf(const std::string& header) {
  std::string key;
  for (char c : LowerAscii(header)) {
    if (c == ' ' || c == '\t') {
      if (!key.empty() && key.back() != ' ')
        key += ' ';
    } else {
      key += c;
    }
  }
  while (!key.empty() && (key.back() == ' ' || key.back() == ':'))
    key.pop_back();
  for (const Synonym& s : kSynonyms) {
    if (key == s.name)
      return s.column;
  }
  return Column::Ignored;
}

// Windows-1252 characters of bytes 0x80 to 0x9F; the five it leaves
// undefined stay the Latin-1 control characters of those bytes.
constexpr std::array<char32_t, 32> kCp1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Only code points below 0x10000 are encoded, which covers every value Latin1ToUtf8 passes; e.g.
// 0x20AC gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Bytes 0x80 to 0x9F take the table's characters and every other byte its own code point; e.g.
// 0xE9 becomes C3 A9.
std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 0x80 && b < 0xA0)
      AppendUtf8(out, kCp1252[b - 0x80]);
    else
      AppendUtf8(out, b);
  }
  return out;
}

// Offset of the first byte that is not part of well-formed UTF-8, or npos.
size_t FirstBadUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    uint32_t low = 0x80;
    uint32_t high = 0xBF;
    if (b < 0x80) {
      ++i;
      continue;
    }
    // Lead bytes C0, C1 and F5 to FF never start a sequence; the narrowed second-byte bounds after
    // E0, ED, F0 and F4 reject overlong forms, surrogates and code points past 10FFFF.
    if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      if (b == 0xE0)
        low = 0xA0;  // no overlong forms
      if (b == 0xED)
        high = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
      if (b == 0xF0)
        low = 0x90;
      if (b == 0xF4)
        high = 0x8F;
    } else {
      return i;
    }
    if (i + length > text.size())
      return i;
    for (size_t k = 1; k < length; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF))
        return i;
    }
    i += length;
  }
  return std::string_view::npos;
}

// Counting the lines of the text up to and including the byte at offset gives that byte's 1-based
// line.
size_t LineOfOffset(std::string_view text, size_t offset) {
  return static_cast<size_t>(TextLines(std::string(text.substr(0, offset + 1))).size());
}

[[noreturn]] void Refuse(const std::string& path, size_t line, const std::string& problem) {
  throw FileError("Cannot load racer list " + path + ": line " + std::to_string(line) + ": " +
                  problem);
}

// The delimiter the first line uses most outside quotes; a comma when it
// uses none.
char DetectDelimiter(std::string_view text) {
  // Quote marks toggle the quoted state, so delimiters inside quoted fields are not counted; line
  // ends before any non-space character are skipped, so leading blank lines do not stop the scan.
  // Ties keep the earlier of comma, semicolon, tab: "a;b;c,d" counts one comma and two semicolons,
  // so ';' wins.
  size_t counts[3] = {0, 0, 0};
  const char delimiters[3] = {',', ';', '\t'};
  bool quoted = false;
  bool seen = false;
  for (char c : text) {
    if (c == '"')
      quoted = !quoted;
    if (!quoted && (c == '\n' || c == '\r')) {
      if (seen)
        break;
      continue;
    }
    if (c != ' ')
      seen = true;
    for (size_t d = 0; d < 3; ++d)
      counts[d] += (!quoted && c == delimiters[d]) ? 1 : 0;
  }
  size_t best = 0;
  for (size_t d = 1; d < 3; ++d) {
    if (counts[d] > counts[best])
      best = d;
  }
  return delimiters[best];
}

struct RawRecord {
  size_t line = 0;
  std::vector<std::string> fields;
};

struct ParseState {
  std::vector<RawRecord> records;
  std::vector<std::string> fields;
  size_t recordLine = 0;
  bool recordOpen = false;
};

void OnField(void* data, size_t size, void* state) {
  auto* s = static_cast<ParseState*>(state);
  s->fields.emplace_back(static_cast<const char*>(data), data == nullptr ? 0 : size);
}

void OnRecord(int, void* state) {
  auto* s = static_cast<ParseState*>(state);
  s->records.push_back({s->recordLine, std::move(s->fields)});
  s->fields.clear();
  s->recordOpen = false;
}

int OnlySpace(unsigned char c) {
  return c == ' ' ? 1 : 0;
}

std::vector<RawRecord> ParseRecords(const std::string& text, char delimiter,
                                    const std::string& path) {
  // CSV_STRICT makes a stray quote mark an error and CSV_STRICT_FINI an unclosed quoted field at
  // the end; Freer frees the parser on every way out, the throws included.
  csv_parser parser{};
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0)
    throw FileError("Cannot load racer list " + path + ": out of memory");
  struct Freer {
    csv_parser* p;
    ~Freer() { csv_free(p); }
  } freer{&parser};
  csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
  // Tabs may be the delimiter, so only spaces are blanks around fields.
  csv_set_space_func(&parser, OnlySpace);

  ParseState state;
  const TextLines lines(text);
  // The text is fed line by line (line ends included), so each record and
  // each error is known by its line.
  size_t offset = 0;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string_view line = lines[n];
    size_t end = offset + line.size();
    if (end < text.size() && text[end] == '\r')
      ++end;
    if (end < text.size() && text[end] == '\n')
      ++end;
    // A record opens on the first line holding more than spaces, which becomes its line; a record
    // already open, such as one whose quoted field spans lines, keeps the line it began on.
    if (!state.recordOpen && line.find_first_not_of(' ') != std::string_view::npos) {
      state.recordOpen = true;
      state.recordLine = n + 1;
    }
    const size_t length = end - offset;
    // csv_parse consuming fewer bytes than it was given means it stopped on an error, reported on
    // the line being fed.
    if (csv_parse(&parser, text.data() + offset, length, OnField, OnRecord, &state) != length) {
      if (csv_error(&parser) == CSV_EPARSE) {
        Refuse(path, n + 1,
               "a quote mark that neither opens nor closes a quoted field (a field holding "
               "quote marks must be quoted as a whole, its quote marks doubled)");
      }
      Refuse(path, n + 1, csv_strerror(csv_error(&parser)));
    }
    offset = end;
  }
  // csv_fini ends a last record that has no line end; it fails for a quoted field still open,
  // reported at the line where that record began.
  if (csv_fini(&parser, OnField, OnRecord, &state) != 0) {
    Refuse(path, state.recordLine, "a quoted field that starts here is never closed");
  }
  return std::move(state.records);
}

// Example: a quoted field holding "  Ann", CR LF, "Lee " reads back as "Ann Lee"; blanks only
// become an empty value.
std::string Clean(std::string value) {
  // A line break inside a quoted field becomes one space: race texts are
  // single lines.
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\r' || value[i] == '\n') {
      if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n')
        ++i;
      out += ' ';
    } else {
      out += value[i];
    }
  }
  const size_t first = out.find_first_not_of(" \t");
  if (first == std::string::npos)
    return {};
  out = out.substr(first, out.find_last_not_of(" \t") - first + 1);
  // A value written as '=..., '+..., '-... or '@... (so that a spreadsheet
  // does not run it as a formula) reads back without its quote.
  if (out.size() >= 2 && out[0] == '\'' &&
      std::string_view("=+-@").find(out[1]) != std::string_view::npos)
    out.erase(0, 1);
  return out;
}

bool IsEmptyRecord(const RawRecord& record) {
  return std::all_of(record.fields.begin(), record.fields.end(), [](const std::string& f) {
    return f.find_first_not_of(" \t") == std::string::npos;
  });
}

// A record is a header when at least one filled field is a known column name and known names make
// at least half the filled fields: "Car, Racer, Age" has 2 of 3 and is one, "Ann, Lee, 12" has
// none.
bool LooksLikeHeader(const RawRecord& record) {
  size_t known = 0;
  size_t filled = 0;
  for (const std::string& field : record.fields) {
    if (field.find_first_not_of(" \t") == std::string::npos)
      continue;
    ++filled;
    known += ColumnOf(field) != Column::Ignored ? 1 : 0;
  }
  return known >= 1 && known * 2 >= filled;
}

// Besides delimiters, quote marks and line ends, a leading or trailing space needs quotes, since
// OnlySpace lets libcsv strip it from an unquoted field.
bool NeedsQuotes(std::string_view text) {
  return text.find_first_of(",\"\r\n;\t") != std::string_view::npos ||
         (!text.empty() && (text.front() == ' ' || text.back() == ' '));
}

// Text that is not well-formed UTF-8 is taken as Latin-1; a leading =, +, - or @ gets a quote mark
// that Clean removes on reading. Twice the size plus two holds the worst case: every character a
// doubled quote mark, plus the enclosing pair.
std::string CsvField(const std::string& raceText) {
  std::string text =
      FirstBadUtf8(raceText) == std::string::npos ? raceText : Latin1ToUtf8(raceText);
  if (!text.empty() && std::string_view("=+-@").find(text[0]) != std::string_view::npos)
    text.insert(0, "'");
  if (!NeedsQuotes(text))
    return text;
  std::string quoted(text.size() * 2 + 2, '\0');
  const size_t n = csv_write(quoted.data(), quoted.size(), text.data(), text.size());
  quoted.resize(n);
  return quoted;
}

}  // namespace

bool IsCsvPath(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder name, so "dir.csv/roster" is not a CSV path.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return false;
  return LowerAscii(path.substr(dot)) == ".csv";
}

std::string RosterCsvPath(const std::string& path) {
  return IsCsvPath(path) ? path : path + ".csv";
}

// Over 80 lines; to be split into named steps like CreateRace.
// NOLINTNEXTLINE(readability-function-size)
Roster ParseRosterCsv(const std::string& bytes, const std::string& path) {
  Roster roster;
  std::string_view view = bytes;
  // UTF-16 byte order marks are refused; a UTF-8 one is dropped and obliges the rest to be
  // well-formed UTF-8.
  const bool bom = view.starts_with("\xEF\xBB\xBF");
  if (view.starts_with("\xFF\xFE") || view.starts_with("\xFE\xFF"))
    Refuse(path, 1, "the file is UTF-16 text; save it as CSV (UTF-8 or Latin-1) instead");
  if (bom)
    view.remove_prefix(3);
  if (const size_t nul = view.find('\0'); nul != std::string_view::npos)
    Refuse(path, LineOfOffset(view, nul), "the file holds a NUL byte: it is not a text file");

  std::string text;
  const size_t bad = FirstBadUtf8(view);
  // Without a byte order mark, any malformed UTF-8 makes the whole file Latin-1, converted to
  // UTF-8, and Encoding records that.
  if (bad == std::string_view::npos) {
    text = std::string(view);
  } else if (bom) {
    Refuse(path, LineOfOffset(view, bad), "the file starts as UTF-8 but this line is not UTF-8");
  } else {
    roster.Encoding = RosterEncoding::Latin1;
    text = Latin1ToUtf8(view);
  }
  roster.Delimiter = DetectDelimiter(text);
  std::vector<RawRecord> records = ParseRecords(text, roster.Delimiter, path);
  // Blank records go before the header test, so blank lines above the header row do not hide it.
  records.erase(std::remove_if(records.begin(), records.end(), IsEmptyRecord), records.end());

  // Without a header: car name, racer name, car number, group.
  std::vector<Column> columns = {Column::CarName, Column::RacerName, Column::CarNumber,
                                 Column::Group};
  size_t first = 0;
  if (!records.empty() && LooksLikeHeader(records[0])) {
    roster.HasHeader = true;
    columns.clear();
    // A later header field naming a column already taken is read as Ignored.
    std::vector<bool> taken(7, false);
    for (const std::string& field : records[0].fields) {
      Column column = ColumnOf(field);
      // A column named twice is read from its first place.
      if (taken[static_cast<size_t>(column)] && column != Column::Ignored)
        column = Column::Ignored;
      taken[static_cast<size_t>(column)] = true;
      columns.push_back(column);
    }
    first = 1;
  }
  // When no column is a racer name, first and last name columns are joined into it; when one is,
  // they are read and dropped.
  const bool joinNames =
      std::find(columns.begin(), columns.end(), Column::RacerName) == columns.end();

  for (size_t r = first; r < records.size(); ++r) {
    const RawRecord& record = records[r];
    // Fields past the known columns may only be blank; without a header four columns are known, so
    // a fifth non-empty field refuses the file.
    for (size_t k = columns.size(); k < record.fields.size(); ++k) {
      if (record.fields[k].find_first_not_of(" \t") != std::string::npos) {
        Refuse(path, record.line,
               roster.HasHeader
                   ? "a value in column " + std::to_string(k + 1) + ", but the header row names " +
                         std::to_string(columns.size()) + " columns"
                   : std::to_string(record.fields.size()) +
                         " fields; without a header row a line holds at most 4: car name, racer "
                         "name, car number, group");
      }
    }
    RosterRow row;
    row.Line = record.line;
    std::string firstName;
    std::string lastName;
    bool anyName = false;
    // A line shorter than the columns leaves the missing values unset; a present value, even a
    // blank one, is set after Clean.
    for (size_t k = 0; k < columns.size() && k < record.fields.size(); ++k) {
      std::string value = Clean(record.fields[k]);
      switch (columns[k]) {
        case Column::CarName:
          row.CarName = std::move(value);
          break;
        case Column::RacerName:
          row.RacerName = std::move(value);
          break;
        case Column::FirstName:
          firstName = std::move(value);
          anyName = true;
          break;
        case Column::LastName:
          lastName = std::move(value);
          anyName = true;
          break;
        case Column::CarNumber:
          row.CarNumber = std::move(value);
          break;
        case Column::Group:
          row.Group = std::move(value);
          break;
        case Column::Ignored:
          break;
      }
    }
    // Example: first "Ann" and last "Lee" give "Ann Lee"; only a last name "Lee" gives "Lee", with
    // no space.
    if (joinNames && anyName)
      row.RacerName = firstName + (firstName.empty() || lastName.empty() ? "" : " ") + lastName;
    // A non-empty text from GroupNameRefusal refuses the whole file at this row's line.
    if (row.Group && !row.Group->empty()) {
      if (std::string refusal = GroupNameRefusal(*row.Group); !refusal.empty())
        Refuse(path, record.line, refusal);
      const bool known =
          std::any_of(roster.GroupNames.begin(), roster.GroupNames.end(),
                      [&](const std::string& g) { return SameIgnoringCase(g, *row.Group); });
      if (!known)
        roster.GroupNames.push_back(*row.Group);
    }
    roster.Rows.push_back(std::move(row));
  }
  return roster;
}

Roster LoadRosterCsv(const std::string& path) {
  return ParseRosterCsv(ReadTextFileBytes(path), path);
}

std::string RosterCsvBytes(const std::vector<RosterCsvRow>& rows) {
  // The header names the four columns exactly as the reader's synonyms spell them, so a saved file
  // reads back with HasHeader set.
  std::string bytes =
      "\xEF\xBB\xBF"
      "Car Name,Racer Name,Car Number,Group\r\n";
  for (const RosterCsvRow& row : rows) {
    for (const std::string* field : {&row.CarName, &row.RacerName, &row.CarNumber, &row.Group}) {
      if (field != &row.CarName)
        bytes += ',';
      bytes += CsvField(*field);
    }
    bytes += "\r\n";
  }
  return bytes;
}

std::string SaveRosterCsv(const std::string& path, const std::vector<RosterCsvRow>& rows) {
  std::string target = RosterCsvPath(path);
  WriteFileAtomic(target, RosterCsvBytes(rows));
  return target;
}

}  // namespace velmora
