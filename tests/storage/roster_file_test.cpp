// Which reader a roster file goes to: its name first, its content for names
// that say neither, and the racer list keeps reading as it always has.
#include "roster_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "errors.h"
#include "storage_test_util.h"

namespace velmora {
namespace {

using testing::InChildWithin;
using testing::TempFolder;
using testing::WriteBytes;

const char* const kList = "RACER:1\r\nRACERNAME:Ann\r\nCARNAME:Bolt\r\nCARNUMBER:7\r\n\r\n";
const char* const kSheet = "Car Name,Racer Name,Car Number\r\nBolt,Ann,7\r\n";

// What was read, as "list:" or "csv:" and the first racer's names.
std::string Read(const std::string& path) {
  const RosterFile file = LoadRosterFile(path);
  if (file.Csv) {
    const RosterRow& row = file.Sheet.Rows.at(0);
    return "csv:" + row.CarName.value_or("~") + "/" + row.RacerName.value_or("~");
  }
  if (file.List.empty())
    return "list:none";
  return "list:" + file.List[0].CarName.value_or("~") + "/" + file.List[0].RacerName.value_or("~");
}

struct KindCase {
  const char* test;
  const char* name;
  std::string bytes;
  std::string read;  // what Read gives, or "error:" and a part of the message
};

class RosterFileKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(RosterFileKind, GoesToTheRightReader) {
  const KindCase& c = GetParam();
  TempFolder dir;
  const std::string path = dir.File(c.name);
  WriteBytes(path, c.bytes);
  if (c.read.rfind("error:", 0) == 0) {
    try {
      Read(path);
      FAIL() << "no error for " << c.name;
    } catch (const FileError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(c.read.substr(6)), std::string::npos) << message;
      EXPECT_NE(message.find(path), std::string::npos) << message;
    }
    return;
  }
  EXPECT_EQ(Read(path), c.read);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RosterFileKind,
    ::testing::Values(
        KindCase{"ListByName", "club.vrl", kList, "list:Bolt/Ann"},
        KindCase{"SheetByName", "club.csv", kSheet, "csv:Bolt/Ann"},
        KindCase{"SheetByNameAnyCase", "club.CSV", kSheet, "csv:Bolt/Ann"},
        KindCase{"ListByContent", "club.txt", kList, "list:Bolt/Ann"},
        KindCase{"SheetByContent", "club.txt", kSheet, "csv:Bolt/Ann"},
        KindCase{"SheetWithoutExtension", "club", "Bolt;Ann;7\n", "csv:Bolt/Ann"},
        // A racer list with another case of extension reads as a list.
        KindCase{"ListUpperCaseExtension", "club.VRL", kList, "list:Bolt/Ann"},
        // An empty file is an empty racer list, as before; as CSV it holds
        // no racer and is refused.
        KindCase{"EmptyList", "empty.vrl", "", "list:none"},
        KindCase{"LineEndsOnly", "empty.txt", "\r\n\r\n", "list:none"},
        KindCase{"BlanksOnly", "blank.txt", " \r\n  \r\n", "error:the file holds no racer"},
        KindCase{"EmptySheet", "empty.csv", "", "error:line 1: the file holds no racer"},
        KindCase{"HeaderOnlySheet", "head.csv", "Car Name,Racer Name\r\n",
                 "error:line 2: no racer follows the header row"},
        // The racer list's own rules stay: a stray line is refused.
        KindCase{"BrokenList", "club.vrl", std::string(kList) + "Ben\r\n", "error:line 6"},
        KindCase{"TooManyFields", "club.txt", "Bolt,Ann,7,Wolves,extra\r\n",
                 "error:line 1: 5 fields"},
        KindCase{"BadQuote", "club.csv", "Bolt,Ann,7\r\nCo\"met,Ben,8\r\n", "error:line 2"}),
    [](const ::testing::TestParamInfo<KindCase>& row) { return std::string(row.param.test); });

TEST(RosterFile, MissingFileIsAnError) {
  TempFolder dir;
  for (const char* name : {"gone.csv", "gone.vrl", "gone.txt"}) {
    const std::string path = dir.File(name);
    EXPECT_THROW(LoadRosterFile(path), FileError) << name;
  }
}

// A FIFO never reaches either reader: nothing waits for a writer.
TEST(RosterFile, FifoIsRefusedWithoutWaiting) {
  TempFolder dir;
  for (const char* name : {"pipe.csv", "pipe"}) {
    const std::string path = dir.File(name);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    const std::string outcome = InChildWithin(5, [&] {
      try {
        LoadRosterFile(path);
        return std::string("read");
      } catch (const FileError& error) {
        return std::string(error.what());
      }
    });
    EXPECT_NE(outcome.find("not a regular file"), std::string::npos) << outcome;
  }
}

TEST(RosterFile, SavedNames) {
  const std::pair<const char*, const char*> cases[] = {{"teams", "teams.vrl"},
                                                       {"teams.txt", "teams.txt.vrl"},
                                                       {"teams.vrl", "teams.vrl"},
                                                       {"teams.csv", "teams.csv"},
                                                       {"teams.Csv", "teams.Csv"},
                                                       {"csv/teams", "csv/teams.vrl"},
                                                       {"a.csv/teams", "a.csv/teams.vrl"}};
  for (const auto& [chosen, written] : cases)
    EXPECT_EQ(RosterFilePath(chosen), written) << chosen;
}

}  // namespace
}  // namespace velmora
