// What the lines of the timers beyond the first four kinds say, read without
// any race: lane times, the end of a heat, the start of a race, the gate and
// the timer's lane count. Each kind has one decoder; the timer table names
// it, and TimerLineReader applies what it reads to the race.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "currency.h"

namespace velmora {

// One lane's result; lanes count from 1 as the timer numbers them. A time
// of 0 is a car that did not finish.
struct LaneReport {
  int Lane = 0;
  Currency Time;
  bool operator==(const LaneReport&) const = default;
};

// What one line says.
struct TimerReading {
  std::vector<LaneReport> Lanes;
  // The line carries the whole heat: a lane it leaves out did not finish,
  // and the heat is over with it.
  bool WholeHeat = false;
  // The timer says the heat is over (lanes not reported did not finish).
  bool HeatEnd = false;
  // Slots of cars that did not finish without saying which lane (a NewBold
  // "0 0.0000").
  int UnnamedNonFinishers = 0;
  bool RaceStart = false;          // the gate opened
  std::optional<bool> GateClosed;  // an answer to the gate question
  bool GateUnknown = false;        // the timer cannot tell its gate
  std::optional<int> LaneCount;    // the timer's own lane count
  bool IsResult() const { return !Lanes.empty() || WholeHeat || HeatEnd; }
};

// What a decoder keeps between lines: the first part of a result line cut
// in two (by an echo spliced into it, or a pause on the wire), and a lane
// named on one line whose time follows on the next.
struct DecoderMemory {
  std::string Carry;
  int PendingLane = 0;
};

// Reads one line, its terminator and surrounding blanks already removed.
using TimerLineDecoder = TimerReading (*)(std::string_view text, DecoderMemory& memory);

// A line without its line end: carriage returns and line feeds at either
// end, and blanks at the end, removed; ESC sequences of a terminal
// ("ESC [ H") and characters below blank removed everywhere.
std::string CleanTimerLine(std::string_view line);

// A keyed result line ("A=2.832! B=...") that a command's echo may have cut:
// "A=1.6412! B=2.0090\" C=2.160LR", then "*", then "1# D=2.3088$ ...".
// The first part waits (Held) without its echo; an empty line or "*" in
// between changes nothing; the next line that does not start with a key is
// its rest (Joined, Text the whole line). Any other line comes back as it is.
struct EchoSplitLine {
  bool Held = false;
  bool Joined = false;
  std::string Text;
};
EchoSplitLine JoinEchoSplitLine(std::string_view text, DecoderMemory& memory);

// A time the timers print: digits, a point, digits ("2.8123", "18.5514").
// Nothing for any other text.
std::optional<Currency> ParseTimerTime(std::string_view text);

// The timers' non-finish forms of a time: every digit a nine, trailing
// zeros after them aside ("9.999", "9.9999", "99.9990"), or every digit a
// zero.
bool IsNonFinishTime(std::string_view text);

// "A=2.832! B=3.114\" C=0.000  D=9.999" (FastTrack P): one line, the whole
// heat, lanes A to H. All nines without a place mark, and zeros, did not
// finish. A line that an echo cut ("C=2.160LR", then "*", then "1# D=...")
// is joined again.
TimerReading DecodeLetterKeyedLine(std::string_view text, DecoderMemory& memory);

// "1=2.3456!" items (Champ with SRM firmware): one line, the whole heat,
// lanes 1 to 8.
TimerReading DecodeDigitKeyedLine(std::string_view text, DecoderMemory& memory);

// Derby Magic: "2=2.8765!" items, one car at a time as each finishes
// ("5=9.9999" without a mark did not finish); "B" is the start.
TimerReading DecodeDerbyMagicLine(std::string_view text, DecoderMemory& memory);

// PDT: "1 - 2.8123" one lane a line, lane order, after the race ("99.9990"
// did not finish); "B" start, "O" / "." the gate, "numl=4" the lanes.
TimerReading DecodePdtLine(std::string_view text, DecoderMemory& memory);

// Derby Timer: "1 1.3186" one lane a line, then "FINISH"; "RACE" starts,
// "U" / "D" the gate (up is closed), "READY 3 LANES".
TimerReading DecodeDerbyTimerLine(std::string_view text, DecoderMemory& memory);

// Bert Drake: "3 2.8820" one lane a line as each finishes ("5 0.0000" timed
// out), then "E"; "B" start, "Gc" / "Go" the gate.
TimerReading DecodeBertDrakeLine(std::string_view text, DecoderMemory& memory);

// JIT Racemaster: "First   Place Single Lane Number:    4    Time in
// Seconds:    4.3726", one car a line in finishing order.
TimerReading DecodeJitLine(std::string_view text, DecoderMemory& memory);

// SuperTimer II: "#3" names a lane, the next line its time in
// ten-thousandths ("20948"), "!" ends the heat; unreported lanes did not
// finish.
TimerReading DecodeSuperTimerLine(std::string_view text, DecoderMemory& memory);

// NewBold DT8000 / TURBO / DerbyStick: "4 3.0330  3 3.0743  2 3.1984"
// lane-time pairs in finishing order, one line the whole heat; "0 0.0000" is
// a car that did not finish. A line cut inside a pair waits for its rest.
TimerReading DecodeLaneTimePairs(std::string_view text, DecoderMemory& memory);

// The answers of a FastTrack K or Q (read as "MicroWizard") to the gate
// question: "RG1" or "1" closed, "RG0" or "0" open, "X" the option is
// missing.
TimerReading DecodeFastTrackReplies(std::string_view text, DecoderMemory& memory);

// The answers of a Champ with SmartLine firmware: "0" / "1" to "rs" (the
// start switch; 0 is a closed gate), a lane count 1 to 8 to "on".
TimerReading DecodeChampReplies(std::string_view text, DecoderMemory& memory);

}  // namespace velmora
