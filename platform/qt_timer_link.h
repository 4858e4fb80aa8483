// The timer link on QSerialPort. It lives on the user interface thread; Qt
// reads the port through that thread's event loop, so lines arrive there.
// The port is read whatever the windows do: a line handler may open a
// message box, whose event loop goes on reading (Qt does not signal again
// meanwhile) into a buffer without limit; what came is delivered, in order,
// once the handler returns.
#pragma once

#include <QObject>
#include <QSerialPort>
#include <QTimer>

#include <deque>

#include "line_assembler.h"
#include "timer_link.h"

namespace velmora {

class QtTimerLink : public QObject, public TimerLink {
  Q_OBJECT

 public:
  explicit QtTimerLink(QObject* parent = nullptr);
  ~QtTimerLink() override;

  void Open(const std::string& name, const TimerKindRow& kind) override;
  void Close() override;
  bool IsOpen() const override;
  std::string OpenName() const override;
  void Send(const std::string& bytes) override;
  void SetLineHandler(LineHandler handler) override { lineHandler_ = std::move(handler); }
  void SetErrorHandler(ErrorHandler handler) override { errorHandler_ = std::move(handler); }

 private slots:
  void PortReadyRead();
  void PortErrorOccurred(QSerialPort::SerialPortError error);

 private:
  // Moves what the port holds into complete lines waiting for delivery.
  void ReadPort();
  void DeliverLines();
  // A line that has not ended after the kind's silence is complete.
  void SilenceElapsed();

  QSerialPort port_;
  LineAssembler assembler_;
  QTimer silence_;  // single shot; runs while part of a line waits, for kinds that need it
  std::deque<std::string> lines_;  // complete, not yet delivered; emptied by Close
  bool delivering_ = false;        // a handler is running further up the stack
  std::string openName_;
  LineHandler lineHandler_;
  ErrorHandler errorHandler_;
};

}  // namespace velmora
