// The command line: options before the race file, which stays the first
// argument that is not an option; and --web-display serving from the start
// of the real program, or telling why it cannot.
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app_windows.h"
#include "audience_displays.h"
#include "launch_options.h"
#include "loopback_client.h"
#include "port_io_output.h"
#include "qt_timer_link.h"
#include "race_random.h"
#include "race_types.h"
#include "scripted_prompter.h"
#include "start_up.h"
#include "system_clock.h"

namespace velmora {
namespace {

using testing::ScriptedPrompter;

// Holds each object the start-up takes, and Objects bundles them into the ProgramObjects that
// StartVelmora is given; in the test below the windows are declared after the program, so they are
// destroyed first.
struct Program {
  RaceState race;
  RaceRandom random;
  ScriptedPrompter prompter;
  QtTimerLink link;
  PortIoOutput port;
  SteadyClock clock;
  ProgramObjects Objects() { return {race, random, prompter, link, port, clock}; }
};

}  // namespace

class LaunchOptionsTest : public QObject {
  Q_OBJECT

 private slots:
  // Starts the run from empty settings, so nothing saved by an earlier run can change what
  // start-up does.
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QSettings().clear();
  }

  void arguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("raceFile");
    QTest::addColumn<QString>("webDisplay");
    QTest::addColumn<QString>("error");  // empty: accepted
    // A null string stands for no race file, no web display or no error, and compares equal to an
    // empty result.
    const QString none;
    QTest::newRow("nothing") << QStringList{} << none << none << none;
    QTest::newRow("race file") << QStringList{"race.vsr"} << "race.vsr" << none << none;
    // Only the first argument that is not an option is the race file; everything after it is left
    // untouched, options included.
    QTest::newRow("later arguments left alone")
        << QStringList{"race.vsr", "other.vsr", "--web-display"} << "race.vsr" << none << none;
    QTest::newRow("port") << QStringList{"--web-display", "8080", "race.vsr"} << "race.vsr"
                          << "8080" << none;
    QTest::newRow("address and port, no race")
        << QStringList{"--web-display", "127.0.0.1:8080"} << none << "127.0.0.1:8080" << none;
    QTest::newRow("equals sign") << QStringList{"--web-display=[::1]:80", "race.vsr"} << "race.vsr"
                                 << "[::1]:80" << none;
    // The double dash ends the options, so the next argument is the race file even though it
    // starts with dashes.
    QTest::newRow("race file named like an option")
        << QStringList{"--web-display", "80", "--", "--odd.vsr"} << "--odd.vsr"
        << "80" << none;
    // A lone dash is not read as an option.
    QTest::newRow("dash is a file") << QStringList{"-"} << "-" << none << none;
    QTest::newRow("option after the race file is the race's business")
        << QStringList{"race.vsr", "--web-display", "x"} << "race.vsr" << none << none;
    QTest::newRow("value missing")
        << QStringList{"--web-display"} << none << none << "--web-display needs [ADDRESS:]PORT";
    // The argument after --web-display is always taken as its value, so a race file there is
    // refused rather than skipped.
    QTest::newRow("race file taken for the port")
        << QStringList{"--web-display", "race.vsr"} << none << none << "is not a port";
    QTest::newRow("port out of range")
        << QStringList{"--web-display", "70000", "race.vsr"} << none << none << "is not a port";
    QTest::newRow("host name") << QStringList{"--web-display", "gym:80"} << none << none
                               << "is not a numeric IP address";
    QTest::newRow("unknown option") << QStringList{"--fullscreen", "race.vsr"} << none << none
                                    << "unknown option \"--fullscreen\"";
    QTest::newRow("unknown short option")
        << QStringList{"-x", "race.vsr"} << none << none << "unknown option \"-x\"";
  }
  void arguments() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, raceFile);
    QFETCH(QString, webDisplay);
    QFETCH(QString, error);
    QString problem;
    const std::optional<LaunchOptions> options = ReadLaunchOptions(arguments, &problem);
    // An error row expects no options and a problem text that contains the expected piece.
    if (!error.isEmpty()) {
      QVERIFY(!options);
      QVERIFY2(problem.contains(error), qPrintable(problem));
      return;
    }
    // On a refusal the problem text is printed with the failure.
    QVERIFY2(options, qPrintable(problem));
    QCOMPARE(options->RaceFile, raceFile);
    QCOMPARE(options->WebDisplay, webDisplay);
  }

  // The program started with --web-display serves before the main window
  // is even shown; a port in use is told, and the program goes on.
  void startUpServesTheWebDisplay() {
    QTemporaryDir dir;
    // An empty temporary folder becomes the working folder, so anything start-up writes relative
    // to it stays there.
    QVERIFY(QDir::setCurrent(dir.path()));
    // Keeps a local port busy so the second start-up finds it taken.
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost));
    {
      // The first program and its windows live only in this block, so they are gone before the
      // second start.
      Program program;
      LaunchOptions launch;
      // Port 0 lets the system pick a free port, which Port() then reports.
      launch.WebDisplay = "127.0.0.1:0";
      const std::unique_ptr<AppWindows> windows = StartVelmora(program.Objects(), launch);
      QVERIFY(windows);
      web::WebDisplayController& web = windows->AudienceDisplays().WebDisplay();
      QVERIFY(web.IsRunning());
      testing::LoopbackClient client(web.Port());
      QVERIFY(client.Send("GET /now HTTP/1.1\r\nHost: t\r\n\r\n"));
      // rfind from position 0 checks that the response begins with the status line.
      QVERIFY(client.Response().rfind("HTTP/1.1 200 OK", 0) == 0);
      // A good start puts nothing to the prompter.
      QVERIFY(program.prompter.Requests().empty());
    }
    Program program;
    LaunchOptions launch;
    // Asks for the port the listening server already holds, so the web display cannot start.
    launch.WebDisplay = QString("127.0.0.1:%1").arg(taken.serverPort());
    const std::unique_ptr<AppWindows> windows = StartVelmora(program.Objects(), launch);
    QVERIFY(windows);
    QVERIFY(!windows->AudienceDisplays().WebDisplay().IsRunning());
    // The failure is told as exactly one error naming the address asked for, and StartVelmora
    // still returns windows.
    const QStringList errors = program.prompter.Texts(ScriptedPrompter::Kind::Error);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].startsWith("The web display could not start on " + launch.WebDisplay),
             qPrintable(errors[0]));
  }
};

}  // namespace velmora

QTEST_MAIN(velmora::LaunchOptionsTest)
#include "launch_options_test.moc"
