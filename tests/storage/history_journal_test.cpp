/*
 * These tests cover the history journal kept beside a race file. Each heat history entry becomes
 * one tab-separated text line closed by a checksum, and a journal is those lines with line ends.
 * Reading skips and counts any line that fails its checksum. Entry builds entries, and kHistory
 * holds three of different kinds and sources. The tests cover single lines, whole journals,
 * appends after a torn or zero-padded end, and replacing the file.
 */
#include "history_journal.h"

#include <gtest/gtest.h>

#include "errors.h"
#include "race_builder.h"
#include "storage_test_util.h"

namespace velmora {
namespace {

using testing::ReadBytes;
using testing::ScratchDir;
using testing::Secs;
using testing::WriteBytes;

// Builds an entry whose time, heat number and first car all come from heat, so the three entries
// differ. The middle lane holds car 0 with an empty time.
HeatHistoryEntry Entry(int32_t heat, HeatHistoryKind kind, std::string source) {
  HeatHistoryEntry entry;
  entry.Time = "2024-05-11 10:0" + std::to_string(heat) + ":00";
  entry.Kind = kind;
  entry.Round = 1;
  entry.Heat = heat;
  entry.Cars = {heat, 0, 3};
  entry.Times = {Secs(3.25), Currency(), Secs(2.5)};
  entry.Source = std::move(source);
  return entry;
}

// The sources cover a CR LF that must be escaped within the line, an empty field and plain text.
const HeatHistory kHistory = {
    Entry(1, HeatHistoryKind::Recorded, "A=3.250! B=0.000 C=2.500\r\n"),
    Entry(2, HeatHistoryKind::Discarded, ""),
    Entry(3, HeatHistoryKind::Reinstated, "typed"),
};

TEST(HistoryJournal, LinesRoundTripAndCarryTheirChecksum) {
  const std::string line = HistoryJournalLine(kHistory[0]);
  // The last eight characters are the checksum, so only the part before them is compared. The CR
  // LF in the source appears as the four characters \r\n, keeping the entry on one line.
  EXPECT_EQ(line.substr(0, line.size() - 8),
            "H1\trecorded\t2024-05-11 10:01:00\t1\t1\t1,0,3\t3.25,0,2.5\tA=3.250! B=0.000 "
            "C=2.500\\r\\n\t");
  EXPECT_EQ(ParseHistoryJournalLine(line), kHistory[0]);
  // Any change of a byte, or a cut anywhere, makes the line no entry.
  for (size_t cut = 0; cut < line.size(); ++cut)
    EXPECT_EQ(ParseHistoryJournalLine(line.substr(0, cut)), std::nullopt) << cut;
  std::string changed = line;
  // Index 20 is a digit of the date, turning day 11 into 19. The line stays well formed, so only
  // the checksum can reject it.
  changed[20] = '9';
  EXPECT_EQ(ParseHistoryJournalLine(changed), std::nullopt);

  // SkippedLines counts lines that gave no entry; a clean journal has none.
  const HistoryJournal journal = ParseHistoryJournal(HistoryJournalBytes(kHistory));
  EXPECT_EQ(journal.Entries, kHistory);
  EXPECT_EQ(journal.SkippedLines, 0u);
}

TEST(HistoryJournal, ATornLastLineIsSkippedAndTheNextEntryStandsAlone) {
  ScratchDir dir;
  // The journal path is the race file path with .history appended.
  const std::string path = HistoryJournalPath(dir.File("derby.vsr"));
  EXPECT_EQ(path, dir.File("derby.vsr.history"));
  // A missing journal reads as empty rather than throwing.
  EXPECT_TRUE(ReadHistoryJournal(path).Entries.empty());  // no file yet

  AppendHistoryEntry(path, kHistory[0]);
  const std::string whole = HistoryJournalLine(kHistory[1]) + "\r\n";
  // A crash cut the second line short.
  WriteBytes(path, ReadBytes(path) + whole.substr(0, whole.size() / 2));
  // The half-written line counts once in SkippedLines, and the complete first entry survives.
  HistoryJournal journal = ReadHistoryJournal(path);
  EXPECT_EQ(journal.Entries, (HeatHistory{kHistory[0]}));
  EXPECT_EQ(journal.SkippedLines, 1u);

  // An entry appended after the torn bytes must still parse on its own. The fragment stays one
  // skipped line and does not swallow the new entry.
  AppendHistoryEntry(path, kHistory[2], false);
  journal = ReadHistoryJournal(path);
  EXPECT_EQ(journal.Entries, (HeatHistory{kHistory[0], kHistory[2]}));
  EXPECT_EQ(journal.SkippedLines, 1u);

  // Zeros a power cut may leave at the end are no entry either.
  WriteBytes(path, ReadBytes(path) + std::string(64, '\0'));
  // The zero bytes count as one more skipped line, bringing the total to 2, and the entry after
  // them still reads.
  AppendHistoryEntry(path, kHistory[1]);
  journal = ReadHistoryJournal(path);
  EXPECT_EQ(journal.Entries, (HeatHistory{kHistory[0], kHistory[2], kHistory[1]}));
  EXPECT_EQ(journal.SkippedLines, 2u);
}

TEST(HistoryJournal, AWholeWriteReplacesTheJournal) {
  ScratchDir dir;
  const std::string path = dir.File("a.vsr.history");
  AppendHistoryEntry(path, kHistory[2]);
  // Rewrites the whole journal, dropping the entry appended before, so the file holds exactly the
  // bytes HistoryJournalBytes gives.
  WriteHistoryJournal(path, {kHistory[0], kHistory[1]});
  EXPECT_EQ(ReadBytes(path), HistoryJournalBytes({kHistory[0], kHistory[1]}));
  // Appending under a folder that does not exist throws FileError instead of creating the folder.
  EXPECT_THROW(AppendHistoryEntry(dir.File("missing/a.vsr.history"), kHistory[0]), FileError);
  EXPECT_THROW(AppendHistoryEntry(dir.File(""), kHistory[0]), FileError);  // a folder
}

}  // namespace
}  // namespace velmora
