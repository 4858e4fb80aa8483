// The system's serial ports without Qt, for the timer search: which ports
// there are (with the USB adapter's description and the stable
// /dev/serial/by-id name where the system gives one), and terminals opened
// at a timer's settings for TimerDetector.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "timer_detector.h"

namespace velmora {

struct SerialPortListing {
  std::string Path;         // as it is opened ("/dev/ttyUSB0")
  std::string Description;  // "FT232R USB UART (FTDI)"; empty when unknown
  std::string ById;         // "/dev/serial/by-id/usb-FTDI_..."; empty when none
};

// The USB adapters, modems and serial ports with a UART that the system has,
// then the paths of VELMORA_EXTRA_PORTS (colon-separated); each once, and
// only those this process may read and write.
std::vector<SerialPortListing> ListSerialPorts();
// What the system says about one path.
SerialPortListing DescribeSerialPort(const std::string& path);
// "PATH  DESCRIPTION  BY-ID", the parts that exist.
std::string PortListingText(const SerialPortListing& port);

// POSIX terminals at a timer's settings (raw, no flow control, taken for
// this process alone while open).
class PosixProbePorts : public ProbePorts {
 public:
  explicit PosixProbePorts(std::vector<std::string> paths);
  ~PosixProbePorts() override;
  PosixProbePorts(const PosixProbePorts&) = delete;
  PosixProbePorts& operator=(const PosixProbePorts&) = delete;

  bool Open(std::size_t index, const SerialSettings& settings) override;
  void Close(std::size_t index) override;
  void Send(std::size_t index, const std::string& bytes) override;
  // Waits up to `ms` for bytes and hands what came to the detector.
  void Poll(TimerDetector& detector, int ms, uint32_t now);

 private:
  std::vector<std::string> paths_;
  std::vector<int> fds_;
};

// A whole search on `ports`: the probes, then `listenMs` of listening (none
// when 0). `onListening` is called once when the listening begins; `cancel`
// ends the search early. Ports that could not be opened are added to
// `unopened`.
std::vector<DetectedTimer> FindTimers(const std::vector<std::string>& ports, uint32_t listenMs,
                                      const std::atomic<bool>* cancel = nullptr,
                                      const std::function<void()>& onListening = {},
                                      std::vector<std::string>* unopened = nullptr);

}  // namespace velmora
