/*
 * Writes a race as .vsr text lines and reads such lines back into a race plus the values the UI
 * pages should show. RaceFileLines emits 22 header lines in a fixed order, then lane lines, group
 * lines, rounds with their heats and per-lane lines, a blank line, five-line racer blocks and an
 * optional WITHDRAWN line. ParseRaceFile reads the sections in that same order, each one ending at
 * the first line without its key. It works on a copy of the previous race and reports each problem
 * through Reader::Refuse as a FileError. Because of that, LoadRaceLines replaces the caller's race
 * only after the whole parse succeeds; it then places the raced heats, computes standings and
 * checks completion.
 */
#include "race_file.h"

#include <optional>
#include <string_view>
#include <utility>

#include "errors.h"
#include "fields.h"
#include "integer_text.h"
#include "race_completion.h"
#include "race_creation.h"
#include "race_module.h"
#include "text_case.h"

namespace velmora {
namespace {

constexpr size_t kHeaderLines = 22;
constexpr const char* kWithdrawnKey = "WITHDRAWN:";
constexpr const char* kNoSection =
    "the line belongs to no section (lanes, groups, rounds and heats, racers)";

// Array positions equal the enum values: writing indexes by the cast enum, and reading casts the
// matching index back.
const char* const kRaceTypeNames[] = {"LaneRotation", "RoundRobin",        "Stearns",
                                      "PerfectN",     "SingleElimination", "DoubleElimination",
                                      "Imported"};
const char* const kScoringNames[] = {"AverageTime", "Points", "CumulativeTime", "FastestTime"};
const char* const kGroupsMethodNames[] = {"NoGroups", "Finals", "Intergroup", "NoIntergroup"};

// Readers accept "TRUE" for most flags, but IGNOREWORST is true for anything other than "FALSE".
std::string Bool(bool value) {
  return value ? "TRUE" : "FALSE";
}

// Colon-separated: {2, 3, 4} gives "2:3:4".
std::string Joined(const int32_t* values, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0)
      text += ':';
    text += std::to_string(values[i]);
  }
  return text;
}

// The wizard's list item of a pin (item 0 is pin 2). Any pin outside the
// list gives an item outside it; the lowest int32 must not wrap to a high one.
int PinItem(int32_t pin) {
  // Pin 5 gives item 3, and pin 2 gives item 0.
  return pin < INT32_MIN + 2 ? -1 : pin - 2;
}

// Matches the key anywhere in the line, not only at its start.
bool Contains(std::string_view line, const char* word) {
  return line.find(word) != std::string_view::npos;
}

// The text after the first colon; a line without a colon has an empty value.
std::string ValueOf(std::string_view line) {
  size_t colon = line.find(':');
  // Splits only at the first colon: "LANE:0:ff0000:Red" gives "0:ff0000:Red".
  return colon == std::string_view::npos ? std::string() : std::string(line.substr(colon + 1));
}

// Suffix from a fixed offset: "RACERNAME:Ann" from 10 gives "Ann". A line too short gives an empty
// string.
std::string From(std::string_view line, size_t index) {
  return line.size() > index ? std::string(line.substr(index)) : std::string();
}

// Refusals name the file and the 1-based line.
class Reader {
 public:
  explicit Reader(const std::string& path) : path_(path) {}

  [[noreturn]] void Refuse(size_t index, const std::string& problem) const {
    throw FileError("Cannot load race file " + path_ + ": line " + std::to_string(index + 1) +
                    ": " + problem);
  }

  int32_t Integer(size_t index, const std::string& text) const {
    std::optional<int32_t> value = TextToInteger(text);
    if (!value)
      Refuse(index, NotAnIntegerMessage(text));
    return *value;
  }

  // Rewraps a ConversionError as a FileError for the line; since Refuse never returns, nothing
  // follows the catch.
  int32_t Color(size_t index, const std::string& text) const {
    try {
      return TextToColor(text);
    } catch (const ConversionError& e) {
      Refuse(index, e.what());
    }
  }

 private:
  const std::string& path_;
};

// "WITHDRAWN:P1,P2,...": racer positions, ascending.
void MarkWithdrawn(RaceState& race, const std::string& value, size_t at, const Reader& reader) {
  int32_t previous = 0;
  size_t start = 0;
  for (;;) {
    const size_t comma = value.find(',', start);
    const std::string item =
        value.substr(start, comma == std::string::npos ? comma : comma - start);
    const std::optional<int32_t> position = TextToInteger(item);
    if (!position || *position < 1 || *position > race.RacerCount) {
      reader.Refuse(at, "WITHDRAWN names \"" + item + "\", which is not a racer of the " +
                            std::to_string(race.RacerCount) + " in the file");
    }
    if (*position <= previous)
      reader.Refuse(at, "WITHDRAWN lists its racers in ascending order, each once");
    race.Cars.Items[static_cast<size_t>(*position - 1)].Withdrawn = true;
    previous = *position;
    if (comma == std::string::npos)
      break;
    start = comma + 1;
  }
}

// Each item is read only when its fixed line holds its key. Otherwise the race keeps its previous
// value and the view field stays empty; RaceName is the one exception and always goes to the view.
// Integer lines refuse bad text, except LANECOUNT.
void ReadHeader(RaceState& race, const TextLines& lines, const Reader& reader,
                LoadedRaceView& view) {
  auto keyed = [&](size_t n, const char* key) { return Contains(lines[n], key); };

  // An unknown name keeps the previous race type.
  if (keyed(0, "RACETYPE")) {
    std::string value = ValueOf(lines[0]);
    for (int i = 0; i < 7; ++i) {
      if (value == kRaceTypeNames[i])
        race.RaceType = static_cast<RaceType>(i);
    }
  }
  // Only these three types have a radio button; for any other the radio stays as it was.
  if (race.RaceType == RaceType::LaneRotation)
    view.RaceTypeRadio = 0;
  if (race.RaceType == RaceType::Stearns)
    view.RaceTypeRadio = 1;
  if (race.RaceType == RaceType::PerfectN)
    view.RaceTypeRadio = 2;

  if (keyed(1, "RUNS")) {
    std::string value = ValueOf(lines[1]);
    race.Runs = reader.Integer(1, value);
    view.RunsText = value;
  }
  if (keyed(2, "SCORINGTYPE")) {
    std::string value = ValueOf(lines[2]);
    // Maps scoring to a list item: CumulativeTime and FastestTime share item 2. The view changes
    // only on a name match.
    static const int kItems[] = {0, 1, 2, 2};
    for (int i = 0; i < 4; ++i) {
      if (value == kScoringNames[i]) {
        race.ScoringType = static_cast<ScoringType>(i);
        view.ScoreCaption = ScoreCaptionOf(race.ScoringType);
        view.ScoringItem = kItems[i];
      }
    }
  }
  if (keyed(3, "IGNOREWORST")) {
    race.IgnoreWorst = ValueOf(lines[3]) != "FALSE";
    view.IgnoreWorst = race.IgnoreWorst;
  }
  if (keyed(4, "GROUPSMETHOD")) {
    std::string value = ValueOf(lines[4]);
    // Unlike race type and scoring, an unknown name becomes NoGroups, and SetGroupsMethod runs in
    // every case.
    GroupsMethod method = GroupsMethod::NoGroups;
    for (int i = 0; i < 4; ++i) {
      if (value == kGroupsMethodNames[i])
        method = static_cast<GroupsMethod>(i);
    }
    SetGroupsMethod(race, method);
    view.UseGroups = method != GroupsMethod::NoGroups;
    // The item order differs from the enum order; NoGroups leaves the item empty.
    if (method == GroupsMethod::Intergroup)
      view.GroupsMethodItem = 0;
    if (method == GroupsMethod::Finals)
      view.GroupsMethodItem = 1;
    if (method == GroupsMethod::NoIntergroup)
      view.GroupsMethodItem = 2;
  }
  if (keyed(5, "LANECOUNT"))
    race.LaneCount = TextToInteger(ValueOf(lines[5])).value_or(0);
  if (keyed(6, "RACENAME"))
    race.RaceName = ValueOf(lines[6]);
  view.RaceName = race.RaceName;
  if (keyed(7, "ORGANIZATION")) {
    race.Organization = ValueOf(lines[7]);
    view.Organization = race.Organization;
  }
  if (keyed(8, "VEHICLE")) {
    race.VehicleType = ValueOf(lines[8]);
    static const char* const kVehicles[] = {"Car", "Truck", "Boat", "Airplane", "Rocket"};
    // -1 when the vehicle is none of the five listed.
    view.VehicleItem = -1;
    for (int i = 0; i < 5; ++i) {
      if (race.VehicleType == kVehicles[i])
        view.VehicleItem = i;
    }
  }
  if (keyed(9, "LOGO")) {
    race.LogoPath = ValueOf(lines[9]);
    view.LogoPath = race.LogoPath;
  }
  if (keyed(10, "TIMERTYPE")) {
    race.TimerType = ValueOf(lines[10]);
    static const TimerKind kKinds[] = {TimerKind::NoTimer, TimerKind::MicroWizard,
                                       TimerKind::TheJudge, TimerKind::NewBoldDTX000,
                                       TimerKind::SmartLine};
    for (TimerKind kind : kKinds) {
      // Case-insensitive match against each kind's text. With no match, TimerType still takes the
      // text but TimerKind keeps its previous value.
      if (SameIgnoringCase(race.TimerType, TimerTypeText(kind))) {
        race.TimerKind = kind;
        view.TimerItem = TimerItemFromKind(kind);
      }
    }
  }
  if (keyed(11, "TIMERPORT")) {
    race.TimerPort = ValueOf(lines[11]);
    view.TimerPort = race.TimerPort;
  }
  if (keyed(12, "PARPORT")) {
    race.ParallelPort = reader.Integer(12, ValueOf(lines[12]));
    // Only these three port values select a list item; any other integer is stored, but the port
    // list stays as it was.
    if (race.ParallelPort == 888)
      view.PortItem = 0;
    if (race.ParallelPort == 632)
      view.PortItem = 1;
    if (race.ParallelPort == 956)
      view.PortItem = 2;
  }
  if (keyed(13, "LIGHTTREEENABLED")) {
    race.LightTreeEnabled = ValueOf(lines[13]) == "TRUE";
    view.UseLightTree = race.LightTreeEnabled;
  }
  // The key must match the text RaceFileLines writes exactly; each of the six fields must be an
  // integer or the line is refused.
  if (keyed(14, "LIGHTTREEEPINS")) {
    std::string value = ValueOf(lines[14]);
    std::array<int, 6> items{};
    for (int i = 0; i < 6; ++i) {
      race.LightTreePins[i] = reader.Integer(14, GetField(':', value, i + 1));
      items[i] = PinItem(race.LightTreePins[i]);
    }
    view.LightTreePinItems = items;
  }
  if (keyed(15, "LIGHTTREEEDURATION")) {
    race.LightTreeDuration = reader.Integer(15, ValueOf(lines[15]));
    // Integer division: 250 gives item 0, 500 gives 1, and 600 also gives 1.
    view.LightTreeTimeItem = race.LightTreeDuration / 250 - 1;
  }
  if (keyed(16, "SOLENOIDENABLED")) {
    race.SolenoidEnabled = ValueOf(lines[16]) == "TRUE";
    view.UseSolenoid = race.SolenoidEnabled;
  }
  if (keyed(17, "SOLENOIDPIN")) {
    race.SolenoidPin = reader.Integer(17, ValueOf(lines[17]));
    view.SolenoidPinItem = PinItem(race.SolenoidPin);
  }
  if (keyed(18, "SOLENOIDDURATION")) {
    race.SolenoidDuration = reader.Integer(18, ValueOf(lines[18]));
    view.SolenoidDurationItem = race.SolenoidDuration / 250 - 1;
  }
  if (keyed(19, "PARSENSORENABLED")) {
    race.ParSensorEnabled = ValueOf(lines[19]) == "TRUE";
    view.UseFinishLineSensor = race.ParSensorEnabled;
  }
  if (keyed(20, "PARSENSORINVERT")) {
    race.ParSensorInvert = ValueOf(lines[20]) == "TRUE";
    view.InvertSensor = race.ParSensorInvert;
  }
  if (keyed(21, "PARSENSORPINS")) {
    std::string value = ValueOf(lines[21]);
    std::array<int, 5> items{};
    for (int i = 0; i < 5; ++i) {
      race.ParSensorPins[i] = reader.Integer(21, GetField(':', value, i + 1));
      // Sensor pins go to the view unchanged, unlike light tree and solenoid pins, which pass
      // through PinItem.
      items[i] = race.ParSensorPins[i];
    }
    view.SensorPinItems = items;
  }
}

}  // namespace

// "race.v1" gives "race.v1.vsr", and "dir.x/race" gives "dir.x/race.vsr" because a dot before the
// last slash is no extension. The check is case-sensitive, so "a.VSR" gains ".vsr".
std::string RaceFilePath(const std::string& path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  if (hasExtension && path.compare(dot, std::string::npos, ".vsr") == 0)
    return path;
  return path + ".vsr";
}

std::vector<std::string> RaceFileLines(const RaceState& race) {
  std::vector<std::string> lines;
  // A negative lane count writes no lane lines.
  const size_t lanes = race.LaneCount > 0 ? static_cast<size_t>(race.LaneCount) : 0;
  const auto type = static_cast<size_t>(race.RaceType);
  // An out-of-range enum writes an empty value; reading it matches no name and keeps the earlier
  // type.
  lines.push_back(std::string("RACETYPE:") + (type < 7 ? kRaceTypeNames[type] : ""));
  lines.push_back("RUNS:" + std::to_string(race.Runs));
  const auto scoring = static_cast<size_t>(race.ScoringType);
  lines.push_back(std::string("SCORINGTYPE:") + (scoring < 4 ? kScoringNames[scoring] : ""));
  lines.push_back("IGNOREWORST:" + Bool(race.IgnoreWorst));
  const auto method = static_cast<size_t>(race.GroupsMethod);
  lines.push_back(std::string("GROUPSMETHOD:") + (method < 4 ? kGroupsMethodNames[method] : ""));
  lines.push_back("LANECOUNT:" + std::to_string(race.LaneCount));
  lines.push_back("RACENAME:" + race.RaceName);
  lines.push_back("ORGANIZATION:" + race.Organization);
  lines.push_back("VEHICLE:" + race.VehicleType);
  lines.push_back("LOGO:" + race.LogoPath);
  lines.push_back("TIMERTYPE:" + race.TimerType);
  lines.push_back("TIMERPORT:" + race.TimerPort);
  lines.push_back("PARPORT:" + std::to_string(race.ParallelPort));
  lines.push_back("LIGHTTREEENABLED:" + Bool(race.LightTreeEnabled));
  lines.push_back("LIGHTTREEEPINS:" + Joined(race.LightTreePins.data(), 6));
  lines.push_back("LIGHTTREEEDURATION:" + std::to_string(race.LightTreeDuration));
  lines.push_back("SOLENOIDENABLED:" + Bool(race.SolenoidEnabled));
  lines.push_back("SOLENOIDPIN:" + std::to_string(race.SolenoidPin));
  lines.push_back("SOLENOIDDURATION:" + std::to_string(race.SolenoidDuration));
  lines.push_back("PARSENSORENABLED:" + Bool(race.ParSensorEnabled));
  lines.push_back("PARSENSORINVERT:" + Bool(race.ParSensorInvert));
  lines.push_back("PARSENSORPINS:" + Joined(race.ParSensorPins.data(), 5));

  for (size_t i = 0; i < lanes; ++i) {
    TLane lane = i < race.Lanes.size() ? race.Lanes[i] : TLane();
    // The reader takes the colour from offset 2 of the value and the name from offset 9.
    // "LANE:3:ff0000:Blue" gives "ff0000" and "Blue", which relies on a one-digit index; at most 8
    // lanes keeps it at one digit.
    lines.push_back("LANE:" + std::to_string(i) + ":" + ColorToText(lane.Color) + ":" + lane.Name);
  }
  for (const std::string& group : race.GroupNames)
    lines.push_back("GROUP:" + group);
  for (int32_t r = 0; r < race.RoundCount && static_cast<size_t>(r) < race.Rounds.size(); ++r) {
    const THeats& round = race.Rounds[static_cast<size_t>(r)];
    // The value is ":name"; the reader drops its first character.
    lines.push_back("ROUND::" + round.Name);
    for (int32_t h = 0; h < HeatCount(round); ++h) {
      const THeat& heat = round.Heats[static_cast<size_t>(h)];
      lines.push_back("HEAT:" + std::to_string(h + 1));
      for (size_t k = 0; k < lanes; ++k) {
        int32_t car = k < heat.LaneCars.size() ? heat.LaneCars[k] : 0;
        Currency time = k < heat.Times.size() ? heat.Times[k] : Currency();
        // "LANE:lane:car:time" with 1-based lanes; the reader takes car and time by field
        // position, not by offset.
        lines.push_back("LANE:" + std::to_string(k + 1) + ":" + std::to_string(car) + ":" +
                        CurrencyToText(time));
      }
    }
  }
  // Separates heats from racers; the racer section accepts empty lines.
  lines.emplace_back();
  for (int32_t i = 0; i < race.RacerCount && static_cast<size_t>(i) < race.Cars.Items.size(); ++i) {
    const TCar& car = race.Cars.Items[static_cast<size_t>(i)];
    lines.push_back("RACER:" + std::to_string(i + 1));
    lines.push_back("RACERNAME:" + car.RacerName);
    lines.push_back("CARNAME:" + car.CarName);
    lines.push_back("CARNUMBER:" + car.CarNumber);
    lines.push_back("GROUP:" + std::to_string(car.Group));
    lines.emplace_back();
  }
  // Only when someone left: a race without withdrawals keeps its old form.
  std::string withdrawn;
  // Ascending and 1-based, which is the order MarkWithdrawn requires.
  for (int32_t i = 0; i < race.RacerCount && static_cast<size_t>(i) < race.Cars.Items.size(); ++i) {
    if (race.Cars.Items[static_cast<size_t>(i)].Withdrawn)
      withdrawn += (withdrawn.empty() ? "" : ",") + std::to_string(i + 1);
  }
  if (!withdrawn.empty())
    lines.push_back(std::string(kWithdrawnKey) + withdrawn);
  return lines;
}

std::string SaveRace(const RaceState& race, const std::string& path) {
  std::string target = RaceFilePath(path);
  WriteLinesAtomic(target, RaceFileLines(race));
  return target;
}

RaceState ParseRaceFile(const RaceState& previous, const TextLines& lines, const std::string& path,
                        LoadedRaceView& view) {
  Reader reader(path);
  // The reported line is the one after the last line of the file.
  if (lines.size() < kHeaderLines) {
    reader.Refuse(lines.size(), "the file ends inside the header, which has 22 lines");
  }
  // Cars, rounds and leaders are cleared so that none of the previous race's racers survive; every
  // other field keeps its previous value unless the file sets it.
  RaceState race = previous;
  race.Cars.Items.clear();
  race.Rounds.clear();
  race.Leaders.Items.clear();
  ReadHeader(race, lines, reader, view);

  size_t n = kHeaderLines;
  // Lanes: "LANE:i:RRGGBB:name".
  race.Lanes.clear();
  for (; n < lines.size() && Contains(lines[n], "LANE"); ++n) {
    std::string value = ValueOf(lines[n]);
    TLane lane;
    lane.Color = reader.Color(n, value.size() > 2 ? value.substr(2, 6) : std::string());
    lane.Name = From(value, 9);
    race.Lanes.push_back(lane);
    view.LaneRows.emplace_back(lane.Name, ColorToText(lane.Color));
    // The break leaves n on the ninth lane line, so the refusal names that line.
    if (race.Lanes.size() > 8)
      break;  // refused below; no use reading on
  }
  if (race.Lanes.size() > 8)
    reader.Refuse(n, "a track has at most 8 lanes");
  // The number of lane lines overrides the LANECOUNT header value.
  race.LaneCount = static_cast<int32_t>(race.Lanes.size());
  // -1 when the file has no lane lines.
  view.LanesItem = race.LaneCount - 1;
  const size_t lanes = race.Lanes.size();

  // Groups. A file without group lines has no groups: names kept from an
  // earlier race would not belong to these racers.
  race.GroupNames.clear();
  for (; n < lines.size() && Contains(lines[n], "GROUP"); ++n) {
    race.GroupNames.push_back(ValueOf(lines[n]));
  }
  view.GroupRows = race.GroupNames;

  // Rounds and heats; car positions are checked once the racers are known.
  // Only what that check needs is kept: the first negative car, and each car
  // above every car before it (a car above the racer count is above the
  // count for the first time at one of these).
  struct CarEntry {
    size_t line;
    int32_t car;
  };
  std::optional<CarEntry> firstNegative;
  std::vector<CarEntry> highest;
  for (; n < lines.size() && (Contains(lines[n], "ROUND") || Contains(lines[n], "HEAT")); ++n) {
    if (Contains(lines[n], "ROUND")) {
      // Each heat reads one line per lane, so rounds need lanes.
      if (lanes == 0)
        reader.Refuse(n, "a round on a track without lane lines");
      THeats round;
      round.Name = From(ValueOf(lines[n]), 1);
      // Kept as the last heat: each read heat is inserted just before it.
      round.Heats.resize(1);  // the spare heat
      race.Rounds.push_back(std::move(round));
      continue;
    }
    if (race.Rounds.empty())
      reader.Refuse(n, "HEAT before the first ROUND");
    if (n + lanes >= lines.size()) {
      reader.Refuse(lines.size(), "the file ends inside the lane lines of a heat");
    }
    THeat heat;
    heat.LaneCars.resize(lanes);
    heat.Times.resize(lanes);
    heat.Places.resize(lanes);
    for (size_t k = 0; k < lanes; ++k) {
      const size_t at = n + 1 + k;
      const std::string_view line = lines[at];
      // A missing or non-integer car gives 0, and a bad time gives a zero Currency; neither is
      // refused.
      const int32_t car = TextToInteger(std::string(FieldView(':', line, 3))).value_or(0);
      heat.LaneCars[k] = car;
      heat.Times[k] = TextToCurrency(std::string(FieldView(':', line, 4)), Currency());
      // One positive lane time marks the heat as raced, which later decides whether AssignPlaces
      // runs for it.
      if (heat.Times[k] > Currency())
        heat.Raced = true;
      if (car < 0 && !firstNegative)
        firstNegative = CarEntry{at, car};
      if (car > 0 && (highest.empty() || car > highest.back().car))
        highest.push_back({at, car});
    }
    // Together with the loop's ++n, this steps past the heat's last lane line.
    n += lanes;
    std::vector<THeat>& heats = race.Rounds.back().Heats;
    heats.insert(heats.end() - 1, std::move(heat));
  }
  race.RoundCount = static_cast<int32_t>(race.Rounds.size());

  // Racer blocks: "RACER:", then racer name, car name, car number and group,
  // each value at the fixed position after its key. Every other line from
  // here on must be empty: a line no section reads means lines went astray
  // (doubled line ends, a stray line between sections), and loading on would
  // silently drop what follows it.
  // One WITHDRAWN line may follow the last racer block.
  auto line = [&](size_t at) { return at < lines.size() ? lines[at] : std::string_view(); };
  std::optional<size_t> withdrawnLine;
  for (; n < lines.size(); ++n) {
    const std::string_view text = lines[n];
    // Only the first WITHDRAWN line is remembered; a second one is neither, so it is refused as a
    // non-empty line.
    if (!Contains(text, "ACER:")) {
      if (!withdrawnLine && Contains(text, kWithdrawnKey)) {
        withdrawnLine = n;
      } else if (!text.empty()) {
        reader.Refuse(n, kNoSection);
      }
      continue;
    }
    if (withdrawnLine)
      reader.Refuse(*withdrawnLine, "the WITHDRAWN line comes before a racer block");
    // The following lines are read only if they hold their keys; the offsets 10, 8, 10 and 6 are
    // the lengths of "RACERNAME:", "CARNAME:", "CARNUMBER:" and "GROUP:".
    if (n + 1 == lines.size())
      break;  // a RACER line as the last line is ignored
    TCar car;
    car.Times.assign(1, Currency());
    if (Contains(line(n + 1), "ACERNAME:"))
      car.RacerName = From(line(n + 1), 10);
    if (Contains(line(n + 2), "ARNAME:"))
      car.CarName = From(line(n + 2), 8);
    if (Contains(line(n + 3), "ARNUMBER:"))
      car.CarNumber = From(line(n + 3), 10);
    if (Contains(line(n + 4), "ROUP:")) {
      // A non-integer group gives -1.
      car.Group = TextToInteger(From(line(n + 4), 6)).value_or(-1);
    }
    race.Cars.Items.push_back(std::move(car));
    // With the loop's ++n, a block always spans five lines, whether or not the four lines after
    // RACER matched their keys.
    n += 4;
  }
  race.RacerCount = static_cast<int32_t>(race.Cars.Items.size());
  // Runs after RacerCount is set, since MarkWithdrawn checks positions against it.
  if (withdrawnLine)
    MarkWithdrawn(race, ValueOf(lines[*withdrawnLine]), *withdrawnLine, reader);
  // A group index that names no group of the file is no group.
  view.Racers.reserve(race.Cars.Items.size());
  for (TCar& car : race.Cars.Items) {
    if (car.Group < -1 || car.Group >= static_cast<int32_t>(race.GroupNames.size()))
      car.Group = -1;
    view.Racers.push_back({car.CarName, car.RacerName, car.CarNumber, car.Group});
  }

  // With 4 racers and highest 3, 5 and 7, the entry for 5 is the earliest line above the count. Of
  // that line and the first negative car, the earlier line is reported.
  std::optional<CarEntry> stranger = firstNegative;
  for (const CarEntry& entry : highest) {
    if (entry.car > race.RacerCount) {
      if (!stranger || entry.line < stranger->line)
        stranger = entry;
      break;
    }
  }
  if (stranger) {
    reader.Refuse(stranger->line, "a heat names racer " + std::to_string(stranger->car) +
                                      " but the file has " + std::to_string(race.RacerCount) +
                                      " racers");
  }

  // LoadRaceLines later sets CurrentRound and TotalHeats from the last round instead.
  race.CurrentHeat = 1;
  race.CurrentRound = 1;
  race.TotalHeats = race.Rounds.empty() ? 0 : HeatCount(race.Rounds[0]);
  return race;
}

RaceState ParseRaceFile(const RaceState& previous, const std::vector<std::string>& lines,
                        const std::string& path, LoadedRaceView& view) {
  return ParseRaceFile(previous, TextLines::FromLines(lines), path, view);
}

LoadedRaceView LoadRace(RaceState& race, const std::string& path, RaceRandom& random,
                        Notifier& notifier, RaceDisplays& displays) {
  return LoadRaceLines(race, ReadLines(path), path, random, notifier, displays);
}

LoadedRaceView LoadRaceLines(RaceState& race, const std::vector<std::string>& lines,
                             const std::string& path, RaceRandom& random, Notifier& notifier,
                             RaceDisplays& displays) {
  return LoadRaceLines(race, TextLines::FromLines(lines), path, random, notifier, displays);
}

LoadedRaceView LoadRaceLines(RaceState& race, const TextLines& lines, const std::string& path,
                             RaceRandom& random, Notifier& notifier, RaceDisplays& displays) {
  LoadedRaceView view;
  // Everything that can refuse runs before this assignment, so a refusal leaves `race` unchanged.
  RaceState loaded = ParseRaceFile(race, lines, path, view);
  race = std::move(loaded);

  InitRaceDisplays(race, displays);
  // CurrentRound is set to each round before its raced heats are placed, because AssignPlaces is
  // given only the heat index.
  for (int32_t r = 1; r <= race.RoundCount; ++r) {
    race.CurrentRound = r;
    const THeats& round = race.Rounds[static_cast<size_t>(r - 1)];
    for (int32_t h = 0; h < HeatCount(round); ++h) {
      if (round.Heats[static_cast<size_t>(h)].Raced)
        AssignPlaces(race, h);
    }
  }
  // One leader slot per racer before ComputeStandings runs.
  race.Leaders.Items.resize(static_cast<size_t>(race.RacerCount));
  race.CurrentHeat = 1;
  race.CurrentRound = race.RoundCount;
  race.TotalHeats = race.RoundCount > 0 ? HeatCount(race.Rounds.back()) : 0;
  ComputeStandings(race);
  CheckRaceComplete(race, random, notifier);
  displays.RefreshRaceDisplays();
  return view;
}

}  // namespace velmora
