// The timer link as the timer monitor sees it: every line received, every
// command sent, the port opened, closed or failed, told to an observer
// before the main window gets it, in arrival order.
#pragma once

#include <functional>
#include <string>

#include "timer_link.h"

namespace velmora {

class MonitoredTimerLink : public TimerLink {
 public:
  enum class Event { Received, Sent, Opened, Closed, Failed };
  using Observer = std::function<void(Event event, const std::string& text)>;

  // `inner` outlives this link.
  explicit MonitoredTimerLink(TimerLink& inner);
  ~MonitoredTimerLink() override;
  MonitoredTimerLink(const MonitoredTimerLink&) = delete;
  MonitoredTimerLink& operator=(const MonitoredTimerLink&) = delete;

  void SetObserver(Observer observer) { observer_ = std::move(observer); }

  // Open's failure is told (Failed, the reason) and thrown on.
  void Open(const std::string& name, const TimerKindRow& kind) override;
  void Close() override;
  bool IsOpen() const override { return inner_.IsOpen(); }
  std::string OpenName() const override { return inner_.OpenName(); }
  void Send(const std::string& bytes) override;
  void SetLineHandler(LineHandler handler) override;
  void SetErrorHandler(ErrorHandler handler) override;

 private:
  void Tell(Event event, const std::string& text) {
    if (observer_)
      observer_(event, text);
  }

  TimerLink& inner_;
  Observer observer_;
  LineHandler line_;
  ErrorHandler error_;
};

}  // namespace velmora
