// The whole start before the message loop, on the real windows: the splash
// first, the main window only when the splash timer fires, and the race file
// of the command line loaded as the main window is shown.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QTimerEvent>
#include <QtTest>

#include <memory>

#include "app_windows.h"
#include "main_unit.h"
#include "port_io_output.h"
#include "qt_timer_link.h"
#include "race_random.h"
#include "race_types.h"
#include "scripted_prompter.h"
#include "splash.h"
#include "start_up.h"
#include "system_clock.h"

namespace {

using velmora::testing::ScriptedPrompter;

void FireTimer(QTimer* timer) {
  QVERIFY(timer->isActive());
  QTimerEvent event(timer->timerId());
  QCoreApplication::sendEvent(timer, &event);
}

// What app/main.cpp builds; the hardware is never used here.
struct Program {
  velmora::RaceState race;
  velmora::RaceRandom random;
  ScriptedPrompter prompter;
  velmora::QtTimerLink link;
  velmora::PortIoOutput port;
  velmora::SteadyClock clock;
  // The test owns every object and passes them together to StartVelmora, then reads race and
  // prompter directly to see what the start did.
  velmora::ProgramObjects Objects() { return {race, random, prompter, link, port, clock}; }
};

}  // namespace

class StartUpTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void raceFileIsShownWhenTheTimerShowsTheMainWindow_data();
  void raceFileIsShownWhenTheTimerShowsTheMainWindow();
  void libraryThatCannotBeCreatedStopsTheProgram();

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  QString previousDir_;
};

void StartUpTest::init() {
  previousDir_ = QDir::currentPath();
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  QVERIFY(QDir::setCurrent(dir_->path()));
}

// The windows are held by each test's local unique_ptr and are gone before this runs; only the
// working directory is restored here.
void StartUpTest::cleanup() {
  QDir::setCurrent(previousDir_);
  dir_.reset();
}

void StartUpTest::raceFileIsShownWhenTheTimerShowsTheMainWindow_data() {
  // An empty argument means no race file: no error and no racers. A missing file gives one error
  // naming it and leaves the race empty.
  QTest::addColumn<QString>("argument");
  QTest::addColumn<int>("racers");
  QTest::addColumn<QString>("raceName");
  QTest::addColumn<bool>("error");
  QTest::newRow("example race") << QStringLiteral(VELMORA_EXAMPLES_DIR "/cub-scout-derby.vsr") << 14
                                << QStringLiteral("Pack 12 Spring Derby") << false;
  QTest::newRow("empty argument") << QString() << 0 << QString() << false;
  QTest::newRow("missing file") << QStringLiteral("no-such-race.vsr") << 0 << QString() << true;
}

void StartUpTest::raceFileIsShownWhenTheTimerShowsTheMainWindow() {
  QFETCH(QString, argument);
  QFETCH(int, racers);
  QFETCH(QString, raceName);
  QFETCH(bool, error);

  Program program;
  // A null result means the start failed and there are no windows to run.
  const std::unique_ptr<velmora::AppWindows> windows =
      velmora::StartVelmora(program.Objects(), argument);
  QVERIFY(windows);
  // The application name carries three version parts, while the window captions carry two.
  QCOMPARE(QApplication::applicationName(), QStringLiteral("Velmora 1.1.2"));
  velmora::TMainForm& mainForm = windows->MainForm();
  Tsplash& splash = windows->Splash();

  // Before the timer: only the splash, nothing loaded yet.
  QVERIFY(splash.isVisible());
  QVERIFY(!mainForm.isVisible());
  // In an empty folder the last status text is the preferences check's "pref.vpp not found".
  QCOMPARE(splash.StatusLabel->text(), QStringLiteral("pref.vpp not found"));
  QVERIFY(QFile::exists(QStringLiteral("io.dll")));
  // The race file is not read while only the splash is shown.
  QCOMPARE(program.race.RacerCount, 0);

  FireTimer(splash.Timer1);
  QVERIFY(mainForm.isVisible());
  QVERIFY(!splash.isVisible());
  QCOMPARE(mainForm.windowTitle(), QStringLiteral("Velmora 1.1"));
  // The file is loaded as the timer shows the main window: 14 racers for the example, 0 otherwise.
  QCOMPARE(program.race.RacerCount, racers);
  QCOMPARE(QString::fromStdString(program.race.RaceName), raceName);
  // An empty name is not compared against the label.
  if (!raceName.isEmpty())
    QCOMPARE(mainForm.Race_Name_Label->text(), raceName);
  const QStringList errors = program.prompter.Texts(ScriptedPrompter::Kind::Error);
  QCOMPARE(errors.size(), error ? 1 : 0);
  if (error)
    QVERIFY2(errors[0].contains(QStringLiteral("no-such-race.vsr")), qPrintable(errors[0]));
  QCOMPARE(program.prompter.Unanswered(), 0);
}

void StartUpTest::libraryThatCannotBeCreatedStopsTheProgram() {
  // A working directory that is gone refuses new files even to root.
  QVERIFY(QDir().rmdir(dir_->path()));
  Program program;
  const std::unique_ptr<velmora::AppWindows> windows = velmora::StartVelmora(
      program.Objects(), QStringLiteral(VELMORA_EXAMPLES_DIR "/cub-scout-derby.vsr"));
  // The io.dll failure stops the start before any window is returned, even though the race file
  // exists.
  QVERIFY(!windows);
  const QStringList errors = program.prompter.Texts(ScriptedPrompter::Kind::Error);
  QCOMPARE(errors.size(), 1);
  QVERIFY2(errors[0].startsWith(QStringLiteral("Cannot create file io.dll: ")),
           qPrintable(errors[0]));
  QCOMPARE(program.race.RacerCount, 0);
  // No top-level window is left on screen, the splash included.
  for (QWidget* window : QApplication::topLevelWidgets())
    QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
}

QTEST_MAIN(StartUpTest)
#include "start_up_test.moc"
