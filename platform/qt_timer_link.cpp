#include "qt_timer_link.h"

#include <QScopedValueRollback>

#include <string_view>

namespace velmora {

QtTimerLink::QtTimerLink(QObject* parent) : QObject(parent) {
  connect(&port_, &QSerialPort::readyRead, this, &QtTimerLink::PortReadyRead);
  connect(&port_, &QSerialPort::errorOccurred, this, &QtTimerLink::PortErrorOccurred);
  silence_.setSingleShot(true);
  connect(&silence_, &QTimer::timeout, this, &QtTimerLink::SilenceElapsed);
}

QtTimerLink::~QtTimerLink() {
  // No handler may run while the object goes away.
  lineHandler_ = nullptr;
  errorHandler_ = nullptr;
  Close();
}

namespace {

QSerialPort::Parity QtParity(SerialParity parity) {
  switch (parity) {
    case SerialParity::Even:
      return QSerialPort::EvenParity;
    case SerialParity::Odd:
      return QSerialPort::OddParity;
    case SerialParity::None:
      break;
  }
  return QSerialPort::NoParity;
}

}  // namespace

void QtTimerLink::Open(const std::string& name, const TimerKindRow& kind) {
  if (port_.isOpen())
    return;
  port_.setPortName(QString::fromStdString(name));
  port_.setBaudRate(kind.Port.BaudRate);
  port_.setDataBits(static_cast<QSerialPort::DataBits>(kind.Port.DataBits));
  port_.setParity(QtParity(kind.Port.Parity));
  port_.setStopBits(kind.Port.StopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
  port_.setFlowControl(QSerialPort::NoFlowControl);
  // No cap: a full buffer makes Qt stop reading the port, and nothing would
  // start it again while a message box is open inside a line handler.
  port_.setReadBufferSize(0);
  if (name.empty() || !port_.open(QIODevice::ReadWrite)) {
    std::string reason =
        name.empty() ? std::string("no port name given") : port_.errorString().toStdString();
    port_.clearError();
    throw SerialPortError("Cannot open serial port " + name + ": " + reason);
  }
  // A pseudo-terminal has no modem lines, so clearing them can fail there;
  // the port works all the same.
  port_.setDataTerminalReady(false);
  port_.setRequestToSend(false);
  port_.clear(QSerialPort::AllDirections);
  port_.clearError();
  assembler_ = LineAssembler(std::string(kind.Terminator));
  silence_.setInterval(kind.SilenceEndsLineMs);
  silence_.stop();
  openName_ = name;
}

void QtTimerLink::Close() {
  // Lines of this run not yet delivered are not for the next one.
  lines_.clear();
  silence_.stop();
  if (port_.isOpen())
    port_.close();
  port_.clearError();
  assembler_.Clear();
  openName_.clear();
}

bool QtTimerLink::IsOpen() const {
  return port_.isOpen();
}

std::string QtTimerLink::OpenName() const {
  return openName_;
}

void QtTimerLink::Send(const std::string& bytes) {
  if (!port_.isOpen() || bytes.empty())
    return;
  port_.write(bytes.data(), static_cast<qint64>(bytes.size()));
  port_.flush();
}

void QtTimerLink::ReadPort() {
  if (!port_.isOpen())
    return;
  const QByteArray data = port_.readAll();
  if (data.isEmpty())
    return;
  for (std::string& line :
       assembler_.Append(std::string_view(data.constData(), static_cast<size_t>(data.size()))))
    lines_.push_back(std::move(line));
  // Every byte restarts the silence; a kind without one waits for its line
  // end however long it takes.
  if (silence_.interval() > 0) {
    if (assembler_.Pending().empty())
      silence_.stop();
    else
      silence_.start();
  }
}

void QtTimerLink::SilenceElapsed() {
  if (!port_.isOpen())
    return;
  ReadPort();
  if (silence_.isActive())
    return;  // bytes came meanwhile
  if (std::optional<std::string> line = assembler_.TakePending())
    lines_.push_back(std::move(*line));
  DeliverLines();
}

void QtTimerLink::PortReadyRead() {
  ReadPort();
  DeliverLines();
}

void QtTimerLink::DeliverLines() {
  if (delivering_)
    return;  // the handler running further up delivers them when it returns
  const QScopedValueRollback<bool> busy(delivering_, true);
  // One line at a time, reading again before the next: whatever came while a
  // handler was busy follows in order. A handler that closes the link empties
  // the queue, so later lines of the same read are not delivered.
  for (;;) {
    if (lines_.empty())
      ReadPort();
    if (!lineHandler_)
      lines_.clear();  // nobody listens: nothing piles up
    if (lines_.empty())
      break;
    const std::string line = std::move(lines_.front());
    lines_.pop_front();
    lineHandler_(line);
  }
}

void QtTimerLink::PortErrorOccurred(QSerialPort::SerialPortError error) {
  if (error == QSerialPort::NoError || !port_.isOpen())
    return;
  // A failed modem-line call or a timeout leaves a working port. A device
  // that went away shows as a resource or read error, which Qt repeats for
  // as long as the port stays open, so the link closes.
  if (error != QSerialPort::ResourceError && error != QSerialPort::PermissionError &&
      error != QSerialPort::ReadError) {
    return;
  }
  // After a read error Qt's text is that of an unrelated earlier call.
  std::string reason = error == QSerialPort::ReadError ? std::string("the device cannot be read")
                                                       : port_.errorString().toStdString();
  std::string message = "Serial port " + openName_ + " stopped: " + reason;
  Close();
  if (errorHandler_)
    errorHandler_(message);
}

}  // namespace velmora
