// Collects a heat from a timer's lines: the first four kinds through their
// parsers (ParseTimerLine, unchanged), the later kinds through their row's
// decoder, whose lines may give one car at a time and end the heat with a
// mark of their own.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "currency.h"
#include "notifier.h"
#include "race_random.h"
#include "race_types.h"
#include "timer_lines.h"
#include "timer_protocols.h"

namespace velmora {

class TimerLineReader {
 public:
  explicit TimerLineReader(TimerKind kind = TimerKind::NoTimer);

  TimerKind Kind() const { return kind_; }
  // Reads the lines of another kind from now on; forgets everything.
  void SetKind(TimerKind kind);

  // Whether a first-four kind whose commands are echoed (FastTrack K/Q read
  // as "MicroWizard") has its result lines that an echo cut joined again
  // before they are parsed; only while Velmora sends it commands, so that
  // the kind reads its lines exactly as before otherwise.
  void SetJoinEchoSplitLines(bool join) { joinEchoSplit_ = join; }

  // A new Start: the lanes reported for an earlier heat, a line cut in two
  // and an end mark waiting for late lanes are forgotten.
  void StartHeat();

  // One line as the link delivers it (terminator included).
  //
  // The first four kinds: ParseTimerLine. The later kinds: a lane beyond the
  // race's lanes is ignored, and a line with no lane of the race changes
  // nothing (kNoResult); while not armed a result changes nothing
  // (kNotArmed). A line with the whole heat records it, lanes it leaves out
  // as non-finishes (time 0). One car's line keeps its lane (kLaneReported)
  // until every lane with a car in the heat on show has reported, or the
  // timer's end mark came: then the heat records. An end mark while lanes
  // with cars have not reported waits for them (AwaitingLateLanes): the
  // timer's last car may follow its end mark; RecordWhatCame ends the wait.
  TimerLineEffect Line(RaceState& race, const std::string& line, bool armed, RaceRandom& random,
                       Notifier& notifier);

  // The times `line` would record into the heat on show, read as Line reads
  // it after the lines before, but without changing anything (the reader
  // nor the race); nothing when it would record nothing. The first four
  // kinds: as ParseTimerLine reads the line alone.
  std::optional<std::vector<Currency>> TimesIfRecorded(const RaceState& race,
                                                       const std::string& line) const;

  // What the last line said (the gate, the start, the lane count), for the
  // timer's control; empty for the first four kinds unless their row reads
  // the answers to commands.
  const TimerReading& LastReading() const { return last_; }

  // The timer ended the heat and a lane with a car has not reported yet.
  bool AwaitingLateLanes() const { return ended_; }
  // Some lane of the race has reported since the heat started.
  bool HasReports() const;

  // Records the lanes that reported, every other lane as a non-finish: the
  // end of the wait for late lanes, a heat the timer never finished, or the
  // end of the lines given to velmora-cli. kNoResult when no lane of the
  // race reported (nothing changes), kNotArmed when not armed.
  TimerLineEffect RecordWhatCame(RaceState& race, bool armed, RaceRandom& random,
                                 Notifier& notifier);

 private:
  // A later kind's line: its lanes kept, and whether the heat is complete.
  struct Applied {
    TimerLineEffect Effect;
    bool Record;
  };
  Applied Apply(RaceState& race, const std::string& line, bool armed);
  std::vector<Currency> CollectedTimes(int32_t laneCount) const;
  TimerLineEffect Record(RaceState& race, RaceRandom& random, Notifier& notifier);
  bool EveryLaneWithACarReported(const RaceState& race) const;

  TimerKind kind_;
  std::array<std::optional<Currency>, 8> times_{};
  DecoderMemory memory_;
  TimerReading last_;
  bool ended_ = false;
  bool joinEchoSplit_ = false;
};

}  // namespace velmora
