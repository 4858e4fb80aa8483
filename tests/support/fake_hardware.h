// Stand-ins for the hardware behind the timing library's interfaces, one of
// each for every test, benchmark and tool: a timer link that records what is
// opened and sent and delivers lines on request, a parallel port that
// records every byte, and a clock that moves only when it is read.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "start_devices.h"
#include "timer_link.h"

namespace velmora::testing {

// A clock that moves `step` milliseconds at every reading, starting at
// `start`, and keeps every reading it gave.
class FakeClock : public Clock {
 public:
  explicit FakeClock(uint32_t start = 0, uint32_t step = 1) : now_(start), step_(step) {}
  uint32_t Milliseconds() override;
  // The next reading.
  uint32_t Now() const { return now_; }
  std::vector<uint32_t> reads;

 private:
  uint32_t now_;
  uint32_t step_;
};

// Records every byte, the clock's next reading when it was written and how
// many readings came before it (with a clock), and tells `onWrite`.
class RecordingPortOutput : public PortOutput {
 public:
  struct Write {
    uint16_t address;
    uint8_t value;
    uint32_t at;              // the clock's next reading; 0 without a clock
    std::size_t readsBefore;  // clock readings made before this write
    bool operator==(const Write&) const = default;
  };
  RecordingPortOutput() = default;
  explicit RecordingPortOutput(const FakeClock& clock) : clock_(&clock) {}
  void PortOut(uint16_t address, uint8_t value) override;
  // Each write's address and byte, in order.
  std::vector<std::pair<uint16_t, uint8_t>> Bytes() const;

  std::vector<Write> writes;
  std::function<void(uint16_t address, uint8_t value)> onWrite;

 private:
  const FakeClock* clock_ = nullptr;
};

// A timer link that opens any port (unless told to fail), records what is
// opened, sent and closed, and hands lines in from the test.
class FakeTimerLink : public TimerLink {
 public:
  void Open(const std::string& name, const TimerKindRow& kind) override;
  void Close() override;
  bool IsOpen() const override { return open_; }
  std::string OpenName() const override { return name_; }
  void Send(const std::string& bytes) override;
  void SetLineHandler(LineHandler handler) override { lineHandler_ = std::move(handler); }
  void SetErrorHandler(ErrorHandler handler) override { errorHandler_ = std::move(handler); }

  // What the port would deliver: the text with the terminator added.
  void Deliver(const std::string& text);
  // A line exactly as given.
  void DeliverRaw(const std::string& line);
  // The device went away: the link closes itself and tells.
  void Fail(const std::string& message);

  std::vector<std::string> opens;  // every Open's name, also while open
  std::vector<std::string> sent;   // bytes sent while open
  int closes = 0;
  std::string failWith;  // when not empty, Open throws with this reason
  // Told of "open NAME", "send BYTES" and "close", in order.
  std::function<void(const std::string& event)> onEvent;
  std::string terminator = "\r\n";  // of the kind last opened

 private:
  bool open_ = false;
  std::string name_;
  LineHandler lineHandler_;
  ErrorHandler errorHandler_;
};

// Tries to open `name` and says why it could not: an empty text when the
// link is open. Tests check the text, so a port that cannot be opened fails
// the test with the reason instead of throwing out of it.
std::string OpenLink(TimerLink& link, const std::string& name,
                     TimerKind kind = TimerKind::MicroWizard);

}  // namespace velmora::testing
