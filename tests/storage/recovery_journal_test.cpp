// The recovery copy's journal and what restoring a copy brings back from it:
// the entries written after the copy, replayed; the heat on show; and never
// a journal of another race.
#include "recovery_journal.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "recovery.h"
#include "storage_test_util.h"

namespace velmora {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

HeatHistoryEntry Entry(int32_t heat) {
  return {"2024-05-11 10:00:0" + std::to_string(heat % 10),
          HeatHistoryKind::Recorded,
          1,
          heat,
          {1, 2},
          {Currency::FromRaw(31000 + heat), Currency::FromRaw(32000)},
          "A=3.1 B=3.2\r\n"};
}

HeatHistory Entries(int32_t from, int32_t to) {
  HeatHistory history;
  for (int32_t h = from; h <= to; ++h)
    history.push_back(Entry(h));
  return history;
}

TEST(RecoveryState, NamesItsJournalAndTheEntriesItHolds) {
  RecoveryState state{"/r/d.vsr", 2, 5, "2024-05-11 10:00:00", "ab12", 7};
  const std::string bytes = RecoveryStateBytes(state);
  EXPECT_EQ(bytes,
            "RACEFILE:/r/d.vsr\r\nROUND:2\r\nHEAT:5\r\nCHANGED:2024-05-11 10:00:00\r\n"
            "JOURNAL:ab12\r\nENTRIES:7\r\n");
  const RecoveryState back = ParseRecoveryState(TextLines(bytes));
  EXPECT_EQ(back.Journal, "ab12");
  EXPECT_EQ(back.HistoryEntries, 7);
  // A state written before journals: unknown, so nothing is replayed.
  const RecoveryState old = ParseRecoveryState(TextLines(std::string("ROUND:1\r\nHEAT:1\r\n")));
  EXPECT_EQ(old.Journal, "");
  EXPECT_EQ(old.HistoryEntries, -1);
  EXPECT_EQ(ParseRecoveryState(TextLines(std::string("ENTRIES:-5\r\n"))).HistoryEntries, -1);
  EXPECT_EQ(ParseRecoveryState(TextLines(std::string("ENTRIES:x\r\n"))).HistoryEntries, -1);
}

TEST(RecoveryJournal, KeepsEveryEntryAndTheLastHeatOnShow) {
  TempFolder dir;
  const std::string folder = dir.File("velmora/recovery");
  RecoveryJournal journal(folder);
  const std::string first = journal.Start(Entries(1, 2));
  journal.Append(Entry(3));
  journal.Show(1, 4);
  journal.Append(Entry(4));
  journal.Show(2, 1);
  RecoveryJournalContent read = ReadRecoveryJournal(journal.Path());
  EXPECT_EQ(read.Id, first);
  EXPECT_EQ(read.History.Entries, Entries(1, 4));
  EXPECT_EQ(read.History.SkippedLines, 0u);
  EXPECT_EQ(read.ShownRound, 2);
  EXPECT_EQ(read.ShownHeat, 1);

  // A line torn by a power cut is skipped, and the next entry is not lost
  // with it.
  WriteBytes(journal.Path(), ReadBytes(journal.Path()) + "H1\trecorded\t2024-05");
  journal.Append(Entry(5));
  read = ReadRecoveryJournal(journal.Path());
  EXPECT_EQ(read.History.Entries, Entries(1, 5));
  EXPECT_EQ(read.History.SkippedLines, 1u);

  // Another race: another journal, its own entries only.
  const std::string second = journal.Start({});
  EXPECT_NE(second, first);
  read = ReadRecoveryJournal(journal.Path());
  EXPECT_EQ(read.Id, second);
  EXPECT_TRUE(read.History.Entries.empty());
  EXPECT_EQ(read.ShownRound, 0);
  EXPECT_FALSE(std::filesystem::exists(journal.Path() + ".tmp"));

  EXPECT_EQ(ReadRecoveryJournal(dir.File("missing")).Id, "");
}

struct RecoveredCase {
  const char* name;
  bool journalOfThisRace;
  HeatHistory journal;
  HeatHistory snapshot;
  int64_t held;  // entries the race copy holds; -1 unknown
  HeatHistory history;
  HeatHistory replay;
  int32_t shownHeat;
};

class Recovered : public ::testing::TestWithParam<RecoveredCase> {};

INSTANTIATE_TEST_SUITE_P(
    Copies, Recovered,
    ::testing::Values(
        // The kill came after two entries the copy had not caught up with.
        RecoveredCase{"JournalAheadOfTheCopy", true, Entries(1, 5), Entries(1, 3), 3, Entries(1, 5),
                      Entries(4, 5), 9},
        RecoveredCase{"CopyUpToDate", true, Entries(1, 3), Entries(1, 3), 3, Entries(1, 3), {}, 9},
        // The copy's history was picked up after the race: it holds an entry
        // the race copy does not.
        RecoveredCase{"SnapshotAheadOfItsRace", true, Entries(1, 3), Entries(1, 3), 2,
                      Entries(1, 3), Entries(3, 3), 9},
        // A journal begun for a newer race (loaded just before the kill).
        RecoveredCase{"JournalOfAnotherRace", false, Entries(7, 9), Entries(1, 3), 2, Entries(1, 3),
                      Entries(3, 3), 4},
        // Appending failed (a full disk): the copy's own history is longer.
        RecoveredCase{
            "JournalBehindTheCopy", true, Entries(1, 1), Entries(1, 3), 3, Entries(1, 3), {}, 4},
        RecoveredCase{"UnknownCountReplaysNothing",
                      true,
                      Entries(1, 5),
                      Entries(1, 3),
                      -1,
                      Entries(1, 5),
                      {},
                      9},
        RecoveredCase{"ACountBeyondTheHistoryReplaysNothing",
                      true,
                      Entries(1, 2),
                      Entries(1, 2),
                      8,
                      Entries(1, 2),
                      {},
                      9}),
    [](const ::testing::TestParamInfo<RecoveredCase>& row) { return row.param.name; });

TEST_P(Recovered, ReplaysOnlyWhatTheCopyLacksFromItsOwnRace) {
  const RecoveredCase& c = GetParam();
  RecoveryCopy copy;
  copy.State = {"/r/d.vsr", 1, 4, "2024-05-11 09:59:59", "this-race", c.held};
  copy.History.Entries = c.snapshot;
  copy.JournalId = c.journalOfThisRace ? "this-race" : "newer-race";
  copy.Journal.Entries = c.journal;
  copy.JournalRound = 1;
  copy.JournalHeat = 9;
  const RecoveredHistory recovered = RecoveredHistoryOf(copy);
  EXPECT_EQ(recovered.History, c.history);
  EXPECT_EQ(recovered.ToReplay, c.replay);
  EXPECT_EQ(recovered.Shown.Heat, c.shownHeat);
  EXPECT_EQ(recovered.Shown.RaceFile, "/r/d.vsr");
  // The last change: the last entry brought back, else the copy's own.
  EXPECT_EQ(recovered.Shown.Changed,
            c.replay.empty() ? "2024-05-11 09:59:59" : c.replay.back().Time);
}

TEST(RecoveryCopy, TheJournalGoesWithTheCopy) {
  TempFolder dir;
  const std::string folder = dir.File("rec");
  RaceState race;
  race.RacerCount = 1;
  WriteRecoveryCopy(folder, MakeRecoverySnapshot(race, {"", 1, 1, "now", "", 0}, {}));
  RecoveryJournal journal(folder);
  const std::string id = journal.Start(Entries(1, 1));
  journal.Show(1, 2);
  std::optional<RecoveryCopy> copy = FindRecoveryCopy(folder);
  ASSERT_TRUE(copy.has_value());
  EXPECT_EQ(copy->JournalId, id);
  EXPECT_EQ(copy->Journal.Entries, Entries(1, 1));
  EXPECT_EQ(copy->JournalHeat, 2);

  const std::string kept = KeepRecoveryAside(folder, "2024-05-11-100000");
  EXPECT_EQ(ReadRecoveryJournal(folder + "/kept-2024-05-11-100000.journal").Id, id);
  EXPECT_FALSE(std::filesystem::exists(journal.Path()));

  WriteRecoveryCopy(folder, MakeRecoverySnapshot(race, {}, {}));
  journal.Start({});
  RemoveRecoveryCopy(folder);
  EXPECT_FALSE(FindRecoveryCopy(folder).has_value());
  EXPECT_FALSE(std::filesystem::exists(journal.Path()));
  EXPECT_TRUE(std::filesystem::exists(kept));
}

TEST(RecoveryLock, OneHolderAtATime) {
  TempFolder dir;
  const std::string folder = dir.File("velmora/recovery");
  {
    std::unique_ptr<RecoveryLock> first = RecoveryLock::Take(folder);
    ASSERT_NE(first, nullptr);
    // Another program, or another window set of this one, keeps no copy.
    EXPECT_EQ(RecoveryLock::Take(folder), nullptr);
  }
  EXPECT_NE(RecoveryLock::Take(folder), nullptr);
  // The lock is never part of a copy.
  EXPECT_FALSE(FindRecoveryCopy(folder).has_value());
  WriteBytes(dir.File("file"), "x");
  EXPECT_THROW(RecoveryLock::Take(dir.File("file/recovery")), FileError);
}

}  // namespace
}  // namespace velmora
