// A timer line to a repainted main window on a 500-racer, 8-lane race, with
// every race day tool at work: the heat history, the recovery copy and its
// journal, the timer monitor and its log. Each line is timed on its own, so
// the figures are percentiles: for the main window alone, for the windows
// with their tools but no files, with the timer log, and with everything
// (the recovery copy too).
//
//   velmora_timer_line_recovery [--lines N]
#include <QApplication>
#include <QElapsedTimer>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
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

struct Percentiles {
  double p50, p90, p99, max;
};

Percentiles Of(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) {
    return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))];
  };
  return {at(0.50), at(0.90), at(0.99), ms.back()};
}

// Wall time, and the user-interface thread's own processor time: on a
// machine busy with other work the wall time also counts the time the
// thread waited for a processor.
struct Figures {
  Percentiles wall, thread;
};

double ThreadMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

enum class Setup { MainWindowAlone, ToolsNoFolders, ToolsWithLog, Everything };

// Lines into a race of 500 racers on 8 lanes, every heat but the one on
// show raced, so each line recomputes standings over a full race.
template <typename Window>
Figures Run(Window& form, FakeTimerLink& link, RaceState& race, int lines,
            const std::function<void()>& settle) {
  for (int heat = 2; heat <= race.TotalHeats; ++heat) {
    race.CurrentHeat = heat;
    form.StartStop_Timer_Button->click();
    link.Deliver("A=3.101 B=3.202 C=3.303 D=3.404 E=3.505 F=3.606");
  }
  race.CurrentHeat = 1;
  form.RefreshRaceDisplays();
  settle();

  std::vector<double> ms;
  std::vector<double> cpu;
  ms.reserve(static_cast<size_t>(lines));
  cpu.reserve(static_cast<size_t>(lines));
  QElapsedTimer clock;
  for (int n = 0; n < lines; ++n) {
    form.StartStop_Timer_Button->click();
    const std::string line = "A=3." + std::to_string(100 + n % 800) + " B=3.200 C=3.300 D=3.400";
    const double cpuStart = ThreadMs();
    clock.start();
    link.Deliver(line);
    form.RaceBoard1->repaint();
    form.OnDeckGrid1->repaint();
    form.LeaderBox1->repaint();
    ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    cpu.push_back(ThreadMs() - cpuStart);
    // The worker writes meanwhile, as it would between two heats.
    QCoreApplication::processEvents();
  }
  if (!race.Rounds[0].Heats[0].Raced)
    std::fprintf(stderr, "the heat was not recorded\n");
  settle();
  return {Of(ms), Of(cpu)};
}

Figures Measure(Setup setup, int lines) {
  if (setup == Setup::MainWindowAlone) {
    MainWindowHarness h;
    h.Create(TimedSetupFor(500, 8));
    return Run(*h.form, h.link, h.race, lines, [] {});
  }
  QTemporaryDir scratch;
  ToolsRig rig;
  rig.windows.reset();
  RaceDayFolders folders;
  if (setup != Setup::ToolsNoFolders)
    folders.TimerLog = (scratch.path() + QStringLiteral("/state")).toStdString();
  if (setup == Setup::Everything)
    folders.Recovery = (scratch.path() + QStringLiteral("/recovery")).toStdString();
  rig.windows =
      std::make_unique<AppWindows>(rig.race, rig.random, rig.prompter, rig.link, rig.port,
                                   rig.clock, ReportServices{&rig.opener, &rig.printers}, folders);
  rig.Show();
  rig.Create(TimedSetupFor(500, 8));
  RecoveryKeeper& recovery = rig.Tools().Recovery();
  const Figures figures = Run(rig.Main(), rig.link, rig.race, lines, [&] { recovery.Flush(); });
  if (!recovery.LastError().empty())
    std::fprintf(stderr, "recovery: %s\n", recovery.LastError().c_str());
  return figures;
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
  std::printf("%-36s %8s %8s %8s %8s\n", "", "p50", "p90", "p99", "max");
  const std::pair<Setup, const char*> setups[] = {{Setup::MainWindowAlone, "main window alone"},
                                                  {Setup::ToolsNoFolders, "tools, no copy, no log"},
                                                  {Setup::ToolsWithLog, "tools and timer log"},
                                                  {Setup::Everything, "tools, log and recovery"}};
  for (const auto& [setup, name] : setups) {
    const Figures f = Measure(setup, lines);
    for (const auto& [kind, p] : {std::pair{"wall", f.wall}, std::pair{"thread", f.thread}})
      std::printf("%-28s %-7s %8.3f %8.3f %8.3f %8.3f\n", name, kind, p.p50, p.p90, p.p99, p.max);
  }
  return 0;
}
