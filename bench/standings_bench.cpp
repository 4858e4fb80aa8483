// Standings, tie lists, finals and race creation on very large fields: none
// of them may take quadratic time in the number of racers.
#include <benchmark/benchmark.h>

#include "race_completion.h"
#include "race_creation.h"
#include "race_module.h"
#include "race_schedule.h"
#include "silent_notifier.h"

namespace velmora {
namespace {

using QuietNotifier = testing::SilentNotifier;

// `racers` cars on 8 lanes, in the plain rotation (each car once in every
// lane), every heat raced. Times repeat every 997 values, so many cars share
// a score; every 50th car never finishes (time 0) and every 1000th car has
// no heat at all.
RaceState RacedField(int32_t racers, int32_t groups) {
  constexpr int32_t kLanes = 8;
  RaceState race;
  race.RacerCount = racers;
  race.LaneCount = kLanes;
  race.Lanes.resize(kLanes);
  race.Cars.Items.resize(static_cast<size_t>(racers) + 1);
  for (int32_t i = 0; i < racers; ++i) {
    race.Cars.Items[i].CarName = "Car " + std::to_string(i + 1);
    race.Cars.Items[i].Group = groups > 0 ? i % groups : -1;
    race.Cars.Items[i].Times.assign(1, Currency());
  }
  for (int32_t g = 0; g < groups; ++g)
    race.GroupNames.push_back("Group " + std::to_string(g + 1));
  SetGroupsMethod(race, groups > 0 ? GroupsMethod::Finals : GroupsMethod::NoGroups);
  THeats round;
  round.Heats.resize(static_cast<size_t>(racers) + 1);
  for (int32_t h = 0; h < racers; ++h) {
    THeat& heat = round.Heats[h];
    heat.Raced = true;
    for (int32_t l = 0; l < kLanes; ++l) {
      int32_t car = (h + l) % racers + 1;
      if (car % 1000 == 0)
        car = 0;
      heat.LaneCars.push_back(car);
      heat.Times.push_back(car % 50 == 0 ? Currency()
                                         : Currency::FromRaw(25000 + (h * 31 + l * 7) % 997));
    }
  }
  race.Rounds.push_back(std::move(round));
  race.RoundCount = 1;
  race.CurrentRound = 1;
  race.CurrentHeat = 1;
  race.TotalHeats = racers;
  for (int32_t h = 0; h < racers; ++h)
    AssignPlaces(race, h);
  return race;
}

void BM_ComputeStandings(benchmark::State& state) {
  RaceState race = RacedField(static_cast<int32_t>(state.range(0)), 0);
  for (auto _ : state) {
    ComputeStandings(race);
    benchmark::DoNotOptimize(race.Leaders.Items.data());
  }
}
BENCHMARK(BM_ComputeStandings)->Arg(1000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The standings sort alone, on scores with many ties and cars without a
// result.
void BM_SortLeaders(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  TLeaders leaders;
  for (int32_t i = 0; i < n; ++i) {
    Currency score = i % 50 == 0 ? Currency() : Currency::FromRaw(25000 + (i * 7919) % 997);
    leaders.Items.push_back({"Car " + std::to_string(i + 1), score, i});
  }
  for (auto _ : state) {
    state.PauseTiming();
    TLeaders sorted = leaders;
    state.ResumeTiming();
    SortLeaders(sorted, 0, n - 1);
    benchmark::DoNotOptimize(sorted.Items.data());
  }
}
BENCHMARK(BM_SortLeaders)->Arg(100000)->Unit(benchmark::kMillisecond);

// The tie search over 100,000 averages, 20 pairs of them equal (the
// tie-breaker round is made of those 40 cars).
void BM_AddTieBreakers(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  RaceState race = RacedField(n, 0);
  for (int32_t i = 0; i < n; ++i)
    race.Cars.Items[i].AverageTime = Currency::FromRaw(30000 + i - (i % 5000 == 1 ? 1 : 0));
  QuietNotifier notifier;
  for (auto _ : state) {
    state.PauseTiming();
    RaceState work = race;
    state.ResumeTiming();
    benchmark::DoNotOptimize(AddTieBreakers(work, notifier));
  }
}
BENCHMARK(BM_AddTieBreakers)->Arg(100000)->Unit(benchmark::kMillisecond);

// Finals of 100,000 racers in 10,000 groups (one finalist each, a
// 10,000-heat round of lane rotation).
void BM_BuildFinals(benchmark::State& state) {
  RaceState race = RacedField(100000, static_cast<int32_t>(state.range(0)));
  ComputeStandings(race);
  QuietNotifier notifier;
  for (auto _ : state) {
    RaceRandom random;
    THeats finals = BuildFinals(race, 1, random, notifier);
    benchmark::DoNotOptimize(finals.Heats.data());
  }
}
BENCHMARK(BM_BuildFinals)->Arg(10000)->Unit(benchmark::kMillisecond);

// Creating a race of 100,000 racers in 10,000 groups, lane rotation within
// each group.
void BM_CreateRace(benchmark::State& state) {
  const int32_t racers = 100000;
  const int32_t groups = static_cast<int32_t>(state.range(0));
  RaceSetup setup;
  setup.LanesItem = 7;
  setup.LaneRows.assign(8, LaneRow());
  setup.RacerRows.clear();
  for (int32_t i = 1; i <= racers; ++i) {
    setup.RacerRows.push_back({"Racer " + std::to_string(i), "Car " + std::to_string(i), "",
                               std::to_string(i), "group " + std::to_string(i % groups)});
  }
  setup.UseGroups = true;
  setup.GroupsMethodItem = 2;
  setup.GroupRows.clear();
  for (int32_t g = 0; g < groups; ++g)
    setup.GroupRows.push_back("Group " + std::to_string(g));
  QuietNotifier notifier;
  for (auto _ : state) {
    RaceState race;
    RaceRandom random;
    CreateRace(race, setup, ReadScheduleLines, random, notifier);
    benchmark::DoNotOptimize(race.Rounds.data());
  }
}
BENCHMARK(BM_CreateRace)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
