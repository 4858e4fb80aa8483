// The heat history: every recording, discard and reinstatement of a heat,
// with its time and where its times came from, so that no result is ever
// lost and each one can be traced to the timer line or the typing it came
// from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "heat_corrections.h"
#include "notifier.h"
#include "race_random.h"
#include "race_types.h"

namespace velmora {

enum class HeatHistoryKind { Recorded, Discarded, Reinstated };

// "recorded", "discarded", "reinstated".
std::string HeatHistoryKindText(HeatHistoryKind kind);
std::optional<HeatHistoryKind> HeatHistoryKindFromText(const std::string& text);

// The source of times typed by hand.
inline constexpr const char* kTypedSource = "typed";

struct HeatHistoryEntry {
  std::string Time;  // local time "YYYY-MM-DD HH:MM:SS"
  HeatHistoryKind Kind = HeatHistoryKind::Recorded;
  int32_t Round = 0;  // 1-based, as the race numbered it then
  int32_t Heat = 0;
  TIntArray Cars;               // the heat's cars then, lane 1 first
  std::vector<Currency> Times;  // recorded, or taken back by a discard
  // The timer lines as received (line ends included), kTypedSource, or for
  // a discard empty; a reinstatement keeps the source of what it brings back.
  std::string Source;

  bool operator==(const HeatHistoryEntry&) const = default;
};

using HeatHistory = std::vector<HeatHistoryEntry>;

// The local time now as "YYYY-MM-DD HH:MM:SS".
std::string HistoryTimeNow();

// The entry of a recording of round `round` heat `heat`, from the heat as it
// is now (call it after the heat was recorded).
HeatHistoryEntry RecordedEntry(const RaceState& race, int32_t round, int32_t heat,
                               const std::string& source, const std::string& time);

// The entry of a discard: the cars and the times it took back.
HeatHistoryEntry DiscardedEntry(const DiscardOutcome& discard, int32_t round, int32_t heat,
                                const std::string& time);

// Indexes of the entries of one heat, oldest first.
std::vector<size_t> EntriesOfHeat(const HeatHistory& history, int32_t round, int32_t heat);

struct ReinstateOutcome {
  bool Reinstated = false;
  std::string Refusal;     // why nothing changed; empty when the user was told already
  HeatHistoryEntry Entry;  // the "reinstated" entry to keep, when reinstated
};

// Records the times of an earlier entry into its heat again (the heat on
// show stays). Refused when the heat is no longer in the race or holds other
// cars than it did then (a round appended again, a withdrawal, a late racer),
// and, told through `notifier`, when no time is above zero.
ReinstateOutcome ReinstateHeat(RaceState& race, const HeatHistoryEntry& chosen,
                               const std::string& time, RaceRandom& random, Notifier& notifier);

// One line: "TIME KIND round R heat H cars=C1,C2 times=T1,T2 source=TEXT",
// the source with line ends and other control characters escaped (\r, \n,
// \t, \\, \xHH) and "-" for an empty one.
std::string HistoryEntryLine(const HeatHistoryEntry& entry);

// "C1,C2,..." and "T1,T2,...".
std::string JoinCars(const TIntArray& cars);
std::string JoinTimes(const std::vector<Currency>& times);

// Backslash, tab, CR, LF as \\, \t, \r, \n and other control bytes as \xHH;
// bytes from 0x80 up stay.
std::string EscapeControls(const std::string& text);
// The inverse; nothing for a text that is no such escape.
std::optional<std::string> UnescapeControls(const std::string& text);

}  // namespace velmora
