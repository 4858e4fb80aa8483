/*
 * Tests the roster CSV reader and writer. ParseRosterCsv turns raw bytes into a Roster: rows with
 * optional values, group names, whether a header was found, the delimiter and the encoding. On bad
 * input it throws FileError naming the line. RosterCsvBytes and SaveRosterCsv write rows that read
 * back through the same parser. Reading and refusal cases are tables of parameterized tests, and
 * each parsed row is flattened by RowText so expected rows fit on one line.
 */
#include "roster_csv.h"

#include <gtest/gtest.h>

#include "errors.h"
#include "storage_test_util.h"

namespace velmora {
namespace {

using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

// A row as "car|racer|number|group", a missing value as "~".
std::string RowText(const RosterRow& row) {
  // "~" marks a value the reader left unset, while an empty string stays empty, so a short row
  // "Bolt|Ann|~|~" differs from an empty cell under a header column, as in "~|Ann Lee|7|".
  auto text = [](const std::optional<std::string>& v) { return v ? *v : std::string("~"); };
  return text(row.CarName) + "|" + text(row.RacerName) + "|" + text(row.CarNumber) + "|" +
         text(row.Group);
}

// rows holds RowText strings; groups is the expected GroupNames, one per name in first-seen order,
// where "wolves" after "Wolves" adds none; lines holds the 1-based line each row starts on.
struct ReadCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> rows;
  std::vector<std::string> groups;
  bool header;
  char delimiter;
  RosterEncoding encoding;
  std::vector<size_t> lines;  // each row's line; empty: not checked
};

class RosterReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RosterReading, GivesTheRowsAndGroups) {
  const ReadCase& c = GetParam();
  const Roster roster = ParseRosterCsv(c.bytes, "roster.csv");
  std::vector<std::string> rows;
  std::vector<size_t> lines;
  for (const RosterRow& row : roster.Rows) {
    rows.push_back(RowText(row));
    lines.push_back(row.Line);
  }
  EXPECT_EQ(rows, c.rows);
  EXPECT_EQ(roster.GroupNames, c.groups);
  EXPECT_EQ(roster.HasHeader, c.header);
  EXPECT_EQ(roster.Delimiter, c.delimiter);
  EXPECT_EQ(roster.Encoding, c.encoding);
  // Only cases that list line numbers check them; an empty list skips the comparison.
  if (!c.lines.empty()) {
    EXPECT_EQ(lines, c.lines);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RosterReading,
    ::testing::Values(ReadCase{"NoHeader",
                               "Bolt,Ann,1,Wolves\r\nComet,Ben,2,Bears\r\nDash,Cy,3,wolves\r\n",
                               {"Bolt|Ann|1|Wolves", "Comet|Ben|2|Bears", "Dash|Cy|3|wolves"},
                               {"Wolves", "Bears"},
                               false,
                               ',',
                               RosterEncoding::Utf8,
                               {1, 2, 3}},
                      ReadCase{"ShortRowsLeaveColumnsUnset",
                               "Bolt,Ann\nComet\n",
                               {"Bolt|Ann|~|~", "Comet|~|~|~"},
                               {},
                               false,
                               ',',
                               RosterEncoding::Utf8,
                               {}},
                      ReadCase{"HeaderInAnyOrderWithSynonyms",
                               "Den;Car #;Driver;Car;Age\n Webelos ; 12 ;Ann;Bolt;9\n",
                               {"Bolt|Ann|12|Webelos"},
                               {"Webelos"},
                               true,
                               ';',
                               RosterEncoding::Utf8,
                               {2}},
                      ReadCase{"FirstAndLastNamesJoined",
                               "First Name,Last Name,Car No.,Class\nAnn,Lee,7,\nBen,,8,\n",
                               {"~|Ann Lee|7|", "~|Ben|8|"},
                               {},
                               true,
                               ',',
                               RosterEncoding::Utf8,
                               {}},
                      ReadCase{"ARacerNameColumnWinsOverFirstAndLast",
                               "Name,First Name,Number\nAnn Lee,Ann,7\n",
                               {"~|Ann Lee|7|~"},
                               {},
                               true,
                               ',',
                               RosterEncoding::Utf8,
                               {}},
                      ReadCase{"Tabs",
                               "Car Name\tRacer Name\tCar Number\tGroup\nBolt\tAnn Lee\t1\tRed\n",
                               {"Bolt|Ann Lee|1|Red"},
                               {"Red"},
                               true,
                               '\t',
                               RosterEncoding::Utf8,
                               {}},
                      // Quoted commas, quotes and line breaks; the rows after keep their
                      // line numbers.
                      ReadCase{
                          "QuotedFields",
                          "Car,Racer,Number\n\"Bolt, the 2nd\",\"Ann \"\"Ace\"\" "
                          "Lee\",1\n\"Two\r\nLines\",Ben,2\nDash,Cy,3\n",
                          {"Bolt, the 2nd|Ann \"Ace\" Lee|1|~", "Two Lines|Ben|2|~", "Dash|Cy|3|~"},
                          {},
                          true,
                          ',',
                          RosterEncoding::Utf8,
                          {2, 3, 5}},
                      ReadCase{"Utf8WithBom",
                               "\xEF\xBB\xBF"
                               "Car Name,Racer Name\nZo\xC3\xAB,J\xC3\xBCrgen\n",
                               {"Zo\xC3\xAB|J\xC3\xBCrgen|~|~"},
                               {},
                               true,
                               ',',
                               RosterEncoding::Utf8,
                               {}},
                      // Latin-1 (Windows-1252 for 80 to 9F) arrives as UTF-8.
                      ReadCase{"Latin1",
                               "Zo\xEB;J\xFCrgen;\x80\x31;D\x92n\n",
                               {"Zo\xC3\xAB|J\xC3\xBCrgen|\xE2\x82\xAC"
                                "1|D\xE2\x80\x99n"},
                               {"D\xE2\x80\x99n"},
                               false,
                               ';',
                               RosterEncoding::Latin1,
                               {}},
                      ReadCase{"BlankAndEmptyLinesSkipped",
                               "\r\nBolt,Ann,1,A\r\n,,,\r\n   \r\nComet,Ben,2,a\r\n",
                               {"Bolt|Ann|1|A", "Comet|Ben|2|a"},
                               {"A"},
                               false,
                               ',',
                               RosterEncoding::Utf8,
                               {2, 5}},
                      ReadCase{"AHeaderWordAloneInADataRowIsData",
                               "Lightning,Driver,12,Wolves\n",
                               {"Lightning|Driver|12|Wolves"},
                               {"Wolves"},
                               false,
                               ',',
                               RosterEncoding::Utf8,
                               {}},
                      ReadCase{"FormulaGuardReadsBack",
                               "'=1+1,'-x,'ok,\n",
                               {"=1+1|-x|'ok|"},
                               {},
                               false,
                               ',',
                               RosterEncoding::Utf8,
                               {}},
                      ReadCase{"Empty", "", {}, {}, false, ',', RosterEncoding::Utf8, {}}),
    [](const auto& test) { return std::string(test.param.name); });

// error is the text after the prefix the test adds, "Cannot load racer list roster.csv: ".
struct BadCase {
  const char* name;
  std::string bytes;
  const char* error;
};

class RosterRefusals : public ::testing::TestWithParam<BadCase> {};

TEST_P(RosterRefusals, SayWhichLineAndWhy) {
  try {
    ParseRosterCsv(GetParam().bytes, "roster.csv");
    FAIL() << "read";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()),
              std::string("Cannot load racer list roster.csv: ") + GetParam().error);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RosterRefusals,
    ::testing::Values(
        BadCase{
            "StrayQuote", "Bolt,Ann,1\nCom\"et,Ben,2\n",
            "line 2: a quote mark that neither opens nor closes a quoted field (a field holding "
            "quote marks must be quoted as a whole, its quote marks doubled)"},
        BadCase{"UnclosedQuote", "Bolt,Ann,1\n\"Comet,Ben,2\nDash,Cy,3\n",
                "line 2: a quoted field that starts here is never closed"},
        BadCase{"TooManyFieldsWithoutHeader", "Bolt,Ann,1,A\nComet,Ben,2,B,extra\n",
                "line 2: 5 fields; without a header row a line holds at most 4: car name, racer "
                "name, car number, group"},
        BadCase{"ValueBeyondTheHeader", "Car,Racer\nBolt,Ann\n\nComet,Ben,2\n",
                "line 4: a value in column 3, but the header row names 2 columns"},
        BadCase{"GroupTheRaceFileCannotHold", "Car,Group\nBolt,Red\nComet,LANE 2\n",
                "line 3: Group name \"LANE 2\" cannot be used: a group name may not contain LANE "
                "or GROUP."},
        BadCase{"Utf16",
                std::string("\xFF\xFE"
                            "C\0a\0",
                            6),
                "line 1: the file is UTF-16 text; save it as CSV (UTF-8 or Latin-1) instead"},
        BadCase{"Binary", std::string("PK\x03\x04\nx\0y", 8),
                "line 2: the file holds a NUL byte: it is not a text file"},
        BadCase{"BomButNotUtf8",
                "\xEF\xBB\xBF"
                "Bolt,Ann\nZo\xEB,Ben\n",
                "line 2: the file starts as UTF-8 but this line is not UTF-8"}),
    [](const auto& test) { return std::string(test.param.name); });

// Writing adds a UTF-8 byte order mark, a header row and CRLF line ends. Fields holding a comma, a
// quote mark or edge spaces are quoted, with their quote marks doubled. "=cmd" gets an apostrophe
// in front, and the Latin-1 byte in "Zo\xEB" becomes UTF-8.
TEST(RosterCsv, WrittenRostersReadBackAndOpenInSpreadsheets) {
  const std::vector<RosterCsvRow> rows = {
      {"Bolt, the 2nd", "Ann \"Ace\" Lee", "1", "Wolves"},
      {"Zo\xEB", "=cmd", " 2 ", ""},  // a Latin-1 name from an old file
      {"", "", "", ""},
  };
  const std::string bytes = RosterCsvBytes(rows);
  EXPECT_EQ(bytes,
            "\xEF\xBB\xBF"
            "Car Name,Racer Name,Car Number,Group\r\n"
            "\"Bolt, the 2nd\",\"Ann \"\"Ace\"\" Lee\",1,Wolves\r\n"
            "Zo\xC3\xAB,'=cmd,\" 2 \",\r\n"
            ",,,\r\n");
  // Reading back drops the all-empty row, trims the quoted " 2 " to "2" and strips the apostrophe
  // from "'=cmd".
  const Roster back = ParseRosterCsv(bytes, "r.csv");
  ASSERT_EQ(back.Rows.size(), 2u);  // the empty row is no racer
  EXPECT_EQ(RowText(back.Rows[0]), "Bolt, the 2nd|Ann \"Ace\" Lee|1|Wolves");
  EXPECT_EQ(RowText(back.Rows[1]), "Zo\xC3\xAB|=cmd|2|");

  ScratchDir dir;
  // ".csv" is appended unless the name already ends in csv in any case, and the path actually
  // written is returned.
  EXPECT_EQ(SaveRosterCsv(dir.File("pack"), rows), dir.File("pack.csv"));
  EXPECT_EQ(SaveRosterCsv(dir.File("pack.CSV"), rows), dir.File("pack.CSV"));
  EXPECT_EQ(ReadBytes(dir.File("pack.CSV")), bytes);
  EXPECT_EQ(LoadRosterCsv(dir.File("pack.csv")).Rows.size(), 2u);
  // Only the extension of the last path part counts, with case ignored.
  EXPECT_TRUE(IsCsvPath("a/b.Csv"));
  EXPECT_FALSE(IsCsvPath("a.csv/b"));
  EXPECT_FALSE(IsCsvPath("b.vrl"));
  EXPECT_THROW(LoadRosterCsv(dir.File("missing.csv")), FileError);
}

}  // namespace
}  // namespace velmora
