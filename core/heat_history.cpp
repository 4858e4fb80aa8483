/*
 * Builds, formats and replays the entries of the heat history. RecordedEntry and DiscardedEntry
 * take a heat's cars and times cut or padded to LaneCount. ReinstateHeat compares those cars with
 * the heat's present cars before recording the old times again through RecordHeatAt.
 * HistoryEntryLine writes an entry as one text line: cars and times are joined with commas, and
 * the source goes through EscapeControls so line ends in timer text cannot split the line.
 * UnescapeControls reverses that escape and rejects any sequence it would not have written.
 */
#include "heat_history.h"

#include <algorithm>
#include <ctime>

#include "hex_digits.h"

namespace velmora {

std::string HeatHistoryKindText(HeatHistoryKind kind) {
  switch (kind) {
    case HeatHistoryKind::Recorded:
      return "recorded";
    case HeatHistoryKind::Discarded:
      return "discarded";
    case HeatHistoryKind::Reinstated:
      return "reinstated";
  }
  // Reached only for a value outside the three named kinds.
  return "recorded";
}

// Parsing compares against the written words, so reading and writing cannot disagree. Any other
// text, upper case included, gives nothing.
std::optional<HeatHistoryKind> HeatHistoryKindFromText(const std::string& text) {
  for (HeatHistoryKind kind :
       {HeatHistoryKind::Recorded, HeatHistoryKind::Discarded, HeatHistoryKind::Reinstated}) {
    if (text == HeatHistoryKindText(kind))
      return kind;
  }
  return std::nullopt;
}

std::string HistoryTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's own struct, instead of a shared static one.
  localtime_r(&now, &local);
  char text[32];
  // strftime returns 0 when the text does not fit; this format gives 19 characters, well within
  // 32.
  const size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return std::string(text, n);
}

HeatHistoryEntry RecordedEntry(const RaceState& race, int32_t round, int32_t heat,
                               const std::string& source, const std::string& time) {
  HeatHistoryEntry entry;
  entry.Time = time;
  entry.Kind = HeatHistoryKind::Recorded;
  entry.Round = round;
  entry.Heat = heat;
  entry.Source = source;
  // For a heat that is not in the race, the entry keeps empty Cars and Times.
  if (MissingHeatText(race, round, heat).empty()) {
    const THeat& h =
        race.Rounds[static_cast<size_t>(round - 1)].Heats[static_cast<size_t>(heat - 1)];
    const size_t lanes = static_cast<size_t>(std::max(race.LaneCount, 0));
    entry.Cars = h.LaneCars;
    entry.Cars.resize(lanes);
    entry.Times = h.Times;
    entry.Times.resize(lanes);
  }
  return entry;
}

HeatHistoryEntry DiscardedEntry(const DiscardOutcome& discard, int32_t round, int32_t heat,
                                const std::string& time) {
  HeatHistoryEntry entry;
  entry.Time = time;
  entry.Kind = HeatHistoryKind::Discarded;
  entry.Round = round;
  entry.Heat = heat;
  entry.Cars = discard.Cars;
  entry.Times = discard.Times;
  return entry;
}

// A plain scan in history order, so the indexes come out ascending.
std::vector<size_t> EntriesOfHeat(const HeatHistory& history, int32_t round, int32_t heat) {
  std::vector<size_t> found;
  for (size_t i = 0; i < history.size(); ++i) {
    if (history[i].Round == round && history[i].Heat == heat)
      found.push_back(i);
  }
  return found;
}

ReinstateOutcome ReinstateHeat(RaceState& race, const HeatHistoryEntry& chosen,
                               const std::string& time, RaceRandom& random, Notifier& notifier) {
  ReinstateOutcome outcome;
  const std::string heatName =
      "round " + std::to_string(chosen.Round) + " heat " + std::to_string(chosen.Heat);
  if (!MissingHeatText(race, chosen.Round, chosen.Heat).empty()) {
    outcome.Refusal = "The result cannot be reinstated: " + heatName + " is no longer in the race.";
    return outcome;
  }
  const THeat& heat = race.Rounds[static_cast<size_t>(chosen.Round - 1)]
                          .Heats[static_cast<size_t>(chosen.Heat - 1)];
  // The heat's cars now are cut or padded to LaneCount, as the entry's were, so the two compare
  // lane by lane. A lane emptied by a withdrawal makes them differ.
  TIntArray cars = heat.LaneCars;
  cars.resize(static_cast<size_t>(std::max(race.LaneCount, 0)));
  // The time count must also equal the lane count, so RecordHeatAt gets one time per lane.
  if (cars != chosen.Cars || chosen.Times.size() != cars.size()) {
    outcome.Refusal = "The result cannot be reinstated: " + heatName +
                      " holds other cars than it did at " + chosen.Time + ".";
    return outcome;
  }
  // kNoHeat cannot come back here, since the heat was checked above. Any other refusal leaves
  // Refusal empty.
  if (RecordHeatAt(race, chosen.Round, chosen.Heat, chosen.Times, random, notifier) !=
      RecordOutcome::kRecorded) {
    return outcome;  // no time above zero: told by the recording
  }
  outcome.Reinstated = true;
  // The new entry keeps the chosen cars, times and source; only the kind and the time change.
  outcome.Entry = chosen;
  outcome.Entry.Kind = HeatHistoryKind::Reinstated;
  outcome.Entry.Time = time;
  return outcome;
}

// Cars {3,0,5} give "3,0,5"; an empty array gives "".
std::string JoinCars(const TIntArray& cars) {
  std::string text;
  for (size_t i = 0; i < cars.size(); ++i) {
    if (i > 0)
      text += ',';
    text += std::to_string(cars[i]);
  }
  return text;
}

std::string JoinTimes(const std::vector<Currency>& times) {
  std::string text;
  for (size_t i = 0; i < times.size(); ++i) {
    if (i > 0)
      text += ',';
    // Each time goes through CurrencyToText, so raw 34560 is written as "3.456".
    text += CurrencyToText(times[i]);
  }
  return text;
}

std::string EscapeControls(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Backslash is escaped too, so a literal backslash-n in a source is written as "\\n" and reads
    // back as those two characters, not a line feed.
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte == 0x7f) {
      out += "\\x";
      out += kLowerHexDigits[byte >> 4];
      out += kLowerHexDigits[byte & 0xf];
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::string> UnescapeControls(const std::string& text) {
  // Written in lower case only; an upper-case digit means a damaged line.
  auto hexValue = [](char c) { return c >= 'A' && c <= 'F' ? -1 : HexDigitValue(c); };
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash at the very end has nothing to escape and marks the text invalid.
    if (++i == text.size())
      return std::nullopt;
    switch (text[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 'x': {
        // Two digits must follow the 'x', so "\x1" at the end of the text is rejected.
        if (i + 2 >= text.size())
          return std::nullopt;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0)
          return std::nullopt;
        // "\x1b" gives 1*16+11 = 27.
        out += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      // Any other letter after a backslash is not a written escape.
      default:
        return std::nullopt;
    }
  }
  return out;
}

std::string HistoryEntryLine(const HeatHistoryEntry& entry) {
  // An empty source is written as "-". Every other source is escaped, so the line never contains a
  // raw line end.
  return entry.Time + " " + HeatHistoryKindText(entry.Kind) + " round " +
         std::to_string(entry.Round) + " heat " + std::to_string(entry.Heat) +
         " cars=" + JoinCars(entry.Cars) + " times=" + JoinTimes(entry.Times) +
         " source=" + (entry.Source.empty() ? std::string("-") : EscapeControls(entry.Source));
}

}  // namespace velmora
