// The lines each timer kind sends for one heat, as real timers of the kind
// print them, and the capture file the simulator replays.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "race_types.h"

namespace velmora::timersim {

// One heat's result: per lane the time in ten-thousandths of a second, or
// nothing for a lane whose car did not finish.
struct HeatResult {
  std::vector<std::optional<int64_t>> times;
};

// Plausible times between 2.5 and 4.5 seconds; about one lane in twenty does
// not finish.
HeatResult RandomHeat(int lanes, std::mt19937& random);

// A heat typed by the person running the simulator: one time in seconds per
// lane, separated by blanks ("3.1012 3.2 - 2.95"); "-" is a car that did not
// finish. Times are 0 to 99.9999 with at most four decimals. Returns false and
// sets `error` when the count or a time is wrong.
bool ParseTypedHeat(const std::string& text, int lanes, HeatResult& out, std::string& error);

// The bytes for one heat, every line ending with CR LF:
//  MicroWizard, SmartLine: "A=3.001! B=3.002\" ..." (a place character after
//    each time; "9.999" and no place for a car that did not finish);
//  TheJudge: "Lane N  T.TTTT" per lane ("Lane N  25.0000   DNF", the
//    timer's timeout time, for a car that did not finish), then "Race Over";
//  NewBold DTX000: 11-character fields "N T.TTTT   " in finishing order.
//  the later kinds: their start line, every car, their end line, as
//    WholeHeatText or CarText give them.
// With `announceLanes`, TheJudge first sends "Number of Lanes: N".
std::string HeatText(TimerKind kind, const HeatResult& heat, bool announceLanes);

// Whether a kind sends one car at a time (its lines in finishing order).
bool ReportsEachCar(TimerKind kind);
// The line a kind sends when the race starts ("B", "RACE"), and when the
// heat is over ("E", "FINISH", "!"); empty when it sends none.
std::string StartText(TimerKind kind);
std::string EndText(TimerKind kind);
// One car's line (place from 1) of a kind that reports each car; empty when
// the kind leaves a car that did not finish out.
std::string CarText(TimerKind kind, int lane, const std::optional<int64_t>& time, int place);
// The result of a kind that sends its heat at once, after the last car.
std::string WholeHeatText(TimerKind kind, const HeatResult& heat);

// The time of a lane as ParseTimerLine reads it back from what the timer
// shows: three decimals for the keyed kinds; a car that did not finish as 0
// (9.999 under the keyed kinds, DNF under TheJudge), or 9.9999 under NewBold.
int64_t ReportedTime(TimerKind kind, const std::optional<int64_t>& time);

// One line of a capture: wait `pause` seconds after the previous line, then
// send `bytes`.
struct CaptureLine {
  double pause = 0;
  std::string bytes;
};

// A capture file holds one line per line sent: "SECONDS<TAB>TEXT", or just
// TEXT for no pause. TEXT may use \r \n \t \\ and \xHH; CR LF is appended
// unless it already ends so. Empty lines and lines starting with '#' are
// skipped. Returns false and sets `error` on a malformed line.
bool ParseCapture(const std::vector<std::string>& lines, std::vector<CaptureLine>& out,
                  std::string& error);

}  // namespace velmora::timersim
