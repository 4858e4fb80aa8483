/*
 * Writes the timer's daily log files and removes old ones. TimerLogFolder picks the directory,
 * while TimerLogName and TimerLogLine build a file name and a line. TimerLog::Write appends each
 * event, and whenever the date it is given changes it reopens the file and prunes through
 * PruneTimerLogs. Dates stay "YYYY-MM-DD" text, turned into day counts by DayOf only for pruning,
 * so a malformed date prunes nothing.
 */
#include "timer_log.h"

#include <dirent.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "heat_history.h"
#include "recovery.h"

namespace velmora {
namespace {

constexpr std::string_view kPrefix = "timer-";
constexpr std::string_view kSuffix = ".log";

// Parses unsigned decimal text, giving nothing for empty text or any non-digit; callers pass at
// most four characters, so the value cannot overflow.
std::optional<int> Digits(std::string_view text) {
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return text.empty() ? std::nullopt : std::optional<int>(value);
}

// "YYYY-MM-DD" as a day count; nothing for any other text.
std::optional<std::chrono::sys_days> DayOf(std::string_view date) {
  if (date.size() != 10 || date[4] != '-' || date[7] != '-')
    return std::nullopt;
  const auto year = Digits(date.substr(0, 4));
  const auto month = Digits(date.substr(5, 2));
  const auto day = Digits(date.substr(8, 2));
  if (!year || !month || !day)
    return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year(*year),
                                        std::chrono::month(static_cast<unsigned>(*month)),
                                        std::chrono::day(static_cast<unsigned>(*day))};
  // ok() rejects impossible dates such as a 13th month or a 30th of February, so such file names
  // are never pruned.
  if (!ymd.ok())
    return std::nullopt;
  return std::chrono::sys_days(ymd);
}

}  // namespace

std::string TimerLogFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  std::string base;
  // A relative XDG_STATE_HOME is ignored; the fallback is HOME, then the password entry's home
  // directory.
  if (state != nullptr && state[0] == '/') {
    base = state;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
      const passwd* user = getpwuid(getuid());
      // With no home found at all, base becomes "/.local/state" at the root.
      home = user != nullptr ? user->pw_dir : "";
    }
    base = std::string(home) + "/.local/state";
  }
  if (!base.empty() && base.back() == '/')
    base.pop_back();
  return base + "/velmora/";
}

std::string TimerLogName(const std::string& date) {
  return std::string(kPrefix) + date + std::string(kSuffix);
}

std::vector<std::string> PruneTimerLogs(const std::string& folder, const std::string& today,
                                        int keepDays) {
  std::vector<std::string> removed;
  const auto now = DayOf(today);
  if (!now || keepDays < 1)
    return removed;
  // With keepDays 30, oldest is today minus 29 days, so today's file and those of the 29 days
  // before stay; keepDays 1 keeps only today's.
  const std::chrono::sys_days oldest = *now - std::chrono::days(keepDays - 1);
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr)
    return removed;
  std::vector<std::string> names;
  while (const dirent* item = readdir(dir)) {
    const std::string_view name(item->d_name);
    // Only names exactly as long as prefix, ten date characters and suffix are parsed.
    if (name.size() != kPrefix.size() + 10 + kSuffix.size() || !name.starts_with(kPrefix) ||
        !name.ends_with(kSuffix))
      continue;
    const auto day = DayOf(name.substr(kPrefix.size(), 10));
    if (day && *day < oldest)
      names.emplace_back(name);
  }
  // Names are unlinked only after closedir, so the directory is not changed while it is being
  // read.
  closedir(dir);
  std::string base = folder;
  if (!base.empty() && base.back() != '/')
    base += '/';
  for (const std::string& name : names) {
    // A file that cannot be unlinked is simply left out of the result.
    if (unlink((base + name).c_str()) == 0)
      removed.push_back(name);
  }
  return removed;
}

std::string TimerLogLine(const std::string& clock, const std::string& kind,
                         const std::string& text) {
  return clock + " " + kind + " " + EscapeControls(text);
}

TimerLog::TimerLog(std::string folder, int keepDays)
    : folder_(std::move(folder)), keepDays_(keepDays) {
  if (!folder_.empty() && folder_.back() != '/')
    folder_ += '/';
}

TimerLog::~TimerLog() {
  if (file_ != nullptr)
    std::fclose(file_);
}

void TimerLog::Write(const std::string& date, const std::string& clock, const std::string& kind,
                     const std::string& text) {
  // Any change reopens, including a date going backwards; an empty date never opens a file, since
  // date_ starts empty.
  if (date != date_) {
    if (file_ != nullptr)
      std::fclose(file_);
    file_ = nullptr;
    date_ = date;
    path_ = folder_ + TimerLogName(date);
    try {
      MakePrivateFolders(folder_);
      // "a" appends to an existing day's file; "e" sets close-on-exec.
      file_ = std::fopen(path_.c_str(), "ae");
      // A successful open clears any earlier error.
      error_ = file_ == nullptr ? "Cannot write file " + path_ + ": " + std::strerror(errno) : "";
    } catch (const std::exception& e) {
      error_ = e.what();
    }
    // Pruning runs on every date change, even when opening failed, and its list of removed names
    // is dropped.
    PruneTimerLogs(folder_, date, keepDays_);
  }
  if (file_ == nullptr)
    return;
  const std::string line = TimerLogLine(clock, kind, text) + "\n";
  // Unbuffered in effect: each event reaches the file at once, so a crash
  // keeps the lines that led to it.
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0)
    error_ = "Cannot write file " + path_ + ": " + std::strerror(errno);
}

}  // namespace velmora
