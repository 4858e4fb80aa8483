/*
 * Wraps another TimerLink and takes over its line and error handlers, so each received line or
 * error is told to the observer and then passed to the handler set here. Open, Close and Send call
 * through to the inner link and tell only what happened: Opened when a closed port opened, Closed
 * when an open one closed, Sent when the port was open.
 */
#include "monitored_timer_link.h"

namespace velmora {

MonitoredTimerLink::MonitoredTimerLink(TimerLink& inner) : inner_(inner) {
  inner_.SetLineHandler([this](const std::string& line) {
    Tell(Event::Received, line);
    if (line_)
      line_(line);
  });
  inner_.SetErrorHandler([this](const std::string& message) {
    Tell(Event::Failed, message);
    if (error_)
      error_(message);
  });
}

MonitoredTimerLink::~MonitoredTimerLink() {
  // The inner link outlives this one, and its handlers capture this, so they are cleared here.
  inner_.SetLineHandler(nullptr);
  inner_.SetErrorHandler(nullptr);
}

void MonitoredTimerLink::Open(const std::string& name, const TimerKindRow& kind) {
  const bool wasOpen = inner_.IsOpen();
  try {
    inner_.Open(name, kind);
  } catch (const SerialPortError& error) {
    Tell(Event::Failed, error.what());
    throw;
  }
  if (!wasOpen && inner_.IsOpen())
    Tell(Event::Opened, inner_.OpenName());
}

void MonitoredTimerLink::Close() {
  const bool wasOpen = inner_.IsOpen();
  // The name is read before Close so that the Closed event carries the port that was open.
  const std::string name = inner_.OpenName();
  inner_.Close();
  if (wasOpen)
    Tell(Event::Closed, name);
}

void MonitoredTimerLink::Send(const std::string& bytes) {
  const bool open = inner_.IsOpen();
  inner_.Send(bytes);
  if (open)
    Tell(Event::Sent, bytes);
}

void MonitoredTimerLink::SetLineHandler(LineHandler handler) {
  line_ = std::move(handler);
}

void MonitoredTimerLink::SetErrorHandler(ErrorHandler handler) {
  error_ = std::move(handler);
}

}  // namespace velmora
