/*
 * Builds the typed tables an export writes: standings tables from a StandingsList, a heats table
 * from a race snapshot made for the call, and the workbook's list of sheets. Each row is built
 * cell by cell in the same order as its column list, so a change to StandingsColumns or
 * HeatsColumns needs the same change in StandingsCells or AddHeatRows. FourDecimals spells a
 * Currency for the CSV writer, for the XLSX column widths and for test output.
 */
#include "export_table.h"

#include "race_snapshot.h"

namespace velmora {
namespace {

// Zero or a negative place becomes a blank cell rather than a number.
ExportCell PlaceCell(int32_t place) {
  return place > 0 ? ExportCell::OfInteger(place) : ExportCell::Blank();
}

ExportCell YesNo(bool yes) {
  return ExportCell::OfText(yes ? "Yes" : "No");
}

std::vector<ExportCell> StandingsCells(const StandingsRow& row) {
  return {
      PlaceCell(row.Place),
      PlaceCell(row.GroupPlace),
      ExportCell::OfText(row.CarName),
      ExportCell::OfText(row.RacerName),
      ExportCell::OfText(row.CarNumber),
      ExportCell::OfText(row.GroupName),
      ExportCell::OfTime(row.AverageTime),
      ExportCell::OfTime(row.CumulativeTime),
      ExportCell::OfTime(row.AveragePoints),
      ExportCell::OfInteger(row.Wins),
      ExportCell::OfInteger(row.Losses),
      ExportCell::OfTime(row.Score),
      YesNo(row.Withdrawn),
  };
}

void AddHeatRows(ExportTable& table, const RaceSnapshot& snapshot, bool hasGroups,
                 const SnapshotRound& round, const SnapshotHeat& heat) {
  // The lane cell is the index plus one, so the first lane reads 1.
  for (size_t lane = 0; lane < heat.Lanes.size(); ++lane) {
    const SnapshotEntry& entry = heat.Lanes[lane];
    const SnapshotCar* car = snapshot.CarAt(entry.Car);
    if (car == nullptr)
      continue;  // an empty lane
    // The group is read only when groups are used and the car's Group is not negative; an unraced
    // heat still lists its cars but leaves Time and Place blank and reads No under Raced.
    table.Rows.push_back({
        ExportCell::OfInteger(round.Number),
        ExportCell::OfText(round.Name),
        ExportCell::OfInteger(heat.Number),
        ExportCell::OfInteger(static_cast<int64_t>(lane) + 1),
        ExportCell::OfText(car->CarNumber),
        ExportCell::OfText(car->CarName),
        ExportCell::OfText(car->RacerName),
        ExportCell::OfText(car->Group >= 0 && hasGroups
                               ? snapshot.GroupNames[static_cast<size_t>(car->Group)]
                               : std::string()),
        heat.Raced ? ExportCell::OfTime(entry.Time) : ExportCell::Blank(),
        heat.Raced ? PlaceCell(entry.Place) : ExportCell::Blank(),
        YesNo(heat.Raced),
        YesNo(car->Withdrawn),
    });
  }
}

}  // namespace

void PrintTo(const ExportCell& cell, std::ostream* out) {
  switch (cell.kind) {
    case ExportCell::Kind::Blank:
      *out << "blank";
      return;
    case ExportCell::Kind::Text:
      *out << "text \"" << cell.text << "\"";
      return;
    case ExportCell::Kind::Integer:
      *out << "integer " << cell.integer;
      return;
    case ExportCell::Kind::Time:
      *out << "time " << FourDecimals(cell.time);
      return;
  }
}

// Splits the raw count by 10000 into whole and fraction and pads the fraction to four digits: raw
// 32100 gives "3" and "2100", so "3.2100"; raw -5 gives magnitude 5, fraction "0005", so
// "-0.0005".
std::string FourDecimals(Currency value) {
  const int64_t raw = value.Raw();
  // The magnitude as unsigned, so the most negative value has one too.
  const uint64_t magnitude =
      raw < 0 ? uint64_t{0} - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
  std::string fraction = std::to_string(magnitude % 10000);
  fraction.insert(0, 4 - fraction.size(), '0');
  return (raw < 0 ? "-" : "") + std::to_string(magnitude / 10000) + "." + fraction;
}

std::vector<std::string> StandingsColumns() {
  return {"Place",  "Place in Group", "Car Name",        "Racer Name",     "Car Number",
          "Group",  "Average Time",   "Cumulative Time", "Average Points", "Wins",
          "Losses", "Score",          "Withdrawn"};
}

ExportTable StandingsTable(const std::string& name, const StandingsList& list) {
  ExportTable table{name, StandingsColumns(), {}};
  table.Rows.reserve(list.Rows.size());
  for (const StandingsRow& row : list.Rows)
    table.Rows.push_back(StandingsCells(row));
  return table;
}

// Rows follow standings.Groups in order; standings without group lists give only the header.
ExportTable GroupsTable(const RaceStandings& standings) {
  ExportTable table{"Groups", StandingsColumns(), {}};
  for (const StandingsList& group : standings.Groups) {
    for (const StandingsRow& row : group.Rows)
      table.Rows.push_back(StandingsCells(row));
  }
  return table;
}

std::vector<std::string> HeatsColumns() {
  return {"Round",      "Round Name", "Heat", "Lane",  "Car Number", "Car Name",
          "Racer Name", "Group",      "Time", "Place", "Raced",      "Withdrawn"};
}

ExportTable HeatsTable(const RaceState& race) {
  const RaceSnapshot snapshot = MakeRaceSnapshot(race, SnapshotOptions{}, 0);
  ExportTable table{"Heats", HeatsColumns(), {}};
  // Here only the groups method decides whether group names are written; the snapshot's group
  // names are indexed by the car's Group.
  const bool hasGroups = race.GroupsMethod != GroupsMethod::NoGroups;
  for (const SnapshotRound& round : snapshot.Rounds) {
    for (const SnapshotHeat& heat : round.Heats)
      AddHeatRows(table, snapshot, hasGroups, round, heat);
  }
  return table;
}

// Sheet order: overall standings, one per group list (none without groups), finals only when
// raced, heats last; the standings are computed once for all of them.
std::vector<ExportTable> WorkbookTables(const RaceState& race) {
  const RaceStandings standings = ComputeRaceStandings(race);
  std::vector<ExportTable> tables;
  tables.push_back(StandingsTable("Standings", standings.Overall));
  for (const StandingsList& group : standings.Groups)
    tables.push_back(StandingsTable(group.Title, group));
  if (standings.FinalsRaced)
    tables.push_back(StandingsTable("Finals", standings.Finals));
  tables.push_back(HeatsTable(race));
  return tables;
}

}  // namespace velmora
