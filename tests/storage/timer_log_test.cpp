/*
 * Tests the timer log: where its folder comes from (the environment), which files PruneTimerLogs
 * deletes, and how a TimerLog writes events. A TimerLog writes one escaped line per event into a
 * file for each day and reports failures through LastError instead of throwing.
 */
#include "timer_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "storage_test_util.h"

namespace velmora {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// A relative XDG_STATE_HOME is ignored in favour of HOME's .local/state. The trailing slash given
// in "/state/" is not doubled.
TEST(TimerLogFolder, FollowsXdgStateHomeElseHome) {
  const char* oldHome = std::getenv("HOME");
  const std::string home = oldHome ? oldHome : "";
  setenv("HOME", "/home/pat", 1);
  setenv("XDG_STATE_HOME", "/state/", 1);
  EXPECT_EQ(TimerLogFolder(), "/state/velmora/");
  setenv("XDG_STATE_HOME", "relative", 1);
  EXPECT_EQ(TimerLogFolder(), "/home/pat/.local/state/velmora/");
  unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(TimerLogFolder(), "/home/pat/.local/state/velmora/");
  setenv("HOME", home.c_str(), 1);
}

TEST(TimerLog, KeepsThirtyDaysAndNothingElseIsTouched) {
  TempFolder dir;
  const std::string folder = dir.File("logs");
  std::filesystem::create_directories(folder);
  // 2024-03-01 minus 29 days is 2024-02-01 (a leap year).
  const char* kept[] = {"timer-2024-03-01.log",
                        "timer-2024-02-01.log",
                        "timer-2024-02-15.log",
                        "timer-2025-01-01.log",
                        "timer-2024-13-01.log",
                        "timer-2024-01-31.txt",
                        "notes.log",
                        "timer-24-01-01.log"};
  // Only well-formed timer-YYYY-MM-DD.log names dated before 2024-02-01 are removed. A month of
  // 13, a two-digit year, another extension, another prefix and a future date all keep their file.
  const char* removed[] = {"timer-2024-01-31.log", "timer-2023-12-25.log", "timer-1999-01-01.log"};
  for (const char* name : kept)
    WriteBytes(folder + "/" + name, "x");
  for (const char* name : removed)
    WriteBytes(folder + "/" + name, "x");
  std::vector<std::string> gone = PruneTimerLogs(folder, "2024-03-01");
  std::sort(gone.begin(), gone.end());
  EXPECT_EQ(gone, (std::vector<std::string>{"timer-1999-01-01.log", "timer-2023-12-25.log",
                                            "timer-2024-01-31.log"}));
  for (const char* name : kept)
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + name)) << name;
  // A date that cannot be read or a folder that does not exist removes nothing and returns an
  // empty list, without throwing.
  EXPECT_TRUE(PruneTimerLogs(folder, "not a date").empty());
  EXPECT_TRUE(PruneTimerLogs(dir.File("missing"), "2024-03-01").empty());
}

TEST(TimerLog, OneLinePerEventInTheDaysFile) {
  TempFolder dir;
  const std::string folder = dir.File("state/velmora");
  {
    TimerLog log(folder);
    log.Write("2024-05-11", "10:00:00.001", "port", "open /dev/ttyUSB0");
    // Control characters are written out as text, so "\r\n" becomes the four characters \r\n and
    // "\x01" becomes \x01, which keeps every event on one line.
    log.Write("2024-05-11", "10:00:01.250", "in", "A=3.101 B=3.202\r\n");
    log.Write("2024-05-11", "10:00:01.251", "did", "recorded into round 1 heat 1");
    EXPECT_EQ(log.Path(), folder + "/timer-2024-05-11.log");
    // Midnight: the next day's file.
    log.Write("2024-05-12", "00:00:00.100", "in", "\x01junk");
    EXPECT_EQ(log.LastError(), "");
  }
  EXPECT_EQ(ReadBytes(folder + "/timer-2024-05-11.log"),
            "10:00:00.001 port open /dev/ttyUSB0\n"
            "10:00:01.250 in A=3.101 B=3.202\\r\\n\n"
            "10:00:01.251 did recorded into round 1 heat 1\n");
  EXPECT_EQ(ReadBytes(folder + "/timer-2024-05-12.log"), "00:00:00.100 in \\x01junk\n");

  // A folder that cannot be made: told, never thrown.
  WriteBytes(dir.File("file"), "x");
  // The folder cannot be made because "file" is a regular file, not a folder.
  TimerLog blocked(dir.File("file/velmora"));
  blocked.Write("2024-05-11", "10:00:00.000", "in", "x");
  EXPECT_NE(blocked.LastError(), "");
}

}  // namespace
}  // namespace velmora
