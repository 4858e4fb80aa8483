// The control of a timer that takes commands, under any answers: the bytes
// are the timer's lines and the time that passes between them, for every
// controlled kind (the first byte chooses, the FastTrack and the Champ
// among them). Starts, stops and overdue heats come as the bytes say; after
// every step the race keeps every rule of the data model.
#include "fake_hardware.h"
#include "timer_control.h"
#include "timing_fuzz_race.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velmora;
  if (size < 2)
    return 0;
  const auto rows = TimerKinds();
  const TimerKindRow& row = rows[1 + data[0] % (rows.size() - 1)];
  const int lanes = data[1] % 8 + 1;
  data += 2;
  size -= 2;
  RaceState race = fuzzing::FuzzRace(row.Kind, lanes, lanes + 2);
  race.TimerPort = "/dev/ttyFUZZ";
  RaceRandom random;
  testing::FakeTimerLink link;
  testing::RecordingPortOutput port;
  testing::FakeClock clock{0, 0};
  fuzzing::QuietNotifier notifier;
  TimerControl control(race, random, link, port, clock, notifier);
  control.SetSettings({.ControlFirstKinds = true, .OverdueSeconds = 2});
  control.Start();
  std::string line;
  for (size_t i = 0; i < size; ++i) {
    const uint8_t byte = data[i];
    if (byte == 0xFF) {
      // Time passes: up to a few seconds, in ticks.
      const int ticks = i + 1 < size ? data[++i] % 80 : 1;
      for (int t = 0; t < ticks; ++t) {
        clock.Advance(50);
        if (std::optional<TimerLineEffect> effect = control.Tick();
            effect && *effect == TimerLineEffect::kRecorded) {
          fuzzing::NextHeat(race);
        }
        fuzzing::Check(race);
      }
    } else if (byte == 0xFE) {
      // The operator stops, or starts the next heat.
      if (control.TimerRunning())
        control.Stop();
      else
        control.Start();
    } else if (byte == '\n') {
      if (control.LineReceived(line + "\n") == TimerLineEffect::kRecorded)
        fuzzing::NextHeat(race);
      fuzzing::Check(race);
      line.clear();
    } else if (line.size() < 200) {
      line += static_cast<char>(byte);
    }
  }
  return 0;
}
