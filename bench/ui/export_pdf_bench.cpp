// Reports as PDF: the report pages read into blocks, laid out by our own
// table layout and painted on Qt's PDF writer. Every report and the
// printable schedule in one file for a pack's race (60 racers, 4 lanes, 4
// runs), a large pack's (200 racers) and the large race (1000 racers, 8
// lanes, 3000 heats, some 900 pages); each report on its own for those
// races, where the time grows with the glyphs painted.
#include <benchmark/benchmark.h>

#include <map>

#include "large_race.h"
#include "race_creation.h"
#include "race_pdf.h"

namespace velmora {
namespace {

RaceState RaceOf(int racers, int lanes, int runs) {
  RaceSetup setup;
  setup.LanesItem = lanes - 1;
  setup.LaneRows.assign(static_cast<size_t>(lanes), LaneRow());
  testing::SetRacerRows(setup, racers);
  setup.RunsText = std::to_string(runs);
  setup.RunsPosition = runs;
  RaceState race;
  RaceRandom random;
  bench::SilentNotifier notifier;
  CreateRace(race, setup, {}, random, notifier);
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

// The race of `racers` racers: 4 lanes and 4 runs up to 200, the large race
// of the other benchmarks beyond.
const RaceState& RaceOfSize(int racers) {
  static std::map<int, RaceState> races;
  auto found = races.find(racers);
  if (found == races.end())
    found = races.emplace(racers, racers > 200 ? bench::LargeRace() : RaceOf(racers, 4, 4)).first;
  return found->second;
}

void Measure(benchmark::State& state, const RaceState& race, const PdfOptions& options) {
  qsizetype bytes = 0;
  for (auto _ : state)
    bytes = RacePdf(race, options).size();
  state.counters["bytes"] = static_cast<double>(bytes);
}

// Argument: racers.
void BM_PdfEveryReport(benchmark::State& state) {
  PdfOptions options;
  options.DateText = "12/11/2026";
  Measure(state, RaceOfSize(static_cast<int>(state.range(0))), options);
}
BENCHMARK(BM_PdfEveryReport)->Arg(60)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

// Arguments: racers, report (in the order of AllPdfReports).
void BM_PdfOneReport(benchmark::State& state) {
  PdfOptions options;
  options.DateText = "12/11/2026";
  options.Reports = {AllPdfReports()[static_cast<size_t>(state.range(1))]};
  state.SetLabel(PdfReportKey(options.Reports[0]));
  Measure(state, RaceOfSize(static_cast<int>(state.range(0))), options);
}
BENCHMARK(BM_PdfOneReport)
    ->ArgsProduct({{200, 1000}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace velmora
