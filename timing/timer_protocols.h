// What the supported finish-line timers send, and how each line becomes lane
// times recorded for the heat on show.
#pragma once

#include <string>
#include <vector>

#include "notifier.h"
#include "race_random.h"
#include "race_types.h"

namespace velmora {

// The message shown when a TheJudge timer reports another lane count.
inline constexpr const char* kTimerLaneCountMessage =
    "Error: Timer does not match indicated Lane Count";

// What one line did to the race.
enum class TimerLineEffect {
  kIgnored,            // nothing changed except the size of LaneTimes
  kLaneTimeSet,        // a TheJudge "Lane" line stored one lane's time
  kRecorded,           // the heat on show was recorded from LaneTimes
  kNoHeat,             // the line asked to record, but there is no heat on show
  kLaneCountMismatch,  // a TheJudge "Number of Lanes" line disagreed; the user was told
  kNoResult,           // a line with no lane of a result in it: nothing changed
  kNotArmed,           // a result while no Start waits for one: nothing changed
  kNoTimeAboveZero,    // a result without a finish: not recorded, the user was told
  kLaneReported,       // one car's time of a heat not complete yet was kept (later kinds)
};

// False for the lines that changed nothing the race controller answers to:
// a line with no result, a result while no Start waits for one, a result
// without any time above zero, and one car's time of a heat still running. Every other line ends
// the wait for the timer (TimerRunning, the buttons, the progression countdown), as a timer line
// always has.
bool EndsTheWait(TimerLineEffect effect);

// Records `times` into the heat on show, as every timer's result does, and
// tells what that did: recorded, no heat on show, or no time above zero.
TimerLineEffect RecordTimerResult(RaceState& race, const std::vector<Currency>& times,
                                  RaceRandom& random, Notifier& notifier);

// Interprets one line as delivered by the serial link (ending with "\r\n")
// with the parser of race.TimerKind's row of the timer table. LaneTimes is resized to LaneCount
// first and keeps its earlier values. A race whose LaneCount is not 1 to 8 (no race loaded) ignores
// every line.
//
// `armed` is whether a Start waits for its result: a line that would record
// records only when armed, and otherwise changes nothing (TheJudge "Lane"
// lines still set LaneTimes). A MicroWizard or SmartLine line without any
// key of the lanes read, or a NewBold line without a field whose lane digit
// is a lane of the race, holds no result and changes nothing. A time the
// timer gives for a car that did not finish (all nines under MicroWizard
// and SmartLine, a "Lane" line ending in DNF under TheJudge) reads as 0.
//
// The kinds beyond the first four are read by their row's decoder through a
// TimerLineReader made for this line alone: a line that holds the whole heat
// records it; one car's line only reports its lane (kLaneReported), as
// their heats are collected by the reader that a Start keeps.
TimerLineEffect ParseTimerLine(RaceState& race, const std::string& line, bool armed,
                               RaceRandom& random, Notifier& notifier);

// The parsers of the timer table's rows (timer_kinds.h), each for one line
// format; ParseTimerLine has resized LaneTimes before calling them.
// "A=" .. "F=" keys, each followed by a five-character time (MicroWizard,
// SmartLine).
TimerLineEffect ParseKeyedLine(RaceState& race, const std::string& line, bool armed,
                               RaceRandom& random, Notifier& notifier);
// "Number of Lanes", "Lane" and "Race Over" lines (TheJudge).
TimerLineEffect ParseJudgeLine(RaceState& race, const std::string& line, bool armed,
                               RaceRandom& random, Notifier& notifier);
// Fixed fields of 11 characters, a lane digit and a time (NewBold DTX000).
TimerLineEffect ParseFieldLine(RaceState& race, const std::string& line, bool armed,
                               RaceRandom& random, Notifier& notifier);

}  // namespace velmora
