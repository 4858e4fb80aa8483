// The body shared by the timer fuzz targets: any bytes from a serial port,
// in reads of any size, through the line assembler and one timer protocol,
// on a race in progress that moves on to the next heat after each recorded
// one (so finished rounds grow tie-breakers). After every line the race must
// keep every rule of the data model.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "line_assembler.h"
#include "race_generation.h"
#include "race_invariants.h"
#include "race_module.h"
#include "race_types.h"
#include "silent_notifier.h"
#include "timer_kinds.h"
#include "timer_protocols.h"
#include "timer_reader.h"

namespace velmora::fuzzing {

using QuietNotifier = testing::SilentNotifier;

inline void Check(const RaceState& race) {
  for (const std::string& problem : CheckRaceInvariants(race)) {
    std::fprintf(stderr, "broken: %s\n", problem.c_str());
    std::abort();
  }
}

// Moves to the next heat, or the first heat of the next round, as automatic
// progression does.
inline void NextHeat(RaceState& race) {
  if (race.CurrentHeat < race.TotalHeats) {
    ++race.CurrentHeat;
  } else if (race.CurrentRound < race.RoundCount) {
    ++race.CurrentRound;
    race.CurrentHeat = 1;
    race.TotalHeats = HeatCount(race.Rounds[static_cast<size_t>(race.CurrentRound - 1)]);
    if (race.TotalHeats == 0)
      race.TotalHeats = 1;
  }
}

// A race in progress for the timer targets: `lanes` lanes, a few more racers.
inline RaceState FuzzRace(TimerKind kind, int lanes, int racers) {
  RaceState race;
  race.LaneCount = lanes;
  race.TimerKind = kind;
  race.TimerType = TimerTypeText(kind);
  race.RacerCount = racers;
  race.Cars.Items.resize(static_cast<size_t>(racers) + 1);
  race.Lanes.resize(static_cast<size_t>(lanes));
  race.Rounds.push_back(GeneratePerfectN(AllRacersList(racers, lanes), lanes, 1));
  race.RoundCount = 1;
  race.CurrentRound = 1;
  race.CurrentHeat = 1;
  race.TotalHeats = HeatCount(race.Rounds[0]);
  ComputeStandings(race);
  return race;
}

// The later kinds: the bytes through the line assembler (their line feed
// terminator) and a TimerLineReader, as a controlled timer's lines are
// read. A byte of the header says after how many lines a heat that waits
// for a late car is recorded with what came.
inline int FuzzTimerReader(TimerKind kind, const uint8_t* data, size_t size) {
  if (size < 3)
    return 0;
  const int lanes = data[0] % 8 + 1;
  const int racers = lanes + data[0] / 8 % 4;
  const size_t piece = data[1] % 16 + 1;
  const int patience = data[2] % 4;
  data += 3;
  size -= 3;

  RaceState race = FuzzRace(kind, lanes, racers);
  RaceRandom random;
  Check(race);
  QuietNotifier notifier;
  TimerLineReader reader(kind);
  reader.SetJoinEchoSplitLines(true);
  LineAssembler assembler{std::string(TimerKindInfo(kind).Terminator)};
  int waited = 0;
  auto after = [&](TimerLineEffect effect) {
    if (race.LaneTimes.size() != static_cast<size_t>(lanes) && !race.LaneTimes.empty())
      std::abort();
    Check(race);
    if (effect == TimerLineEffect::kRecorded) {
      if (reader.AwaitingLateLanes())
        std::abort();  // a recorded heat waits for nothing
      NextHeat(race);
      reader.StartHeat();
      waited = 0;
    }
    Check(race);
  };
  for (size_t i = 0; i < size; i += piece) {
    size_t n = size - i < piece ? size - i : piece;
    for (const std::string& line :
         assembler.Append(std::string_view(reinterpret_cast<const char*>(data) + i, n))) {
      after(reader.Line(race, line, true, random, notifier));
      if (reader.AwaitingLateLanes() && waited++ >= patience)
        after(reader.RecordWhatCame(race, true, random, notifier));
    }
  }
  if (std::optional<std::string> rest = assembler.TakePending())
    after(reader.Line(race, *rest, true, random, notifier));
  after(reader.RecordWhatCame(race, true, random, notifier));
  return 0;
}

inline int FuzzTimer(TimerKind kind, const uint8_t* data, size_t size) {
  if (size < 2)
    return 0;
  const int lanes = data[0] % 8 + 1;
  const int racers = lanes + data[0] / 8 % 4;  // never fewer racers than lanes
  const size_t piece = data[1] % 16 + 1;
  data += 2;
  size -= 2;

  RaceState race;
  race.LaneCount = lanes;
  race.TimerKind = kind;
  race.TimerType = TimerTypeText(kind);
  race.RacerCount = racers;
  race.Cars.Items.resize(static_cast<size_t>(racers) + 1);
  race.Lanes.resize(static_cast<size_t>(lanes));
  RaceRandom random;
  race.Rounds.push_back(GeneratePerfectN(AllRacersList(racers, lanes), lanes, 1));
  race.RoundCount = 1;
  race.CurrentRound = 1;
  race.CurrentHeat = 1;
  race.TotalHeats = HeatCount(race.Rounds[0]);
  ComputeStandings(race);
  Check(race);

  QuietNotifier notifier;
  LineAssembler assembler;
  // Moving on after each recording stands for automatic progression, which
  // starts the next heat at once: every line meets an armed timer.
  const bool armed = true;
  for (size_t i = 0; i < size; i += piece) {
    size_t n = size - i < piece ? size - i : piece;
    for (const std::string& line :
         assembler.Append(std::string_view(reinterpret_cast<const char*>(data) + i, n))) {
      if (line.size() < 2 || line.compare(line.size() - 2, 2, "\r\n") != 0)
        std::abort();
      TimerLineEffect effect = ParseTimerLine(race, line, armed, random, notifier);
      if (race.LaneTimes.size() != static_cast<size_t>(lanes))
        std::abort();
      Check(race);
      if (effect == TimerLineEffect::kRecorded)
        NextHeat(race);
      Check(race);
    }
  }
  return 0;
}

}  // namespace velmora::fuzzing
