// Race day figures: the recovery copy of a 1,000-racer race (what the
// calling thread pays, and the write its worker does), reading a 5,000-row
// CSV roster, and a late racer joining a 500-racer, 8-lane, 3-run round.
#include <benchmark/benchmark.h>

#include "large_race.h"
#include "recovery.h"
#include "recovery_journal.h"
#include "roster_changes.h"
#include "roster_csv.h"
#include "temp_folder.h"

namespace velmora::bench {
namespace {

// A history of one recording per raced heat, as a race day leaves it.
HeatHistory HistoryOf(const RaceState& race) {
  HeatHistory history;
  const THeats& round = race.Rounds[0];
  for (int32_t h = 0; h + 1 < HeatCount(round); ++h) {
    const THeat& heat = round.Heats[static_cast<size_t>(h)];
    history.push_back({"2024-05-11 10:00:00", HeatHistoryKind::Recorded, 1, h + 1, heat.LaneCars,
                       heat.Times,
                       "A=2.512! B=2.733 C=2.801 D=2.914 E=3.001 F=3.100 G=3.2 H=3.3\r\n"});
  }
  return history;
}

RecoveryState CopyState() {
  return {"/races/derby.vsr", 1, 5, "now", "0123456789abcdef", 2998};
}

using testing::TempFolder;

// Serialising race and history on the calling thread (the worker's part).
void BM_RecoverySnapshot_1000Racers(benchmark::State& state) {
  const RaceState race = LargeRace();
  const HeatHistory history = HistoryOf(race);
  for (auto _ : state) {
    RecoverySnapshot snapshot = MakeRecoverySnapshot(race, CopyState(), history);
    benchmark::DoNotOptimize(snapshot);
  }
}
BENCHMARK(BM_RecoverySnapshot_1000Racers)->Unit(benchmark::kMillisecond);

// The snapshot without the history: the race alone.
void BM_RecoverySnapshot_1000Racers_NoHistory(benchmark::State& state) {
  const RaceState race = LargeRace();
  for (auto _ : state) {
    RecoverySnapshot snapshot = MakeRecoverySnapshot(race, CopyState(), {});
    benchmark::DoNotOptimize(snapshot);
  }
}
BENCHMARK(BM_RecoverySnapshot_1000Racers_NoHistory)->Unit(benchmark::kMillisecond);

// What the user-interface thread pays to hand a change over to the writer:
// a copy of the race and its hand-over; the worker serialises and writes.
void BM_RecoverySubmit_1000Racers(benchmark::State& state) {
  const RaceState race = LargeRace();
  TempFolder folder;
  RecoveryWriter writer(folder.Path());
  writer.SetHistory(HistoryOf(race));
  for (auto _ : state)
    writer.Submit(race, CopyState());
  writer.Flush();  // after the timed loop
}
BENCHMARK(BM_RecoverySubmit_1000Racers)->Unit(benchmark::kMillisecond);

// The worker's write of one copy: three files, each written, synced and
// renamed.
void BM_RecoveryWrite_1000Racers(benchmark::State& state) {
  const RaceState race = LargeRace();
  const RecoverySnapshot snapshot = MakeRecoverySnapshot(race, CopyState(), HistoryOf(race));
  TempFolder folder;
  for (auto _ : state)
    WriteRecoveryCopy(folder.Path(), snapshot);
  state.SetBytesProcessed(
      static_cast<int64_t>(state.iterations()) *
      static_cast<int64_t>(snapshot.RaceBytes.size() + snapshot.HistoryBytes.size()));
}
BENCHMARK(BM_RecoveryWrite_1000Racers)->Unit(benchmark::kMillisecond);

// What the user-interface thread pays to note one history entry in the
// copy's journal (written at once, not synced): the entry that makes a
// recorded heat outlive a kill before the worker's next copy.
void BM_RecoveryJournalAppend(benchmark::State& state) {
  const RaceState race = LargeRace();
  const HeatHistory history = HistoryOf(race);
  TempFolder folder;
  RecoveryJournal journal(folder.Path());
  journal.Start(history);
  size_t n = 0;
  for (auto _ : state)
    journal.Append(history[n++ % history.size()]);
}
BENCHMARK(BM_RecoveryJournalAppend)->Unit(benchmark::kMicrosecond);

std::string RosterText(int rows) {
  std::string csv =
      "\xEF\xBB\xBF"
      "Den;Car #;First Name;Last Name;Car Name\r\n";
  for (int i = 1; i <= rows; ++i) {
    csv += "Den " + std::to_string(i % 12) + ";" + std::to_string(i) + ";J\xC3\xBCrgen;\"Lee, " +
           std::to_string(i) + "\";\"The \"\"Bolt\"\" " + std::to_string(i) + "\"\r\n";
  }
  return csv;
}

void BM_ReadRosterCsv_5000Rows(benchmark::State& state) {
  const std::string csv = RosterText(5000);
  for (auto _ : state) {
    Roster roster = ParseRosterCsv(csv, "roster.csv");
    benchmark::DoNotOptimize(roster);
  }
}
BENCHMARK(BM_ReadRosterCsv_5000Rows)->Unit(benchmark::kMillisecond);

RaceState Race500x8x3() {
  RaceSetup setup;
  setup.LanesItem = 7;
  setup.LaneRows.assign(8, LaneRow());
  testing::SetRacerRows(setup, 500);
  setup.RunsText = "3";
  setup.RunsPosition = 3;
  RaceState race;
  RaceRandom random;
  SilentNotifier notifier;
  CreateRace(race, setup, {}, random, notifier);
  NoRaceDisplays displays;
  InitRaceDisplays(race, displays);
  return race;
}

void BM_AddLateRacer_500x8x3(benchmark::State& state) {
  const RaceState start = Race500x8x3();
  RaceRandom random;
  SilentNotifier notifier;
  for (auto _ : state) {
    state.PauseTiming();
    RaceState race = start;
    state.ResumeTiming();
    RosterChange change = AddLateRacer(race, {"Late", "Kid", "501", ""}, random, notifier);
    benchmark::DoNotOptimize(change);
  }
}
BENCHMARK(BM_AddLateRacer_500x8x3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora::bench
