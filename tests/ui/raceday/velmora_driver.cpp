// A test driver loaded into the real velmora program (LD_PRELOAD): it plays
// the person at the keyboard from the script in VELMORA_DRIVER, through the
// windows' real controls found by objectName, and prints what it did on
// standard output ("DRIVER ..." lines), so that a test outside the process
// can follow, kill the program at a chosen moment and check the result.
// Nothing of it is part of Velmora.
//
// The script: steps separated by ";", run one after the other, each once
// the windows are ready for it:
//   type:T1,T2,..   Enter Times with these lane times
//   next            the Next button
//   race:N          N heats in a row: made-up times typed, then Next; each
//                   printed as "DRIVER recorded SEQ ROUND HEAT T1,T2,.." once
//                   its recording returned; messages on the way are closed
//   answer:yes|no   answers the message box on show ("DRIVER asked TEXT")
//   report          "DRIVER title TEXT" and "DRIVER round TEXT"
//   menu:ACTION     chooses the Race day menu's action of that objectName
//   click:WIN/NAME  clicks the button NAME of the window WIN
//   check:WIN/NAME  clicks the check box NAME of the window WIN unless ticked
//   save:PATH       Save, the file dialog given PATH
//   close           closes the main window (the exit question follows)
//   idle            "DRIVER idle", then nothing more
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <string>

namespace {

QWidget* TopLevel(const char* name) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() == QLatin1String(name))
      return window;
  }
  return nullptr;
}

void Say(const QString& text) {
  QString line = text;
  line.replace(QLatin1Char('\n'), QLatin1String("\\n"));
  std::fprintf(stdout, "DRIVER %s\n", line.toUtf8().constData());
  std::fflush(stdout);
}

class Driver : public QObject {
 public:
  explicit Driver(QStringList steps) : steps_(std::move(steps)) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_.start();
    nested_.setInterval(50);
    QObject::connect(&nested_, &QTimer::timeout, this, [this] { NestedTick(); });
    nested_.start();
  }

 private:
  QWidget* Main() const {
    QWidget* main = TopLevel("MainForm");
    return main != nullptr && main->isVisible() ? main : nullptr;
  }
  // The main window on show, enabled, and no message or dialog open.
  QWidget* IdleMain() const {
    QWidget* main = Main();
    if (main == nullptr || !main->isEnabled() || QApplication::activeModalWidget() != nullptr)
      return nullptr;
    return main;
  }
  template <typename T = QAbstractButton>
  T* Named(QWidget* within, const char* name) const {
    return within != nullptr ? within->findChild<T*>(QLatin1String(name)) : nullptr;
  }

  // While a step's click is still on the stack (its message or dialog runs
  // an event loop of its own, in which a timer does not tick again), the
  // steps that answer a message or fill a dialog go on from a second timer.
  void NestedTick() {
    if (!busy_ || steps_.isEmpty())
      return;
    const QString step = steps_.front();
    if (step.startsWith(QLatin1String("race:"))) {
      Acknowledge();  // heats in a row: a message on the way is closed
      return;
    }
    const bool answers = step.startsWith(QLatin1String("answer:")) ||
                         (step.startsWith(QLatin1String("save:")) && saving_);
    if (answers && Run(step)) {
      steps_.pop_front();
      Say(QStringLiteral("done ") + step.section(QLatin1Char(':'), 0, 0));
    }
  }

  void Tick() {
    if (steps_.isEmpty())
      return;
    if (busy_)
      return;
    busy_ = true;  // a click below may open a message, whose loop ticks again
    const QString step = steps_.front();
    const bool done = Run(step);
    busy_ = false;
    if (done) {
      steps_.pop_front();
      waited_ = 0;
      Say(QStringLiteral("done ") + step.section(QLatin1Char(':'), 0, 0));
    } else if (++waited_ == 250) {
      // Five seconds on one step: tell what stands in the way.
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QWidget* main = Main();
      QString why = QStringLiteral("nothing in the way");
      if (box != nullptr)
        why = QStringLiteral("message ") + box->text();
      else if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
        why = QStringLiteral("file dialog ") + files->objectName() + QStringLiteral(" holding ") +
              files->selectedFiles().join(QLatin1Char(','));
      else if (QApplication::activeModalWidget() != nullptr)
        why = QStringLiteral("dialog ") + QApplication::activeModalWidget()->objectName();
      else if (main == nullptr)
        why = QStringLiteral("no main window");
      else if (!main->isEnabled())
        why = QStringLiteral("main window disabled");
      Say(QStringLiteral("waiting at ") + step + QStringLiteral(": ") + why);
    }
  }

  bool Run(const QString& step) {
    const QString verb = step.section(QLatin1Char(':'), 0, 0);
    const QString argument = step.section(QLatin1Char(':'), 1);
    if (verb == QLatin1String("answer"))
      return Answer(argument == QLatin1String("yes"));
    if (verb == QLatin1String("idle")) {
      Say(QStringLiteral("idle"));
      timer_.stop();
      return true;
    }
    if (verb == QLatin1String("save") && saving_)
      return FillSaveDialog(argument);
    QWidget* main = IdleMain();
    if (main == nullptr)
      return false;
    if (verb == QLatin1String("type"))
      return TypeTimes(main, argument.split(QLatin1Char(',')), /*wait=*/false);
    if (verb == QLatin1String("next"))
      return Click(Named(main, "Next_Heat_Button"), /*queued=*/false);
    if (verb == QLatin1String("race"))
      return RaceHeats(main, argument.toInt());
    if (verb == QLatin1String("report")) {
      Say(QStringLiteral("title ") + main->windowTitle());
      if (auto* rounds = Named<QComboBox>(main, "Rounds_ComboBox"))
        Say(QStringLiteral("round ") + rounds->currentText());
      return true;
    }
    if (verb == QLatin1String("save")) {
      saving_ = Click(Named(main, "Save_Race_Button"), /*queued=*/true);
      return false;
    }
    if (verb == QLatin1String("menu")) {
      auto* action = main->findChild<QAction*>(argument);
      if (action == nullptr || !action->isEnabled())
        return false;
      action->trigger();
      return true;
    }
    if (verb == QLatin1String("click") || verb == QLatin1String("check")) {
      QWidget* window = TopLevel(qPrintable(argument.section(QLatin1Char('/'), 0, 0)));
      if (window == nullptr || !window->isVisible())
        return false;
      QAbstractButton* button = Named(window, qPrintable(argument.section(QLatin1Char('/'), 1)));
      if (verb == QLatin1String("check") && button != nullptr && button->isChecked())
        return true;
      return Click(button, false);
    }
    if (verb == QLatin1String("close")) {
      QMetaObject::invokeMethod(main, &QWidget::close, Qt::QueuedConnection);
      return true;
    }
    Say(QStringLiteral("unknown step ") + step);
    return true;
  }

  bool Click(QAbstractButton* button, bool queued) {
    if (button == nullptr || !button->isEnabled())
      return false;
    if (queued)
      QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
    else
      button->click();
    return true;
  }

  void Acknowledge() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || box->button(QMessageBox::Ok) == nullptr)
      return;
    Say(QStringLiteral("told ") + box->text());
    QMetaObject::invokeMethod(box->button(QMessageBox::Ok), &QAbstractButton::click,
                              Qt::QueuedConnection);
  }

  bool Answer(bool yes) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible())
      return false;
    Say(QStringLiteral("asked ") + box->text());
    QAbstractButton* button = box->button(yes ? QMessageBox::Yes : QMessageBox::No);
    if (button == nullptr)
      button = box->button(QMessageBox::Ok);
    if (button == nullptr)
      return false;
    QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
    return true;
  }

  // Manual entry: the window opened by its button, the times typed, Enter
  // Times pressed (queued unless `wait`, so a question it asks can be
  // answered by the next step).
  bool TypeTimes(QWidget* main, const QStringList& times, bool wait) {
    if (!Click(Named(main, "Manual_TimeEntry_Button"), /*queued=*/false))
      return false;
    QWidget* entry = TopLevel("TimeEntry_Form");
    if (entry == nullptr || !entry->isVisible())
      return false;
    for (int lane = 0; lane < times.size(); ++lane) {
      const QByteArray name = "TimeEdit" + QByteArray::number(lane + 1);
      if (auto* edit = entry->findChild<QLineEdit*>(QLatin1String(name)))
        edit->setText(times[lane]);
    }
    return Click(Named(entry, "Enter_Times_Button"), /*queued=*/!wait);
  }

  // One heat a tick, so the program's event loop runs between heats as it
  // does on a race day; true once `count` heats are recorded.
  bool RaceHeats(QWidget* main, int count) {
    auto* rounds = Named<QComboBox>(main, "Rounds_ComboBox");
    QWidget* entry = TopLevel("TimeEntry_Form");
    if (rounds == nullptr || entry == nullptr)
      return false;
    if (raced_ == 0 && lanes_ == 0) {
      if (!Click(Named(main, "Manual_TimeEntry_Button"), false))
        return false;
      while (entry->findChild<QLineEdit*>(QStringLiteral("TimeEdit%1").arg(lanes_ + 1)))
        ++lanes_;
      entry->close();
      round_ = rounds->currentIndex() + 1;
      heat_ = 1;
      timer_.setInterval(2);
    }
    const int n = raced_ + 1;
    QStringList times;
    for (int lane = 0; lane < lanes_; ++lane)
      times << QStringLiteral("%1.%2").arg(2 + lane).arg((n * 7 + lane * 13) % 9000 + 1000);
    if (!TypeTimes(main, times, /*wait=*/true))
      return false;
    Say(QStringLiteral("recorded %1 %2 %3 %4").arg(n).arg(round_).arg(heat_).arg(times.join(',')));
    Click(Named(main, "Next_Heat_Button"), false);
    const int shown = rounds->currentIndex() + 1;
    heat_ = shown != round_ ? 1 : heat_ + 1;
    round_ = shown;
    raced_ = n;
    if (raced_ < count)
      return false;
    timer_.setInterval(20);
    return true;
  }

  // The name is put into the dialog's name box (the dialog's own
  // selectFile leaves a box that has the focus alone), checked for a few
  // ticks as the dialog settles, then accepted.
  bool FillSaveDialog(const QString& path) {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible())
      return false;
    if (dialog->selectedFiles().value(0) != path || ++steady_ < 3) {
      if (dialog->selectedFiles().value(0) != path)
        steady_ = 0;
      // A file chosen in the dialog's list (the race's own name, selected
      // once the folder has been read, which can be after the first tick)
      // wins over the typed name: the choice is cleared first.
      for (auto* view : dialog->findChildren<QAbstractItemView*>())
        view->clearSelection();
      if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(path);
      else
        dialog->selectFile(path);
      return false;
    }
    QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
    saving_ = false;
    steady_ = 0;
    return true;
  }

  QStringList steps_;
  QTimer timer_;
  QTimer nested_;
  bool busy_ = false;
  int raced_ = 0;
  int lanes_ = 0;
  int round_ = 1;
  int heat_ = 1;
  bool saving_ = false;
  int waited_ = 0;
  int steady_ = 0;
};

void StartDriver() {
  const QString script = qEnvironmentVariable("VELMORA_DRIVER");
  if (script.isEmpty())
    return;
  // Once the event loop runs: the application is still being built here.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [script] {
        auto* driver = new Driver(script.split(QLatin1Char(';'), Qt::SkipEmptyParts));
        driver->setParent(QCoreApplication::instance());
      },
      Qt::QueuedConnection);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartDriver)
