/*
 * Checks ScheduleModel with GoogleTest: heats of lane entries whose lane count is clamped to two
 * to eight, and whose entries beyond that count are hidden rather than dropped, while RowsToSave
 * gives only the visible lanes. Most tests build their model with WithHeats, which sets the lane
 * count first and then writes each heat lane by lane. Deleting, moving, adding and replacing heats
 * are each judged by the saved rows or by single cells read afterwards, including cells of hidden
 * lanes.
 */
#include "schedule_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace heatsmith {
namespace {

using Rows = std::vector<velmora::ScheduleRow>;

// A model holding the given heats, each entry written lane by lane.
ScheduleModel WithHeats(const Rows& heats, int lanes) {
  ScheduleModel model;
  // Set before any cell is written, so the entries for lanes above two fall within the count when
  // they go in; the model starts on two lanes.
  model.SetLaneCount(lanes);
  for (size_t h = 0; h < heats.size(); ++h) {
    // The model starts with one heat, so heat 0 is written in place and only the later heats need
    // AddHeat.
    if (h > 0)
      model.AddHeat();
    for (size_t lane = 0; lane < heats[h].size(); ++lane)
      model.SetCell(static_cast<int>(h), static_cast<int>(lane) + 1, heats[h][lane]);
  }
  return model;
}

TEST(ScheduleModel, StartsWithOneEmptyHeatOnTwoLanes) {
  ScheduleModel model;
  EXPECT_EQ(model.HeatCount(), 1);
  EXPECT_EQ(model.LaneCount(), 2);
  EXPECT_EQ(model.RowsToSave(), (Rows{{"", ""}}));
}

TEST(ScheduleModel, LaneCountStaysWithinTwoToEight) {
  ScheduleModel model;
  // Values outside the range are clamped rather than refused: 1 and -3 give 2, and 9 gives 8.
  for (auto [asked, kept] : {std::pair{1, 2}, {2, 2}, {5, 5}, {8, 8}, {9, 8}, {-3, 2}}) {
    model.SetLaneCount(asked);
    EXPECT_EQ(model.LaneCount(), kept) << asked;
  }
}

// Entries of lanes hidden by a smaller count come back with the lanes, and
// are not saved meanwhile.
TEST(ScheduleModel, HiddenLanesKeepTheirEntries) {
  ScheduleModel model = WithHeats({{"1", "2", "3", "4"}, {"5", "6", "7", "8"}}, 4);
  model.SetLaneCount(2);
  EXPECT_EQ(model.RowsToSave(), (Rows{{"1", "2"}, {"5", "6"}}));
  // Cell still reads a hidden lane: heat 1, lane 4 held "8" before the count went to 2.
  EXPECT_EQ(model.Cell(1, 4), "8");
  model.SetLaneCount(3);
  EXPECT_EQ(model.RowsToSave(), (Rows{{"1", "2", "3"}, {"5", "6", "7"}}));
}

TEST(ScheduleModel, CellsOutsideTheScheduleAreEmptyAndCannotBeWritten) {
  ScheduleModel model = WithHeats({{"1", "2"}}, 2);
  // Heat -1 and heat 1 (only heat 0 exists), lane 0 (lanes start at 1) and lane 9 (above eight)
  // are each outside; writes there are dropped and reads give an empty string.
  for (auto [heat, lane] : {std::pair{-1, 1}, {1, 1}, {0, 0}, {0, 9}}) {
    model.SetCell(heat, lane, "7");
    EXPECT_EQ(model.Cell(heat, lane), "") << heat << "," << lane;
  }
  EXPECT_EQ(model.RowsToSave(), (Rows{{"1", "2"}}));
}

struct DeleteCase {
  const char* name;
  Rows heats;
  int deleted;
  bool removed;
  Rows after;
};

class ScheduleModelDelete : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(ScheduleModelDelete, RemovesTheHeatOrEmptiesTheLastOne) {
  const DeleteCase& c = GetParam();
  ScheduleModel model = WithHeats(c.heats, 2);
  // DeleteHeat tells whether a heat went away: the only heat is kept but emptied, and an index
  // past the end changes nothing.
  EXPECT_EQ(model.DeleteHeat(c.deleted), c.removed);
  EXPECT_EQ(model.RowsToSave(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Heats, ScheduleModelDelete,
    ::testing::Values(
        DeleteCase{
            "middle", {{"1", "2"}, {"3", "4"}, {"5", "6"}}, 1, true, {{"1", "2"}, {"5", "6"}}},
        DeleteCase{"last", {{"1", "2"}, {"3", "4"}}, 1, true, {{"1", "2"}}},
        DeleteCase{"only", {{"1", "2"}}, 0, false, {{"", ""}}},
        DeleteCase{"none", {{"1", "2"}}, 3, false, {{"1", "2"}}}),
    [](const ::testing::TestParamInfo<DeleteCase>& row) { return row.param.name; });

// Emptying the only heat clears its hidden lanes too: lane 3 held "3" while the count was 2, yet
// it comes back empty when the count returns to 3.
TEST(ScheduleModel, OnlyHeatKeepsNoHiddenEntriesAfterDelete) {
  ScheduleModel model = WithHeats({{"1", "2", "3"}}, 3);
  model.SetLaneCount(2);
  model.DeleteHeat(0);
  model.SetLaneCount(3);
  EXPECT_EQ(model.RowsToSave(), (Rows{{"", "", ""}}));
}

struct MoveCase {
  int from;
  int to;
  std::vector<std::string> firstLanes;  // lane 1 of each heat afterwards
};

TEST(ScheduleModel, MovesAHeatAndShiftsTheOthers) {
  // A move takes the heat out and inserts it at the target, so 0 to 2 gives b c a d; moving onto
  // itself, from -1, or to 4 (past the last of four heats) leaves the order alone.
  const MoveCase cases[] = {{0, 2, {"b", "c", "a", "d"}},
                            {3, 0, {"d", "a", "b", "c"}},
                            {1, 1, {"a", "b", "c", "d"}},
                            {-1, 2, {"a", "b", "c", "d"}},
                            {0, 4, {"a", "b", "c", "d"}}};
  for (const MoveCase& c : cases) {
    ScheduleModel model = WithHeats({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}, 2);
    model.MoveHeat(c.from, c.to);
    std::vector<std::string> firstLanes;
    for (int heat = 0; heat < model.HeatCount(); ++heat)
      firstLanes.push_back(model.Cell(heat, 1));
    EXPECT_EQ(firstLanes, c.firstLanes) << c.from << " to " << c.to;
  }
  // A heat moves with its hidden entries.
  ScheduleModel model = WithHeats({{"1", "2", "3"}, {"4", "5", "6"}}, 3);
  model.SetLaneCount(2);
  // Heat 1 held "6" in hidden lane 3; after it moves to position 0 that entry is found there.
  model.MoveHeat(1, 0);
  EXPECT_EQ(model.Cell(0, 3), "6");
}

TEST(ScheduleModel, AddedHeatsAreEmptyAndLast) {
  ScheduleModel model = WithHeats({{"1", "2"}}, 2);
  EXPECT_EQ(model.AddHeat(), 1);
  EXPECT_EQ(model.AddHeat(), 2);
  EXPECT_EQ(model.RowsToSave(), (Rows{{"1", "2"}, {"", ""}, {"", ""}}));
}

TEST(ScheduleModel, LoadedHeatsReplaceEverythingUpToTheirLanes) {
  ScheduleModel model = WithHeats({{"1", "2", "3", "4"}, {"5", "6", "7", "8"}, {"9", "9"}}, 4);
  // Three lanes are loaded, so old entries in lane 4 must not survive and the third old heat goes
  // with the rest; a leading space and an empty entry are kept as given.
  model.ReplaceHeats({{"7", "x", "9"}, {"1", " 2", ""}}, 3);
  model.SetLaneCount(4);
  // Lane 4 held entries before the load; the file's rows end at lane 3.
  EXPECT_EQ(model.RowsToSave(), (Rows{{"7", "x", "9", ""}, {"1", " 2", "", ""}}));
  // Bytes of the file pass unchanged.
  model.ReplaceHeats({{"\xe9", "\x01"}}, 2);
  // A non-ASCII byte and a control byte pass unchanged, and a one-row load leaves exactly one
  // heat.
  EXPECT_EQ(model.Cell(0, 1), "\xe9");
  EXPECT_EQ(model.HeatCount(), 1);
}

}  // namespace
}  // namespace heatsmith
