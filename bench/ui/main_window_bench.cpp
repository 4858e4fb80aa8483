// A timer line to a repainted main window (race board, on-deck grid, leader
// box) on a 500-racer, 8-lane race.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "app_look.h"
#include "leader_box.h"
#include "main_window_harness.h"
#include "on_deck_grid.h"
#include "picture_button.h"
#include "race_board.h"

namespace velmora::testing {
namespace {

void BM_TimerLineToRepaintedWindow(benchmark::State& state) {
  MainWindowHarness h;
  h.Create(TimedSetupFor(500, 8));
  // Every heat but the one on show raced, so each line recomputes standings
  // over a full race.
  for (int heat = 2; heat <= h.race.TotalHeats; ++heat) {
    h.race.CurrentHeat = heat;
    h.form->StartStop_Timer_Button->click();  // a line records only for a Start
    h.link.Deliver("A=3.101 B=3.202 C=3.303 D=3.404 E=3.505 F=3.606");
  }
  h.race.CurrentHeat = 1;
  h.form->RefreshRaceDisplays();
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    h.form->StartStop_Timer_Button->click();
    state.ResumeTiming();
    const std::string line = "A=3." + std::to_string(100 + n % 800) + " B=3.2 C=3.3 D=3.4";
    h.link.Deliver(line);
    h.form->RaceBoard1->repaint();
    h.form->OnDeckGrid1->repaint();
    h.form->LeaderBox1->repaint();
    ++n;
  }
  if (!h.race.Rounds[0].Heats[0].Raced)
    state.SkipWithError("the heat was not recorded");
  state.counters["racers"] = h.race.RacerCount;
  state.counters["heats"] = h.race.TotalHeats;
}
BENCHMARK(BM_TimerLineToRepaintedWindow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora::testing

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  velmora::SetApplicationLook();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
