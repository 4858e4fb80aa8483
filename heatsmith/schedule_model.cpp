/*
 * Implements the schedule model on a vector of fixed eight-entry heats, with heat indices 0-based
 * and lane numbers 1-based. IsCell guards cell reads and writes, so an index outside the schedule
 * reads as an empty string and a write to it is ignored. The lane count only limits what
 * RowsToSave copies; entries beyond it stay in each heat.
 */
#include "schedule_model.h"

#include <algorithm>

namespace heatsmith {

ScheduleModel::ScheduleModel() : heats_(1) {}

void ScheduleModel::SetLaneCount(int lanes) {
  laneCount_ = std::clamp(lanes, kMinLanes, kMaxLanes);
}

bool ScheduleModel::IsCell(int heat, int lane) const {
  return heat >= 0 && heat < HeatCount() && lane >= 1 && lane <= kMaxLanes;
}

const std::string& ScheduleModel::Cell(int heat, int lane) const {
  // A static empty string, so the returned reference stays valid after the call.
  static const std::string kNone;
  if (!IsCell(heat, lane))
    return kNone;
  return heats_[static_cast<size_t>(heat)][static_cast<size_t>(lane - 1)];
}

void ScheduleModel::SetCell(int heat, int lane, const std::string& text) {
  if (IsCell(heat, lane))
    heats_[static_cast<size_t>(heat)][static_cast<size_t>(lane - 1)] = text;
}

int ScheduleModel::AddHeat() {
  heats_.emplace_back();
  return HeatCount() - 1;
}

bool ScheduleModel::DeleteHeat(int heat) {
  if (heat < 0 || heat >= HeatCount())
    return false;
  // The heat is emptied before the only-one check, so deleting the single heat clears its entries
  // instead of removing it.
  heats_[static_cast<size_t>(heat)] = Heat{};
  if (HeatCount() == 1)
    return false;
  heats_.erase(heats_.begin() + heat);
  return true;
}

void ScheduleModel::MoveHeat(int from, int to) {
  if (from < 0 || from >= HeatCount() || to < 0 || to >= HeatCount() || from == to)
    return;
  // Erase, then insert at `to` in the shortened vector: heats A,B,C,D with from 0 and to 2 become
  // B,C,A,D.
  Heat moved = std::move(heats_[static_cast<size_t>(from)]);
  heats_.erase(heats_.begin() + from);
  heats_.insert(heats_.begin() + to, std::move(moved));
}

void ScheduleModel::ReplaceHeats(const std::vector<velmora::ScheduleRow>& rows, int lanes) {
  heats_.assign(rows.size(), Heat{});
  // Lanes beyond `kept` or beyond a row's size are left empty by the assign above.
  const size_t kept = static_cast<size_t>(std::clamp(lanes, 0, kMaxLanes));
  for (size_t h = 0; h < rows.size(); ++h) {
    for (size_t lane = 0; lane < kept && lane < rows[h].size(); ++lane)
      heats_[h][lane] = rows[h][lane];
  }
}

std::vector<velmora::ScheduleRow> ScheduleModel::RowsToSave() const {
  std::vector<velmora::ScheduleRow> rows;
  rows.reserve(heats_.size());
  for (const Heat& heat : heats_)
    rows.emplace_back(heat.begin(), heat.begin() + laneCount_);
  return rows;
}

}  // namespace heatsmith
