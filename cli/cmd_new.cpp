// velmora-cli new: build a race as the setup wizard's Finish does and save it.
#include <CLI/CLI.hpp>
#include <iostream>
#include <map>
#include <memory>

#include "cli_support.h"
#include "integer_text.h"
#include "race_creation.h"
#include "race_displays.h"
#include "race_file.h"
#include "race_generation.h"
#include "race_schedule.h"
#include "racer_list.h"
#include "racer_rows.h"
#include "setup_choices.h"
#include "timer_kinds.h"

namespace velmora::cli {
namespace {

// The most racers --racers numbers: a race of this many loads and saves in
// well under a second; more would only take memory.
constexpr int kMaxNumberedRacers = 100000;

// The parsed values of every option, with defaults that capture_default_str shows in the help;
// groupsGiven and portGiven record that --groups or --port appeared at all, because an empty value
// given on the command line must differ from an absent option.
struct NewOptions {
  int lanes = 3;
  std::string laneNames;
  std::string laneColors;
  std::string racerList;
  int racers = 0;
  std::string racerGroups;
  std::string generator = "lane-rotation";
  std::string import;
  std::string runs = "1";
  std::string scoring = "average-time";
  bool ignoreWorst = false;
  std::string groups;
  bool groupsGiven = false;
  std::string groupMethod = "intergroup";
  std::string name;
  std::string organization;
  std::string vehicle = VehicleListNames().front();
  std::string timer = std::string(TimerKindInfo(TimerKind::NoTimer).CliName);
  std::string port;
  bool portGiven = false;
  std::string out;
};

// Linear search giving the zero-based position of value in items, or -1 when it is not there;
// SetupFrom uses the position as the setup page's item index.
int ItemOf(const std::vector<std::string>& items, const std::string& value) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i] == value)
      return static_cast<int>(i);
  }
  return -1;
}

// The order of each list is the order of the page's items: for example "stearns" is position 1 and
// so sets StearnsChecked, and "points" gives ScoringItem 1.
const std::vector<std::string> kGenerators{"lane-rotation", "stearns", "perfect-n"};
const std::vector<std::string> kScorings{"average-time", "points", "fastest-time"};
const std::vector<std::string> kGroupMethods{"intergroup", "finals", "nointergroup"};

// The racer rows a racer list gives the racers page, by the page's own
// rules: a cell the file does not set keeps what the grid held there, which
// is the row's own number for every row after the first.
void RowsFromList(const std::string& path, RaceSetup& setup) {
  // Each loaded block becomes a ListedRacer whose fourth field is empty; the grid is started, then
  // filled, then read into setup, and that order is what lets unset cells keep the grid's values.
  std::vector<ListedRacer> listed;
  for (const LoadedRacerListRow& block : LoadRacerList(path))
    listed.push_back({block.CarName, block.RacerName, block.CarNumber, std::nullopt});
  RacerRowTable rows;
  StartRacerList(rows);
  FillRacerList(rows, listed);
  ReadRacerRows(rows, setup);
}

// N racers numbered 1..N, labelled as the page labels its rows.
void NumberedRows(int count, RaceSetup& setup) {
  // The rows are cleared first, so --racers replaces whatever rows setup held; for example, count
  // 3 gives rows numbered 1 to 3 and a NextRacerRow numbered 4.
  setup.RacerRows.clear();
  for (int i = 1; i <= count; ++i)
    setup.RacerRows.push_back(RacerRow{RacerLabel(i), "", "", std::to_string(i), ""});
  setup.NextRacerRow = RacerRow{RacerLabel(count + 1), "", "", std::to_string(count + 1), ""};
}

RaceSetup SetupFrom(const NewOptions& o) {
  RaceSetup setup;
  // LanesItem is zero-based, so --lanes 3 gives item 2.
  setup.LanesItem = o.lanes - 1;
  std::vector<std::string> names = SplitList(o.laneNames);
  std::vector<std::string> colors = SplitList(o.laneColors);
  // One default row per lane, then names and colours by position: with --lanes 3 and --lane-names
  // A,B, the third lane keeps its default name, and any names beyond the lane count are ignored.
  setup.LaneRows.assign(static_cast<size_t>(o.lanes), LaneRow());
  for (size_t i = 0; i < setup.LaneRows.size(); ++i) {
    if (i < names.size())
      setup.LaneRows[i].Name = names[i];
    if (i < colors.size())
      setup.LaneRows[i].Color = colors[i];
  }
  setup.Timer = TimerKindFromCliName(o.timer);
  // CheckedPort changes only when --port was given, even as an empty text; otherwise setup keeps
  // its own value.
  if (o.portGiven)
    setup.CheckedPort = o.port;

  setup.RaceName = o.name;
  setup.Organization = o.organization;
  setup.VehicleItem = VehicleItemOfListName(o.vehicle);

  setup.ScoringItem = ItemOf(kScorings, o.scoring);
  setup.IgnoreWorst = o.ignoreWorst;
  if (o.groupsGiven) {
    setup.UseGroups = true;
    setup.GroupRows = SplitList(o.groups);
    // --groups with an empty text still turns groups on, with one empty group row.
    if (setup.GroupRows.empty())
      setup.GroupRows.emplace_back();
  }
  setup.GroupsMethodItem = ItemOf(kGroupMethods, o.groupMethod);

  // --racer-list and --racers exclude each other; with neither given, setup keeps its default
  // racer rows.
  if (!o.racerList.empty()) {
    RowsFromList(o.racerList, setup);
  } else if (o.racers > 0) {
    NumberedRows(o.racers, setup);
  }
  std::vector<std::string> groups = SplitList(o.racerGroups);
  // Group texts pair with racer rows by position; texts beyond the last row are dropped, and rows
  // beyond the last text keep their group.
  for (size_t i = 0; i < groups.size() && i < setup.RacerRows.size(); ++i) {
    setup.RacerRows[i].Group = groups[i];
  }

  // --import excludes --generator; an import turns generation off and leaves every generator box
  // as setup had it.
  if (!o.import.empty()) {
    setup.GenerateSchedule = false;
    setup.ImportSchedule = true;
    setup.ImportPath = o.import;
  } else {
    // The generator's position checks one of the three boxes: "perfect-n" is position 2 and sets
    // only PerfectNChecked.
    int item = ItemOf(kGenerators, o.generator);
    setup.LaneRotationChecked = item == 0;
    setup.StearnsChecked = item == 1;
    setup.PerfectNChecked = item == 2;
  }
  // The up-down follows a typed number within its range and keeps its
  // position otherwise.
  setup.RunsText = o.runs;
  // Only a text that parses as an integer moves the position: "40" gives 25, "0" gives 1, and "x"
  // keeps the old position while RunsText still holds "x".
  if (std::optional<int32_t> runs = TextToInteger(o.runs)) {
    setup.RunsPosition = std::clamp(*runs, 1, 25);
  }
  return setup;
}

// The lanes and the racers.
void AddTrackAndRacerOptions(CLI::App* sub, const std::shared_ptr<NewOptions>& o) {
  // The Range check makes a lane count outside 1 to 8 a usage error before setup is built.
  sub->add_option("--lanes", o->lanes, "Number of lanes")
      ->check(CLI::Range(1, 8))
      ->capture_default_str();
  sub->add_option("--lane-names", o->laneNames, "Comma-separated lane names");
  sub->add_option("--lane-colors", o->laneColors, "Comma-separated RRGGBB colours (empty: white)");
  auto* list = sub->add_option("--racer-list", o->racerList, "Racers from a racer list file");
  auto* racers = sub->add_option("--racers", o->racers,
                                 "N racers with car numbers 1..N, N from 1 to " +
                                     std::to_string(kMaxNumberedRacers))
                     ->check(CLI::Range(1, kMaxNumberedRacers));
  // excludes makes giving both --racer-list and --racers a usage error.
  list->excludes(racers);
}

// The heats, the scoring and the groups.
void AddScheduleOptions(CLI::App* sub, const std::shared_ptr<NewOptions>& o) {
  sub->add_option("--racer-groups", o->racerGroups, "Comma-separated group text of each racer");
  // The option pointer is kept so that --import can exclude it.
  auto* generator = sub->add_option("--generator", o->generator, "The schedule generator")
                        ->check(CLI::IsMember(kGenerators))
                        ->capture_default_str();
  sub->add_option("--import", o->import, "Import the heats from a race schedule file")
      ->excludes(generator);
  sub->add_option("--runs", o->runs, "Runs in each lane")->capture_default_str();
  sub->add_option("--scoring", o->scoring, "Scoring")
      ->check(CLI::IsMember(kScorings))
      ->capture_default_str();
  sub->add_flag("--ignore-worst", o->ignoreWorst, "Leave each car's worst time out");
  // A callback option rather than a plain one, so that groupsGiven records that --groups appeared,
  // including with an empty value.
  sub->add_option_function<std::string>(
      "--groups",
      [o](const std::string& v) {
        o->groups = v;
        o->groupsGiven = true;
      },
      "Use groups with these comma-separated names");
  sub->add_option("--group-method", o->groupMethod, "How groups race")
      ->check(CLI::IsMember(kGroupMethods))
      ->capture_default_str();
}

// The race's names, its timer and the file written.
void AddRaceOptions(CLI::App* sub, const std::shared_ptr<NewOptions>& o) {
  sub->add_option("--name", o->name, "Race name");
  sub->add_option("--organization", o->organization, "Organization name");
  sub->add_option("--vehicle", o->vehicle, "Vehicle being raced")
      ->check(CLI::IsMember(VehicleListNames()))
      ->capture_default_str();
  sub->add_option("--timer", o->timer, "Timer")
      ->check(CLI::IsMember(TimerCliNames()))
      ->capture_default_str();
  sub->add_option_function<std::string>(
      "--port",
      [o](const std::string& v) {
        o->port = v;
        o->portGiven = true;
      },
      "Serial port of the timer");
  // OUT is required; the path actually written is RaceFilePath(OUT), which RunNew checks.
  sub->add_option("OUT", o->out, "The race file to write (.vsr is appended when missing)")
      ->required();
  sub->footer(
      "Messages and questions of race creation are printed on stderr (questions answered Yes).\n"
      "When creation stops or leaves the race without a heat to race nothing is written and\n"
      "the status is 1. A round has at most " +
      std::to_string(kMaxRoundHeats) + " heats (Perfect N at most " +
      std::to_string(kMaxPerfectNHeats) + ");\na larger one is refused.");
}

// Builds the race and writes it; the exit status.
int RunNew(const NewOptions& o) {
  // Both output checks run on the .vsr path that will be written and come before any setup or
  // creation work, so a bad target fails before a racer list or schedule is read.
  RefuseUnusableOutput(o.out, RaceFilePath(o.out));
  RefuseOutputOverInput(RaceFilePath(o.out), {o.racerList, o.import});
  RaceSetup setup = SetupFrom(o);
  RaceState race;
  RaceRandom random;
  PrintingNotifier notifier;
  // ReadScheduleLines is passed for an imported schedule, and every message of creation goes to
  // the printing notifier.
  CreateRaceResult result = CreateRace(race, setup, ReadScheduleLines, random, notifier);
  // Nothing is written when creation would not close the wizard, would not initialise displays, or
  // made no round.
  if (!result.CloseWizard || !result.InitDisplays || race.RoundCount == 0) {
    return static_cast<int>(kExitFailed);
  }
  // The heat count is summed over all rounds in 64 bits, and the race is refused only when every
  // round is empty.
  int64_t heats = 0;
  for (int32_t r = 1; r <= race.RoundCount; ++r)
    heats += HeatCount(race.Rounds[static_cast<size_t>(r - 1)]);
  if (heats == 0) {
    PrintError("the race has no heat to race, so it was not written");
    return static_cast<int>(kExitFailed);
  }
  NoRaceDisplays displays;
  // Displays are initialised on a NoRaceDisplays before saving, as Finish does, so the saved race
  // carries that state.
  InitRaceDisplays(race, displays);
  SaveRace(race, o.out);
  return static_cast<int>(kExitOk);
}

CommandAction Setup(CLI::App& app) {
  // One NewOptions is shared by all three option groups and by the returned action.
  auto o = std::make_shared<NewOptions>();
  CLI::App* sub =
      app.add_subcommand("new", "Build a race as the setup wizard's Finish does and save it");
  AddTrackAndRacerOptions(sub, o);
  AddScheduleOptions(sub, o);
  AddRaceOptions(sub, o);
  return [o]() { return RunNew(*o); };
}

const CommandRegistration registration("new", Setup);

}  // namespace
}  // namespace velmora::cli
