#include "timer_protocols.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <vector>

#include "currency.h"
#include "race_module.h"
#include "timer_kinds.h"
#include "timer_reader.h"

namespace velmora {
namespace {

constexpr int kMaxLanes = 8;

// What a MicroWizard or SmartLine timer sends for a car that did not finish,
// as far as the five characters read: 9.999, or 9.9999 cut to five.
constexpr const char* kKeyedNonFinish = "9.999";

// The n characters at a 1-based position, fewer at the end of the line.
std::string Take(const std::string& line, std::size_t position, std::size_t n) {
  if (position < 1 || position > line.size())
    return {};
  return line.substr(position - 1, n);
}

bool StartsWith(const std::string& line, const char* prefix) {
  return line.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

std::string WithoutTerminator(const std::string& line) {
  if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) {
    return line.substr(0, line.size() - 2);
  }
  return line;
}

// A whole decimal number: optional sign, digits, nothing else; 0 otherwise.
int64_t WholeNumberOrZero(const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') {
    ++first;
    if (first != last && *first == '-')
      return 0;
  }
  int64_t value = 0;
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (first == last || ec != std::errc() || ptr != last)
    return 0;
  return value;
}

// The lane a digit names, or -1 when it is not a lane of this race.
int LaneIndexOfDigit(const std::string& line, std::size_t position, int laneCount) {
  if (position < 1 || position > line.size())
    return -1;
  char c = line[position - 1];
  if (c < '1' || c > '9')
    return -1;
  int lane = c - '0';
  return lane <= laneCount ? lane - 1 : -1;
}

Currency TimeOf(const std::string& text) {
  return TextToCurrency(text, Currency());
}

TimerLineEffect Record(RaceState& race, RaceRandom& random, Notifier& notifier) {
  // A copy: recording must not depend on the buffer it reads from.
  const std::vector<Currency> times = race.LaneTimes;
  return RecordTimerResult(race, times, random, notifier);
}

// A TheJudge "Lane" line of a car that did not finish ends with "DNF"
// after the timer's timeout time.
bool EndsWithDnf(const std::string& line) {
  std::size_t end = WithoutTerminator(line).size();
  while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t'))
    --end;
  return end >= 3 && line.compare(end - 3, 3, "DNF") == 0;
}

}  // namespace

// One line holds "A=" .. "F=" keys, each followed by a five-character time.
TimerLineEffect ParseKeyedLine(RaceState& race, const std::string& line, bool armed,
                               RaceRandom& random, Notifier& notifier) {
  const int lanes = race.LaneCount < 6 ? race.LaneCount : 6;
  std::array<std::size_t, 6> found{};
  bool anyKey = false;
  for (int l = 0; l < lanes; ++l) {
    const char key[3] = {static_cast<char>('A' + l), '=', '\0'};
    found[l] = line.find(key);
    anyKey = anyKey || found[l] != std::string::npos;
  }
  // Junk, an echo or a stray byte sequence is no result: recording it would
  // wipe the heat on show to zeros.
  if (!anyKey)
    return TimerLineEffect::kNoResult;
  if (!armed)
    return TimerLineEffect::kNotArmed;
  for (int l = 0; l < lanes; ++l) {
    // An absent key reads from position 2, as if it stood at position 0.
    std::size_t p = found[l] == std::string::npos ? 0 : found[l] + 1;
    const std::string text = Take(line, p + 2, 5);
    // The timers' own mark of a car that did not finish.
    race.LaneTimes[l] = text == kKeyedNonFinish ? Currency() : TimeOf(text);
  }
  return Record(race, random, notifier);
}

TimerLineEffect ParseJudgeLine(RaceState& race, const std::string& line, bool armed,
                               RaceRandom& random, Notifier& notifier) {
  if (StartsWith(line, "Number of Lanes")) {
    std::string rest = WithoutTerminator(line);
    int64_t reported = WholeNumberOrZero(rest.size() >= 18 ? rest.substr(17) : std::string());
    if (reported != race.LaneCount) {
      notifier.Inform(kTimerLaneCountMessage);
      return TimerLineEffect::kLaneCountMismatch;
    }
    return TimerLineEffect::kIgnored;
  }
  if (StartsWith(line, "Lane")) {
    int lane = LaneIndexOfDigit(line, 6, race.LaneCount);
    if (lane < 0)
      return TimerLineEffect::kIgnored;
    if (EndsWithDnf(line)) {
      race.LaneTimes[lane] = Currency();
      return TimerLineEffect::kLaneTimeSet;
    }
    std::size_t start = 6;  // 0-based index of position 7
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
      ++start;
    race.LaneTimes[lane] = TimeOf(start < line.size() ? line.substr(start, 6) : std::string());
    return TimerLineEffect::kLaneTimeSet;
  }
  if (StartsWith(line, "Race Over"))
    return armed ? Record(race, random, notifier) : TimerLineEffect::kNotArmed;
  return TimerLineEffect::kIgnored;
}

// Fixed fields of 11 characters: the lane digit, one character, a six-character time.
TimerLineEffect ParseFieldLine(RaceState& race, const std::string& line, bool armed,
                               RaceRandom& random, Notifier& notifier) {
  std::array<int, kMaxLanes> laneOfField{};
  bool anyLane = false;
  for (int i = 0; i < race.LaneCount; ++i) {
    laneOfField[i] = LaneIndexOfDigit(line, 1 + 11 * static_cast<std::size_t>(i), race.LaneCount);
    anyLane = anyLane || laneOfField[i] >= 0;
  }
  if (!anyLane)
    return TimerLineEffect::kNoResult;
  if (!armed)
    return TimerLineEffect::kNotArmed;
  for (int i = 0; i < race.LaneCount; ++i) {
    if (laneOfField[i] < 0)
      continue;
    std::size_t s = 1 + 11 * static_cast<std::size_t>(i);
    race.LaneTimes[laneOfField[i]] = TimeOf(Take(line, s + 2, 6));
  }
  return Record(race, random, notifier);
}

TimerLineEffect RecordTimerResult(RaceState& race, const std::vector<Currency>& times,
                                  RaceRandom& random, Notifier& notifier) {
  switch (RecordHeatTimes(race, times, race.CurrentHeat, random, notifier)) {
    case RecordOutcome::kRecorded:
      return TimerLineEffect::kRecorded;
    case RecordOutcome::kNoTimeAboveZero:
      return TimerLineEffect::kNoTimeAboveZero;
    case RecordOutcome::kNoHeat:
      break;
  }
  return TimerLineEffect::kNoHeat;
}

bool EndsTheWait(TimerLineEffect effect) {
  switch (effect) {
    case TimerLineEffect::kNoResult:
    case TimerLineEffect::kNotArmed:
    case TimerLineEffect::kNoTimeAboveZero:
    case TimerLineEffect::kLaneReported:
      return false;
    case TimerLineEffect::kIgnored:
    case TimerLineEffect::kLaneTimeSet:
    case TimerLineEffect::kRecorded:
    case TimerLineEffect::kNoHeat:
    case TimerLineEffect::kLaneCountMismatch:
      break;
  }
  return true;
}

TimerLineEffect ParseTimerLine(RaceState& race, const std::string& line, bool armed,
                               RaceRandom& random, Notifier& notifier) {
  if (race.LaneCount < 1 || race.LaneCount > kMaxLanes)
    return TimerLineEffect::kIgnored;
  race.LaneTimes.resize(static_cast<std::size_t>(race.LaneCount));
  const TimerKindRow& row = TimerKindInfo(race.TimerKind);
  if (row.Parse != nullptr)
    return row.Parse(race, line, armed, random, notifier);
  if (row.Decode == nullptr)
    return TimerLineEffect::kIgnored;
  TimerLineReader reader(race.TimerKind);
  return reader.Line(race, line, armed, random, notifier);
}

}  // namespace velmora
