#include "racer_list.h"

#include <gtest/gtest.h>

#include "errors.h"
#include "fields.h"
#include "storage_test_util.h"

namespace velmora {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

TEST(RacerList, SavedRowsLoadBackInOrder) {
  TempFolder dir;
  const std::vector<RacerListRow> rows{
      {"Bolt", "Ann", "1"}, {"Comet: fast", "", "12b"}, {"", "Cleo", ""}};
  std::string written = SaveRacerList(dir.File("field.vrl"), rows);
  EXPECT_EQ(written, dir.File("field.vrl"));
  EXPECT_EQ(ReadBytes(written),
            "RACER:1\r\nRACERNAME:Ann\r\nCARNAME:Bolt\r\nCARNUMBER:1\r\n\r\n"
            "RACER:2\r\nRACERNAME:\r\nCARNAME:Comet: fast\r\nCARNUMBER:12b\r\n\r\n"
            "RACER:3\r\nRACERNAME:Cleo\r\nCARNAME:\r\nCARNUMBER:\r\n\r\n");
  std::vector<LoadedRacerListRow> loaded = LoadRacerList(written);
  ASSERT_EQ(loaded.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(loaded[i].CarName, rows[i].CarName);
    EXPECT_EQ(loaded[i].RacerName, rows[i].RacerName);
    EXPECT_EQ(loaded[i].CarNumber, rows[i].CarNumber);
  }
}

TEST(RacerList, ExtensionIsAppendedUnlessExactlyVrl) {
  EXPECT_EQ(RacerListPath("teams.txt"), "teams.txt.vrl");
  EXPECT_EQ(RacerListPath("teams.VRL"), "teams.VRL.vrl");
  EXPECT_EQ(RacerListPath("teams.vrl"), "teams.vrl");
  EXPECT_EQ(RacerListPath("teams"), "teams.vrl");
}

TEST(RacerList, OddBlocks) {
  // Last block without its empty line; a key elsewhere than at the start of
  // its line still loses the key's length; a missing key leaves the cell.
  std::vector<LoadedRacerListRow> rows =
      ParseRacerList({"RACER:7", "RACERNAME:Ann", "xCARNAME:Bolt", "number 3", "", "RACER:1",
                      "RACERNAME:Ben", "CARNAME:Comet", "CARNUMBER:2"},
                     "list.vrl");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].RacerName, "Ann");
  EXPECT_EQ(rows[0].CarName, ":Bolt");
  EXPECT_FALSE(rows[0].CarNumber.has_value());
  EXPECT_EQ(rows[1].CarNumber, "2");

  // A RACER line as the last line is ignored.
  EXPECT_EQ(
      ParseRacerList({"RACER:1", "RACERNAME:A", "CARNAME:B", "CARNUMBER:1", "RACER:2"}, "list.vrl")
          .size(),
      1u);
  // Empty lines between blocks, and a list of nothing but empty lines.
  EXPECT_EQ(ParseRacerList({"", "RACER:1", "RACERNAME:A", "CARNAME:B", "CARNUMBER:1", "", "", "",
                            "RACER:2", "RACERNAME:C", "CARNAME:D", "CARNUMBER:2"},
                           "list.vrl")
                .size(),
            2u);
  EXPECT_TRUE(ParseRacerList({"", ""}, "list.vrl").empty());
}

// A damaged list is refused whole, with the first line no block reads.
struct RefusedList {
  const char* name;
  const char* bytes;
  const char* message;  // after "Cannot load racer list PATH: "
};

std::ostream& operator<<(std::ostream& out, const RefusedList& list) {
  return out << list.name;
}

class RacerListRefused : public ::testing::TestWithParam<RefusedList> {};

TEST_P(RacerListRefused, NamesTheFileAndTheLine) {
  TempFolder dir;
  const std::string path = dir.File("list.vrl");
  WriteBytes(path, GetParam().bytes);
  try {
    LoadRacerList(path);
    FAIL() << "loaded";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot load racer list " + path + ": " + GetParam().message);
  }
}

const RefusedList kRefusedLists[] = {
    {"NoRacersHere", "no racers here\r\n\r\n", "line 1: the line belongs to no racer block"},
    // Doubled line ends: the first block takes an empty line, the racer name
    // and another empty line; the car name line is then left over.
    {"CrCrLf", "RACER:1\r\r\nRACERNAME:Ann\r\r\nCARNAME:Bolt\r\r\nCARNUMBER:1\r\r\n\r\r\n",
     "line 5: the line belongs to no racer block"},
    {"StrayLineBetweenBlocks",
     "RACER:1\r\nRACERNAME:Ann\r\nCARNAME:Bolt\r\nCARNUMBER:1\r\n\r\nBen\r\n"
     "RACER:2\r\nRACERNAME:Ben\r\nCARNAME:Comet\r\nCARNUMBER:2\r\n\r\n",
     "line 6: the line belongs to no racer block"},
    {"StrayLastLine", "RACER:1\r\nRACERNAME:Ann\r\nCARNAME:Bolt\r\nCARNUMBER:1\r\n\r\nthe end",
     "line 6: the line belongs to no racer block"},
    {"EndsInsideABlock", "RACER:1\r\nRACERNAME:Ann\r\nCARNAME:Bolt\r\n",
     "line 4: the file ends inside the racer block of line 1"},
};

INSTANTIATE_TEST_SUITE_P(Table, RacerListRefused, ::testing::ValuesIn(kRefusedLists),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(RacerList, UnreadableListsAreRefused) {
  EXPECT_THROW(ParseRacerList({"RACER:1", "RACERNAME:Ann", "CARNAME:Bolt"}, "list.vrl"), FileError);
  EXPECT_THROW(ParseRacerList({"RACER:1", "RACERNAME:Ann"}, "list.vrl"), FileError);
  EXPECT_THROW(LoadRacerList(VELMORA_TEST_DATA), FileError);  // a folder
  try {
    LoadRacerList("/no/such/list.vrl");
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("/no/such/list.vrl"), std::string::npos);
  }
}

}  // namespace
}  // namespace velmora
