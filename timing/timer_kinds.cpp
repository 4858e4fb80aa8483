#include "timer_kinds.h"

#include <array>
#include <cctype>

namespace velmora {
namespace {

constexpr std::string_view kCrLf = "\r\n";
// Lines of the later kinds end with a line feed; a carriage return before
// or after it, and blanks, are trimmed by their decoders.
constexpr std::string_view kLf = "\n";

constexpr SerialSettings kDerbyMagicPort{.BaudRate = 19200};
constexpr SerialSettings kNewBoldPort{
    .BaudRate = 1200, .DataBits = 7, .Parity = SerialParity::None, .StopBits = 2};

// The wait after opening (or the pre-probe) that the timers need before
// they answer: a Champ's pre-probe, an Arduino that restarts when the port
// opens.
constexpr int32_t kSettleMs = 2000;

// FastTrack K1/K2/K3/Q1: two-letter commands without a line end, each
// echoed; MG clears the masks, MA..MF mask lanes 1 to 6; RG reads the start
// switch; LG releases MicroWizard's automatic gate; RA ends the heat and
// sends the results.
constexpr TimerCommandSet kFastTrackCommands{.Probe = "RV",
                                             .ProbeReply = "Micro Wizard",
                                             .UnmaskAll = "MG",
                                             .Mask = LaneMaskStyle::EachLane,
                                             .MaskFirstLane = 'A',
                                             .MaskPrefix = "M",
                                             .MaskLanes = 6,
                                             .GateQuery = "RG",
                                             .Release = "LG",
                                             .Force = "RA",
                                             .Echoes = true};

// Champ with SmartLine firmware: commands end with CR; "ol0" makes the
// lanes the letters the line format reads; "rg" waits for the heat's end.
constexpr TimerCommandSet kSmartLineCommands{.LineEnd = "\r",
                                             .PreProbe = "\r",
                                             .SettleMs = kSettleMs,
                                             .Probe = "v",
                                             .ProbeReply = "SmartLine Timer",
                                             .Setup = "ol0",
                                             .LaneCountQuery = "on",
                                             .UnmaskAll = "om0",
                                             .Mask = LaneMaskStyle::EachLane,
                                             .MaskFirstLane = '1',
                                             .MaskPrefix = "om",
                                             .Reset = "r",
                                             .GateQuery = "rs",
                                             .Arm = "rg",
                                             .Force = "ra"};

// TheJudge answers "*" (probed only by the timer search; it is not
// controlled).
constexpr TimerCommandSet kJudgeCommands{
    .LineEnd = "\r", .Probe = "*", .ProbeReply = "Checking Valid Lanes"};

// Champ with SRM firmware: answers "?" to most commands; any command
// outside a race clears its display, so the version question clears it
// before each heat.
constexpr TimerCommandSet kChampSrmCommands{.LineEnd = "\r",
                                            .PreProbe = "\r",
                                            .SettleMs = kSettleMs,
                                            .Probe = "v",
                                            .ProbeReply = "SRM Enterprises",
                                            .Reset = "v"};

// Derby Magic: single letters; S fires the start solenoid, F sends the data.
constexpr TimerCommandSet kDerbyMagicCommands{
    .Probe = "V", .ProbeReply = "Derby Magic", .Reset = "R", .Release = "S", .Force = "F"};

// PDT: single letters, the lane digit after M; it resets only with the gate
// closed (answering O otherwise) and restarts when the port opens.
constexpr TimerCommandSet kPdtCommands{.SettleMs = kSettleMs,
                                       .Probe = "V",
                                       .ProbeReply = "vert=",
                                       .LaneCountQuery = "N",
                                       .UnmaskAll = "U",
                                       .Mask = LaneMaskStyle::EachLane,
                                       .MaskFirstLane = '1',
                                       .MaskPrefix = "M",
                                       .Reset = "R",
                                       .ResetNeedsClosedGate = true,
                                       .GateQuery = "G",
                                       .Release = "S",
                                       .Force = "F"};

// Derby Timer (derbytimer.com): "R" answers "RESET" and "READY n LANES";
// masks are "M<lane>#" after "C" cleared them.
constexpr TimerCommandSet kDerbyTimerCommands{.Probe = "R",
                                              .ProbeReply = "READY * LANES",
                                              .UnmaskAll = "C",
                                              .Mask = LaneMaskStyle::EachLane,
                                              .MaskFirstLane = '1',
                                              .MaskPrefix = "M",
                                              .MaskSuffix = "#",
                                              .Reset = "R",
                                              .GateQuery = "G",
                                              .Force = "F"};

// Bert Drake: "R" resets it before it is asked; no lane masks.
constexpr TimerCommandSet kBertDrakeCommands{.PreProbe = "R",
                                             .SettleMs = kSettleMs,
                                             .Probe = "V",
                                             .ProbeReply = "Bert Drake",
                                             .Reset = "R",
                                             .GateQuery = "C",
                                             .Release = "S",
                                             .Force = "F"};

// JIT Racemaster: "L" sends the results to the serial port, "R" restarts
// the timing; no gate, no force.
constexpr TimerCommandSet kJitCommands{
    .Probe = "V", .ProbeReply = "Racemaster", .Setup = "L", .Reset = "R"};

// SuperTimer II: commands end with CR; one command enables the lanes with
// cars; the track starts and times out by itself.
constexpr TimerCommandSet kSuperTimerCommands{.LineEnd = "\r",
                                              .Probe = "UUUUc",
                                              .ProbeReply = "UUUUt",
                                              .Mask = LaneMaskStyle::LanesInUse,
                                              .MaskPrefix = "3",
                                              .MaskSuffix = "5A",
                                              .MaskLanes = 6};

// NewBold DT8000, TURBO, DerbyStick: a blank resets it; nothing else.
constexpr TimerCommandSet kNewBoldCommands{.Reset = " "};

// The list order is the track setup page's: its items 0..4 are kinds 0, 2,
// 1, 3, 4; the later kinds follow in their enumeration's order.
constexpr std::array<TimerKindRow, 15> kTimerKinds = {{
    {.Kind = TimerKind::NoTimer,
     .ListName = "No Timer",
     .CliName = "No Timer",
     .Port = kStandardTimerPort,
     .Terminator = kCrLf,
     .StartCommand = "",
     .Parse = nullptr,
     .Decode = nullptr},
    {.Kind = TimerKind::MicroWizard,
     .ListName = "MicroWizard",
     .CliName = "MicroWizard",
     .Port = kStandardTimerPort,
     .Terminator = kCrLf,
     .StartCommand = "",
     .Parse = ParseKeyedLine,
     .Decode = DecodeFastTrackReplies,
     .Commands = kFastTrackCommands},
    {.Kind = TimerKind::TheJudge,
     .ListName = "TheJudge",
     .CliName = "TheJudge",
     .Port = kStandardTimerPort,
     .Terminator = kCrLf,
     .StartCommand = "",
     .Parse = ParseJudgeLine,
     .Decode = nullptr,
     .Commands = kJudgeCommands},
    {.Kind = TimerKind::NewBoldDTX000,
     .ListName = "NewBold DTX000",
     .CliName = "NewBold DTX000",
     .Port = kStandardTimerPort,
     .Terminator = kCrLf,
     .StartCommand = "",
     .Parse = ParseFieldLine,
     // Its lines read as lane-time pairs too: the timer search finds it by
     // listening.
     .Decode = DecodeLaneTimePairs},
    {.Kind = TimerKind::SmartLine,
     .ListName = "SmartLine",
     .CliName = "SmartLine",
     .Port = kStandardTimerPort,
     .Terminator = kCrLf,
     .StartCommand = "rg\r",
     .Parse = ParseKeyedLine,
     .Decode = DecodeChampReplies,
     .Commands = kSmartLineCommands},
    {.Kind = TimerKind::FastTrackP,
     .ListName = "FastTrack P",
     .CliName = "FastTrack P",
     .Port = kStandardTimerPort,
     .Terminator = kLf,
     .Parse = nullptr,
     .Decode = DecodeLetterKeyedLine,
     .ControlledByDefault = true},
    {.Kind = TimerKind::ChampSRM,
     .ListName = "Champ SRM",
     .CliName = "Champ SRM",
     .Port = kStandardTimerPort,
     .Terminator = kLf,
     .Parse = nullptr,
     .Decode = DecodeDigitKeyedLine,
     .Commands = kChampSrmCommands,
     .ControlledByDefault = true},
    {.Kind = TimerKind::DerbyMagic,
     .ListName = "Derby Magic",
     .CliName = "Derby Magic",
     .Port = kDerbyMagicPort,
     .Terminator = kLf,
     .Parse = nullptr,
     .Decode = DecodeDerbyMagicLine,
     .Commands = kDerbyMagicCommands,
     .ControlledByDefault = true},
    {.Kind = TimerKind::DerbyMagic9600,
     .ListName = "Derby Magic 9600",
     .CliName = "Derby Magic 9600",
     .Port = kStandardTimerPort,
     .Terminator = kLf,
     .Parse = nullptr,
     .Decode = DecodeDerbyMagicLine,
     .Commands = kDerbyMagicCommands,
     .ControlledByDefault = true},
    {.Kind = TimerKind::PDT,
     .ListName = "PDT",
     .CliName = "PDT",
     .Port = kStandardTimerPort,
     .Terminator = kLf,
     .Parse = nullptr,
     .Decode = DecodePdtLine,
     .Commands = kPdtCommands,
     .ControlledByDefault = true},
    {.Kind = TimerKind::DerbyTimer,
     .ListName = "Derby Timer",
     .CliName = "Derby Timer",
     .Port = kStandardTimerPort,
     .Terminator = kLf,
     .Parse = nullptr,
     .Decode = DecodeDerbyTimerLine,
     .Commands = kDerbyTimerCommands,
     .ControlledByDefault = true},
    {.Kind = TimerKind::BertDrake,
     .ListName = "Bert Drake",
     .CliName = "Bert Drake",
     .Port = kStandardTimerPort,
     .Terminator = kLf,
     .Parse = nullptr,
     .Decode = DecodeBertDrakeLine,
     .Commands = kBertDrakeCommands,
     .ControlledByDefault = true},
    {.Kind = TimerKind::JITRacemaster,
     .ListName = "JIT Racemaster",
     .CliName = "JIT Racemaster",
     .Port = kStandardTimerPort,
     .Terminator = kLf,
     .Parse = nullptr,
     .Decode = DecodeJitLine,
     .Commands = kJitCommands,
     .ControlledByDefault = true},
    {.Kind = TimerKind::SuperTimerII,
     .ListName = "SuperTimer II",
     .CliName = "SuperTimer II",
     .Port = kStandardTimerPort,
     .Terminator = kLf,
     .Parse = nullptr,
     .Decode = DecodeSuperTimerLine,
     // Some answers ("UUUUt") come without a line end.
     .SilenceEndsLineMs = 200,
     .Commands = kSuperTimerCommands,
     .ControlledByDefault = true},
    {.Kind = TimerKind::NewBoldDT8000,
     .ListName = "NewBold DT8000",
     .CliName = "NewBold DT8000",
     .Port = kNewBoldPort,
     .Terminator = kLf,
     .Parse = nullptr,
     .Decode = DecodeLaneTimePairs,
     .Commands = kNewBoldCommands,
     .ControlledByDefault = true},
}};

template <typename Field>
std::optional<TimerKind> KindWhere(Field field, const std::string& name) {
  for (const TimerKindRow& row : kTimerKinds) {
    if (row.*field == name)
      return row.Kind;
  }
  return std::nullopt;
}

template <typename Field>
std::vector<std::string> NamesOf(Field field) {
  std::vector<std::string> names;
  names.reserve(kTimerKinds.size());
  for (const TimerKindRow& row : kTimerKinds)
    names.emplace_back(row.*field);
  return names;
}

}  // namespace

std::string_view ParityName(SerialParity parity) {
  switch (parity) {
    case SerialParity::Even:
      return "Even";
    case SerialParity::Odd:
      return "Odd";
    case SerialParity::None:
      break;
  }
  return "None";
}

std::span<const TimerKindRow> TimerKinds() {
  return kTimerKinds;
}

const TimerKindRow& TimerKindInfo(TimerKind kind) {
  for (const TimerKindRow& row : kTimerKinds) {
    if (row.Kind == kind)
      return row;
  }
  return kTimerKinds[0];
}

std::optional<TimerKind> TimerKindOfListItem(int item) {
  if (item < 0 || static_cast<size_t>(item) >= kTimerKinds.size())
    return std::nullopt;
  return kTimerKinds[static_cast<size_t>(item)].Kind;
}

int TimerListItem(TimerKind kind) {
  for (size_t i = 0; i < kTimerKinds.size(); ++i) {
    if (kTimerKinds[i].Kind == kind)
      return static_cast<int>(i);
  }
  return 0;
}

std::optional<TimerKind> TimerKindFromListName(const std::string& name) {
  return KindWhere(&TimerKindRow::ListName, name);
}

std::string TimerListName(TimerKind kind) {
  return std::string(TimerKindInfo(kind).ListName);
}

std::vector<std::string> TimerListNames() {
  return NamesOf(&TimerKindRow::ListName);
}

std::optional<TimerKind> TimerKindFromCliName(const std::string& name) {
  return KindWhere(&TimerKindRow::CliName, name);
}

std::vector<std::string> TimerCliNames() {
  return NamesOf(&TimerKindRow::CliName);
}

std::string TimerStartCommand(TimerKind kind) {
  return std::string(TimerKindInfo(kind).StartCommand);
}

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

bool ProbeReplyMatches(std::string_view line, std::string_view pattern) {
  const std::string text = Lower(line);
  const std::string want = Lower(pattern);
  std::size_t at = 0;
  std::size_t from = 0;
  bool first = true;
  while (from <= want.size()) {
    std::size_t star = want.find('*', from);
    const std::string part =
        want.substr(from, star == std::string::npos ? std::string::npos : star - from);
    if (!part.empty()) {
      const std::size_t found = text.find(part, at);
      if (found == std::string::npos)
        return false;
      at = found + part.size();
    } else if (first && star == std::string::npos) {
      return false;  // an empty pattern matches nothing
    }
    first = false;
    if (star == std::string::npos)
      break;
    from = star + 1;
  }
  return true;
}

std::string AnsweringModelName(TimerKind kind, const std::vector<std::string>& replyLines) {
  switch (kind) {
    case TimerKind::MicroWizard:
      // "K3 Version 1.05A  Serial Number 15985" or "Model: Q1 v0.07.12".
      for (const std::string& line : replyLines) {
        const std::size_t model = line.find("Model: ");
        std::string word;
        if (model != std::string::npos) {
          word = line.substr(model + 7);
        } else if (line.size() >= 2 && line[0] == 'K' && line[1] >= '0' && line[1] <= '9') {
          word = line;
        }
        word = word.substr(0, word.find(' '));
        if (!word.empty() && word.size() <= 8)
          return "FastTrack " + word;
      }
      return "FastTrack";
    case TimerKind::SmartLine:
      return "Champ (SmartLine)";
    default:
      break;
  }
  return std::string(TimerKindInfo(kind).ListName);
}

}  // namespace velmora
