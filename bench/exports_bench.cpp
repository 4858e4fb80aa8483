// Exports of the large race (1000 racers, 8 lanes, 3000 heats): the XLSX
// workbook (standings and 24,000 heat rows) must stay under one second, with
// ten groups too (a standings sheet per group). The CSV files are measured
// beside it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "csv_writer.h"
#include "export_table.h"
#include "large_race.h"
#include "race_standings.h"
#include "xlsx_writer.h"

namespace velmora {
namespace {

// Built on the first call and kept in a function-local static, so every benchmark shares one race
// and its build time stays out of the timed loops.
const RaceState& ThousandRacers() {
  static const RaceState race = bench::LargeRace();
  return race;
}

// The same field in ten groups that race each other.
const RaceState& ThousandRacersInGroups() {
  // Built once like ThousandRacers, but with ten groups: racer i joins group (i + 1) % 10 + 1, so
  // index 0 goes to Group 2 and index 9 to Group 1, a hundred racers per group. LanesItem 7 goes
  // with the eight lane rows.
  static const RaceState race = [] {
    RaceSetup setup;
    setup.LanesItem = 7;
    setup.LaneRows.assign(8, LaneRow());
    setup.UseGroups = true;
    setup.GroupRows.clear();
    for (int g = 1; g <= 10; ++g)
      setup.GroupRows.push_back("Group " + std::to_string(g));
    testing::SetRacerRows(setup, 1000);
    for (size_t i = 0; i < setup.RacerRows.size(); ++i)
      setup.RacerRows[i].Group = "Group " + std::to_string((i + 1) % 10 + 1);
    setup.RunsText = "3";
    setup.RunsPosition = 3;
    RaceState created;
    RaceRandom random;
    bench::SilentNotifier notifier;
    CreateRace(created, setup, {}, random, notifier);
    THeats& round = created.Rounds[0];
    int64_t t = 0;
    // Stopping at h + 1 leaves the last heat unraced. Each raced heat gets raw times from 25000 to
    // 39999, stepped by 7919 modulo 15000 over a running counter.
    for (int32_t h = 0; h + 1 < HeatCount(round); ++h) {
      THeat& heat = round.Heats[static_cast<size_t>(h)];
      for (Currency& time : heat.Times)
        time = Currency::FromRaw(25000 + (t++ * 7919) % 15000);
      heat.Raced = true;
    }
    NoRaceDisplays displays;
    InitRaceDisplays(created, displays);
    return created;
  }();
  return race;
}

std::string OutPath(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

// The workbook tables are rebuilt inside the loop, so their cost is timed with the write. Each
// iteration overwrites the same temporary file, and only the last file's size is reported before
// it is removed.
void XlsxOf(benchmark::State& state, const RaceState& race) {
  const std::string path = OutPath("velmora-bench.xlsx");
  for (auto _ : state)
    WriteXlsx(path, WorkbookTables(race));
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}

void BM_Xlsx1000Racers(benchmark::State& state) {
  XlsxOf(state, ThousandRacers());
}
BENCHMARK(BM_Xlsx1000Racers)->Unit(benchmark::kMillisecond);

void BM_Xlsx1000RacersTenGroups(benchmark::State& state) {
  XlsxOf(state, ThousandRacersInGroups());
}
BENCHMARK(BM_Xlsx1000RacersTenGroups)->Unit(benchmark::kMillisecond);

// The overall standings are recomputed inside the loop, so they are timed along with both CSV
// writes. The heats file sits at the path HeatsCsvPath derives from the standings path, and both
// files are removed afterwards.
void BM_CsvStandingsAndHeats1000Racers(benchmark::State& state) {
  const RaceState& race = ThousandRacers();
  const std::string path = OutPath("velmora-bench.csv");
  for (auto _ : state) {
    WriteCsv(path, StandingsTable("Standings", ComputeRaceStandings(race).Overall));
    WriteCsv(HeatsCsvPath(path), HeatsTable(race));
  }
  std::filesystem::remove(path);
  std::filesystem::remove(HeatsCsvPath(path));
}
BENCHMARK(BM_CsvStandingsAndHeats1000Racers)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
