// Small helpers shared by the storage tests: their data files, a reader run
// in a child process, and a count of display calls. Scratch folders and
// whole-file reads and writes are the shared ones of temp_folder.h.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <exception>
#include <functional>
#include <string>

#include "race_displays.h"
#include "temp_folder.h"

namespace velmora::testing {

inline std::string DataPath(const std::string& name) {
  return std::string(VELMORA_TEST_DATA) + "/storage/" + name;
}

// Runs `body` in a child process and returns the text it returns (or the
// message of what it throws). A child still running after `seconds` is
// killed and "timed out" returned, so that a reader that blocks fails its
// test instead of stopping the whole run.
inline std::string InChildWithin(int seconds, const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0)
    return "no pipe";
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::string out;
    try {
      out = body();
    } catch (const std::exception& e) {
      out = e.what();
    }
    ssize_t ignored = write(fds[1], out.data(), out.size());
    (void)ignored;
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  bool timedOut = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
      continue;
    char buffer[4096];
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0)
      break;
    out.append(buffer, static_cast<size_t>(n));
  }
  close(fds[0]);
  if (timedOut)
    kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return timedOut ? "timed out" : out;
}

// Counts the display calls race loading makes.
class CountingDisplays : public RaceDisplays {
 public:
  int inits = 0;
  int refreshes = 0;
  void InitRaceDisplays() override { ++inits; }
  void RefreshRaceDisplays() override { ++refreshes; }
};

}  // namespace velmora::testing
