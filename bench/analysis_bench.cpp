// The track check of a 2,000-heat race: lane bias and the race's own
// schedule must stay well under 50 ms. Making the generators' schedules for
// the same field is measured apart: Perfect N grows with the square of its
// heats and dominates everything else.
#include <benchmark/benchmark.h>

#include "large_race.h"
#include "race_schedule.h"
#include "track_check.h"

namespace velmora {
namespace {

// 250 racers on 8 lanes, 8 runs of lane rotation: 2,000 heats, every heat
// but the last raced, lane 3 a little slow, every 97th run a DNF.
const RaceState& TwoThousandHeatRace() {
  static const RaceState race = [] {
    RaceSetup setup;
    setup.LanesItem = 7;
    setup.LaneRows.assign(8, LaneRow());
    testing::SetRacerRows(setup, 250);
    setup.RunsPosition = 8;
    // Built, not copied from a literal: GCC 12 takes the literal's copy for
    // an overlapping one (-Wrestrict).
    setup.RunsText = std::to_string(setup.RunsPosition);
    RaceState r;
    RaceRandom random;
    bench::SilentNotifier notifier;
    CreateRace(r, setup, ReadScheduleLines, random, notifier);
    THeats& round = r.Rounds[0];
    int64_t t = 0;
    for (int32_t h = 0; h + 1 < HeatCount(round); ++h) {
      THeat& heat = round.Heats[static_cast<size_t>(h)];
      for (size_t l = 0; l < heat.Times.size(); ++l, ++t) {
        const int64_t raw = 30000 + (t * 7919) % 900 + (l == 2 ? 120 : 0);
        heat.Times[l] = Currency::FromRaw(t % 97 == 0 ? 0 : raw);
      }
      heat.Raced = true;
    }
    NoRaceDisplays displays;
    InitRaceDisplays(r, displays);
    return r;
  }();
  return race;
}

void BM_TrackCheck2000Heats(benchmark::State& state) {
  const RaceState& race = TwoThousandHeatRace();
  TrackCheckOptions options;
  options.CompareGenerators = false;
  for (auto _ : state) {
    TrackCheck check = RunTrackCheck(race, options);
    benchmark::DoNotOptimize(check);
  }
  state.counters["heats"] = static_cast<double>(HeatCount(race.Rounds[0]));
}
BENCHMARK(BM_TrackCheck2000Heats)->Unit(benchmark::kMillisecond);

// The same with lane rotation and Stearns made for the field (Perfect N
// left out by its limit).
void BM_TrackCheck2000HeatsWithRotationAndStearns(benchmark::State& state) {
  const RaceState& race = TwoThousandHeatRace();
  TrackCheckOptions options;
  options.Comparison.MaxPerfectNHeats = 0;
  for (auto _ : state) {
    TrackCheck check = RunTrackCheck(race, options);
    benchmark::DoNotOptimize(check);
  }
}
BENCHMARK(BM_TrackCheck2000HeatsWithRotationAndStearns)->Unit(benchmark::kMillisecond);

// Everything velmora-cli analyze does after loading, Perfect N included.
void BM_TrackCheck2000HeatsEveryGenerator(benchmark::State& state) {
  const RaceState& race = TwoThousandHeatRace();
  for (auto _ : state) {
    TrackCheck check = RunTrackCheck(race);
    benchmark::DoNotOptimize(check);
  }
}
BENCHMARK(BM_TrackCheck2000HeatsEveryGenerator)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace velmora
