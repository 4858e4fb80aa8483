// The guard against unusual results: a result whose car times fall outside
// the accepted range, or in which every car has the same time, is shown to
// the user before anything is recorded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "race_types.h"

namespace velmora {

// Each check is off unless set; all off, every result is usual.
struct ResultGuard {
  std::optional<Currency> MinTime;  // a car time above zero below this is unusual
  std::optional<Currency> MaxTime;  // a car time above this is unusual
  bool AllSameTime = false;         // two or more cars, every one with the same time
};

inline constexpr const char* kRecordAnywayQuestion = "Record these times anyway?";

struct UnusualResult {
  std::vector<int32_t> Lanes;  // 1-based, ascending; empty when the result is usual
  // One line per unusual lane, then kRecordAnywayQuestion; empty when usual.
  std::string Question;
};

// The unusual lanes of a result: only lanes holding a car count, and a time
// of zero or less is a car that did not finish, not a time out of range.
// `cars` and `times` are per lane, lane 1 first; lanes beyond `laneCount`
// are not looked at.
UnusualResult FindUnusualLanes(const TIntArray& cars, const std::vector<Currency>& times,
                               int32_t laneCount, const ResultGuard& guard);

}  // namespace velmora
