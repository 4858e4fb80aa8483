/*
 * Reads one typed time per lane, using -1 to mark a text that does not read as a time, and either
 * returns the times or records them into the current heat through RecordHeatTimes.
 */
#include "manual_entry.h"

#include "currency.h"
#include "race_module.h"

namespace velmora {

// Stops at the first lane whose text does not read, and ignores texts beyond laneCount. For
// example, laneCount 2 with texts {"3.1"} gives nothing, because lane 2 has no text.
std::optional<std::vector<Currency>> ReadManualTimes(int32_t laneCount,
                                                     const std::vector<std::string>& texts) {
  if (laneCount < 1)
    return std::nullopt;
  const Currency invalid = Currency::FromWhole(-1);
  std::vector<Currency> times;
  for (int32_t lane = 0; lane < laneCount; ++lane) {
    const Currency t = static_cast<std::size_t>(lane) < texts.size()
                           ? TextToCurrency(texts[static_cast<std::size_t>(lane)], invalid)
                           : invalid;
    if (t == invalid)
      return std::nullopt;
    times.push_back(t);
  }
  return times;
}

bool EnterManualTimes(RaceState& race, const std::vector<std::string>& texts, RaceRandom& random,
                      Notifier& notifier) {
  if (race.LaneCount < 1)
    return false;
  // -1 is the mark of a text that does not read as a time.
  const Currency invalid = Currency::FromWhole(-1);
  std::vector<Currency> times;
  for (int lane = 0; lane < race.LaneCount; ++lane) {
    // A lane without a text is read as empty, which fails and is reported with nothing after the
    // prefix.
    const std::string text =
        static_cast<std::size_t>(lane) < texts.size() ? texts[lane] : std::string();
    Currency t = TextToCurrency(text, invalid);
    if (t == invalid) {
      notifier.Inform(kInvalidTimePrefix + text);
      return false;
    }
    times.push_back(t);
  }
  // True only when RecordHeatTimes answers kRecorded; any other outcome gives false.
  return RecordHeatTimes(race, times, race.CurrentHeat, random, notifier) ==
         RecordOutcome::kRecorded;
}

}  // namespace velmora
