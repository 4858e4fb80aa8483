// Every report and the printable schedule as one PDF: a pack's race (60
// racers, 4 lanes, 4 runs) and the large race (1000 racers, 8 lanes, 3000
// heats). Under two seconds for every report is the aim.
#include <benchmark/benchmark.h>

#include "large_race.h"
#include "race_creation.h"
#include "race_pdf.h"

namespace velmora {
namespace {

RaceState RaceOf(int racers, int lanes, int runs) {
  RaceSetup setup;
  setup.LanesItem = lanes - 1;
  setup.LaneRows.assign(static_cast<size_t>(lanes), LaneRow());
  setup.RacerRows.clear();
  for (int i = 1; i <= racers; ++i) {
    setup.RacerRows.push_back({"Racer " + std::to_string(i), "Car " + std::to_string(i),
                               "Driver " + std::to_string(i), std::to_string(i), ""});
  }
  setup.RunsText = std::to_string(runs);
  setup.RunsPosition = runs;
  RaceState race;
  RaceRandom random;
  bench::SilentNotifier notifier;
  CreateRace(race, setup, random, notifier);
  THeats& round = race.Rounds[0];
  int64_t t = 0;
  for (int32_t h = 0; h + 1 < HeatCount(round); ++h) {
    THeat& heat = round.Heats[static_cast<size_t>(h)];
    for (Currency& time : heat.Times)
      time = Currency::FromRaw(25000 + (t++ * 7919) % 15000);
    heat.Raced = true;
  }
  NoRaceDisplays displays;
  InitRaceDisplays(race, displays);
  return race;
}

void BM_PdfEveryReportPack(benchmark::State& state) {
  static const RaceState race = RaceOf(60, 4, 4);
  PdfOptions options;
  options.DateText = "12/11/2026";
  int64_t bytes = 0;
  for (auto _ : state)
    bytes = RacePdf(race, options).size();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PdfEveryReportPack)->Unit(benchmark::kMillisecond);

void BM_PdfEveryReport1000Racers(benchmark::State& state) {
  static const RaceState race = bench::LargeRace();
  PdfOptions options;
  options.DateText = "12/11/2026";
  int64_t bytes = 0;
  for (auto _ : state)
    bytes = RacePdf(race, options).size();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PdfEveryReport1000Racers)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace velmora
