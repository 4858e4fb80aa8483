/*
 * Gives the race records their texts and lookups: timer type texts both ways from one table, lane
 * colours to and from "RRGGBB", group membership lists, and the bounds-checked access to cars and
 * rounds. CarAt and RoundAt return nullptr outside both the count field and the list length, so a
 * spare list entry or a count beyond the list never yields an element.
 */
#include "race_types.h"

#include <utility>

#include "errors.h"
#include "hex_digits.h"
#include "text_case.h"

namespace velmora {

namespace {

// One row a kind: the only place the TimerType texts are written.
constexpr std::array<std::pair<TimerKind, const char*>, 15> kTimerTypeTexts = {{
    {TimerKind::NoTimer, "No Timer"},
    {TimerKind::TheJudge, "TheJudge"},
    {TimerKind::MicroWizard, "Microwizard"},
    {TimerKind::NewBoldDTX000, "NewBoldDTX000"},
    {TimerKind::SmartLine, "SmartLine"},
    {TimerKind::FastTrackP, "FastTrack P"},
    {TimerKind::ChampSRM, "Champ SRM"},
    {TimerKind::DerbyMagic, "Derby Magic"},
    {TimerKind::DerbyMagic9600, "Derby Magic 9600"},
    {TimerKind::PDT, "PDT"},
    {TimerKind::DerbyTimer, "Derby Timer"},
    {TimerKind::BertDrake, "Bert Drake"},
    {TimerKind::JITRacemaster, "JIT Racemaster"},
    {TimerKind::SuperTimerII, "SuperTimer II"},
    {TimerKind::NewBoldDT8000, "NewBold DT8000"},
}};

}  // namespace

std::string TimerTypeText(TimerKind kind) {
  for (const auto& [k, text] : kTimerTypeTexts) {
    if (k == kind)
      return text;
  }
  // A kind not in the table reads as the first row, "No Timer".
  return kTimerTypeTexts[0].second;
}

std::optional<TimerKind> TimerKindOfTypeText(const std::string& text) {
  for (const auto& [kind, typeText] : kTimerTypeTexts) {
    // Compared ignoring case; the first matching row wins, and nothing is returned when none
    // matches.
    if (SameIgnoringCase(text, typeText))
      return kind;
  }
  return std::nullopt;
}

void SetGroupsMethod(RaceState& race, GroupsMethod method) {
  race.GroupsMethod = method;
  race.NoFinals = method != GroupsMethod::Finals;
}

std::string ColorToText(int32_t color) {
  uint32_t c = static_cast<uint32_t>(color);
  std::string text;
  // The low byte is red, so 0x00332211 gives "112233".
  for (int shift : {0, 8, 16}) {
    uint32_t byte = (c >> shift) & 0xFF;
    text += kUpperHexDigits[byte >> 4];
    text += kUpperHexDigits[byte & 0xF];
  }
  return text;
}

namespace {

int32_t HexPair(const std::string& pair) {
  int32_t value = 0;
  bool ok = !pair.empty();
  for (char c : pair) {
    int digit = HexDigitValue(c);
    if (digit < 0)
      ok = false;
    // A bad digit still joins the sum, but ok is false and the whole pair is refused below. An
    // empty pair (text ending before it) is refused too, while a lone last character is read as
    // one digit.
    value = value * 16 + digit;
  }
  if (!ok)
    throw ConversionError("'$" + pair + "' is not a valid integer value");
  return value;
}

}  // namespace

int32_t TextToColor(const std::string& text) {
  auto pair = [&text](size_t at) { return at < text.size() ? text.substr(at, 2) : std::string(); };
  int32_t red = HexPair(pair(0));
  int32_t green = HexPair(pair(2));
  int32_t blue = HexPair(pair(4));
  // "112233" gives 0x11 + 0x22 * 256 + 0x33 * 65536 = 0x00332211, the value ColorToText started
  // from.
  return red + green * 256 + blue * 65536;
}

TIntArray GroupMembers(const RaceState& race, int32_t group) {
  TIntArray members;
  for (int32_t position = 1; position <= race.RacerCount; ++position) {
    const TCar* car = CarAt(race, position);
    if (car && car->Group == group)
      members.push_back(position);
  }
  return members;
}

std::vector<TIntArray> GroupMembersOfEach(const RaceState& race, size_t groupCount) {
  std::vector<TIntArray> members(groupCount);
  for (int32_t position = 1; position <= race.RacerCount; ++position) {
    const TCar* car = CarAt(race, position);
    // Cars with Group -1 or a group of at least groupCount are in no list.
    if (car && car->Group >= 0 && static_cast<size_t>(car->Group) < groupCount)
      members[static_cast<size_t>(car->Group)].push_back(position);
  }
  return members;
}

TCar* CarAt(RaceState& race, int32_t position) {
  if (position < 1 || position > race.RacerCount ||
      position > static_cast<int32_t>(race.Cars.Items.size())) {
    return nullptr;
  }
  return &race.Cars.Items[static_cast<size_t>(position - 1)];
}

const TCar* CarAt(const RaceState& race, int32_t position) {
  // Shares the bounds checks of the mutable overload; the car is only handed back as const.
  return CarAt(const_cast<RaceState&>(race), position);
}

THeats* RoundAt(RaceState& race, int32_t roundNumber) {
  if (roundNumber < 1 || roundNumber > race.RoundCount ||
      roundNumber > static_cast<int32_t>(race.Rounds.size())) {
    return nullptr;
  }
  return &race.Rounds[static_cast<size_t>(roundNumber - 1)];
}

const THeats* RoundAt(const RaceState& race, int32_t roundNumber) {
  return RoundAt(const_cast<RaceState&>(race), roundNumber);
}

}  // namespace velmora
