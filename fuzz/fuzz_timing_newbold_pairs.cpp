// Serial bytes through the NewBold DT8000 lane-time pairs (lines cut in two
// joined again) on a race in progress.
#include "timing_fuzz_race.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return velmora::fuzzing::FuzzTimerReader(velmora::TimerKind::NewBoldDT8000, data, size);
}
