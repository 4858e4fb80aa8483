#include "schedule_import.h"

#include <algorithm>
#include <string_view>

#include "errors.h"
#include "integer_text.h"

namespace velmora {
namespace {

THeats EmptyRound() {
  THeats round;
  round.Heats.resize(1);  // the spare heat
  return round;
}

}  // namespace

THeats ScheduleFromLines(const TextLines& lines, Notifier& notifier) {
  const std::string_view first = lines.empty() ? std::string_view() : lines[0];
  int32_t lanes = TextToInteger(FieldOfLine(':', first, 2)).value_or(0);
  if (lanes < 1 || lanes > kMaxScheduleLanes) {
    notifier.Inform("Invalid Race Schedule File");
    return EmptyRound();
  }
  // Entries past the widest track could never race: they are not kept, so
  // a large declared lane count costs nothing per line.
  const size_t kept = static_cast<size_t>(std::min(lanes, kScheduleLanesKept));
  THeats round;
  round.Heats.resize(lines.size());  // one heat per line after the first, then the spare
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    THeat& heat = round.Heats[i];
    heat.LaneCars.resize(kept);
    heat.Times.resize(kept);
    // Walk the line once instead of asking for each field anew. The line
    // reads as if a comma were appended when it does not end with one.
    const std::string_view line = lines[i + 1];
    const bool appended = line.empty() || line.back() != ',';
    size_t start = 0;
    for (size_t lane = 0; lane < kept; ++lane) {
      std::string_view field;
      size_t comma = start <= line.size() ? line.find(',', start) : std::string_view::npos;
      if (comma == std::string_view::npos && appended && start <= line.size())
        comma = line.size();
      if (comma != std::string_view::npos) {
        field = line.substr(start, comma - start);
        start = comma + 1;
      } else {
        start = line.size() + 1;
      }
      heat.LaneCars[lane] = TextToInteger(std::string(field)).value_or(1);
    }
  }
  return round;
}

std::optional<int32_t> FitScheduleToRace(THeats& round, int32_t laneCount, int32_t racerCount) {
  std::optional<int32_t> first;
  const size_t lanes = laneCount > 0 ? static_cast<size_t>(laneCount) : 0;
  for (int32_t h = 0; h < HeatCount(round); ++h) {
    THeat& heat = round.Heats[static_cast<size_t>(h)];
    heat.LaneCars.resize(lanes, 0);
    heat.Times.assign(lanes, Currency());
    for (int32_t& car : heat.LaneCars) {
      if (car < 0 || car > racerCount) {
        if (!first)
          first = car;
        car = 0;
      }
    }
  }
  return first;
}

std::string ScheduleRacerMessage(int32_t entry, int32_t racerCount) {
  return "Schedule names racer " + std::to_string(entry) + " but the race has " +
         std::to_string(racerCount) + " racers";
}

}  // namespace velmora
