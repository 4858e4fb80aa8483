// How every writer puts a file in place: through symbolic links, over what a
// killed save left behind, and never onto a folder, FIFO or device.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "errors.h"
#include "fields.h"
#include "race_file.h"
#include "recording_notifier.h"
#include "storage_test_util.h"

namespace velmora {
namespace {

using testing::DataPath;
using testing::ReadBytes;
using testing::RecordingNotifier;
using testing::TempFolder;
using testing::WriteBytes;

// The names in a folder that start with ".", the temporaries of a save.
std::vector<std::string> Hidden(const std::string& folder) {
  // Any name starting with a dot is collected, not only save temporaries.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name[0] == '.')
      names.push_back(name);
  }
  // The list is sorted because directory_iterator gives no order, and
  // TemporariesOfEarlierVersionsAreRemoved compares it with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// lstat examines the link itself; stat would follow the link and report its target.
bool IsLink(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Each test runs with the unnamed temporary file (the usual way) and with
// the named one (file systems without unnamed files).
class Save : public ::testing::TestWithParam<bool> {
 protected:
  // The parameter picks the temporary: true for the unnamed kind, false for the named one (see
  // 294).
  void Write(const std::string& path, const std::string& bytes) {
    WriteFileAtomicVia(path, bytes, GetParam());
  }
  TempFolder dir_;
};

TEST_P(Save, ThroughALinkReplacesTheFileItNamesAndKeepsTheLink) {
  const std::string folder = dir_.File("races");
  std::filesystem::create_directory(folder);
  WriteBytes(folder + "/real.vsr", "old");
  // The relative target is resolved from the link's own folder, so link.vsr leads to
  // races/real.vsr. chain.vsr names link.vsr, which makes a two-step chain the writer has to
  // follow to its end.
  symlink("races/real.vsr", dir_.File("link.vsr").c_str());
  symlink(dir_.File("link.vsr").c_str(), dir_.File("chain.vsr").c_str());

  Write(dir_.File("chain.vsr"), "new");
  EXPECT_TRUE(IsLink(dir_.File("chain.vsr")));
  EXPECT_TRUE(IsLink(dir_.File("link.vsr")));
  // The new bytes reach the file at the end of the chain while both links stay links, so the
  // writer replaced the target and not either link.
  EXPECT_EQ(ReadBytes(folder + "/real.vsr"), "new");
  EXPECT_TRUE(Hidden(dir_.File("")).empty());
  EXPECT_TRUE(Hidden(folder).empty());  // the temporary was made beside the file
}

TEST_P(Save, ALeftoverTemporaryIsReplaced) {
  // The leftover is 100000 bytes, far longer than "race", so any leftover x's kept in the saved
  // file would fail the exact read at 202.
  WriteBytes(dir_.File(".r.vsr.tmp"), std::string(100000, 'x'));
  Write(dir_.File("r.vsr"), "race");
  EXPECT_EQ(ReadBytes(dir_.File("r.vsr")), "race");
  EXPECT_TRUE(Hidden(dir_.File("")).empty());
}

TEST_P(Save, ALinkPlantedAtTheTemporaryNameIsNotFollowed) {
  WriteBytes(dir_.File("victim"), "keep me");
  // The planted link points at an unrelated file. "keep me" surviving and r.vsr not being a link
  // show the save neither wrote through the link nor renamed it into place.
  symlink(dir_.File("victim").c_str(), dir_.File(".r.vsr.tmp").c_str());
  Write(dir_.File("r.vsr"), "race");
  EXPECT_EQ(ReadBytes(dir_.File("victim")), "keep me");
  EXPECT_EQ(ReadBytes(dir_.File("r.vsr")), "race");
  EXPECT_FALSE(IsLink(dir_.File("r.vsr")));
  EXPECT_TRUE(Hidden(dir_.File("")).empty());
}

TEST_P(Save, TemporariesOfEarlierVersionsAreRemoved) {
  // Only the two six-character suffixes of r.vsr are expected to go. ".r.vsr.tmp-notes" and
  // another file's temporary must stay, as the list at 222 states.
  WriteBytes(dir_.File(".r.vsr.tmp-a1B2c3"), "left by a killed save");
  WriteBytes(dir_.File(".r.vsr.tmp-Zz9yY8"), "and another");
  WriteBytes(dir_.File(".r.vsr.tmp-notes"), "not a temporary");
  WriteBytes(dir_.File(".other.vsr.tmp-a1B2c3"), "of another file");
  Write(dir_.File("r.vsr"), "race");
  EXPECT_EQ(Hidden(dir_.File("")),
            (std::vector<std::string>{".other.vsr.tmp-a1B2c3", ".r.vsr.tmp-notes"}));
}

TEST_P(Save, AFolderFifoOrLinkToAFifoIsRefusedAndNothingWritten) {
  mkdir(dir_.File("folder.vsr").c_str(), 0700);
  mkfifo(dir_.File("fifo.vsr").c_str(), 0600);
  symlink("fifo.vsr", dir_.File("link.vsr").c_str());
  // "Is a directory" is the system's text for EISDIR. The FIFO and the link to it give "not a
  // regular file", and the whole message must match at 240.
  const std::pair<std::string, std::string> targets[] = {
      {"folder.vsr", "Is a directory"},
      {"fifo.vsr", "not a regular file"},
      {"link.vsr", "not a regular file"},
  };
  for (const auto& [name, reason] : targets) {
    try {
      Write(dir_.File(name), "race");
      ADD_FAILURE() << name << " written";
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot create file " + dir_.File(name) + ": " + reason);
    }
  }
  // Each target keeps its kind after the refusals, and no temporary remains.
  struct stat info {};
  EXPECT_TRUE(stat(dir_.File("folder.vsr").c_str(), &info) == 0 && S_ISDIR(info.st_mode));
  EXPECT_TRUE(stat(dir_.File("fifo.vsr").c_str(), &info) == 0 && S_ISFIFO(info.st_mode));
  EXPECT_TRUE(IsLink(dir_.File("link.vsr")));
  EXPECT_TRUE(Hidden(dir_.File("")).empty());
}

// Saves killed at random moments leave at most one temporary, and the next
// save replaces it.
TEST_P(Save, KilledSavesLeaveAtMostOneTemporary) {
  // 4 << 20 is 4194304 bytes, so a save takes long enough for random kills to land partway through
  // it.
  const std::string big(4 << 20, 'r');
  WriteBytes(dir_.File("r.vsr"), "before");
  // The fixed seed gives the same kill moments on every run.
  std::mt19937 rng(7);
  for (int i = 0; i < 30; ++i) {
    const pid_t pid = fork();
    // The child saves in a loop until it is killed. The catch and _exit keep a thrown error from
    // unwinding into the test framework inside the child.
    if (pid == 0) {
      try {
        for (;;)
          WriteFileAtomicVia(dir_.File("r.vsr"), big, GetParam());
      } catch (...) {
      }
      _exit(1);
    }
    // Waits from 200 to 20199 microseconds (200 + rng() % 20000) so that kills land at different
    // points of a save.
    usleep(200 + rng() % 20000);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    // A killed save may leave its own temporary, but the next save has to clear it, so leftovers
    // never pile up over the 30 kills.
    EXPECT_LE(Hidden(dir_.File("")).size(), 1u);
    const std::string now = ReadBytes(dir_.File("r.vsr"));
    EXPECT_TRUE(now == "before" || now == big) << now.size();  // whole, never half
  }
  // This final save in the parent must also remove whatever the last killed child left.
  Write(dir_.File("r.vsr"), "after");
  EXPECT_EQ(ReadBytes(dir_.File("r.vsr")), "after");
  EXPECT_TRUE(Hidden(dir_.File("")).empty());
}

// A save stopped by the file size limit fails, keeps the file and leaves
// nothing behind.
TEST_P(Save, ASaveOverTheFileSizeLimitFailsAndLeavesNothing) {
  WriteBytes(dir_.File("r.vsr"), "before");
  const std::string outcome = testing::InChildWithin(20, [&]() -> std::string {
    // With SIGXFSZ ignored, passing the 65536-byte limit makes the write fail with EFBIG instead
    // of killing the child. Running in a child keeps the limit off the test process.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{65536, 65536};
    setrlimit(RLIMIT_FSIZE, &limit);
    Write(dir_.File("r.vsr"), std::string(1 << 20, 'r'));
    return "written";
  });
  // "File too large" is the system's text for EFBIG; an outcome of "written" would mean the limit
  // never stopped the save.
  EXPECT_EQ(outcome, "Cannot create file " + dir_.File("r.vsr") + ": File too large");
  EXPECT_EQ(ReadBytes(dir_.File("r.vsr")), "before");
  EXPECT_TRUE(Hidden(dir_.File("")).empty());
}

// Each Save test runs twice, once named Unnamed (true) and once named Named (false).
INSTANTIATE_TEST_SUITE_P(Temporaries, Save, ::testing::Values(true, false),
                         [](const auto& row) { return row.param ? "Unnamed" : "Named"; });

// Files written as one: all take their places, or a failure with any of
// them (the size limit, a folder in the way) leaves every one as it was.
TEST(SaveSeveral, AllOrNone) {
  TempFolder dir;
  WriteBytes(dir.File("a.csv"), "old a");
  WriteBytes(dir.File("b.csv"), "old b");
  // b.csv (1 MiB) is over the 64 KiB limit while a.csv fits. a.csv still reading "old a" at 315
  // shows that the fitting file was not put in place either.
  const std::string outcome = testing::InChildWithin(20, [&]() -> std::string {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{65536, 65536};
    setrlimit(RLIMIT_FSIZE, &limit);
    WriteFilesAtomic(
        {{dir.File("a.csv"), "new a"}, {dir.File("b.csv"), std::string(1 << 20, 'b')}});
    return "written";
  });
  EXPECT_EQ(outcome, "Cannot create file " + dir.File("b.csv") + ": File too large");
  // The second failure, a folder at one target, runs in the parent and must again leave a.csv
  // untouched.
  mkdir(dir.File("folder.csv").c_str(), 0700);
  EXPECT_THROW(WriteFilesAtomic({{dir.File("a.csv"), "new a"}, {dir.File("folder.csv"), "x"}}),
               FileError);
  EXPECT_EQ(ReadBytes(dir.File("a.csv")), "old a");
  EXPECT_EQ(ReadBytes(dir.File("b.csv")), "old b");
  EXPECT_TRUE(Hidden(dir.File("")).empty());

  // c.csv does not exist yet, so a set of files may create new ones as well as replace old ones.
  WriteFilesAtomic({{dir.File("a.csv"), "new a"}, {dir.File("c.csv"), "new c"}});
  EXPECT_EQ(ReadBytes(dir.File("a.csv")), "new a");
  EXPECT_EQ(ReadBytes(dir.File("c.csv")), "new c");
  EXPECT_TRUE(Hidden(dir.File("")).empty());
}

TEST(SaveRace, ThroughALinkKeepsTheLinkAndTheLinkedRaceLoadsSaved) {
  TempFolder dir;
  RaceState race;
  RaceRandom random;
  RecordingNotifier notifier;
  NoRaceDisplays displays;
  LoadRace(race, DataPath("two-lane.vsr"), random, notifier, displays);
  SaveRace(race, dir.File("real.vsr"));
  symlink("real.vsr", dir.File("link.vsr").c_str());

  race.RaceName = "Autumn Derby";
  // SaveRace returns the path it was given, the link, not the link's target.
  EXPECT_EQ(SaveRace(race, dir.File("link.vsr")), dir.File("link.vsr"));
  EXPECT_TRUE(IsLink(dir.File("link.vsr")));
  RaceState back;
  LoadRace(back, dir.File("real.vsr"), random, notifier, displays);
  EXPECT_EQ(back.RaceName, "Autumn Derby");
  EXPECT_TRUE(Hidden(dir.File("")).empty());
}

}  // namespace
}  // namespace velmora
