// What each timer line did, as the timer monitor and the heat history tell
// it, and which received lines make up a recorded result.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "race_types.h"
#include "timer_protocols.h"

namespace velmora {

struct TimerLineOutcome {
  TimerLineEffect Effect = TimerLineEffect::kIgnored;
  // The user declined to record an unusual result: nothing changed.
  bool Declined = false;
  // The heat on show when the line came (what a recording went into).
  int32_t Round = 0;
  int32_t Heat = 0;
};

// "recorded into round R heat H", "ignored: no heat started", "ignored: not
// a result", "refused: no time above zero", "lane count error", and for the
// other lines what they did.
std::string TimerLineOutcomeText(const TimerLineOutcome& outcome);

// The times `line` would record into the heat on show of a race waiting for
// a result, read as ParseTimerLine reads them but without changing anything;
// nothing for a line that would record nothing.
std::optional<std::vector<Currency>> TimesALineWouldRecord(const RaceState& race,
                                                           const std::string& line);

// The lines a recorded result came from: a timer that sends a result in one
// line gives that line; one that sends a line per lane and then "Race Over"
// gives all of them. Lines that changed nothing are not kept.
class ResultSource {
 public:
  // After each line was handled. Returns the lines of the result when this
  // line recorded one (then starts afresh), else nothing.
  std::string Add(const std::string& line, const TimerLineOutcome& outcome);
  // Forgets the lines kept (a new race, a port closed).
  void Clear() { lines_.clear(); }

 private:
  std::string lines_;
};

}  // namespace velmora
