// Small helpers shared by the storage tests: a scratch folder and whole-file
// reads and writes.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "race_displays.h"

namespace velmora::testing {

inline std::string DataPath(const std::string& name) {
  return std::string(VELMORA_TEST_DATA) + "/storage/" + name;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// A fresh folder under the system's temporary folder, removed at the end.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velmora-storage-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchDir() { std::filesystem::remove_all(path_); }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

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
