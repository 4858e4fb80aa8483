// velmora-timersim as a person runs it in a test: started with its options,
// its port read from the export line it prints, heats sent with Enter or as
// typed lane times. Needs VELMORA_TIMERSIM_PATH and Qt.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace velmora::testing {

class SimulatorProcess {
 public:
  explicit SimulatorProcess(const QStringList& args) {
    process_.start(QStringLiteral(VELMORA_TIMERSIM_PATH), args);
    if (!process_.waitForStarted(5000))
      return;
    QElapsedTimer timer;
    timer.start();
    QByteArray out;
    const QByteArray key = "export VELMORA_EXTRA_PORTS=";
    while (timer.elapsed() < 5000 && path_.isEmpty()) {
      process_.waitForReadyRead(100);
      out += process_.readAllStandardOutput();
      const qsizetype at = out.indexOf(key);
      const qsizetype end = at < 0 ? -1 : out.indexOf('\n', at);
      if (end > 0)
        path_ = QString::fromUtf8(out.mid(at + key.size(), end - at - key.size()));
    }
  }
  ~SimulatorProcess() {
    process_.terminate();
    if (!process_.waitForFinished(3000))
      process_.kill();
  }
  SimulatorProcess(const SimulatorProcess&) = delete;
  SimulatorProcess& operator=(const SimulatorProcess&) = delete;

  // The pseudo-terminal the simulator plays the timer on; empty when it did
  // not start.
  const QString& Path() const { return path_; }
  // Enter: a heat of made-up times.
  void PressEnter() { Type(QString()); }
  // A heat of the given lane times ("3.101 3.2 - 2.95").
  void Type(const QString& line) {
    process_.write(line.toLatin1() + '\n');
    process_.waitForBytesWritten(1000);
  }
  // Everything it printed after its port, so far ("received: ..." for
  // every command it got).
  QByteArray Output() {
    printed_ += process_.readAllStandardOutput();
    return printed_;
  }
  // What it printed is of no interest from here on: read and dropped as it
  // comes, so its output never fills up.
  void DropOutput() {
    QObject::connect(&process_, &QProcess::readyReadStandardOutput,
                     [this] { process_.readAllStandardOutput(); });
  }

 private:
  QProcess process_;
  QString path_;
  QByteArray printed_;
};

}  // namespace velmora::testing
