// What the window benchmarks share: the real serial link with every
// delivered line counted, and the process's resident memory.
#pragma once

#include <fstream>
#include <string>

#include "qt_timer_link.h"
#include "timer_link.h"

namespace velmora::testing {

// Every call is passed to the wrapped QtTimerLink. Only the line handler is wrapped, to count
// lines.
class CountingLink : public TimerLink {
 public:
  void Open(const std::string& name, const TimerKindRow& kind) override { link_.Open(name, kind); }
  void Close() override { link_.Close(); }
  bool IsOpen() const override { return link_.IsOpen(); }
  std::string OpenName() const override { return link_.OpenName(); }
  void Send(const std::string& bytes) override { link_.Send(bytes); }
  void SetLineHandler(LineHandler handler) override {
    handler_ = std::move(handler);
    // The wrapper captures this, so the link must not be copied or moved after this call. It
    // counts each line before the handler runs, and counts it even when no handler is set.
    link_.SetLineHandler([this](const std::string& line) {
      ++lines;
      if (handler_)
        handler_(line);
    });
  }
  void SetErrorHandler(ErrorHandler handler) override { link_.SetErrorHandler(std::move(handler)); }
  long lines = 0;

 private:
  QtTimerLink link_;
  LineHandler handler_;
};

inline long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  // The first two fields of /proc/self/statm are the total size and the resident set, both in
  // pages.
  statm >> pages >> resident;
  // Pages are taken as 4 KiB: 25000 resident pages give 100000 KiB.
  return resident * 4;
}

}  // namespace velmora::testing
