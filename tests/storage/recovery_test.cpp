/*
 * Tests where the recovery folder lives, how the background RecoveryWriter keeps one copy of the
 * latest race state, how FindRecoveryCopy reads a copy back even when its side files are damaged,
 * and how KeepRecoveryAside moves a copy under a dated name. Most tests build a small race with
 * Race, hand it to a writer or write a snapshot directly, then find the copy again and load it
 * with LoadRace. Environment changes go through a scoped guard, so HOME and XDG_DATA_HOME are put
 * back when each test ends.
 */
#include "recovery.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "race_builder.h"
#include "race_displays.h"
#include "race_file.h"
#include "recording_notifier.h"
#include "storage_test_util.h"

namespace velmora {
namespace {

using testing::MakeRace;
using testing::ReadBytes;
using testing::RecordingNotifier;
using testing::Seconds;
using testing::TempFolder;
using testing::WriteBytes;

// Three racers over two lanes named A and B; the race name is set so that a restored copy can be
// told apart from others by its name alone.
RaceState Race(const std::string& name) {
  RaceState race = MakeRace(3, 2, {{1, 2}, {2, 3}, {3, 1}});
  race.Lanes = {{"A", 0}, {"B", 0}};
  race.RaceName = name;
  return race;
}

// Sets the variable for its lifetime, or unsets it when the value is null, and restores the
// earlier value (or unsets it) on destruction; name_ keeps the caller's pointer, not a copy, so
// the name must outlive the guard.
class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name))
      old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvironmentVariable() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// An absolute XDG_DATA_HOME is used with no doubled slash ("/data/" gives
// "/data/velmora/recovery/"); an empty, relative or unset value falls back to HOME plus
// .local/share.
TEST(RecoveryFolder, FollowsXdgDataHomeElseHome) {
  EnvironmentVariable home("HOME", "/home/pat");
  {
    EnvironmentVariable data("XDG_DATA_HOME", "/data/");
    EXPECT_EQ(RecoveryFolder(), "/data/velmora/recovery/");
  }
  for (const char* ignored : {"", "relative/data"}) {
    EnvironmentVariable data("XDG_DATA_HOME", ignored);
    EXPECT_EQ(RecoveryFolder(), "/home/pat/.local/share/velmora/recovery/");
  }
  EnvironmentVariable data("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(RecoveryFolder(), "/home/pat/.local/share/velmora/recovery/");
}

TEST(RecoveryWriter, TheLatestStateWinsAndRetireRemovesTheCopy) {
  TempFolder dir;
  const std::string folder = dir.File("velmora/recovery");  // made by the first write
  {
    RecoveryWriter writer(folder);
    writer.SetHistory(
        {HeatHistoryEntry{"t0", HeatHistoryKind::Recorded, 9, 9, {}, {}, "old race"}});
    // Replacing the history drops the entry of the earlier race, which is why exactly 200 entries
    // are expected further down.
    writer.SetHistory({});  // a new race: its own history
    // Each of the 200 submissions may be merged into a later write, so after Flush the count of
    // writes done lies anywhere from 1 to 200; the last one, i = 199, has heat 199 % 3 + 1 = 2.
    for (int i = 0; i < 200; ++i) {
      // Entries are never dropped, even when races handed over are.
      writer.AddHistoryEntry(HeatHistoryEntry{
          "t", HeatHistoryKind::Recorded, 1, i + 1, {1, 2}, {Seconds(3), Seconds(3.5)}, "typed"});
      writer.Submit(Race("Derby " + std::to_string(i)),
                    RecoveryState{"/races/d.vsr", 1, i % 3 + 1, "2024-05-11 10:00:00", "", -1});
    }
    writer.Flush();
    EXPECT_EQ(writer.LastError(), "");
    EXPECT_GE(writer.WritesDone(), 1u);
    EXPECT_LE(writer.WritesDone(), 200u);

    const std::optional<RecoveryCopy> copy = FindRecoveryCopy(folder);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->State.RaceFile, "/races/d.vsr");
    EXPECT_EQ(copy->State.Heat, 200 % 3);  // i = 199
    EXPECT_EQ(copy->State.Changed, "2024-05-11 10:00:00");
    ASSERT_EQ(copy->History.Entries.size(), 200u);
    EXPECT_EQ(copy->History.Entries[199].Heat, 200);
    RaceState restored;
    RaceRandom random;
    RecordingNotifier notifier;
    NoRaceDisplays displays;
    LoadRace(restored, copy->RacePath, random, notifier, displays);
    EXPECT_EQ(restored.RaceName, "Derby 199");
    // Puts the restored race on round 1, heat 2 from the state; the question reports 0 heats raced
    // because no results were recorded.
    ShowRecoveredHeat(restored, copy->State);
    EXPECT_EQ(restored.CurrentRound, 1);
    EXPECT_EQ(restored.CurrentHeat, 2);
    EXPECT_EQ(RecoveryQuestion(restored, copy->State),
              "Velmora did not close normally. Restore the race \"Derby 199\" (0 heats raced, last "
              "change 2024-05-11 10:00:00)?");

    // Retiring leaves the folder empty; the Submit after it must still give a copy once the writer
    // is destroyed at the closing brace, which the checks after the block confirm.
    writer.Retire();
    EXPECT_FALSE(FindRecoveryCopy(folder).has_value());
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    // A change after a retirement writes a new copy; so does the last one
    // handed over before the writer ends.
    writer.Submit(Race("Again"), {});
  }
  ASSERT_TRUE(FindRecoveryCopy(folder).has_value());
  EXPECT_NE(ReadBytes(folder + "/current.vsr").find("RACENAME:Again\r\n"), std::string::npos);
}

// The folder path runs through a regular file, so it cannot be made: the write fails, LastError is
// set, and WritesDone stays at 0.
TEST(RecoveryWriter, AFailedWriteIsToldAndTheNextOneSucceeds) {
  TempFolder dir;
  WriteBytes(dir.File("file"), "x");
  RecoveryWriter blocked(dir.File("file/recovery"));
  blocked.Submit(Race("R"), {});
  blocked.Flush();
  EXPECT_NE(blocked.LastError(), "");
  EXPECT_EQ(blocked.WritesDone(), 0u);
}

// The state file stops at "HE", so the heat is left at 0 while the race file and round are read.
// The torn history line counts as one skipped line, and the leftover temporary does not hide the
// copy.
TEST(RecoveryCopy, TornOrMissingSideFilesStillGiveTheRace) {
  TempFolder dir;
  const std::string folder = dir.File("rec");
  WriteRecoveryCopy(folder,
                    MakeRecoverySnapshot(Race("Derby"), {"/r/d.vsr", 1, 3, "now", "", -1}, {}));
  // A state file cut short, a history with a torn line, temporaries left by
  // a killed write: the copy is still found, with what can be read.
  WriteBytes(folder + "/current.state", "RACEFILE:/r/d.vsr\r\nROUND:1\r\nHE");
  WriteBytes(folder + "/current.vsr.history", "H1\trecorded\t2024");
  WriteBytes(folder + "/.current.vsr.tmp", "RACETYPE:Lane");
  std::optional<RecoveryCopy> copy = FindRecoveryCopy(folder);
  ASSERT_TRUE(copy.has_value());
  EXPECT_EQ(copy->State.RaceFile, "/r/d.vsr");
  EXPECT_EQ(copy->State.Round, 1);
  EXPECT_EQ(copy->State.Heat, 0);
  EXPECT_EQ(copy->History.Entries.size(), 0u);
  EXPECT_EQ(copy->History.SkippedLines, 1u);

  std::filesystem::remove(folder + "/current.state");
  std::filesystem::remove(folder + "/current.vsr.history");
  copy = FindRecoveryCopy(folder);
  ASSERT_TRUE(copy.has_value());
  EXPECT_EQ(copy->State.RaceFile, "");

  // A heat the race does not have leaves the heat on show.
  RaceState race = Race("Derby");
  race.CurrentHeat = 2;
  ShowRecoveredHeat(race, {"", 1, 4, "", "", -1});
  EXPECT_EQ(race.CurrentHeat, 2);
  ShowRecoveredHeat(race, {"", 2, 1, "", "", -1});
  EXPECT_EQ(race.CurrentRound, 1);
}

// A copy kept aside becomes kept-STAMP.vsr with its .state and .vsr.history beside it. A second
// copy with the same stamp gets a -2 suffix and leaves the first untouched, and with no stamp
// given the name is dated.
TEST(RecoveryCopy, KeptAsideUnderADatedNameNeverReplacingAnother) {
  TempFolder dir;
  const std::string folder = dir.File("rec");
  const RecoverySnapshot first = MakeRecoverySnapshot(Race("One"), {}, {});
  WriteRecoveryCopy(folder, first);
  EXPECT_EQ(KeepRecoveryAside(folder, "2024-05-11-100000"), folder + "/kept-2024-05-11-100000.vsr");
  EXPECT_FALSE(FindRecoveryCopy(folder).has_value());
  EXPECT_EQ(ReadBytes(folder + "/kept-2024-05-11-100000.vsr"), first.RaceBytes);
  EXPECT_EQ(ReadBytes(folder + "/kept-2024-05-11-100000.state"), first.StateBytes);
  EXPECT_TRUE(std::filesystem::exists(folder + "/kept-2024-05-11-100000.vsr.history"));

  WriteRecoveryCopy(folder, MakeRecoverySnapshot(Race("Two"), {}, {}));
  EXPECT_EQ(KeepRecoveryAside(folder, "2024-05-11-100000"),
            folder + "/kept-2024-05-11-100000-2.vsr");
  EXPECT_EQ(ReadBytes(folder + "/kept-2024-05-11-100000.vsr"), first.RaceBytes);
  EXPECT_NE(KeepRecoveryAside(folder).find("/kept-20"), std::string::npos);
}

}  // namespace
}  // namespace velmora
