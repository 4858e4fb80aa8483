// A timer line to a repainted main window on a 500-racer, 8-lane race, with
// every race day tool at work: the heat history, the recovery copy and its
// journal, the timer monitor and its log. Each line is timed on its own, so
// the figures are percentiles; the same run without the tools' folders (no
// copy, no log) is printed beside them.
//
//   velmora_timer_line_recovery [--lines N]
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app_look.h"
#include "leader_box.h"
#include "on_deck_grid.h"
#include "picture_button.h"
#include "race_board.h"
#include "recovery_keeper.h"
#include "tools_rig.h"

namespace {

using namespace velmora;
using namespace velmora::testing;

struct Figures {
  double p50, p90, p99, max;
};

Figures Measure(bool tools, int lines) {
  QTemporaryDir scratch;
  ToolsRig rig(tools ? scratch.path() : QString());
  if (!tools) {
    // The same windows without folders: no copy and no log.
    rig.windows.reset();
    rig.windows =
        std::make_unique<AppWindows>(rig.race, rig.random, rig.prompter, rig.link, rig.port,
                                     rig.clock, ReportServices{&rig.opener, &rig.printers});
  }
  rig.Show();
  rig.Create(TimedSetupFor(500, 8));
  TMainForm& form = rig.Main();
  // Every heat but the one on show raced, so each line recomputes standings
  // over a full race.
  for (int heat = 2; heat <= rig.race.TotalHeats; ++heat) {
    rig.race.CurrentHeat = heat;
    form.StartStop_Timer_Button->click();
    rig.link.Deliver("A=3.101 B=3.202 C=3.303 D=3.404 E=3.505 F=3.606");
  }
  rig.race.CurrentHeat = 1;
  form.RefreshRaceDisplays();
  rig.Tools().Recovery().Flush();

  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(lines));
  QElapsedTimer clock;
  for (int n = 0; n < lines; ++n) {
    form.StartStop_Timer_Button->click();
    const std::string line = "A=3." + std::to_string(100 + n % 800) + " B=3.200 C=3.300 D=3.400";
    clock.start();
    rig.link.Deliver(line);
    form.RaceBoard1->repaint();
    form.OnDeckGrid1->repaint();
    form.LeaderBox1->repaint();
    ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    // The worker writes meanwhile, as it would between two heats.
    QCoreApplication::processEvents();
  }
  if (!rig.race.Rounds[0].Heats[0].Raced)
    std::fprintf(stderr, "the heat was not recorded\n");
  if (tools) {
    rig.Tools().Recovery().Flush();
    if (!rig.Tools().Recovery().LastError().empty())
      std::fprintf(stderr, "recovery: %s\n", rig.Tools().Recovery().LastError().c_str());
  }
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) {
    return ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))];
  };
  return {at(0.50), at(0.90), at(0.99), ms.back()};
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  SetApplicationLook();
  int lines = 2000;
  for (int i = 1; i + 1 < argc; ++i)
    if (QByteArray(argv[i]) == "--lines")
      lines = std::max(10, atoi(argv[i + 1]));
  std::printf("timer line to repainted main window, 500 racers, 8 lanes, %d lines (ms)\n", lines);
  std::printf("%-28s %8s %8s %8s %8s\n", "", "p50", "p90", "p99", "max");
  for (bool tools : {false, true}) {
    const Figures f = Measure(tools, lines);
    std::printf("%-28s %8.3f %8.3f %8.3f %8.3f\n",
                tools ? "recovery, history, log" : "without copy and log", f.p50, f.p90, f.p99,
                f.max);
  }
  return 0;
}
