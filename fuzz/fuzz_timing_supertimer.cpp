// Serial bytes through the SuperTimer II protocol (lane, then its time on
// the next line, "!" at the end) on a race in progress.
#include "timing_fuzz_race.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return velmora::fuzzing::FuzzTimerReader(velmora::TimerKind::SuperTimerII, data, size);
}
