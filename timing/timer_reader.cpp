/*
 * Turns a timer's lines into a recorded result for the heat on show. Line sends the first four
 * kinds through ParseTimerLine under the reader's own kind. It sends the later kinds through
 * Apply, which decodes each line with the reader's DecoderMemory and keeps every reported lane in
 * times_ until the heat is complete. Record and RecordWhatCame turn times_ into LaneTimes, with
 * unreported lanes as 0, and hand them to RecordTimerResult. StartHeat must run at each Start so
 * lanes of an earlier heat cannot leak into the next. TimesIfRecorded replays Apply on copies to
 * preview a line.
 */
#include "timer_reader.h"

#include <vector>

#include "race_module.h"
#include "timer_kinds.h"
#include "timer_line_outcome.h"

namespace velmora {
namespace {

constexpr int kMaxLanes = 8;

// The cars of the heat on show, or none when there is no such heat.
const TIntArray* HeatOnShow(const RaceState& race) {
  // Rounds and heats count from 1; any index outside them means there is no heat on show.
  if (race.CurrentRound < 1 || race.CurrentRound > static_cast<int32_t>(race.Rounds.size()))
    return nullptr;
  const auto& heats = race.Rounds[static_cast<std::size_t>(race.CurrentRound - 1)].Heats;
  if (race.CurrentHeat < 1 || race.CurrentHeat > static_cast<int32_t>(heats.size()))
    return nullptr;
  return &heats[static_cast<std::size_t>(race.CurrentHeat - 1)].LaneCars;
}

}  // namespace

TimerLineReader::TimerLineReader(TimerKind kind) : kind_(kind) {}

void TimerLineReader::SetKind(TimerKind kind) {
  kind_ = kind;
  // The old kind's cut line or pending lane would be misread by the new kind's decoder.
  memory_ = {};
  StartHeat();
}

void TimerLineReader::StartHeat() {
  times_ = {};
  ended_ = false;
  memory_ = {};
  last_ = {};
}

bool TimerLineReader::HasReports() const {
  for (const std::optional<Currency>& time : times_) {
    if (time)
      return true;
  }
  return false;
}

bool TimerLineReader::EveryLaneWithACarReported(const RaceState& race) const {
  const TIntArray* cars = HeatOnShow(race);
  // With cars {5, 0, 7, 2} in a four-lane race, index 1 holds car 0, so it has no car and never
  // needs to report.
  for (int lane = 0; lane < race.LaneCount && lane < kMaxLanes; ++lane) {
    // Without a heat on show every lane counts; recording then finds no heat.
    const bool hasCar = cars == nullptr || (static_cast<std::size_t>(lane) < cars->size() &&
                                            (*cars)[static_cast<std::size_t>(lane)] != 0);
    if (hasCar && !times_[static_cast<std::size_t>(lane)])
      return false;
  }
  return true;
}

TimerLineEffect TimerLineReader::Line(RaceState& race, const std::string& line, bool armed,
                                      RaceRandom& random, Notifier& notifier) {
  const TimerKindRow& row = TimerKindInfo(kind_);
  // Cleared first, so a line that returns early, such as a held echo half, leaves no reading of an
  // earlier line behind.
  last_ = {};
  if (row.Parse != nullptr) {
    std::string joined;
    if (joinEchoSplit_ && row.Commands.Echoes) {
      EchoSplitLine split = JoinEchoSplitLine(CleanTimerLine(line), memory_);
      if (split.Held)
        return TimerLineEffect::kNoResult;
      if (split.Joined)
        joined = split.Text + std::string(row.Terminator);
    }
    const std::string& text = joined.empty() ? line : joined;
    TimerLineEffect effect = TimerLineEffect::kIgnored;
    {
      // ParseTimerLine reads race.TimerKind; the reader's kind decides.
      const TimerKind own = race.TimerKind;
      race.TimerKind = kind_;
      effect = ParseTimerLine(race, text, armed, random, notifier);
      race.TimerKind = own;
    }
    if (row.Decode != nullptr) {
      // A throwaway memory only fills last_ with answers such as the gate or lane count, so it
      // cannot disturb memory_, which JoinEchoSplitLine relies on.
      DecoderMemory replies;
      last_ = row.Decode(CleanTimerLine(text), replies);
    }
    return effect;
  }
  const Applied applied = Apply(race, line, armed);
  if (applied.Record)
    return Record(race, random, notifier);
  return applied.Effect;
}

TimerLineReader::Applied TimerLineReader::Apply(RaceState& race, const std::string& line,
                                                bool armed) {
  const TimerKindRow& row = TimerKindInfo(kind_);
  if (row.Decode == nullptr || race.LaneCount < 1 || race.LaneCount > kMaxLanes)
    return {TimerLineEffect::kIgnored, false};
  race.LaneTimes.resize(static_cast<std::size_t>(race.LaneCount));
  // memory_ carries a cut line or pending lane across calls, and it changes even when this line
  // then records nothing.
  last_ = row.Decode(CleanTimerLine(line), memory_);
  if (!last_.IsResult())
    return {TimerLineEffect::kNoResult, false};
  bool ofThisRace = false;
  for (const LaneReport& report : last_.Lanes)
    ofThisRace = ofThisRace || (report.Lane >= 1 && report.Lane <= race.LaneCount);
  // An end mark closes a heat only when something came for it.
  if (!ofThisRace && !(last_.HeatEnd && HasReports()))
    return {TimerLineEffect::kNoResult, false};
  if (!armed)
    return {TimerLineEffect::kNotArmed, false};
  // A whole-heat line replaces everything collected before, so lanes it leaves out read as 0 in
  // CollectedTimes.
  if (last_.WholeHeat)
    times_ = {};
  for (const LaneReport& report : last_.Lanes) {
    // A lane the timer has beyond the race's lanes is ignored.
    if (report.Lane >= 1 && report.Lane <= race.LaneCount)
      times_[static_cast<std::size_t>(report.Lane - 1)] = report.Time;
  }
  if (last_.WholeHeat || EveryLaneWithACarReported(race))
    return {TimerLineEffect::kRecorded, true};
  // The end mark is remembered rather than recorded, so a last car arriving after it can still be
  // kept until RecordWhatCame ends the wait.
  if (last_.HeatEnd)
    ended_ = true;
  return {TimerLineEffect::kLaneReported, false};
}

std::vector<Currency> TimerLineReader::CollectedTimes(int32_t laneCount) const {
  std::vector<Currency> times(static_cast<std::size_t>(laneCount));
  // A lane never reported reads as 0, a non-finish.
  for (std::size_t lane = 0; lane < times.size() && lane < times_.size(); ++lane)
    times[lane] = times_[lane].value_or(Currency());
  return times;
}

std::optional<std::vector<Currency>> TimerLineReader::TimesIfRecorded(
    const RaceState& race, const std::string& line) const {
  if (TimerKindInfo(kind_).Parse != nullptr)
    return TimesALineWouldRecord(race, line);
  // The same steps on copies: the reader's lanes and memory, and of the race
  // only what the reading looks at (its lanes, the heat on show's cars).
  TimerLineReader copy = *this;
  // Only the fields Apply reads are copied. The heat's cars go into round 1, heat 1 so that
  // HeatOnShow finds them in the probe.
  RaceState probe;
  probe.LaneCount = race.LaneCount;
  probe.TimerKind = race.TimerKind;
  probe.LaneTimes = race.LaneTimes;
  if (const TIntArray* cars = HeatOnShow(race)) {
    probe.CurrentRound = 1;
    probe.CurrentHeat = 1;
    probe.Rounds.resize(1);
    probe.Rounds[0].Heats.resize(1);
    probe.Rounds[0].Heats[0].LaneCars = *cars;
  }
  // Armed is assumed, since the question is only what the line would record.
  if (!copy.Apply(probe, line, true).Record)
    return std::nullopt;
  return copy.CollectedTimes(race.LaneCount);
}

TimerLineEffect TimerLineReader::RecordWhatCame(RaceState& race, bool armed, RaceRandom& random,
                                                Notifier& notifier) {
  ended_ = false;
  // The first four kinds collect nothing in times_, so they never record here.
  if (TimerKindInfo(kind_).Decode == nullptr || TimerKindInfo(kind_).Parse != nullptr ||
      race.LaneCount < 1 || race.LaneCount > kMaxLanes || !HasReports()) {
    return TimerLineEffect::kNoResult;
  }
  if (!armed)
    return TimerLineEffect::kNotArmed;
  race.LaneTimes.resize(static_cast<std::size_t>(race.LaneCount));
  return Record(race, random, notifier);
}

TimerLineEffect TimerLineReader::Record(RaceState& race, RaceRandom& random, Notifier& notifier) {
  std::vector<Currency> times = CollectedTimes(race.LaneCount);
  // times stays a local vector, so whatever RecordTimerResult does to race.LaneTimes cannot change
  // the times it records.
  race.LaneTimes = times;
  // Whatever the outcome, the next lines start a new collection: a refused
  // heat stays armed for the timer's next result.
  times_ = {};
  ended_ = false;
  return RecordTimerResult(race, times, random, notifier);
}

}  // namespace velmora
