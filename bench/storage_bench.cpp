// Loading and saving the large race file of large_race.h.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "large_race.h"
#include "race_file.h"

namespace velmora {
namespace {

using bench::LargeRace;
using bench::SilentNotifier;

// The process id in the name keeps two benchmark processes running at once from sharing a file,
// and each benchmark removes its file when it ends.
std::string ScratchFile(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("velmora-bench-" + std::to_string(getpid()) + "-" + name))
      .string();
}

void BM_LoadRace_1000x8x3(benchmark::State& state) {
  const std::string path = ScratchFile("load.vsr");
  // The file is written once before timing, so every iteration times only LoadRace reading the
  // same bytes.
  SaveRace(LargeRace(), path);
  SilentNotifier notifier;
  NoRaceDisplays displays;
  for (auto _ : state) {
    // A new RaceState and RaceRandom each iteration make every load start from an empty race.
    RaceState race;
    RaceRandom random;
    LoadRace(race, path, random, notifier, displays);
    benchmark::DoNotOptimize(race.Leaders.Items.data());
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadRace_1000x8x3)->Unit(benchmark::kMillisecond);

void BM_SaveRace_1000x8x3(benchmark::State& state) {
  const std::string path = ScratchFile("save.vsr");
  const RaceState race = LargeRace();
  for (auto _ : state) {
    // Each iteration overwrites the same file with the same race.
    SaveRace(race, path);
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_SaveRace_1000x8x3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
