#include "timer_lines.h"

#include <array>
#include <cctype>

#include "currency.h"

namespace velmora {
namespace {

constexpr int kMaxTimerLanes = 8;
// The longest first part of a cut result line kept for its rest.
constexpr std::size_t kMaxCarry = 160;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsUpper(char c) {
  return c >= 'A' && c <= 'Z';
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back()))
    text.remove_suffix(1);
  return text;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Splits at runs of blanks.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && IsBlank(text[at]))
      ++at;
    std::size_t end = at;
    while (end < text.size() && !IsBlank(text[end]))
      ++end;
    if (end > at)
      words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// The length of the time at the start of `text` ("2.832" of "2.832!"), 0
// when it does not start with one.
std::size_t TimeLength(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && IsDigit(text[at]))
    ++at;
  if (at == 0 || at >= text.size() || text[at] != '.')
    return 0;
  std::size_t point = at++;
  while (at < text.size() && IsDigit(text[at]))
    ++at;
  return at > point + 1 ? at : 0;
}

// A time, or the time 0 when it is one of the non-finish forms; `marked`
// says whether the timer gave it a place, which makes all nines a real time.
std::optional<Currency> ResultTime(std::string_view text, bool marked) {
  std::optional<Currency> time = ParseTimerTime(text);
  if (!time)
    return std::nullopt;
  if (!marked && IsNonFinishTime(text))
    return Currency();
  return time;
}

bool IsPlaceMark(char c) {
  // '!' .. '/' and ':' .. '@' as the timers use them; letters for a
  // SmartLine-style timer set to letters.
  return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= 'a' && c <= 'h');
}

// "K=TIME[MARK]" items, the key from `firstKey` on; every item must read.
bool ReadKeyedItems(std::string_view text, char firstKey, std::vector<LaneReport>& out) {
  for (std::string_view word : Words(text)) {
    if (word.size() < 3 || word[1] != '=')
      return false;
    const int lane = word[0] - firstKey + 1;
    if (lane < 1 || lane > kMaxTimerLanes)
      return false;
    std::string_view value = word.substr(2);
    const std::size_t length = TimeLength(value);
    if (length == 0 || value.size() > length + 1)
      return false;
    const bool marked = value.size() == length + 1;
    if (marked && !IsPlaceMark(value.back()))
      return false;
    std::optional<Currency> time = ResultTime(value.substr(0, length), marked);
    if (!time)
      return false;
    out.push_back({lane, *time});
  }
  return !out.empty();
}

std::string_view WithoutResetMarks(std::string_view text) {
  // The reset switch's "@" (and a ">" prompt) may come glued to a line.
  while (!text.empty() && (text.front() == '@' || text.front() == '>'))
    text.remove_prefix(1);
  return TrimBlanks(text);
}

// A whole-heat keyed line, rejoined when an echo had cut it.
TimerReading KeyedWholeLine(std::string_view text, DecoderMemory& memory, char firstKey) {
  TimerReading reading;
  EchoSplitLine line = JoinEchoSplitLine(WithoutResetMarks(text), memory);
  if (line.Held || line.Text.size() < 2 || line.Text[1] != '=')
    return reading;
  if (ReadKeyedItems(line.Text, firstKey, reading.Lanes))
    reading.WholeHeat = true;
  else
    reading.Lanes.clear();
  return reading;
}

// "N TIME" with one digit lane.
std::optional<LaneReport> LaneAndTime(std::string_view lane, std::string_view time, bool marked) {
  if (lane.size() != 1 || !IsDigit(lane[0]))
    return std::nullopt;
  std::optional<Currency> value = ResultTime(time, marked);
  if (!value)
    return std::nullopt;
  return LaneReport{lane[0] - '0', *value};
}

// "N TIME": a whole line of one lane.
std::optional<LaneReport> LaneLine(std::string_view text) {
  std::vector<std::string_view> words = Words(text);
  if (words.size() != 2)
    return std::nullopt;
  std::optional<LaneReport> report = LaneAndTime(words[0], words[1], false);
  if (!report || report->Lane < 1)
    return std::nullopt;
  return report;
}

std::optional<int> NumberAfter(std::string_view text, std::string_view prefix) {
  if (!StartsWith(text, prefix))
    return std::nullopt;
  std::string_view rest = TrimBlanks(text.substr(prefix.size()));
  if (rest.empty() || rest.size() > 2)
    return std::nullopt;
  int value = 0;
  for (char c : rest) {
    if (!IsDigit(c))
      return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

EchoSplitLine JoinEchoSplitLine(std::string_view text, DecoderMemory& memory) {
  EchoSplitLine out;
  const bool startsWithKey = text.size() >= 2 && text[1] == '=';
  if (!memory.Carry.empty() && !startsWithKey) {
    // An acknowledgement between the two parts changes nothing.
    if (text.empty() || text == "*") {
      out.Held = true;
      return out;
    }
    out.Text = memory.Carry + std::string(text);
    out.Joined = true;
    memory.Carry.clear();
    return out;
  }
  memory.Carry.clear();
  out.Text = std::string(text);
  if (!startsWithKey)
    return out;
  // A command's echo right after the digits of a time: the rest of the line
  // comes after the echo's own lines.
  std::size_t end = out.Text.size();
  while (end > 0 && IsUpper(out.Text[end - 1]))
    --end;
  if (end < out.Text.size() && end > 0 && IsDigit(out.Text[end - 1]) &&
      out.Text.size() - end <= 3 && end <= kMaxCarry) {
    memory.Carry = out.Text.substr(0, end);
    out.Held = true;
    out.Text.clear();
  }
  return out;
}

std::string CleanTimerLine(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\x1b') {
      // ESC [ digits/; letter, or ESC and one character.
      if (i + 1 < line.size() && line[i + 1] == '[') {
        i += 2;
        while (i < line.size() && (IsDigit(line[i]) || line[i] == ';'))
          ++i;
      } else {
        ++i;
      }
      continue;
    }
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
      continue;
    out += c;
  }
  return std::string(TrimBlanks(out));
}

std::optional<Currency> ParseTimerTime(std::string_view text) {
  const std::size_t length = TimeLength(text);
  if (length == 0 || length != text.size())
    return std::nullopt;
  const std::size_t point = text.find('.');
  if (point > 6)
    return std::nullopt;  // no timer runs a million seconds
  int64_t raw = 0;
  for (std::size_t i = 0; i < point; ++i)
    raw = raw * 10 + (text[i] - '0');
  int64_t fraction = 0;
  int digits = 0;
  for (std::size_t i = point + 1; i < text.size() && digits < 4; ++i, ++digits)
    fraction = fraction * 10 + (text[i] - '0');
  for (; digits < 4; ++digits)
    fraction *= 10;
  // Digits beyond the fourth decimal are cut, as the race's times hold four.
  return Currency::FromRaw(raw * Currency::kScale + fraction);
}

bool IsNonFinishTime(std::string_view text) {
  if (TimeLength(text) != text.size() || text.empty())
    return false;
  std::string digits;
  for (char c : text) {
    if (c != '.')
      digits += c;
  }
  if (digits.find_first_not_of('0') == std::string::npos)
    return true;
  // Trailing zeros of the fraction are printing width ("99.9990").
  std::size_t end = digits.size();
  const std::size_t point = text.find('.');
  while (end > point && digits[end - 1] == '0')
    --end;
  return end > 0 && digits.find_first_not_of('9') >= end;
}

TimerReading DecodeLetterKeyedLine(std::string_view text, DecoderMemory& memory) {
  return KeyedWholeLine(text, memory, 'A');
}

TimerReading DecodeDigitKeyedLine(std::string_view text, DecoderMemory& memory) {
  memory.Carry.clear();
  TimerReading reading;
  if (ReadKeyedItems(TrimBlanks(text), '1', reading.Lanes))
    reading.WholeHeat = true;
  else
    reading.Lanes.clear();
  return reading;
}

TimerReading DecodeDerbyMagicLine(std::string_view text, DecoderMemory&) {
  TimerReading reading;
  text = TrimBlanks(text);
  if (text == "B") {
    reading.RaceStart = true;
    return reading;
  }
  if (!ReadKeyedItems(text, '1', reading.Lanes))
    reading.Lanes.clear();
  return reading;
}

TimerReading DecodePdtLine(std::string_view text, DecoderMemory&) {
  TimerReading reading;
  text = TrimBlanks(text);
  if (text == "B") {
    reading.RaceStart = true;
  } else if (text == "O") {
    reading.GateClosed = false;
  } else if (text == "." || text == "K") {
    // "." answers a closed gate; "K" is a reset, done only with it closed.
    reading.GateClosed = true;
  } else if (std::optional<int> lanes = NumberAfter(text, "numl=")) {
    reading.LaneCount = *lanes;
  } else {
    std::vector<std::string_view> words = Words(text);
    if (words.size() == 3 && words[1] == "-") {
      if (std::optional<LaneReport> report = LaneAndTime(words[0], words[2], false);
          report && report->Lane >= 1) {
        reading.Lanes.push_back(*report);
      }
    }
  }
  return reading;
}

TimerReading DecodeDerbyTimerLine(std::string_view text, DecoderMemory&) {
  TimerReading reading;
  text = TrimBlanks(text);
  if (text == "RACE") {
    reading.RaceStart = true;
  } else if (text == "FINISH") {
    reading.HeatEnd = true;
  } else if (text == "U") {
    reading.GateClosed = true;
  } else if (text == "D") {
    reading.GateClosed = false;
  } else if (StartsWith(text, "READY ") && text.size() > 6 && IsDigit(text[6])) {
    reading.LaneCount = text[6] - '0';
  } else if (std::optional<LaneReport> report = LaneLine(text)) {
    reading.Lanes.push_back(*report);
  }
  return reading;
}

TimerReading DecodeBertDrakeLine(std::string_view text, DecoderMemory&) {
  TimerReading reading;
  text = TrimBlanks(text);
  if (text == "B") {
    reading.RaceStart = true;
  } else if (text == "E") {
    reading.HeatEnd = true;
  } else if (text == "Gc") {
    reading.GateClosed = true;
  } else if (text == "Go") {
    reading.GateClosed = false;
  } else if (std::optional<LaneReport> report = LaneLine(text)) {
    reading.Lanes.push_back(*report);
  }
  return reading;
}

TimerReading DecodeJitLine(std::string_view text, DecoderMemory&) {
  TimerReading reading;
  constexpr std::string_view kLane = "Lane Number:";
  constexpr std::string_view kTime = "Time in Seconds:";
  const std::size_t lane = text.find(kLane);
  const std::size_t time = text.find(kTime);
  if (lane == std::string_view::npos || time == std::string_view::npos || time < lane)
    return reading;
  std::string_view laneText =
      TrimBlanks(text.substr(lane + kLane.size(), time - lane - kLane.size()));
  std::string_view timeText = TrimBlanks(text.substr(time + kTime.size()));
  if (laneText.size() != 1 || !IsDigit(laneText[0]) || laneText[0] == '0')
    return reading;
  if (std::optional<Currency> value = ResultTime(timeText, false))
    reading.Lanes.push_back({laneText[0] - '0', *value});
  return reading;
}

TimerReading DecodeSuperTimerLine(std::string_view text, DecoderMemory& memory) {
  TimerReading reading;
  text = TrimBlanks(text);
  if (text == "!") {
    memory.PendingLane = 0;
    reading.HeatEnd = true;
    return reading;
  }
  if (text.size() == 2 && text[0] == '#' && text[1] >= '1' && text[1] <= '8') {
    memory.PendingLane = text[1] - '0';
    return reading;
  }
  if (memory.PendingLane != 0 && !text.empty() && text.size() <= 7 &&
      text.find_first_not_of("0123456789") == std::string_view::npos) {
    int64_t raw = 0;
    for (char c : text)
      raw = raw * 10 + (c - '0');
    // Ten-thousandths of a second, as the race keeps its times.
    reading.Lanes.push_back({memory.PendingLane, Currency::FromRaw(raw)});
  }
  memory.PendingLane = 0;
  return reading;
}

TimerReading DecodeLaneTimePairs(std::string_view text, DecoderMemory& memory) {
  TimerReading reading;
  std::string line = memory.Carry + std::string(text);
  memory.Carry.clear();
  std::vector<std::string_view> words = Words(line);
  if (words.empty())
    return reading;
  // A line cut inside its last pair ends with a lane alone, or with the
  // first digits of a time (every time has four decimals).
  const bool laneAlone = words.size() % 2 != 0;
  const std::string_view last = words.back();
  std::size_t digits = 0;
  while (digits < last.size() && IsDigit(last[digits]))
    ++digits;
  const std::size_t point = last.find('.');
  const bool cutTime =
      !laneAlone && digits > 0 &&
      (digits == last.size() ||
       (point == digits && last.size() - point - 1 < 4 &&
        last.substr(point + 1).find_first_not_of("0123456789") == std::string_view::npos));
  const std::size_t pairs = laneAlone || cutTime ? (words.size() - 1) / 2 : words.size() / 2;
  std::vector<LaneReport> lanes;
  int unnamed = 0;
  for (std::size_t i = 0; i < pairs; ++i) {
    std::optional<LaneReport> report = LaneAndTime(words[2 * i], words[2 * i + 1], false);
    if (!report)
      return reading;  // not a result line ("TURBO  NewBold Products")
    if (report->Lane == 0)
      ++unnamed;
    else
      lanes.push_back(*report);
  }
  if (laneAlone || cutTime) {
    if (laneAlone && (last.size() != 1 || !IsDigit(last[0])))
      return reading;
    // The rest follows; a lane alone needs the blank the cut took. A line
    // of a few pairs at most: anything longer is no result held up.
    if (line.size() <= kMaxCarry)
      memory.Carry = laneAlone ? line + " " : line;
    return reading;
  }
  reading.Lanes = std::move(lanes);
  reading.UnnamedNonFinishers = unnamed;
  reading.WholeHeat = true;
  return reading;
}

TimerReading DecodeFastTrackReplies(std::string_view text, DecoderMemory&) {
  TimerReading reading;
  text = TrimBlanks(text);
  if (text == "RG1" || text == "1")
    reading.GateClosed = true;
  else if (text == "RG0" || text == "0")
    reading.GateClosed = false;
  else if (text == "X")
    reading.GateUnknown = true;
  return reading;
}

TimerReading DecodeChampReplies(std::string_view text, DecoderMemory&) {
  TimerReading reading;
  text = TrimBlanks(text);
  if (text.size() != 1 || !IsDigit(text[0]))
    return reading;
  if (text[0] == '0' || text[0] == '1')
    reading.GateClosed = text[0] == '0';
  if (text[0] >= '1' && text[0] <= '8')
    reading.LaneCount = text[0] - '0';
  return reading;
}

}  // namespace velmora
