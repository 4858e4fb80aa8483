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
#include "timer_lines.h"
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

// The settings of the first four timer kinds and most others (9600 8N1),
// and of the main window's ComPort1 object that shows them.
inline constexpr SerialSettings kStandardTimerPort{};

// The text of a parity for people and for the ComPort1 object ("None").
std::string_view ParityName(SerialParity parity);

// Interprets one complete line (terminator included) for the race; see
// ParseTimerLine.
using TimerLineParser = TimerLineEffect (*)(RaceState& race, const std::string& line, bool armed,
                                            RaceRandom& random, Notifier& notifier);

// How a kind masks the lanes that have no car in a heat.
enum class LaneMaskStyle : uint8_t {
  None,
  // One command a lane: MaskPrefix, the lane's character (MaskFirstLane for
  // lane 1), MaskSuffix; UnmaskAll first.
  EachLane,
  // One command for the heat: MaskPrefix, the character 0x40 plus a bit for
  // every lane with a car (lane 1 the lowest), MaskSuffix.
  LanesInUse,
};

// What Velmora may send a kind of timer, and what the timer answers. Text
// fields are empty where the timer has no such command; every command is
// sent with LineEnd appended.
struct TimerCommandSet {
  std::string_view LineEnd{};
  // Sent as it is when the port opens; then SettleMs pass before the probe
  // (a timer that restarts when the port opens needs them too).
  std::string_view PreProbe{};
  int32_t SettleMs = 0;
  // Asking the timer who it is: a reply line holding ProbeReply, within
  // ReplyMs, identifies the kind.
  std::string_view Probe{};
  std::string_view ProbeReply{};
  int32_t ReplyMs = 500;
  std::string_view Setup{};           // sent once after identifying
  std::string_view LaneCountQuery{};  // asked once after identifying
  std::string_view UnmaskAll{};
  LaneMaskStyle Mask = LaneMaskStyle::None;
  char MaskFirstLane = '1';
  std::string_view MaskPrefix{};
  std::string_view MaskSuffix{};
  int32_t MaskLanes = 8;  // the most lanes the command can name
  std::string_view Reset{};
  bool ResetNeedsClosedGate = false;
  std::string_view GateQuery{};
  std::string_view Release{};  // drops the start gate through the timer's solenoid
  std::string_view Arm{};      // sent last, after the release (SmartLine's "rg")
  std::string_view Force{};    // makes the timer send its results now
  // Each command comes back as a line of its own ("*" after it), and may
  // land inside a result line.
  bool Echoes = false;
  // Whether there is anything to control: a timer that only answers its
  // probe (TheJudge) is left alone.
  bool Accepts() const {
    return !Setup.empty() || Mask != LaneMaskStyle::None || !Reset.empty() || !GateQuery.empty() ||
           !Release.empty() || !Arm.empty() || !Force.empty();
  }
};

// What a kind of timer is. Text fields are empty where the kind has no such
// thing (no start command, no identification).
struct TimerKindRow {
  TimerKind Kind = TimerKind::NoTimer;
  std::string_view ListName{};  // the track setup page's list item
  std::string_view CliName{};   // the --timer value of velmora-cli and velmora-timersim
  SerialSettings Port{};
  std::string_view Terminator{};    // ends every line the timer sends
  std::string_view StartCommand{};  // sent right after the port opens at a Start
  // The first four kinds' line formats: a stateless parser. The others: a
  // decoder that TimerLineReader applies; for the first four it reads only
  // the answers to commands (the gate) when the timer is controlled.
  TimerLineParser Parse = nullptr;
  TimerLineDecoder Decode = nullptr;
  // A line that has not ended after this much silence is taken as complete
  // (timers that end some answers with no line end); 0: lines end only with
  // the terminator.
  int32_t SilenceEndsLineMs = 0;
  TimerCommandSet Commands{};
  // The first four kinds are controlled only when the operator asks for it;
  // the others always.
  bool ControlledByDefault = false;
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

// Whether a line holds a probe's reply pattern, letter case aside; '*' in the
// pattern stands for any text ("READY * LANES"). An empty pattern matches
// nothing.
bool ProbeReplyMatches(std::string_view line, std::string_view pattern);

// The model a timer named when it answered the probe of `kind` ("FastTrack
// K3" from "K3 Version 1.05A ..."), from its reply lines; the kind's list
// name when the reply names no model.
std::string AnsweringModelName(TimerKind kind, const std::vector<std::string>& replyLines);

}  // namespace velmora
