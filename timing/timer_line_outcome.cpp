/*
 * Describes what a timer line did, dry-runs a line on a stripped copy of a race to read the times
 * it would record, and collects the received lines behind each recorded result. ResultSource::Add
 * must be called once per handled line, in arrival order, because it keeps lane lines until a
 * recording takes them or a refusal drops them.
 */
#include "timer_line_outcome.h"

#include "notifier.h"
#include "race_random.h"

namespace velmora {
namespace {

// Ignores every message and answers no to every question, so a dry run never prompts the user.
class QuietNotifier : public Notifier {
 public:
  void Inform(const std::string&) override {}
  bool Ask(const std::string&) override { return false; }
};

}  // namespace

std::optional<std::vector<Currency>> TimesALineWouldRecord(const RaceState& race,
                                                           const std::string& line) {
  // Only what the parsers read: a race without heats, so that a line that
  // would record stops at "no heat" with the lane times read.
  RaceState probe;
  probe.LaneCount = race.LaneCount;
  probe.TimerKind = race.TimerKind;
  probe.LaneTimes = race.LaneTimes;
  RaceRandom random;
  QuietNotifier quiet;
  // Any effect other than kNoHeat means the line never reached the recording step, so it would
  // record nothing.
  if (ParseTimerLine(probe, line, /*armed=*/true, random, quiet) != TimerLineEffect::kNoHeat)
    return std::nullopt;
  return probe.LaneTimes;
}

std::string TimerLineOutcomeText(const TimerLineOutcome& outcome) {
  if (outcome.Declined)
    return "refused: unusual result not recorded";
  switch (outcome.Effect) {
    case TimerLineEffect::kRecorded:
      return "recorded into round " + std::to_string(outcome.Round) + " heat " +
             std::to_string(outcome.Heat);
    case TimerLineEffect::kNotArmed:
      return "ignored: no heat started";
    case TimerLineEffect::kNoResult:
    case TimerLineEffect::kIgnored:
      return "ignored: not a result";
    case TimerLineEffect::kNoTimeAboveZero:
      return "refused: no time above zero";
    case TimerLineEffect::kLaneCountMismatch:
      return "lane count error";
    case TimerLineEffect::kLaneTimeSet:
    case TimerLineEffect::kLaneReported:
      return "lane time kept for the result";
    case TimerLineEffect::kNoHeat:
      return "ignored: no heat on show";
  }
  // Reached only for a value outside the cases listed above.
  return "ignored: not a result";
}

std::string ResultSource::Add(const std::string& line, const TimerLineOutcome& outcome) {
  if (outcome.Declined) {
    // A declined result drops any lane lines kept for it, so the next result starts empty.
    lines_.clear();
    return {};
  }
  switch (outcome.Effect) {
    case TimerLineEffect::kLaneTimeSet:
    case TimerLineEffect::kLaneReported:
      lines_ += line;
      return {};
    case TimerLineEffect::kRecorded: {
      // Example: lane lines "1 2.832" and "2 3.104" followed by "Race Over" give all three lines
      // joined in arrival order.
      std::string source = std::move(lines_) + line;
      lines_.clear();
      return source;
    }
    case TimerLineEffect::kNoTimeAboveZero:
    case TimerLineEffect::kNotArmed:
    case TimerLineEffect::kNoHeat:
    case TimerLineEffect::kLaneCountMismatch:
      // A result that was not taken: its lane lines belong to nothing.
      lines_.clear();
      return {};
    case TimerLineEffect::kNoResult:
    case TimerLineEffect::kIgnored:
      // These lines are not kept, but lane lines already kept stay for the result still to come.
      break;
  }
  return {};
}

}  // namespace velmora
