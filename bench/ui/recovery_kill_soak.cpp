// Kills the real velmora program with SIGKILL at random moments while it
// records 1,000 heats (after a random number of heats, a random part of a
// heat's time later), many times over, and checks what a restart brings
// back: every heat the program had recorded before the kill (as the test
// driver reported it, after the recording's event handler returned) must be
// in the restored race with its times, and no file of the copy may be
// damaged. Every fifth run is restored by the real program as well,
// answering Yes, and saved, and the saved file checked the same way.
//
//   velmora_recovery_kill_soak [--runs N] [--heats N] [--seed N]
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "history_replay.h"
#include "race_displays.h"
#include "race_file.h"
#include "recording_notifier.h"
#include "recovery.h"
#include "velmora_process.h"

namespace {

using namespace velmora;
using namespace velmora::testing;

struct Recorded {
  int round;
  int heat;
  std::string times;  // as CurrencyToText gives them, joined with ","
};

std::string Normal(const QString& texts) {
  std::string joined;
  for (const QString& t : texts.split(QLatin1Char(','))) {
    if (!joined.empty())
      joined += ',';
    joined += CurrencyToText(TextToCurrency(t.toStdString(), Currency()));
  }
  return joined;
}

std::string TimesOf(const THeat& heat) {
  std::string joined;
  for (Currency t : heat.Times) {
    if (!joined.empty())
      joined += ',';
    joined += CurrencyToText(t);
  }
  return joined;
}

// The heats of `race` that are not what was recorded; "" when all are.
std::string Missing(const RaceState& race, const std::vector<Recorded>& recorded) {
  std::map<std::pair<int, int>, std::string> last;
  for (const Recorded& r : recorded)
    last[{r.round, r.heat}] = r.times;
  std::string missing;
  for (const auto& [where, times] : last) {
    const THeats* round = RoundAt(race, where.first);
    if (round == nullptr || where.second > HeatCount(*round)) {
      missing +=
          " no round " + std::to_string(where.first) + " heat " + std::to_string(where.second);
      continue;
    }
    const THeat& heat = round->Heats[static_cast<size_t>(where.second - 1)];
    if (!heat.Raced || TimesOf(heat) != times)
      missing += " heat " + std::to_string(where.second) + "=" + TimesOf(heat) + "/" + times;
  }
  return missing;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int runs = 20;
  int heats = 1000;
  unsigned seed = std::random_device()();
  for (int i = 1; i + 1 < argc; ++i) {
    const QByteArray option(argv[i]);
    if (option == "--runs")
      runs = std::max(1, atoi(argv[i + 1]));
    else if (option == "--heats")
      heats = std::max(1, atoi(argv[i + 1]));
    else if (option == "--seed")
      seed = static_cast<unsigned>(atol(argv[i + 1]));
  }
  std::mt19937 random(seed);
  std::printf("%d runs of %d heats, seed %u\n", runs, heats, seed);

  QTemporaryDir root;
  const QString race = root.filePath(QStringLiteral("soak.vsr"));
  {
    // One heat a racer: 1,000 racers on 4 lanes, one run.
    QProcess cli;
    cli.start(QStringLiteral(VELMORA_CLI_PATH),
              {"new", "--lanes", "4", "--racers", QString::number(heats), "--name", "Soak", race});
    cli.waitForFinished(60000);
    if (cli.exitCode() != 0) {
      std::fprintf(stderr, "velmora-cli new failed\n");
      return 1;
    }
  }

  int lost = 0, damaged = 0, replayedRuns = 0, restartsChecked = 0;
  for (int run = 1; run <= runs; ++run) {
    const QString folder = root.filePath(QStringLiteral("run%1").arg(run));
    std::vector<Recorded> recorded;
    {
      VelmoraProcess velmora(folder, QStringLiteral("race:%1;idle").arg(heats), {race});
      // A random moment during the heats: once a random number of them are
      // recorded, a random part of a heat's time later.
      std::uniform_int_distribution<int> heatsBefore(1, heats);
      std::uniform_int_distribution<int> micros(0, 4000);
      const QString target = QStringLiteral("recorded %1 ").arg(heatsBefore(random));
      if (!velmora.WaitFor(target, 600000)) {
        std::fprintf(stderr, "run %d: the heats stopped before %s\n%s\n", run, qPrintable(target),
                     qPrintable(velmora.Errors()));
        return 1;
      }
      QThread::usleep(static_cast<unsigned long>(micros(random)));
      velmora.Kill();
      for (const QString& line : velmora.Lines()) {
        if (!line.startsWith(QLatin1String("DRIVER recorded ")))
          continue;
        const QStringList parts = line.split(QLatin1Char(' '));
        recorded.push_back({parts[3].toInt(), parts[4].toInt(), Normal(parts[5])});
      }
    }

    // What a restart finds, as the program restores it.
    const std::string recovery = (folder + QStringLiteral("/data/velmora/recovery")).toStdString();
    const std::optional<RecoveryCopy> copy = FindRecoveryCopy(recovery);
    RaceState restored;
    std::string problem;
    size_t replayed = 0;
    if (!copy) {
      problem = "no copy";
    } else {
      try {
        RaceRandom randomRace;
        RecordingNotifier notifier;
        NoRaceDisplays displays;
        LoadRace(restored, copy->RacePath, randomRace, notifier, displays);
        const RecoveredHistory history = RecoveredHistoryOf(*copy);
        replayed = ReplayHistoryEntries(restored, history.ToReplay, randomRace, notifier).Replayed;
        if (copy->History.SkippedLines != 0 || copy->Journal.SkippedLines != 0)
          problem = "torn history lines";
        if (copy->State.Journal.empty() || copy->JournalId.empty())
          problem = "no journal";
      } catch (const std::exception& error) {
        problem = error.what();
      }
    }
    if (!problem.empty() && !(recorded.empty() && !copy)) {
      ++damaged;
      std::printf("run %d: DAMAGED: %s\n", run, problem.c_str());
    }
    const std::string missing = copy ? Missing(restored, recorded) : std::string();
    if (!missing.empty()) {
      ++lost;
      std::printf("run %d: LOST:%s\n", run, missing.c_str());
    }
    if (replayed > 0)
      ++replayedRuns;
    std::printf("run %d: killed after %zu heats, %zu brought back from the journal\n", run,
                recorded.size(), replayed);

    // The real program's restore, every fifth run.
    if (run % 5 == 0 && copy) {
      const QString saved = folder + QStringLiteral("/restored.vsr");
      VelmoraProcess again(folder,
                           QStringLiteral("answer:yes;save:%1;close;answer:yes").arg(saved));
      if (again.Finish(120000) != 0) {
        ++damaged;
        std::printf("run %d: the restart did not end cleanly\n", run);
      } else {
        RaceState fromFile;
        RaceRandom randomRace;
        RecordingNotifier notifier;
        NoRaceDisplays displays;
        LoadRace(fromFile, saved.toStdString(), randomRace, notifier, displays);
        const std::string again2 = Missing(fromFile, recorded);
        if (!again2.empty()) {
          ++lost;
          std::printf("run %d: LOST after the real restore:%s\n", run, again2.c_str());
        }
        ++restartsChecked;
      }
    }
  }
  std::printf(
      "%d runs: %d with a recorded heat lost, %d with a damaged file; %d runs needed the "
      "journal; %d restored by the program and checked\n",
      runs, lost, damaged, replayedRuns, restartsChecked);
  return lost == 0 && damaged == 0 ? 0 : 1;
}
