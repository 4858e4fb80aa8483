// The awards window on a 200-racer race: Generate Awards (with the window
// shown, so the preview and thumbnails repaint between pages) and printing
// every certificate to a PDF file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>

#include "awards_form.h"
#include "page_printing.h"
#include "race_builder.h"
#include "race_displays.h"
#include "race_module.h"
#include "scripted_prompter.h"
#include "silent_notifier.h"

namespace velmora {
namespace {

using testing::SilentNotifier;

// Every heat of a four-lane race run, all times different.
RaceState RacedRace(int racers) {
  std::vector<TIntArray> heats;
  for (int first = 1; first <= racers; first += 4) {
    TIntArray cars;
    for (int lane = 0; lane < 4; ++lane)
      cars.push_back(first + lane <= racers ? first + lane : 0);
    heats.push_back(cars);
  }
  RaceState race = testing::MakeRace(racers, 4, heats);
  race.RaceName = "Pack 12 Spring Derby";
  PrepareRaceDisplays(race);
  RaceRandom random;
  SilentNotifier notifier;
  for (size_t h = 0; h < heats.size(); ++h) {
    std::vector<Currency> times;
    for (int32_t car : heats[h])
      times.push_back(car > 0 ? testing::Seconds(3.0 + 0.001 * car) : Currency());
    RecordHeatTimes(race, times, static_cast<int32_t>(h + 1), random, notifier);
  }
  return race;
}

struct AwardsWindow {
  explicit AwardsWindow(int racers)
      : race(RacedRace(racers)), printers(dir.filePath(QStringLiteral("awards.pdf"))) {
    window.show();
    QApplication::processEvents();
  }
  QTemporaryDir dir;
  RaceState race;
  testing::ScriptedPrompter prompter;
  PdfPrinterSource printers;
  Tawards_form window{race, prompter, printers};
};

// The longest time the window went without handling events is reported as
// max_gap_ms: from the click to the first page, and between pages.
void BM_GenerateAwards_200(benchmark::State& state) {
  AwardsWindow w(200);
  QElapsedTimer clock;
  double maxGap = 0;
  qint64 last = 0;
  w.window.SetPageDrawnHook([&](int) {
    const qint64 now = clock.nsecsElapsed();
    maxGap = std::max(maxGap, (now - last) / 1e6);
    last = now;
  });
  for (auto _ : state) {
    last = 0;
    clock.start();
    w.window.GenerateAwards_Button->click();
  }
  state.counters["pages"] = w.window.PrintPreview->PageCount();
  state.counters["max_gap_ms"] = maxGap;
}
BENCHMARK(BM_GenerateAwards_200)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PrintAll_200(benchmark::State& state) {
  AwardsWindow w(200);
  w.window.GenerateAwards_Button->click();
  for (auto _ : state)
    w.window.PrintAll->click();
  state.counters["pages"] = w.window.PrintPreview->PageCount();
  state.counters["pdf_kib"] =
      QFileInfo(w.dir.filePath(QStringLiteral("awards.pdf"))).size() / 1024.0;
}
BENCHMARK(BM_PrintAll_200)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace velmora
