// Serial bytes through the one-lane-a-line timers: PDT, Derby Timer, Bert
// Drake and JIT Racemaster (the first byte chooses), on a race in progress.
#include "timing_fuzz_race.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1)
    return 0;
  constexpr velmora::TimerKind kKinds[] = {velmora::TimerKind::PDT, velmora::TimerKind::DerbyTimer,
                                           velmora::TimerKind::BertDrake,
                                           velmora::TimerKind::JITRacemaster};
  return velmora::fuzzing::FuzzTimerReader(kKinds[data[0] % 4], data + 1, size - 1);
}
