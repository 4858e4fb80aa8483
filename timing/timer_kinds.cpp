#include "timer_kinds.h"

#include <array>

namespace velmora {
namespace {

constexpr std::string_view kCrLf = "\r\n";

// The list order is the track setup page's: its items 0..4 are kinds 0, 2,
// 1, 3, 4.
constexpr std::array<TimerKindRow, 5> kTimerKinds = {{
    {.Kind = TimerKind::NoTimer,
     .ListName = "No Timer",
     .CliName = "No Timer",
     .Port = kStandardTimerPort,
     .Terminator = kCrLf,
     .StartCommand = "",
     .Parse = nullptr},
    {.Kind = TimerKind::MicroWizard,
     .ListName = "MicroWizard",
     .CliName = "MicroWizard",
     .Port = kStandardTimerPort,
     .Terminator = kCrLf,
     .StartCommand = "",
     .Parse = ParseKeyedLine},
    {.Kind = TimerKind::TheJudge,
     .ListName = "TheJudge",
     .CliName = "TheJudge",
     .Port = kStandardTimerPort,
     .Terminator = kCrLf,
     .StartCommand = "",
     .Parse = ParseJudgeLine},
    {.Kind = TimerKind::NewBoldDTX000,
     .ListName = "NewBold DTX000",
     .CliName = "NewBold DTX000",
     .Port = kStandardTimerPort,
     .Terminator = kCrLf,
     .StartCommand = "",
     .Parse = ParseFieldLine},
    {.Kind = TimerKind::SmartLine,
     .ListName = "SmartLine",
     .CliName = "SmartLine",
     .Port = kStandardTimerPort,
     .Terminator = kCrLf,
     .StartCommand = "rg\r",
     .Parse = ParseKeyedLine},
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

}  // namespace velmora
