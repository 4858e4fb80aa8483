#include "fake_hardware.h"

namespace velmora::testing {

// Returns the current value and then advances it, so start 0 with step 1 reads 0, 1, 2; uint32_t
// arithmetic wraps past its maximum.
uint32_t FakeClock::Milliseconds() {
  const uint32_t t = now_;
  now_ += step_;
  reads.push_back(t);
  return t;
}

void RecordingPortOutput::PortOut(uint16_t address, uint8_t value) {
  // at is the next reading, not the last one returned, and readsBefore lets a test place a write
  // between two clock reads.
  writes.push_back({address, value, clock_ ? clock_->Now() : 0u,
                    clock_ ? clock_->reads.size() : std::size_t{0}});
  if (onWrite)
    onWrite(address, value);
}

std::vector<std::pair<uint16_t, uint8_t>> RecordingPortOutput::Bytes() const {
  std::vector<std::pair<uint16_t, uint8_t>> bytes;
  bytes.reserve(writes.size());
  for (const Write& write : writes)
    bytes.emplace_back(write.address, write.value);
  return bytes;
}

void FakeTimerLink::Open(const std::string& name, const TimerKindRow& kind) {
  opens.push_back(name);
  if (onEvent)
    onEvent("open " + name);
  if (!failWith.empty())
    throw SerialPortError("Cannot open serial port " + name + ": " + failWith);
  // An Open while already open is recorded, but the first name and terminator are kept.
  if (!open_) {
    name_ = name;
    terminator = std::string(kind.Terminator);
  }
  open_ = true;
}

void FakeTimerLink::Close() {
  ++closes;
  if (onEvent)
    onEvent("close");
  open_ = false;
  name_.clear();
}

void FakeTimerLink::Send(const std::string& bytes) {
  // Bytes sent while closed are dropped, without a record or an event.
  if (!open_)
    return;
  sent.push_back(bytes);
  if (onEvent)
    onEvent("send " + bytes);
}

void FakeTimerLink::Deliver(const std::string& text) {
  DeliverRaw(text + terminator);
}

void FakeTimerLink::DeliverRaw(const std::string& line) {
  if (lineHandler_)
    lineHandler_(line);
}

void FakeTimerLink::Fail(const std::string& message) {
  open_ = false;
  name_.clear();
  if (errorHandler_)
    errorHandler_(message);
}

std::string OpenLink(TimerLink& link, const std::string& name, TimerKind kind) {
  if (name.empty())
    return "no port to open (the pseudo-terminal could not be made)";
  try {
    link.Open(name, TimerKindInfo(kind));
  } catch (const SerialPortError& error) {
    return error.what();
  }
  // Open can return without throwing yet leave the link closed, so IsOpen decides the result.
  return link.IsOpen() ? std::string() : "the link did not open " + name;
}

}  // namespace velmora::testing
