// The file readers at the sizes no race day reaches: time to load a race of
// 100,000 racers and a 10 MB racer list, and the peak heap memory of loads
// against the size of the file read. This file replaces the global operator
// new and delete of the benchmark program to count that memory.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "fields.h"
#include "large_race.h"
#include "race_file.h"
#include "race_schedule.h"
#include "racer_list.h"

namespace velmora {
namespace {

using bench::ManyRacersRace;
using bench::SilentNotifier;

std::string ScratchFile(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("velmora-bench-" + std::to_string(getpid()) + "-" + name))
      .string();
}

// The test files, each made once and removed at exit.
class Files {
 public:
  static Files& Get() {
    static Files files;
    return files;
  }
  const std::string& Race() {
    if (race_.empty()) {
      race_ = ScratchFile("100000.vsr");
      SaveRace(ManyRacersRace(100000), race_);
    }
    return race_;
  }
  // About 10 MB: blocks as the racers page saves them.
  const std::string& RacerList() {
    if (list_.empty()) {
      list_ = ScratchFile("10mb.vrl");
      std::vector<RacerListRow> rows;
      size_t bytes = 0;
      for (int i = 1; bytes < 10'000'000; ++i) {
        rows.push_back(
            {"Car " + std::to_string(i), "Racer " + std::to_string(i), std::to_string(i)});
        bytes += 48 + 3 * std::to_string(i).size();
      }
      SaveRacerList(list_, rows);
    }
    return list_;
  }
  // The most heats a schedule may hold, eight lanes each.
  const std::string& Schedule() {
    if (schedule_.empty()) {
      schedule_ = ScratchFile("10000.vrs");
      std::vector<ScheduleRow> rows;
      for (int h = 0; h < 10000; ++h) {
        ScheduleRow row;
        for (int lane = 0; lane < 8; ++lane)
          row.push_back(std::to_string((h + lane * 7) % 400 + 1));
        rows.push_back(row);
      }
      WriteScheduleFile(schedule_, 8, rows);
    }
    return schedule_;
  }
  // 50 MB of LF and nothing else.
  const std::string& LineEnds() {
    if (lineEnds_.empty()) {
      lineEnds_ = ScratchFile("line-ends");
      std::ofstream(lineEnds_, std::ios::binary) << std::string(50'000'000, '\n');
    }
    return lineEnds_;
  }
  ~Files() {
    for (const std::string* path : {&race_, &list_, &schedule_, &lineEnds_}) {
      if (!path->empty())
        std::remove(path->c_str());
    }
  }

 private:
  std::string race_, list_, schedule_, lineEnds_;
};

void LoadRaceFile(const std::string& path) {
  RaceState race;
  RaceRandom random;
  SilentNotifier notifier;
  NoRaceDisplays displays;
  LoadRace(race, path, random, notifier, displays);
  benchmark::DoNotOptimize(race.Cars.Items.data());
}

void BM_ReadAndParseRaceFile_100000Racers(benchmark::State& state) {
  const std::string& path = Files::Get().Race();
  const RaceState empty;
  for (auto _ : state) {
    LoadedRaceView view;
    RaceState race = ParseRaceFile(empty, ReadLines(path), path, view);
    benchmark::DoNotOptimize(race.Cars.Items.data());
  }
  state.counters["file_MB"] = std::filesystem::file_size(path) / 1e6;
}
BENCHMARK(BM_ReadAndParseRaceFile_100000Racers)->Unit(benchmark::kMillisecond);

// The whole load: parsing, then places, standings and the completion check.
void BM_LoadRace_100000Racers(benchmark::State& state) {
  const std::string& path = Files::Get().Race();
  for (auto _ : state)
    LoadRaceFile(path);
}
BENCHMARK(BM_LoadRace_100000Racers)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_LoadRacerList_10MB(benchmark::State& state) {
  const std::string& path = Files::Get().RacerList();
  size_t rows = 0;
  for (auto _ : state)
    rows = LoadRacerList(path).size();
  state.counters["file_MB"] = std::filesystem::file_size(path) / 1e6;
  state.counters["racers"] = static_cast<double>(rows);
}
BENCHMARK(BM_LoadRacerList_10MB)->Unit(benchmark::kMillisecond);

// The peak of heap memory a load holds at once, counted by the global
// operator new and delete below (each block as malloc sized it, plus its
// header). The count runs only while a load is measured.
std::atomic<bool> counting{false};
std::atomic<int64_t> liveBytes{0};
std::atomic<int64_t> peakBytes{0};

int64_t BlockBytes(void* block) {
  return static_cast<int64_t>(malloc_usable_size(block)) + 8;
}

double PeakBytesOf(const std::function<void()>& load) {
  liveBytes = 0;
  peakBytes = 0;
  counting = true;
  try {
    load();
  } catch (const std::exception&) {
    // refused: what counts is the memory taken until then
  }
  counting = false;
  return static_cast<double>(peakBytes.load());
}

void PeakMemory(benchmark::State& state, const std::string& path,
                const std::function<void()>& load) {
  double added = 0;
  for (auto _ : state)
    added = PeakBytesOf(load);
  const double size = static_cast<double>(std::filesystem::file_size(path));
  state.counters["file_MB"] = size / 1e6;
  state.counters["peak_MB"] = added / 1e6;
  state.counters["peak_per_file_byte"] = added / size;
}

void BM_PeakMemory_RaceFile_100000Racers(benchmark::State& state) {
  const std::string& path = Files::Get().Race();
  PeakMemory(state, path, [&] { LoadRaceFile(path); });
}
BENCHMARK(BM_PeakMemory_RaceFile_100000Racers)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PeakMemory_RacerList_10MB(benchmark::State& state) {
  const std::string& path = Files::Get().RacerList();
  PeakMemory(state, path, [&] { benchmark::DoNotOptimize(LoadRacerList(path).data()); });
}
BENCHMARK(BM_PeakMemory_RacerList_10MB)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PeakMemory_Schedule_10000Heats(benchmark::State& state) {
  const std::string& path = Files::Get().Schedule();
  PeakMemory(state, path, [&] {
    SilentNotifier notifier;
    benchmark::DoNotOptimize(ImportSchedule(path, notifier).Heats.data());
  });
}
BENCHMARK(BM_PeakMemory_Schedule_10000Heats)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PeakMemory_HeatsmithSchedule_10000Heats(benchmark::State& state) {
  const std::string& path = Files::Get().Schedule();
  PeakMemory(state, path,
             [&] { benchmark::DoNotOptimize(ReadHeatsmithSchedule(path).Rows.data()); });
}
BENCHMARK(BM_PeakMemory_HeatsmithSchedule_10000Heats)->Iterations(1)->Unit(benchmark::kMillisecond);

// 50 MB of bare line ends read by each reader: an empty race, an empty list,
// and two refusals for too many heats.
void BM_PeakMemory_LineEnds_50MB(benchmark::State& state) {
  const std::string& path = Files::Get().LineEnds();
  const std::function<void()> loads[] = {
      [&] { LoadRaceFile(path); },
      [&] { benchmark::DoNotOptimize(LoadRacerList(path).data()); },
      [&] {
        SilentNotifier notifier;
        benchmark::DoNotOptimize(ImportSchedule(path, notifier).Heats.data());
      },
      [&] { benchmark::DoNotOptimize(ReadHeatsmithSchedule(path).Rows.data()); },
  };
  PeakMemory(state, path, loads[state.range(0)]);
  static const char* const kReaders[] = {"race file", "racer list", "schedule import",
                                         "Heatsmith schedule"};
  state.SetLabel(kReaders[state.range(0)]);
}
BENCHMARK(BM_PeakMemory_LineEnds_50MB)
    ->DenseRange(0, 3)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Crafted race files whose every few bytes make a record: racer blocks of
// ten bytes ("ACER:" and four empty lines), group lines "GROUP", and heats
// of one lane of two bytes. Parsing only: their standings are not the
// reader's.
void BM_PeakMemory_CraftedRaceFile(benchmark::State& state) {
  static const char* const kKinds[] = {"racer blocks of 10 bytes", "GROUP lines",
                                       "1-lane heats of 7 bytes"};
  const std::string path = ScratchFile("crafted.vsr");
  {
    std::string bytes;
    for (int i = 0; i < 22; ++i)
      bytes += "HEADER\n";
    if (state.range(0) == 0) {
      for (int i = 0; i < 1'000'000; ++i)
        bytes += "ACER:\n\n\n\n\n";
    } else if (state.range(0) == 1) {
      for (int i = 0; i < 2'000'000; ++i)
        bytes += "GROUP\n";
    } else {
      bytes += "LANE:0:FFFFFF:\nROUND\n";
      for (int i = 0; i < 1'500'000; ++i)
        bytes += "HEAT\n0\n";
    }
    std::ofstream(path, std::ios::binary) << bytes;
  }
  PeakMemory(state, path, [&] {
    LoadedRaceView view;
    RaceState race = ParseRaceFile(RaceState(), ReadLines(path), path, view);
    benchmark::DoNotOptimize(race.Cars.Items.data());
  });
  state.SetLabel(kKinds[state.range(0)]);
  std::remove(path.c_str());
}
BENCHMARK(BM_PeakMemory_CraftedRaceFile)
    ->DenseRange(0, 2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

void* operator new(size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (!block)
    throw std::bad_alloc();
  if (velmora::counting.load(std::memory_order_relaxed)) {
    const int64_t live = velmora::liveBytes += velmora::BlockBytes(block);
    int64_t peak = velmora::peakBytes.load();
    while (live > peak && !velmora::peakBytes.compare_exchange_weak(peak, live)) {
    }
  }
  return block;
}

void* operator new[](size_t size) {
  return operator new(size);
}

void operator delete(void* block) noexcept {
  if (block && velmora::counting.load(std::memory_order_relaxed))
    velmora::liveBytes -= velmora::BlockBytes(block);
  std::free(block);
}

void operator delete[](void* block) noexcept {
  operator delete(block);
}

void operator delete(void* block, size_t) noexcept {
  operator delete(block);
}

void operator delete[](void* block, size_t) noexcept {
  operator delete(block);
}
