// The real velmora program started in folders of its own (home, data, state,
// config, runtime), offscreen, with the test driver loaded into it and its
// script given; its "DRIVER ..." lines read as they come. Needs VELMORA_PATH
// and VELMORA_DRIVER_PATH.
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>

namespace velmora::testing {

class VelmoraProcess {
 public:
  // `root` holds the folders; `script` is the driver's (see velmora_driver.cpp).
  VelmoraProcess(const QString& root, const QString& script, const QStringList& arguments = {}) {
    QDir dir(root);
    for (const char* sub : {"home", "data", "state", "config", "runtime", "work"})
      dir.mkpath(QLatin1String(sub));
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), dir.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELMORA_DRIVER_PATH));
    // In the sanitizer build the program carries the sanitizer's runtime
    // itself; the preloaded driver coming first in the list is harmless there.
    QString sanitizer = env.value(QStringLiteral("ASAN_OPTIONS"));
    if (!sanitizer.isEmpty())
      sanitizer += QLatin1Char(':');
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               sanitizer + QStringLiteral("verify_asan_link_order=0"));
    env.insert(QStringLiteral("VELMORA_DRIVER"), script);
    env.remove(QStringLiteral("VELMORA_EXTRA_PORTS"));
    process_.setProcessEnvironment(env);
    process_.setWorkingDirectory(dir.filePath(QStringLiteral("work")));
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(QStringLiteral(VELMORA_PATH), arguments);
    process_.waitForStarted(10000);
  }
  ~VelmoraProcess() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  VelmoraProcess(const VelmoraProcess&) = delete;
  VelmoraProcess& operator=(const VelmoraProcess&) = delete;

  // Waits for a driver line starting with `what` ("idle", "asked ") and
  // returns the rest of it; nothing after `ms` or when the program ended.
  std::optional<QString> WaitFor(const QString& what, int ms = 30000) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
      while (next_ < lines_.size()) {
        const QString line = lines_[next_++];
        if (line.startsWith(QStringLiteral("DRIVER ") + what))
          return line.mid(7 + what.size());
      }
      if (clock.elapsed() > ms || process_.state() == QProcess::NotRunning) {
        ReadLines();
        if (next_ >= lines_.size())
          return std::nullopt;
        continue;
      }
      process_.waitForReadyRead(50);
      ReadLines();
    }
  }

  // kill -9.
  void Kill() {
    process_.kill();
    process_.waitForFinished(10000);
  }
  // Waits for the program to end by itself; its exit status, or -1.
  int Finish(int ms = 20000) {
    if (!process_.waitForFinished(ms))
      return -1;
    ReadLines();
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
  }
  qint64 Pid() const { return process_.processId(); }
  // Everything it printed on standard error.
  QString Errors() { return QString::fromLocal8Bit(process_.readAllStandardError()); }
  const QStringList& Lines() {
    ReadLines();
    return lines_;
  }

 private:
  void ReadLines() {
    partial_ += process_.readAllStandardOutput();
    qsizetype end;
    while ((end = partial_.indexOf('\n')) >= 0) {
      lines_ << QString::fromUtf8(partial_.left(end));
      partial_.remove(0, end + 1);
    }
  }

  QProcess process_;
  QByteArray partial_;
  QStringList lines_;
  qsizetype next_ = 0;
};

}  // namespace velmora::testing
