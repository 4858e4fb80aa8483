// Serial bytes through the keyed lines of FastTrack P, the Champ with SRM
// firmware and Derby Magic (the first byte chooses), on a race in progress.
#include "timing_fuzz_race.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1)
    return 0;
  constexpr velmora::TimerKind kKinds[] = {
      velmora::TimerKind::FastTrackP, velmora::TimerKind::ChampSRM, velmora::TimerKind::DerbyMagic};
  return velmora::fuzzing::FuzzTimerReader(kKinds[data[0] % 3], data + 1, size - 1);
}
