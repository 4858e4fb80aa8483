/*
 * Checks the parallel-port start devices against a fake clock and a port that records each write
 * along with how many clock reads came before it. PinMask turns data pins 2 to 9 into bits 0 to 7
 * and any other pin into 0. RunStartSequence writes light-tree steps and then the solenoid, each
 * enabled separately, and WritePortAndWait writes once and then reads the clock until the duration
 * has passed. ExpectSequence uses the recorded read counts to prove that each wait lasted at least
 * its duration and stopped as soon as it could.
 */
#include "start_devices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fake_hardware.h"

namespace velmora {
namespace {

using testing::FakeClock;
using RecordingPort = testing::RecordingPortOutput;

// One expected write: port address, byte written, and the least number of clock ticks to wait
// after it.
struct Step {
  uint16_t address;
  uint8_t value;
  int32_t duration;
};

// Checks each write's wait: the reads between it and the next write span at
// least the duration, and the loop stopped at the first read that did.
void ExpectSequence(const RecordingPort& port, const FakeClock& clock,
                    const std::vector<Step>& steps) {
  ASSERT_EQ(port.writes.size(), steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(port.writes[i].address, steps[i].address);
    EXPECT_EQ(port.writes[i].value, steps[i].value);
    // Reads from this write's first read up to the next write's first read belong to this wait.
    // For the final write, they run to the clock's last read.
    std::size_t first = port.writes[i].readsBefore;
    std::size_t end = i + 1 < steps.size() ? port.writes[i + 1].readsBefore : clock.reads.size();
    // Every write must read the clock at least once.
    ASSERT_LT(first, end);
    auto elapsed = [&](std::size_t k) {
      // An unsigned 32-bit difference, so a wrapped counter still measures forward. For example,
      // from 0xFFFFFFFF a read of 1749 gives 1750.
      return static_cast<uint32_t>(clock.reads[k] - clock.reads[first]);
    };
    EXPECT_GE(elapsed(end - 1), static_cast<uint32_t>(steps[i].duration));
    // With a single read there is no earlier read to check.
    if (end - 1 > first) {
      EXPECT_LT(elapsed(end - 2), static_cast<uint32_t>(steps[i].duration));
    }
  }
}

// Port 888, tree pins 3 to 8 at 750 ticks a step, and the solenoid on pin 2 for 500 ticks. Each
// test enables the devices it wants.
RaceState DeviceRace() {
  RaceState race;
  race.ParallelPort = 888;
  race.LightTreePins = {3, 4, 5, 6, 7, 8};
  race.LightTreeDuration = 750;
  race.SolenoidPin = 2;
  race.SolenoidDuration = 500;
  return race;
}

TEST(PinMask, DataPinsAreBitsZeroToSeven) {
  // Pin 2 gives 1 and pin 9 gives 128.
  for (int pin = 2; pin <= 9; ++pin)
    EXPECT_EQ(PinMask(pin), 1u << (pin - 2)) << pin;
  for (int pin : {-1, 0, 1, 10, 15, 25, 258, INT32_MIN, INT32_MAX})
    EXPECT_EQ(PinMask(pin), 0) << pin;
}

TEST(StartSequence, LightTreeAloneLeavesGreenOn) {
  RaceState race = DeviceRace();
  race.LightTreeEnabled = true;
  FakeClock clock(1000);
  RecordingPort port(clock);
  RunStartSequence(race, port, clock);
  // Five writes, with masks 2 to 32 for pins 3 to 7; pin 8 is never written.
  ExpectSequence(port, clock,
                 {{888, 2, 750}, {888, 4, 750}, {888, 8, 750}, {888, 16, 750}, {888, 32, 750}});
}

TEST(StartSequence, SolenoidAfterGreenTurnsGreenOff) {
  RaceState race = DeviceRace();
  race.LightTreeEnabled = true;
  race.SolenoidEnabled = true;
  race.ParallelPort = 632;
  // Reads step by 7, so a 750-tick wait ends at the read 756 ticks past its write, the first
  // multiple of 7 that reaches 750.
  FakeClock clock(0, 7);  // a coarse clock still waits at least the duration
  RecordingPort port(clock);
  RunStartSequence(race, port, clock);
  // The solenoid on pin 2 writes mask 1 after the tree steps and waits its own 500 ticks.
  ExpectSequence(
      port, clock,
      {{632, 2, 750}, {632, 4, 750}, {632, 8, 750}, {632, 16, 750}, {632, 32, 750}, {632, 1, 500}});
}

TEST(StartSequence, SolenoidOnlyAndNothingEnabled) {
  RaceState race = DeviceRace();
  race.SolenoidEnabled = true;
  // Pin 9 gives mask 128. With the tree off, only the solenoid writes.
  race.SolenoidPin = 9;
  race.ParallelPort = 956;
  FakeClock clock(5);
  RecordingPort port(clock);
  RunStartSequence(race, port, clock);
  ExpectSequence(port, clock, {{956, 128, 500}});

  race.SolenoidEnabled = false;
  FakeClock idle(5);
  RecordingPort quiet(idle);
  RunStartSequence(race, quiet, idle);
  // With the solenoid off, neither the sequence nor a direct FireSolenoid writes to the port or
  // reads the clock.
  FireSolenoid(race, quiet, idle);
  EXPECT_TRUE(quiet.writes.empty());
  EXPECT_TRUE(idle.reads.empty());
}

TEST(StartSequence, PinOutsideTheDataPinsWritesZeroAndStillWaits) {
  RaceState race = DeviceRace();
  race.LightTreeEnabled = true;
  race.LightTreePins = {1, 10, 0, -3, 9, 2};  // red (pin 2) is never driven
  race.LightTreeDuration = 250;
  race.SolenoidEnabled = true;
  race.SolenoidPin = 11;
  FakeClock clock(0);
  RecordingPort port(clock);
  RunStartSequence(race, port, clock);
  // Out-of-range pins write 0 but still wait. Pin 9 gives 128, and solenoid pin 11 writes 0 and
  // still waits its 500 ticks.
  ExpectSequence(
      port, clock,
      {{888, 0, 250}, {888, 0, 250}, {888, 0, 250}, {888, 0, 250}, {888, 128, 250}, {888, 0, 500}});
}

TEST(WritePortAndWait, MeasuresTheFullDurationAcrossACounterWrap) {
  // Two starts sit at or just before the 32-bit wrap, one a little further below it, and one far
  // from it.
  for (uint32_t start : {0xFFFFFFFFu, 0xFFFFFF00u, 0xFFFFFD12u, 0x7FFFFF00u}) {
    SCOPED_TRACE(start);
    FakeClock clock(start);
    RecordingPort port(clock);
    WritePortAndWait(port, clock, 888, 0x55, 1750);
    ExpectSequence(port, clock, {{888, 0x55, 1750}});
    // With one-tick reads, that is the read at the write plus 1750 more.
    EXPECT_EQ(clock.reads.size(), 1751u);
  }
}

TEST(WritePortAndWait, ClockThatJumpsEndsTheWaitAtTheFirstLateRead) {
  // Each read jumps 5000 ticks, so the first read after the write already passes 750.
  FakeClock clock(100, 5000);
  RecordingPort port(clock);
  WritePortAndWait(port, clock, 888, 1, 750);
  EXPECT_EQ(clock.reads.size(), 2u);
  FakeClock still(100);
  RecordingPort other(still);
  WritePortAndWait(other, still, 888, 1, 0);
  // Zero and negative durations read the clock once and return.
  WritePortAndWait(other, still, 888, 2, -5);
  EXPECT_EQ(other.writes.size(), 2u);
  EXPECT_EQ(still.reads.size(), 2u);  // one read each, no waiting
}

}  // namespace
}  // namespace velmora
