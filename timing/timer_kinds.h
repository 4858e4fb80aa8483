// The timer table: one row per kind of finish-line timer, in the order of
// the track setup page's timer list. Everything that differs between kinds
// is a field of the row, so a new kind is a new row and its line parser; the
// windows, velmora-cli and the timer simulator read their lists from here.
// The TimerType text a race stores stays with the race records (core).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "notifier.h"
#include "race_random.h"
#include "race_types.h"
#include "timer_protocols.h"

namespace velmora {

enum class SerialParity : uint8_t { None, Even, Odd };

// How the serial port is set up for a kind; no flow control for any.
struct SerialSettings {
  int32_t BaudRate = 9600;
  int32_t DataBits = 8;
  SerialParity Parity = SerialParity::None;
  int32_t StopBits = 1;
  bool operator==(const SerialSettings&) const = default;
};

// The settings of every timer kind so far, and of the main window's
// ComPort1 object that shows them.
inline constexpr SerialSettings kStandardTimerPort{};

// The text of a parity for people and for the ComPort1 object ("None").
std::string_view ParityName(SerialParity parity);

// Interprets one complete line (terminator included) for the race; see
// ParseTimerLine.
using TimerLineParser = TimerLineEffect (*)(RaceState& race, const std::string& line, bool armed,
                                            RaceRandom& random, Notifier& notifier);

// What a kind of timer is. Text fields are empty where the kind has no such
// thing (no start command, no identification).
struct TimerKindRow {
  TimerKind Kind;
  std::string_view ListName;  // the track setup page's list item
  std::string_view CliName;   // the --timer value of velmora-cli and velmora-timersim
  SerialSettings Port;
  std::string_view Terminator;    // ends every line the timer sends
  std::string_view StartCommand;  // sent right after the port opens at a Start
  TimerLineParser Parse;          // nullptr: every line is ignored
  // Asking the timer who it is, and the start of its answer.
  std::string_view Probe = {};
  std::string_view ProbeReply = {};
  // Commands that reset the timer, mask a lane, open the gate and force a
  // result.
  std::string_view ResetCommand = {};
  std::string_view MaskCommand = {};
  std::string_view GateCommand = {};
  std::string_view ForceCommand = {};
};

// Every row, in list order: row i is list item i.
std::span<const TimerKindRow> TimerKinds();

// The row of a kind; the "No Timer" row for a value outside the enumeration.
const TimerKindRow& TimerKindInfo(TimerKind kind);

// The kind of list item `item`; none outside the list (no item selected).
std::optional<TimerKind> TimerKindOfListItem(int item);
// The list item of a kind.
int TimerListItem(TimerKind kind);

// The list names, compared exactly.
std::optional<TimerKind> TimerKindFromListName(const std::string& name);
std::string TimerListName(TimerKind kind);
std::vector<std::string> TimerListNames();

// The command-line names, compared exactly.
std::optional<TimerKind> TimerKindFromCliName(const std::string& name);
std::vector<std::string> TimerCliNames();

// The bytes sent right after the port opens: "rg" + CR for SmartLine, nothing
// for the other kinds.
std::string TimerStartCommand(TimerKind kind);

}  // namespace velmora
