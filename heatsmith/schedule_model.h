// Heatsmith's schedule without its window: heats (rows) of eight lane
// entries each and the lane count (2 to 8) that decides how many of them are
// shown and saved. Entries of lanes beyond the count are kept, so they come
// back when the count grows again. The window shows this model and turns
// clicks and typing into its operations. Entries are the file's 8-bit text.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "fields.h"

namespace heatsmith {

class ScheduleModel {
 public:
  static constexpr int kMinLanes = 2;
  static constexpr int kMaxLanes = 8;
  static constexpr int kStartLanes = 2;

  // One empty heat on two lanes, as the window opens.
  ScheduleModel();

  int LaneCount() const { return laneCount_; }
  // The count within 2 to 8; entries beyond it are kept.
  void SetLaneCount(int lanes);

  int HeatCount() const { return static_cast<int>(heats_.size()); }
  // The entry of `lane` (1 to 8, beyond the lane count too) in heat `heat`
  // (0-based); empty outside the schedule.
  const std::string& Cell(int heat, int lane) const;
  // Nothing outside the schedule.
  void SetCell(int heat, int lane, const std::string& text);

  // Appends an empty heat; returns its index.
  int AddHeat();
  // Empties the heat and removes it, unless it is the only one, which stays
  // empty. Returns whether it was removed.
  bool DeleteHeat(int heat);
  // Moves a heat to another place, the heats between shifting by one;
  // nothing when either index is not a heat.
  void MoveHeat(int from, int to);

  // The heats of a loaded file, each holding its first `lanes` entries and
  // nothing beyond them; the lane count is not changed.
  void ReplaceHeats(const std::vector<velmora::ScheduleRow>& rows, int lanes);
  // Each heat's entries of the lanes within the count, as the file holds them.
  std::vector<velmora::ScheduleRow> RowsToSave() const;

 private:
  using Heat = std::array<std::string, kMaxLanes>;
  bool IsCell(int heat, int lane) const;

  std::vector<Heat> heats_;
  int laneCount_ = kStartLanes;
};

}  // namespace heatsmith
