// The tables an export holds, with typed cells: a spreadsheet gets numbers
// as numbers, and every writer decides only how a cell is spelled.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "race_standings.h"
#include "race_types.h"

namespace velmora {

struct ExportCell {
  enum class Kind { Blank, Text, Integer, Time };
  Kind kind = Kind::Blank;
  std::string text;     // Text: UTF-8
  int64_t integer = 0;  // Integer
  Currency time;        // Time: seconds, points or a score, written with 4 decimals

  static ExportCell Blank() { return {}; }
  static ExportCell OfText(std::string value) { return {Kind::Text, std::move(value), 0, {}}; }
  static ExportCell OfInteger(int64_t value) { return {Kind::Integer, {}, value, {}}; }
  static ExportCell OfTime(Currency value) { return {Kind::Time, {}, 0, value}; }
  bool operator==(const ExportCell&) const = default;
};

// For test failures: the kind and the value.
void PrintTo(const ExportCell& cell, std::ostream* out);

struct ExportTable {
  std::string Name;  // "Standings", "Heats", a group's name, "Finals"
  std::vector<std::string> Columns;
  std::vector<std::vector<ExportCell>> Rows;  // each as long as Columns
};

// The columns of every standings table: "Place", "Place in Group",
// "Car Name", "Racer Name", "Car Number", "Group", "Average Time",
// "Cumulative Time", "Average Points", "Wins", "Losses", "Score",
// "Withdrawn" ("Yes" or "No"). The place in the group is blank for a car
// without a group, and both places for a withdrawn racer.
std::vector<std::string> StandingsColumns();
ExportTable StandingsTable(const std::string& name, const StandingsList& list);

// Every group's standings in one table "Groups", group after group in group
// order, each in its own order (the place column is the place in the
// group); no rows without groups.
ExportTable GroupsTable(const RaceStandings& standings);

// Every heat of every round, one row per occupied lane: "Round",
// "Round Name", "Heat", "Lane", "Car Number", "Car Name", "Racer Name",
// "Group" (blank without groups), "Time", "Place", "Raced" ("Yes" or "No"),
// "Withdrawn" ("Yes" or "No": the racer has left the race since). A heat
// not raced yet has no time and no place.
std::vector<std::string> HeatsColumns();
ExportTable HeatsTable(const RaceState& race);

// What an XLSX workbook holds, one sheet each: "Standings", each group's
// standings under the group's name (when the race has groups), "Finals"
// once the finals are raced, and "Heats".
std::vector<ExportTable> WorkbookTables(const RaceState& race);

// A Currency as a number with exactly four decimals and '.' ("3.2100",
// "-0.0005"), whatever the locale.
std::string FourDecimals(Currency value);

}  // namespace velmora
