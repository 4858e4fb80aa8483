// Exports of the large race (1000 racers, 8 lanes, 3000 heats): the XLSX
// workbook (standings and 24,000 heat rows) must stay under one second, the
// CSV files are measured beside it.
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

const RaceState& ThousandRacers() {
  static const RaceState race = bench::LargeRace();
  return race;
}

std::string OutPath(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

void BM_Xlsx1000Racers(benchmark::State& state) {
  const RaceState& race = ThousandRacers();
  const std::string path = OutPath("velmora-bench.xlsx");
  for (auto _ : state)
    WriteXlsx(path, WorkbookTables(race));
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_Xlsx1000Racers)->Unit(benchmark::kMillisecond);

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
