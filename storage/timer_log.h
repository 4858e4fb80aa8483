// The timer's daily log: every line a timer sent, every command sent to it,
// what each line did and when the port opened and closed, one file a day
// under $XDG_STATE_HOME/velmora/, kept for 30 days.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace velmora {

// $XDG_STATE_HOME/velmora/ (an absolute XDG_STATE_HOME only), else
// $HOME/.local/state/velmora/. Ends with "/".
std::string TimerLogFolder();

// "timer-YYYY-MM-DD.log" of a date given as "YYYY-MM-DD".
std::string TimerLogName(const std::string& date);

// How long logs are kept.
inline constexpr int kTimerLogDays = 30;

// The logs of the folder dated more than `keepDays - 1` days before `today`
// ("YYYY-MM-DD"), so that `keepDays` days of logs stay, today's included.
// Other files are never looked at. Returns the names removed.
std::vector<std::string> PruneTimerLogs(const std::string& folder, const std::string& today,
                                        int keepDays = kTimerLogDays);

// One log line: "HH:MM:SS.mmm KIND TEXT" with the text's line ends and
// other control characters escaped, so every event stays one line.
std::string TimerLogLine(const std::string& clock, const std::string& kind,
                         const std::string& text);

// Appends lines to the day's file, opening the next day's file (and pruning
// old ones) when the date changes. Writing never waits for the disk; a log
// that cannot be written is given up quietly (LastError tells why), the race
// goes on.
class TimerLog {
 public:
  explicit TimerLog(std::string folder, int keepDays = kTimerLogDays);
  ~TimerLog();
  TimerLog(const TimerLog&) = delete;
  TimerLog& operator=(const TimerLog&) = delete;

  // `date` "YYYY-MM-DD" and `clock` "HH:MM:SS.mmm" of the event.
  void Write(const std::string& date, const std::string& clock, const std::string& kind,
             const std::string& text);

  // The file written last; empty before the first write.
  const std::string& Path() const { return path_; }
  const std::string& LastError() const { return error_; }

 private:
  std::string folder_;
  int keepDays_;
  std::string date_;
  std::string path_;
  std::FILE* file_ = nullptr;
  std::string error_;
};

}  // namespace velmora
