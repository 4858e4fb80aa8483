// What every reader does with a path that is not a regular file of a sane
// size: the race file, the racer list, the schedule import and Heatsmith's
// schedule reader all refuse it before reading, naming the file, and none
// of them waits on a FIFO.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "errors.h"
#include "fields.h"
#include "race_file.h"
#include "race_schedule.h"
#include "racer_list.h"
#include "recording_notifier.h"
#include "storage_test_util.h"

namespace velmora {
namespace {

using testing::DataPath;
using testing::InChildWithin;
using testing::ReadBytes;
using testing::RecordingNotifier;
using testing::TempFolder;
using testing::WriteBytes;

// One reader under test. name is streamed into a failed expectation to tell the readers apart, and
// read must either return, meaning the file was read, or throw FileError.
struct Reader {
  const char* name;
  std::function<void(const std::string&)> read;
};

// Every kind of path is tried against all four readers in turn, and all four must give the same
// FileError text.
const Reader kReaders[] = {
    {"race file",
     [](const std::string& path) {
       RaceState race;
       RaceRandom random;
       RecordingNotifier notifier;
       NoRaceDisplays displays;
       // A known race is loaded first, so a refused load can be shown to leave it unchanged. Its
       // lines are taken before the bad load and compared after it.
       LoadRace(race, DataPath("two-lane.vsr"), random, notifier, displays);
       const std::vector<std::string> before = RaceFileLines(race);
       try {
         LoadRace(race, path, random, notifier, displays);
       } catch (const FileError&) {
         // A refusal that altered the race is turned into a different FileError. Its text cannot
         // match the expected one, so the test fails there.
         if (RaceFileLines(race) != before)
           throw FileError("the race changed");
         // Otherwise the reader's own error is passed on, so its text can be compared.
         throw;
       }
     }},
    {"racer list", [](const std::string& path) { LoadRacerList(path); }},
    {"schedule import",
     [](const std::string& path) {
       RecordingNotifier notifier;
       ImportSchedule(path, notifier);
     }},
    {"Heatsmith schedule", [](const std::string& path) { ReadHeatsmithSchedule(path); }},
};

// One kind of path the readers must refuse. name labels the test instance, and reason is the text
// expected after the path in the error.
struct FileKind {
  const char* name;
  // Makes the path in `dir`; returns it.
  std::function<std::string(const TempFolder& dir)> make;
  const char* reason;
};

// Lets gtest print a parameter by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const FileKind& kind) {
  return out << kind.name;
}

class UnreadableFile : public ::testing::TestWithParam<FileKind> {};

TEST_P(UnreadableFile, IsRefusedByEveryReaderWithoutWaiting) {
  const FileKind& kind = GetParam();
  TempFolder dir;
  const std::string path = kind.make(dir);
  for (const Reader& reader : kReaders) {
    // In a child process: a reader that blocks is killed after 10 seconds.
    const std::string outcome = InChildWithin(10, [&]() -> std::string {
      // The outcome is either the error text or "read" when the reader returned. One comparison
      // therefore catches both a wrong message and a file that was read when it should have been
      // refused.
      try {
        reader.read(path);
      } catch (const FileError& e) {
        return e.what();
      }
      return "read";
    });
    // For the folder kind, for example, the expected text is "Cannot open file <dir>/folder.vsr:
    // Is a directory".
    EXPECT_EQ(outcome, "Cannot open file " + path + ": " + kind.reason) << reader.name;
  }
}

const FileKind kKinds[] = {
    {"Fifo",
     [](const TempFolder& dir) {
       const std::string path = dir.File("fifo.vsr");
       // Opening a FIFO for reading blocks until some process opens it for writing. That is why
       // each reader runs in a timed child.
       mkfifo(path.c_str(), 0600);
       return path;
     },
     "not a regular file"},
    {"CharacterDevice", [](const TempFolder&) { return std::string("/dev/zero"); },
     "not a regular file"},
    {"LinkToAFifo",
     [](const TempFolder& dir) {
       mkfifo(dir.File("fifo").c_str(), 0600);
       // The link target "fifo" is relative, so it resolves inside dir. A reader that follows the
       // link meets the FIFO and must still refuse it.
       symlink("fifo", dir.File("link.vsr").c_str());
       return dir.File("link.vsr");
     },
     "not a regular file"},
    {"Folder",
     [](const TempFolder& dir) {
       // A folder with a race file's name. Its reason is the system's text for a directory, not
       // the readers' own wording.
       mkdir(dir.File("folder.vsr").c_str(), 0700);
       return dir.File("folder.vsr");
     },
     "Is a directory"},
    {"OverTheSizeLimit",
     [](const TempFolder& dir) {
       // Sparse: no disk space and no time to make.
       const std::string path = dir.File("huge.vsr");
       WriteBytes(path, "");
       // One byte over kMaxTextFileBytes is the smallest size that must be refused.
       if (truncate(path.c_str(), static_cast<off_t>(kMaxTextFileBytes + 1)) != 0)
         ADD_FAILURE() << "truncate";
       return path;
     },
     "larger than 128 MiB, the most Velmora reads"},
    {"Missing", [](const TempFolder& dir) { return dir.File("none.vsr"); },
     "No such file or directory"},
};

// Instance names come from the kind names, giving for example Kinds/UnreadableFile/Fifo.
INSTANTIATE_TEST_SUITE_P(Kinds, UnreadableFile, ::testing::ValuesIn(kKinds),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ReadableFile, ALinkToARegularFileReadsAsTheFile) {
  TempFolder dir;
  WriteBytes(dir.File("list"), "RACER:1\r\nRACERNAME:Ann\r\nCARNAME:Bolt\r\nCARNUMBER:1\r\n\r\n");
  WriteBytes(dir.File("schedule"), "LANES:2\r\n1,2\r\n");
  // Each reader must read through a link exactly as it reads the file. The race link points at the
  // shared test data, and the other two use relative targets inside dir.
  symlink(DataPath("two-lane.vsr").c_str(), dir.File("race.vsr").c_str());
  symlink("list", dir.File("list.vrl").c_str());
  symlink("schedule", dir.File("schedule.vrs").c_str());

  RaceState race;
  RaceRandom random;
  RecordingNotifier notifier;
  NoRaceDisplays displays;
  LoadRace(race, dir.File("race.vsr"), random, notifier, displays);
  EXPECT_EQ(race.RaceName, "Spring Derby");
  EXPECT_EQ(race.RacerCount, 2);
  std::vector<LoadedRacerListRow> rows = LoadRacerList(dir.File("list.vrl"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].CarName, "Bolt");
  EXPECT_EQ(HeatCount(ImportSchedule(dir.File("schedule.vrs"), notifier)), 1);
  EXPECT_EQ(ReadHeatsmithSchedule(dir.File("schedule.vrs")).Rows.size(), 1u);
  // Neither the race load nor the one-heat import reported anything.
  EXPECT_TRUE(notifier.messages.empty());
}

}  // namespace
}  // namespace velmora
