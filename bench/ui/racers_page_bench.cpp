// The setup wizard filled from files of many racers: a 10 MB racer list and
// a 5,000-row spreadsheet loaded on the racers page, and a race of 100,000 racers shown on the
// wizard's pages as loading a race does.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "fields.h"
#include "large_race.h"
#include "race_file.h"
#include "racer_list.h"
#include "wizard_rig.h"

namespace velmora::testing {
namespace {

void BM_RacerListOnTheRacersPage_10MB(benchmark::State& state) {
  QTemporaryDir folder;
  const std::string path = folder.filePath(QStringLiteral("field.vrl")).toStdString();
  std::vector<RacerListRow> rows;
  for (int i = 1; rows.size() * 60 < 10'000'000; ++i)
    rows.push_back({"Car " + std::to_string(i), "Racer " + std::to_string(i), std::to_string(i)});
  SaveRacerList(path, rows);
  WizardRig rig;
  rig.OpenForNewRace();
  Click(rig.form->Racers_Button);
  TRacers_Frm* page = rig.form->Racers_Frm1;
  for (auto _ : state) {
    rig.prompter.QueueOpenFile(QString::fromStdString(path));
    Click(page->Load_Racer_List_Button);
  }
  state.counters["racers"] = page->Racer_StringGrid->RowCount() - 1;
}
BENCHMARK(BM_RacerListOnTheRacersPage_10MB)->Unit(benchmark::kMillisecond)->Iterations(3);

// Load Racer List on a spreadsheet with a header and ten dens: read, the
// grid filled, the dens added to the group rows.
void BM_RosterCsvOnTheRacersPage_5000Rows(benchmark::State& state) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("field.csv"));
  std::string sheet = "First Name,Last Name,Car #,Car Name,Den\r\n";
  for (int i = 1; i <= 5000; ++i) {
    sheet += "Racer," + std::to_string(i) + "," + std::to_string(i) + ",\"Car " +
             std::to_string(i) + ", the fast\",Den " + std::to_string(i % 10) + "\r\n";
  }
  WriteFileAtomic(path.toStdString(), sheet);
  WizardRig rig;
  rig.OpenForNewRace();
  Click(rig.form->Racers_Button);
  TRacers_Frm* page = rig.form->Racers_Frm1;
  for (auto _ : state) {
    rig.prompter.QueueOpenFile(path);
    Click(page->Load_Racer_List_Button);
  }
  if (!rig.prompter.Texts(ScriptedPrompter::Kind::Error).isEmpty())
    state.SkipWithError("the sheet was refused");
  state.counters["racers"] = page->Racer_StringGrid->RowCount() - 1;
}
BENCHMARK(BM_RosterCsvOnTheRacersPage_5000Rows)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadedRaceOnTheWizard_100000Racers(benchmark::State& state) {
  QTemporaryDir folder;
  const std::string path = folder.filePath(QStringLiteral("big.vsr")).toStdString();
  SaveRace(bench::ManyRacersRace(100000), path);
  LoadedRaceView view;
  const RaceState race = ParseRaceFile(RaceState(), ReadLines(path), path, view);
  WizardRig rig;
  rig.OpenForNewRace();
  for (auto _ : state)
    rig.form->ShowLoadedRace(view);
  state.counters["racers"] = race.RacerCount;
}
BENCHMARK(BM_LoadedRaceOnTheWizard_100000Racers)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace velmora::testing
