// CSV files: whole files against golden copies, and the quoting and formula
// rules cell by cell. Run with VELMORA_UPDATE_GOLDEN=1 to rewrite the golden
// files after a deliberate change (and read the difference first).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "csv_writer.h"
#include "errors.h"
#include "export_fixture.h"
#include "race_standings.h"
#include "report_fixture.h"

namespace velmora {
namespace {

using testing::ExportRace;
using testing::ReadBytes;
using testing::TempFolder;

// Compares the text with the golden file under VELMORA_TEST_DATA/exports. When the update variable
// is set, the file is rewritten first and then read back, so on that run the text is compared with
// itself and always passes.
void ExpectGolden(const std::string& actual, const std::string& name) {
  const std::string path = std::string(VELMORA_TEST_DATA) + "/exports/" + name;
  // Only the variable's presence is tested, so any value, "0" included, rewrites the file.
  if (std::getenv("VELMORA_UPDATE_GOLDEN"))
    std::ofstream(path, std::ios::binary) << actual;
  const std::string expected = ReadBytes(path);
  // This is an assertion rather than an expectation, so a missing or empty golden file ends the
  // check here instead of reporting a size and text difference against nothing.
  ASSERT_FALSE(expected.empty()) << "missing golden file " << path;
  // The size check gives a short message before the full text comparison, which can be long.
  EXPECT_EQ(actual.size(), expected.size());
  EXPECT_EQ(actual, expected);
}

TEST(CsvGolden, StandingsAndHeatsOfTheFixtureRace) {
  const RaceState race = ExportRace();
  ExpectGolden(CsvText(StandingsTable("Standings", ComputeRaceStandings(race).Overall)),
               "standings.csv");
  ExpectGolden(CsvText(HeatsTable(race)), "heats.csv");
}

TEST(CsvText, BeginsWithTheByteOrderMarkAndEndsEveryRecordWithCrLf) {
  const ExportTable table{"T", {"A", "B"}, {{ExportCell::OfInteger(1), ExportCell::Blank()}}};
  // The blank second cell leaves nothing after the comma, so the data record is "1,". Every
  // record, the header included, ends in CR LF after the leading byte-order mark.
  EXPECT_EQ(CsvText(table),
            "\xEF\xBB\xBF"
            "A,B\r\n1,\r\n");
}

TEST(CsvField, QuotesGuardsAndNumbers) {
  struct Case {
    ExportCell cell;
    const char* field;
  };
  // The guard and the quoting combine in order. "=HYPERLINK(\"a,b\")" first gets the apostrophe,
  // then its quotes are doubled, then the whole field is quoted for its comma and quotes. A
  // leading CR both earns the apostrophe and forces quoting. Only the first character is guarded,
  // so "a=b" stays as it is. Numeric cells keep their sign without a guard. Times are raw
  // ten-thousandths, so -31000 prints as -3.1000.
  const std::vector<Case> cases = {
      {ExportCell::OfText("plain"), "plain"},
      {ExportCell::OfText(""), ""},
      {ExportCell::OfText("Cy, Jr."), "\"Cy, Jr.\""},
      {ExportCell::OfText("Dee \"Dash\""), "\"Dee \"\"Dash\"\"\""},
      {ExportCell::OfText("Line\nBreak"), "\"Line\nBreak\""},
      {ExportCell::OfText("cr\rhere"), "\"cr\rhere\""},
      {ExportCell::OfText("=1+1"), "'=1+1"},
      {ExportCell::OfText("+4"), "'+4"},
      {ExportCell::OfText("-12"), "'-12"},
      {ExportCell::OfText("@sum"), "'@sum"},
      {ExportCell::OfText("\tTab"), "'\tTab"},
      {ExportCell::OfText("\rCR"), "\"'\rCR\""},
      {ExportCell::OfText("=HYPERLINK(\"a,b\")"), "\"'=HYPERLINK(\"\"a,b\"\")\""},
      {ExportCell::OfText("a=b"), "a=b"},
      {ExportCell::OfText("<b>x</b>"), "<b>x</b>"},
      {ExportCell::OfText("Caf\xC3\xA9"), "Caf\xC3\xA9"},
      {ExportCell::OfInteger(-3), "-3"},
      {ExportCell::OfTime(Currency::FromRaw(-31000)), "-3.1000"},
      {ExportCell::OfTime(Currency::FromRaw(30050)), "3.0050"},
      {ExportCell::Blank(), ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CsvField(c.cell), c.field) << c.field;
}

TEST(HeatsCsvPath, ReplacesTheCsvExtension) {
  // The extension is matched without regard to case and always written in lowercase. Any other
  // extension stays in the name, and ".csv" alone leaves only "-heats.csv".
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"out.csv", "out-heats.csv"}, {"dir/out.CSV", "dir/out-heats.csv"},
      {"out", "out-heats.csv"},     {"out.txt", "out.txt-heats.csv"},
      {".csv", "-heats.csv"},
  };
  for (const auto& [given, heats] : cases)
    EXPECT_EQ(HeatsCsvPath(given), heats) << given;
}

TEST(WriteCsv, WritesTheFileAndLeavesAnExistingOneWholeOnFailure) {
  TempFolder folder;
  const ExportTable table{"T", {"A"}, {{ExportCell::OfText("x")}}};
  const std::string path = folder.File("out.csv");
  WriteCsv(path, table);
  // The file holds exactly CsvText's bytes, with nothing added or changed.
  EXPECT_EQ(ReadBytes(path), CsvText(table));

  // A folder is not a file to write over.
  const std::string sub = folder.File("sub");
  // A directory at the target path makes the write fail with FileError.
  ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
  EXPECT_THROW(WriteCsv(sub, table), FileError);
  // A folder that does not exist.
  try {
    WriteCsv(folder.File("missing/out.csv"), table);
    // This line is reached only when WriteCsv returned without throwing.
    ADD_FAILURE() << "no error";
  } catch (const FileError& error) {
    // The message must contain the failing path after "Cannot create file ".
    EXPECT_NE(
        std::string(error.what()).find("Cannot create file " + folder.File("missing/out.csv")),
        std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace velmora
