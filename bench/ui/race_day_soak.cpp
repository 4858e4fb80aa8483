// A race day of about three hours, compressed: every window of Velmora in one
// process (offscreen), 2,000 heats of a 200-racer, 6-lane race sent by
// velmora-timersim through a pseudo-terminal as fast as they are recorded,
// automatic progression moving to each next heat and starting it, the race
// saved every 50 heats, and reports and certificates made in between. Memory
// (RSS), open file descriptors and the objects of every window are sampled
// every 50 heats; the program fails when a line is lost, a heat is not
// recorded, or memory or handles keep growing.
//
//   velmora_race_day_soak [--heats N] [--save-every N] [--report-every N]
// (0 for never; 2000, 50 and 250 by default)
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "app_look.h"
#include "app_windows.h"
#include "awards_form.h"
#include "bench_link.h"
#include "document_opener.h"
#include "main_window_harness.h"
#include "page_printing.h"
#include "picture_button.h"
#include "race_schedule.h"
#include "raceresults_form.h"
#include "simulator_process.h"

namespace velmora::testing {
namespace {

constexpr int kLanes = 6;
constexpr int kRacers = 200;

long OpenDescriptors() {
  long count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    ++count;
  return count;
}

long WindowObjects() {
  long count = 0;
  for (QWidget* top : QApplication::topLevelWidgets())
    count += 1 + static_cast<long>(top->findChildren<QObject*>().size());
  return count;
}

struct Sample {
  int heat;
  long rss;
  long descriptors;
  long objects;
};

void FireTimer(QTimer* timer) {
  QTimerEvent event(timer->timerId());
  QCoreApplication::sendEvent(timer, &event);
}

bool WaitUntil(const std::function<bool()>& done, int milliseconds) {
  QElapsedTimer waited;
  waited.start();
  while (!done()) {
    if (waited.elapsed() > milliseconds)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

}  // namespace
}  // namespace velmora::testing

int main(int argc, char** argv) {
  using namespace velmora;
  using namespace velmora::testing;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  SetApplicationLook();
  int heats = 2000;
  int saveEvery = 50;
  int reportEvery = 250;
  for (int i = 1; i + 1 < argc; ++i) {
    if (QByteArray(argv[i]) == "--heats")
      heats = std::max(100, atoi(argv[i + 1]));
    if (QByteArray(argv[i]) == "--save-every")
      saveEvery = std::max(0, atoi(argv[i + 1]));
    if (QByteArray(argv[i]) == "--report-every")
      reportEvery = std::max(0, atoi(argv[i + 1]));
  }

  QTemporaryDir dir;
  RaceState race;
  RaceRandom random;
  ScriptedPrompter prompter;
  CountingLink link;
  RecordingPortOutput port;
  JumpingClock clock;
  RecordingDocumentOpener opener;
  PdfPrinterSource printers(dir.filePath(QStringLiteral("awards.pdf")));
  AppWindows windows(race, random, prompter, link, port, clock, {&opener, &printers});
  TMainForm& main = windows.MainForm();
  main.show();

  SimulatorProcess simulator(
      {"--timer", "MicroWizard", "--lanes", QString::number(kLanes), "--seed", "11"});
  const QString path = simulator.Path();
  if (path.isEmpty()) {
    std::fprintf(stderr, "the simulator did not start\n");
    return 1;
  }
  simulator.DropOutput();

  // 200 racers, lane rotation, enough runs for the heats asked for.
  RaceSetup setup = SetupFor(kRacers, kLanes);
  setup.Timer = TimerKind::MicroWizard;
  setup.CheckedPort = path.toStdString();
  const int runs = std::min(25, (heats + kRacers - 1) / kRacers);
  setup.RunsText = std::to_string(runs);
  setup.RunsPosition = runs;
  RecordingNotifier notifier;
  CreateRace(race, setup, ReadScheduleLines, random, notifier);
  InitRaceDisplays(race, main);
  heats = std::min(heats, race.TotalHeats);

  main.AutomaticProgression_CheckBox->setChecked(true);
  main.StartStop_Timer_Button->click();

  std::vector<Sample> samples;
  QElapsedTimer elapsed;
  elapsed.start();
  int lost = 0;
  int saves = 0, reports = 0, awards = 0;
  for (int heat = 1; heat <= heats; ++heat) {
    // One heat from the timer: Enter in the simulator, the line recorded.
    const long before = link.lines;
    simulator.PressEnter();
    const bool recorded = WaitUntil(
        [&] {
          return link.lines > before &&
                 race.Rounds[0].Heats[static_cast<size_t>(race.CurrentHeat - 1)].Raced;
        },
        5000);
    if (!recorded || race.CurrentHeat != heat) {
      ++lost;
      std::fprintf(stderr, "heat %d was not recorded\n", heat);
      break;
    }
    // The countdown ends: the next heat is shown and started.
    if (heat < heats)
      FireTimer(main.AutomaticProgression_Timer);

    if (saveEvery > 0 && heat % saveEvery == 0) {
      prompter.QueueSaveFile(dir.filePath(QStringLiteral("race")));
      main.Save_Race_Button->click();
      ++saves;
    }
    if (reportEvery > 0 && heat % reportEvery == 0) {
      // The race results report, through its option window.
      prompter.QueueSaveFile(dir.filePath(QStringLiteral("results.htm")));
      main.RaceResults1Click();
      windows.RaceResultsForm().Generate_Colorful_Race_Results->click();
      windows.RaceResultsForm().close();
      // Certificates for every racer, printed.
      main.Awards1Click();
      Tawards_form& form = windows.AwardsForm();
      form.GenerateAwards_Button->click();
      WaitUntil([&] { return form.PrintAll->isEnabled(); }, 60000);
      form.PrintAll->click();
      form.close();
      ++reports;
      ++awards;
    }
    if (heat % 50 == 0)
      samples.push_back({heat, ResidentKiB(), OpenDescriptors(), WindowObjects()});
  }
  const double seconds = elapsed.elapsed() / 1000.0;
  main.StartStop_Timer_Button->click();

  std::printf("heats recorded        %d of %d in %.1f s (%.2f ms a heat)\n",
              race.CurrentHeat - (lost ? 1 : 0), heats, seconds, 1000.0 * seconds / heats);
  std::printf("lines delivered       %ld\n", link.lines);
  std::printf("saves, reports, certificate runs  %d, %d, %d\n", saves, reports, awards);
  std::printf("errors shown          %lld\n",
              static_cast<long long>(prompter.Texts(ScriptedPrompter::Kind::Error).size()));
  std::printf("%6s %10s %6s %8s\n", "heat", "RSS KiB", "fds", "objects");
  for (const Sample& s : samples)
    std::printf("%6d %10ld %6ld %8ld\n", s.heat, s.rss, s.descriptors, s.objects);

  // After the first certificates (the fonts, the page cache) memory must stay
  // within noise, and handles and window objects must not grow at all.
  bool steady = true;
  const auto warm =
      std::find_if(samples.begin(), samples.end(), [](const Sample& s) { return s.heat >= 500; });
  if (warm != samples.end()) {
    long rssMax = 0;
    for (auto s = warm; s != samples.end(); ++s) {
      rssMax = std::max(rssMax, s->rss);
      steady = steady && s->descriptors <= warm->descriptors && s->objects <= warm->objects;
    }
    const double growth = 100.0 * (rssMax - warm->rss) / warm->rss;
    std::printf("RSS growth after heat %d: %.1f%% (at most %ld KiB)\n", warm->heat, growth, rssMax);
    steady = steady && growth < 10.0;
  }
  const bool whole =
      lost == 0 && link.lines == heats && prompter.Texts(ScriptedPrompter::Kind::Error).isEmpty();
  std::printf("%s\n", whole && steady ? "steady: no line lost, no growth"
                                      : "NOT steady: see the figures above");
  return whole && steady ? 0 : 1;
}
