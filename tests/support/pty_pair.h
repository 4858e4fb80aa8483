// A pseudo-terminal pair for tests of the serial link: the link opens the
// slave path, the test plays the timer on the master. Needs QtTest.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <string>

#include "fake_hardware.h"

// Opens the link on `path` or fails the Qt test with the reason, instead of
// letting SerialPortError leave the test function.
#define VELMORA_OPEN_OR_FAIL(link, path)                                     \
  do {                                                                       \
    const std::string velmoraWhy = ::velmora::testing::OpenLink(link, path); \
    QVERIFY2(velmoraWhy.empty(), velmoraWhy.c_str());                        \
  } while (false)

namespace velmora::testing {

// Our end of a pseudo-terminal pair; the link opens the slave path.
struct PtyPair {
  int master = -1;
  std::string slavePath;
  PtyPair() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
      return;
    slavePath = ::ptsname(master);
    // Raw before anyone opens the slave: no echo of what we write.
    int slave = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY);
    termios tio{};
    ::tcgetattr(slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(slave, TCSANOW, &tio);
    ::close(slave);
  }
  ~PtyPair() { CloseMaster(); }
  void CloseMaster() {
    if (master >= 0)
      ::close(master);
    master = -1;
  }
  void Write(const std::string& bytes) const {
    QCOMPARE_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Writes every byte while the event loop runs, so a reader on this thread
  // keeps up; false when the reader took nothing for `stallMs` (it stopped
  // reading the port).
  bool WriteWhileRunning(const std::string& bytes, int stallMs = 5000) const {
    const int flags = ::fcntl(master, F_GETFL);
    ::fcntl(master, F_SETFL, flags | O_NONBLOCK);
    std::size_t done = 0;
    QElapsedTimer stalled;
    stalled.start();
    while (done < bytes.size() && stalled.elapsed() < stallMs) {
      const ssize_t n = ::write(master, bytes.data() + done, bytes.size() - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
        stalled.restart();
      }
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    ::fcntl(master, F_SETFL, flags);
    return done == bytes.size();
  }
  // Reads until `count` bytes came or a second passed.
  std::string Read(std::size_t count) const {
    std::string out;
    QElapsedTimer timer;
    timer.start();
    while (out.size() < count && timer.elapsed() < 1000) {
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, 50) > 0) {
        char buffer[256];
        ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0)
          out.append(buffer, static_cast<std::size_t>(n));
      }
    }
    return out;
  }
};

}  // namespace velmora::testing
