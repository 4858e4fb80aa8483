// velmora-cli report: one HTML report of a saved race, written as the
// report windows write it.
#include <CLI/CLI.hpp>
#include <clocale>
#include <iostream>
#include <memory>
#include <utility>

#include "cli_support.h"
#include "race_displays.h"
#include "race_file.h"
#include "race_random.h"
#include "race_reports.h"
#include "report_text.h"

namespace velmora::cli {
namespace {

// The parsed report arguments: kind chooses the writer, and hide is a comma-separated list of item
// names.
struct ReportOptions {
  std::string kind;
  std::string racePath;
  std::string outPath;
  std::string date;
  std::string hide;
};

// The items --hide may clear are the option windows' check boxes.
template <typename Options, size_t N>
using HideItems = std::array<ReportOption<Options>, N>;

// The CliName of each item joined with ", ", used in the help footer and in the error for an
// unknown name; items a, b and c give "a, b, c".
template <typename Options, size_t N>
std::string ItemList(const HideItems<Options, N>& items) {
  std::string list;
  for (const ReportOption<Options>& item : items)
    list += (list.empty() ? "" : ", ") + std::string(item.CliName);
  return list;
}

// Every option on, less the items named; an unknown name is a usage error.
template <typename Options, size_t N>
Options OptionsWithout(const std::vector<std::string>& hidden, const HideItems<Options, N>& items,
                       const std::string& kind) {
  // The options start as default-constructed, and each hidden name clears the flag its item points
  // to through a pointer to member; every item with that name is cleared, and a repeated name is
  // harmless.
  Options options;
  for (const std::string& name : hidden) {
    bool known = false;
    for (const ReportOption<Options>& item : items) {
      if (item.CliName == name) {
        options.*item.Flag = false;
        known = true;
      }
    }
    // A name that matches no item is a usage error that lists the valid items.
    if (!known) {
      throw CLI::ValidationError("--hide", "'" + name + "' is not an item of " + kind +
                                               " (items: " + ItemList(items) + ")");
    }
  }
  return options;
}

// Today in the short date format of the user's locale.
std::string TodayText() {
  // LC_TIME is taken from the environment before the date is formatted, so the date follows the
  // user's locale; this changes the process-wide locale setting.
  std::setlocale(LC_TIME, "");
  return TodayShortDateText();
}

CommandAction Setup(CLI::App& app) {
  auto opts = std::make_shared<ReportOptions>();
  CLI::App* sub = app.add_subcommand("report", "Write one HTML report of a saved race");
  sub->add_option("kind", opts->kind, "The report")
      ->required()
      ->check(
          CLI::IsMember({"lane-statistics", "schedule-sheet", "race-results", "detailed-results"}));
  sub->add_option("race", opts->racePath, "The saved race file (.vsr)")->required();
  sub->add_option("out", opts->outPath, "The report file")->required();
  CLI::Option* date =
      sub->add_option("--date", opts->date, "The date printed under the title (default: today)");
  sub->add_option("--hide", opts->hide, "Comma-separated items to leave out of the report");
  sub->footer(
      "Items of race-results: " + ItemList(kRaceResultsItems) +
      ".\nItems of detailed-results: " + ItemList(kDetailedResultsItems) +
      ".\nExcept for lane-statistics, \".htm\" is added to OUT unless it ends in \".htm\" or "
      "\".html\".\nThe --date text is written as text, like every name in a report (& < > \" as\n"
      "HTML entities).\nPrints the path of the file written.");

  return [opts, date]() {
    // --hide is split and checked before any file is touched, so a bad item fails without loading
    // the race.
    const std::vector<std::string> hidden = SplitList(opts->hide);
    RaceResultsOptions results;
    DetailedResultsOptions detailed;
    if (opts->kind == "race-results") {
      results = OptionsWithout(hidden, kRaceResultsItems, opts->kind);
    } else if (opts->kind == "detailed-results") {
      detailed = OptionsWithout(hidden, kDetailedResultsItems, opts->kind);
    } else if (!hidden.empty()) {
      throw CLI::ValidationError("--hide", opts->kind + " has no items to hide");
    }
    // count() separates a --date that was given, even with an empty text, from an absent one.
    const std::string dateText = date->count() > 0 ? opts->date : TodayText();
    // Only lane-statistics writes to OUT exactly as given; the other kinds get the HTML name, so
    // "out" becomes "out.htm".
    const std::string written =
        opts->kind == "lane-statistics" ? opts->outPath : HtmlReportFileName(opts->outPath);
    // The checks use the name actually written and run before the race is loaded.
    RefuseUnusableOutput(opts->outPath, written);
    RefuseOutputOverInput(written, {opts->racePath});

    RaceState race;
    RaceRandom random;
    PrintingNotifier notifier;
    NoRaceDisplays displays;
    // The race is loaded as the program's Load does, with its messages going to the notifier and
    // displays updated on a NoRaceDisplays.
    LoadRace(race, opts->racePath, random, notifier, displays);

    std::string path;
    if (opts->kind == "lane-statistics") {
      path = WriteLaneStatistics(race, opts->outPath, dateText);
    } else if (opts->kind == "schedule-sheet") {
      path = WriteScheduleSheet(race, opts->outPath);
    } else if (opts->kind == "race-results") {
      path = WriteRaceResults(race, opts->outPath, results, dateText);
    } else {
      path = WriteDetailedResults(race, opts->outPath, detailed, dateText);
    }
    // The printed path is the one the writer returns.
    std::cout << path << '\n';
    return static_cast<int>(kExitOk);
  };
}

const CommandRegistration registration("report", Setup);

}  // namespace
}  // namespace velmora::cli
