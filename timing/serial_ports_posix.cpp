/*
 * Lists the Linux serial ports this process can read and write, taking them from /sys/class/tty
 * plus any extra paths in an environment variable. Each port is described from /dev/serial/by-id
 * and the sysfs product and manufacturer files. PosixProbePorts opens, configures, writes to and
 * polls those ports on behalf of a TimerDetector. FindTimers drives that detector in a loop until
 * it is done or cancelled.
 */
#include "serial_ports_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>

namespace velmora {
namespace {

// Gives an empty string when the path cannot be resolved, and callers treat empty as absent.
std::string RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  if (::realpath(path.c_str(), buffer) == nullptr)
    return {};
  return buffer;
}

// Returns the file's first line with trailing CR and spaces trimmed, or an empty string when the
// file cannot be read.
std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
    line.pop_back();
  return line;
}

// Names are sorted so port lists come out in a stable order; a folder that cannot be opened gives
// an empty list.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..")
        names.push_back(name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool StartsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

// The ttys of /sys/class/tty that are real ports: USB adapters and modems
// always; a built-in serial port only when it has a UART (type not 0).
std::vector<std::string> SystemPorts() {
  std::vector<std::string> ports;
  for (const std::string& name : Entries("/sys/class/tty")) {
    const std::string base = "/sys/class/tty/" + name;
    // A tty with no device link is skipped.
    if (RealPath(base + "/device").empty())
      continue;
    if (StartsWith(name, "ttyS")) {
      const std::string type = FirstLine(base + "/type");
      if (type.empty() || type == "0")
        continue;
    } else if (!StartsWith(name, "ttyUSB") && !StartsWith(name, "ttyACM") &&
               !StartsWith(name, "ttyAMA") && !StartsWith(name, "rfcomm")) {
      continue;
    }
    ports.push_back("/dev/" + name);
  }
  return ports;
}

// Empty pieces are dropped. For example, "a::b:" gives {"a", "b"}, and the final colon moves start
// past the end, which ends the loop.
std::vector<std::string> SplitColons(const std::string& list) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t colon = list.find(':', start);
    if (colon == std::string::npos)
      colon = list.size();
    if (colon > start)
      out.push_back(list.substr(start, colon - start));
    start = colon + 1;
  }
  return out;
}

// Any rate not listed maps to B9600, so both 9600 and 115200 give B9600.
speed_t Speed(int32_t baud) {
  switch (baud) {
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    default:
      break;
  }
  return B9600;
}

// Steady-clock milliseconds cut to 32 bits, so the value wraps around.
uint32_t NowMs() {
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

}  // namespace

// ById is the by-id link that resolves to the same file as path. It stays empty when path itself
// cannot be resolved.
SerialPortListing DescribeSerialPort(const std::string& path) {
  SerialPortListing port;
  port.Path = path;
  const std::string real = RealPath(path);
  for (const std::string& name : Entries("/dev/serial/by-id")) {
    const std::string link = "/dev/serial/by-id/" + name;
    if (!real.empty() && RealPath(link) == real) {
      port.ById = link;
      break;
    }
  }
  // The USB device holding the tty: a few folders up from its device.
  const std::string tty = real.substr(real.rfind('/') + 1);
  std::string folder = RealPath("/sys/class/tty/" + tty + "/device");
  // Climbs at most four folders, stopping at the first one with a product file. The description
  // then reads "product (maker)", or just the product when there is no maker.
  for (int up = 0; up < 4 && !folder.empty() && folder != "/"; ++up) {
    const std::string product = FirstLine(folder + "/product");
    if (!product.empty()) {
      const std::string maker = FirstLine(folder + "/manufacturer");
      port.Description = maker.empty() ? product : product + " (" + maker + ")";
      break;
    }
    folder = folder.substr(0, folder.rfind('/'));
  }
  return port;
}

// Candidates are deduplicated by exact path string, and only those this process may both read and
// write are listed.
std::vector<SerialPortListing> ListSerialPorts() {
  std::vector<std::string> candidates = SystemPorts();
  // Extra paths are colon-separated and added after the system ports.
  if (const char* extra = std::getenv("VELMORA_EXTRA_PORTS")) {
    for (std::string& path : SplitColons(extra))
      candidates.push_back(std::move(path));
  }
  std::vector<SerialPortListing> ports;
  std::vector<std::string> seen;
  for (const std::string& path : candidates) {
    if (std::find(seen.begin(), seen.end(), path) != seen.end())
      continue;
    seen.push_back(path);
    if (::access(path.c_str(), R_OK | W_OK) == 0)
      ports.push_back(DescribeSerialPort(path));
  }
  return ports;
}

// Joins the parts with two spaces and leaves out empty ones, e.g. "/dev/ttyUSB0  Product (Maker)".
std::string PortListingText(const SerialPortListing& port) {
  std::string text = port.Path;
  if (!port.Description.empty())
    text += "  " + port.Description;
  if (!port.ById.empty())
    text += "  " + port.ById;
  return text;
}

// One descriptor per path, where -1 means closed.
PosixProbePorts::PosixProbePorts(std::vector<std::string> paths)
    : paths_(std::move(paths)), fds_(paths_.size(), -1) {}

PosixProbePorts::~PosixProbePorts() {
  for (std::size_t i = 0; i < fds_.size(); ++i)
    Close(i);
}

// A port that is already open keeps its descriptor and only has its settings reapplied. Any
// failure closes it, so a false return always leaves that index closed.
bool PosixProbePorts::Open(std::size_t index, const SerialSettings& settings) {
  if (index >= fds_.size())
    return false;
  int& fd = fds_[index];
  if (fd < 0) {
    fd = ::open(paths_[index].c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
      return false;
    // Nobody else opens it while it is being tried (a running race's port
    // is taken the same way, and then not tried at all).
    if (::ioctl(fd, TIOCEXCL) != 0 && errno != ENOTTY) {
      Close(index);
      return false;
    }
  }
  // Raw mode with the same speed both ways. Size, stop, parity and hardware-flow bits are cleared
  // before being set from settings; DataBits 7 gives CS7, and any other value gives CS8.
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) {
    Close(index);
    return false;
  }
  ::cfmakeraw(&tio);
  ::cfsetispeed(&tio, Speed(settings.BaudRate));
  ::cfsetospeed(&tio, Speed(settings.BaudRate));
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | PARENB | PARODD | CRTSCTS);
  tio.c_cflag |= CLOCAL | CREAD | (settings.DataBits == 7 ? CS7 : CS8);
  if (settings.StopBits == 2)
    tio.c_cflag |= CSTOPB;
  if (settings.Parity != SerialParity::None)
    tio.c_cflag |= PARENB | (settings.Parity == SerialParity::Odd ? PARODD : 0);
  // With software flow control off, XON and XOFF bytes from a timer reach the reader as data.
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
    Close(index);
    return false;
  }
  ::tcflush(fd, TCIOFLUSH);
  return true;
}

void PosixProbePorts::Close(std::size_t index) {
  if (index < fds_.size() && fds_[index] >= 0) {
    // Exclusive use ends with this process's use: whoever keeps the device
    // open (a simulator, another program) leaves it taken otherwise.
    ::ioctl(fds_[index], TIOCNXCL);
    ::close(fds_[index]);
    fds_[index] = -1;
  }
}

// Makes at most 50 write attempts. A short write, EAGAIN or EINTR waits up to 10 ms for the port
// to become writable, while any other error drops the rest. Bytes can remain unsent once the
// attempts run out.
void PosixProbePorts::Send(std::size_t index, const std::string& bytes) {
  if (index >= fds_.size() || fds_[index] < 0)
    return;
  std::size_t done = 0;
  for (int tries = 0; done < bytes.size() && tries < 50; ++tries) {
    const ssize_t n = ::write(fds_[index], bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      return;
    } else {
      pollfd out{fds_[index], POLLOUT, 0};
      ::poll(&out, 1, 10);
    }
  }
}

// With no port open this only sleeps for ms. Each ready port yields at most 512 bytes per call,
// and the rest waits for the next call; the detector gets the port's index in the path list.
void PosixProbePorts::Poll(TimerDetector& detector, int ms, uint32_t now) {
  std::vector<pollfd> fds;
  std::vector<std::size_t> indexes;
  for (std::size_t i = 0; i < fds_.size(); ++i) {
    if (fds_[i] >= 0) {
      fds.push_back({fds_[i], POLLIN, 0});
      indexes.push_back(i);
    }
  }
  if (fds.empty()) {
    ::poll(nullptr, 0, ms);
    return;
  }
  // A timeout or a poll error returns without reading.
  if (::poll(fds.data(), fds.size(), ms) <= 0)
    return;
  for (std::size_t k = 0; k < fds.size(); ++k) {
    if ((fds[k].revents & POLLIN) == 0)
      continue;
    char buffer[512];
    const ssize_t n = ::read(fds[k].fd, buffer, sizeof buffer);
    if (n > 0)
      detector.Received(indexes[k], std::string_view(buffer, static_cast<std::size_t>(n)), now);
  }
}

// Each pass checks cancel, polls for 20 ms and ticks the detector. onListening runs once, the
// first time the detector reports listening. Unopened is filled even after a cancel.
std::vector<DetectedTimer> FindTimers(const std::vector<std::string>& ports, uint32_t listenMs,
                                      const std::atomic<bool>* cancel,
                                      const std::function<void()>& onListening,
                                      std::vector<std::string>* unopened) {
  PosixProbePorts io(ports);
  TimerDetector detector(ports);
  detector.Start(io, NowMs(), listenMs);
  bool told = false;
  while (!detector.Done()) {
    if (cancel != nullptr && cancel->load())
      break;
    io.Poll(detector, 20, NowMs());
    detector.Tick(io, NowMs());
    if (!told && detector.Listening()) {
      told = true;
      if (onListening)
        onListening();
    }
  }
  if (unopened != nullptr)
    *unopened = detector.Unopened();
  return detector.Found();
}

}  // namespace velmora
