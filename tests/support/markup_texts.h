// Texts that look like HTML, for proving that every window shows names,
// paths and typed texts as written. Read as rich text, an <img> of
// /dev/zero eats memory without end and one of a FIFO waits for ever; the
// HangWatch turns either into a quick, clear failure. Needs Qt Widgets.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace velmora::testing {

// A scratch folder holding a FIFO that nobody ever writes to.
class MarkupTexts {
 public:
  MarkupTexts() : fifo_(dir_.filePath(QStringLiteral("pipe"))) {
    ::mkfifo(fifo_.toLocal8Bit().constData(), 0600);
  }
  const QString& Fifo() const { return fifo_; }
  QString Folder() const { return dir_.path(); }

  // Each as a name a person might type or a file might hold.
  QStringList Names() const {
    return {QStringLiteral("<img src=/dev/zero>"), QStringLiteral("<img src=%1>").arg(fifo_),
            QStringLiteral("<font size=7 color=red>BIG</font>")};
  }
  // The names with a short tag for test rows.
  QList<std::pair<const char*, QString>> Rows() const {
    const QStringList names = Names();
    return {
        {"img of /dev/zero", names[0]}, {"img of a FIFO", names[1]}, {"big red font", names[2]}};
  }

 private:
  QTemporaryDir dir_;
  QString fifo_;
};

// Ends the test program with a message when `what` takes longer than
// `seconds` or makes the program grow by more than a gigabyte: both mean a
// text was read as markup and its <img> is being loaded.
class HangWatch {
 public:
  explicit HangWatch(std::string what, int seconds = 10)
      : what_(std::move(what)), seconds_(seconds), start_(Resident()) {
    thread_ = std::thread([this] { Watch(); });
  }
  ~HangWatch() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  HangWatch(const HangWatch&) = delete;
  HangWatch& operator=(const HangWatch&) = delete;

 private:
  static long long Resident() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
  }
  void Watch() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds_);
    std::unique_lock<std::mutex> lock(mutex_);
    while (!done_) {
      const bool timedOut = std::chrono::steady_clock::now() > deadline;
      const bool grew = Resident() - start_ > (1LL << 30);
      if (timedOut || grew) {
        std::fprintf(stderr, "FAIL! %s %s (a FIFO or /dev/zero was read)\n", what_.c_str(),
                     timedOut ? "hung" : "ate memory");
        std::fflush(stderr);
        std::_Exit(1);
      }
      wake_.wait_for(lock, std::chrono::milliseconds(20));
    }
  }

  std::string what_;
  int seconds_;
  long long start_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

// Answers the program's own message boxes (the Qt prompter's) as they come
// up, after noting how each shows its text and painting it once.
class MessageBoxCatcher {
 public:
  struct Seen {
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QString shown;  // what the box's text label holds
  };

  MessageBoxCatcher() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  const QList<Seen>& Boxes() const { return boxes_; }

 private:
  void Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box == answered_ || !box->isVisible())
      return;
    answered_ = box;
    Seen seen{box->text(), box->textFormat(), QString()};
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
      seen.shown = label->text();
    box->grab();  // laid out and painted as a person would see it
    boxes_ << seen;
    QAbstractButton* answer = box->button(QMessageBox::No);
    if (!answer)
      answer = box->button(QMessageBox::Ok);
    if (answer)
      answer->click();
    else
      box->reject();
  }

  QTimer timer_;
  QPointer<QMessageBox> answered_;
  QList<Seen> boxes_;
};

}  // namespace velmora::testing
