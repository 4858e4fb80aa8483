// A whole race day, driven only through Velmora's windows as an organiser
// uses them: the splash, New Race and the wizard typed in, heats from the
// timer simulator on a pseudo-terminal with automatic progression, a tie and
// its tie-breaker round, the finals, Save, a second start with the saved
// file, every report and the certificates printed. The race state is read
// only to check results; the saved file and the reports must be what
// velmora-cli makes of the same race and the same times.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTimerEvent>

#include <map>
#include <memory>

#include "app_windows.h"
#include "awards_form.h"
#include "document_opener.h"
#include "leader_box.h"
#include "main_unit.h"
#include "page_printing.h"
#include "qt_timer_link.h"
#include "race_board.h"
#include "race_invariants.h"
#include "simulator_process.h"
#include "start_up.h"
#include "wizard_rig.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

constexpr int kLanes = 4;
const QStringList kGroups{"Red", "Blue"};

// The field: car/racer/number, odd cars in Red, even cars in Blue.
const QStringList kRacers{"Bolt/Ann/1", "Comet/Ben/2", "Dart/Cy/3",  "Echo/Dee/4", "Flash/Eve/5",
                          "Gale/Fay/6", "Hawk/Gus/7",  "Iris/Hal/8", "Jet/Ivy/9",  "Kite/Jon/10"};

QString GroupOf(int car) {
  return kGroups[(car - 1) % 2];
}

// Each car runs the same time in every heat of the group rounds and the
// finals, so its average is that time. Cars 3 (Red) and 4 (Blue) share one:
// the tie that brings the tie-breaker round, where car 3 is faster.
QString TimeOf(int car, bool tieBreaker) {
  if (tieBreaker)
    return car == 3 ? QStringLiteral("3.020") : QStringLiteral("3.050");
  const int thousandths = car == 4 ? 3033 : 3000 + 11 * car;
  return QString::number(thousandths / 1000) + QLatin1Char('.') +
         QStringLiteral("%1").arg(thousandths % 1000, 3, 10, QLatin1Char('0'));
}

void FireTimer(QTimer* timer) {
  QVERIFY(timer->isActive());
  QTimerEvent event(timer->timerId());
  QCoreApplication::sendEvent(timer, &event);
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll()
                                        : QByteArray("<missing " + path.toUtf8() + ">");
}

// Runs velmora-cli; its standard output, or a failed check.
QByteArray RunCli(const QStringList& args) {
  QProcess cli;
  cli.start(QStringLiteral(VELMORA_CLI_PATH), args);
  if (!cli.waitForFinished(60000) || cli.exitStatus() != QProcess::NormalExit ||
      cli.exitCode() != 0) {
    qWarning("velmora-cli %s failed: %s", qPrintable(args.join(QLatin1Char(' '))),
             cli.readAllStandardError().constData());
    return QByteArray("<failed>");
  }
  return cli.readAllStandardOutput();
}

// The timer simulator, a MicroWizard with our lanes.
class Simulator : public SimulatorProcess {
 public:
  Simulator() : SimulatorProcess({"--timer", "MicroWizard", "--lanes", QString::number(kLanes)}) {}
};

// What app/main.cpp builds, with the real serial link; the start devices,
// the desktop and the printer are stand-ins.
struct Program {
  explicit Program(const QString& pdf) : printers(pdf) {}
  ProgramObjects Objects() {
    return {race, random, prompter, link, port, clock, ReportServices{&opener, &printers}};
  }
  RaceState race;
  RaceRandom random;
  ScriptedPrompter prompter;
  QtTimerLink link;
  FakeClock clock;
  RecordingPortOutput port{clock};
  RecordingDocumentOpener opener;
  PdfPrinterSource printers;
};

// A recorded heat, as the command line is told to record it.
struct RecordedHeat {
  int round;
  int heat;
  QString times;
};

template <typename T = QWidget>
T* Named(QWidget* within, const char* name) {
  return Find<T>(within, name);
}

void ClickNamed(QWidget* within, const char* name) {
  Click(Named<QAbstractButton>(within, name));
}

QStringList Items(QComboBox* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i)
    items << list->itemText(i);
  return items;
}

QStringList LeaderRows(const TLeaders& leaders) {
  QStringList rows;
  for (const TLeader& leader : leaders.Items)
    rows << QStringLiteral("%1 %2 %3")
                .arg(QString::fromStdString(leader.Name))
                .arg(leader.CarIndex)
                .arg(QString::fromStdString(CurrencyToText(leader.Score)));
  return rows;
}

}  // namespace

class RaceDayTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir folder_;
  QString previousDir_;

  QString Path(const QString& name) const { return folder_.filePath(name); }

  // New Race, then every page of the wizard as the organiser fills it in.
  void CreateTheRace(Program& program, AppWindows& windows, const QString& port) {
    TMainForm* main = &windows.MainForm();
    ClickNamed(main, "New_Race_Button");
    QWidget* wizard = &windows.SetupForm();
    QVERIFY(wizard->isVisible());
    QVERIFY(!main->isEnabled());

    QWidget* track = Named(wizard, "Track_Setup_Frm1");
    QVERIFY(track->isVisible());
    ChooseItem(Named<QComboBox>(track, "Lanes_ComboBox"), QString::number(kLanes));
    ChooseItem(Named<QComboBox>(track, "Timer_Combo"), QStringLiteral("MicroWizard"));
    ClickNamed(track, "Refresh_Ports_Button");
    bool portShown = false;
    for (QRadioButton* button : track->findChildren<QRadioButton*>()) {
      if (button->text() == port) {
        Click(button);
        portShown = true;
      }
    }
    QVERIFY2(portShown, qPrintable(port));
    ClickNamed(track, "Next_Button");

    QWidget* customize = Named(wizard, "Customize_Frm1");
    QVERIFY(customize->isVisible());
    TypeInto(Named<QLineEdit>(customize, "Race_Name_Edit"), QStringLiteral("Pack 7 Derby"));
    TypeInto(Named<QLineEdit>(customize, "OrganizationName_Edit"), QStringLiteral("Pack 7"));
    ClickNamed(customize, "Next_Button");
    ClickNamed(Named(wizard, "AdditionalHardware_Frm1"), "Next_Button");

    QWidget* setup = Named(wizard, "Race_Setup_Frm1");
    QVERIFY(setup->isVisible());
    ClickRow(Named<TStringGrid>(setup, "Groups_StringGrid"), 0);
    for (int g = 0; g < kGroups.size(); ++g) {
      if (g > 0)
        ClickNamed(setup, "GroupAdd_Button");
      TypeInto(Named<QLineEdit>(setup, "GroupName_Edit"), kGroups[g]);
    }
    ClickNamed(setup, "UseGroups_CheckBox");
    bool methodShown = false;
    for (QRadioButton* button :
         Named(setup, "GroupsMethod_GroupBox")->findChildren<QRadioButton*>()) {
      if (button->text() == QLatin1String("Top 3 in each group progress to finals")) {
        Click(button);
        methodShown = true;
      }
    }
    QVERIFY(methodShown);
    ClickNamed(setup, "Next_Button");

    QWidget* racers = Named(wizard, "Racers_Frm1");
    QVERIFY(racers->isVisible());
    for (int i = 0; i < kRacers.size(); ++i) {
      if (i > 0)
        ClickNamed(racers, "Add_Racer_Button");
      const QStringList f = kRacers[i].split(QLatin1Char('/'));
      TypeInto(Named<QLineEdit>(racers, "Car_Name_Edit"), f[0]);
      TypeInto(Named<QLineEdit>(racers, "Racer_Name_Edit"), f[1]);
      TypeInto(Named<QLineEdit>(racers, "Car_Number_Edit"), f[2]);
    }
    auto* grid = Named<TStringGrid>(racers, "Racer_StringGrid");
    for (int i = 0; i < kRacers.size(); ++i) {
      ClickRow(grid, i + 1);
      ChooseItem(Named<QComboBox>(racers, "Groups_ComboBox"), GroupOf(i + 1));
    }
    ClickNamed(racers, "Next_Button");

    QWidget* schedule = Named(wizard, "Schedule_Setup_Frm1");
    QVERIFY(schedule->isVisible());
    ClickNamed(schedule, "PerfectN_Radio");
    TypeInto(Named<QLineEdit>(schedule, "Heats_In_Each_Lane_Edit"), QStringLiteral("1"));
    ClickNamed(schedule, "Finish_Button");

    QVERIFY2(!wizard->isVisible(), "the wizard stayed open");
    QVERIFY(main->isEnabled());
    QCOMPARE(program.prompter.Texts(ScriptedPrompter::Kind::Error), QStringList());
  }

  // The command line's version of the same race, with the same heats
  // recorded one by one.
  QByteArray CliRace(const QString& port, const std::vector<RecordedHeat>& heats) {
    QByteArray list;
    QStringList groups;
    for (int i = 0; i < kRacers.size(); ++i) {
      const QStringList f = kRacers[i].split(QLatin1Char('/'));
      list += "RACER:" + QByteArray::number(i + 1) + "\r\nRACERNAME:" + f[1].toLatin1() +
              "\r\nCARNAME:" + f[0].toLatin1() + "\r\nCARNUMBER:" + f[2].toLatin1() + "\r\n\r\n";
      groups << GroupOf(i + 1);
    }
    QFile file(Path(QStringLiteral("field.vrl")));
    if (!file.open(QIODevice::WriteOnly))
      return "<no racer list>";
    file.write(list);
    file.close();
    const QString race = Path(QStringLiteral("cli.vsr"));
    RunCli({"new",
            "--lanes",
            QString::number(kLanes),
            "--racer-list",
            file.fileName(),
            "--racer-groups",
            groups.join(QLatin1Char(',')),
            "--groups",
            kGroups.join(QLatin1Char(',')),
            "--group-method",
            "finals",
            "--generator",
            "perfect-n",
            "--runs",
            "1",
            "--name",
            "Pack 7 Derby",
            "--organization",
            "Pack 7",
            "--timer",
            "MicroWizard",
            "--port",
            port,
            race});
    for (const RecordedHeat& h : heats) {
      RunCli({"record", race, "--round", QString::number(h.round), "--heat",
              QString::number(h.heat), "--times", h.times});
    }
    return ReadFile(race);
  }

 private slots:
  void init() {
    previousDir_ = QDir::currentPath();
    QVERIFY(folder_.isValid());
    // Velmora writes its port library into the folder it starts in.
    QVERIFY(QDir::setCurrent(folder_.path()));
  }
  void cleanup() { QDir::setCurrent(previousDir_); }

  void aWholeRaceDayThroughTheWindows() {
    Simulator simulator;
    QVERIFY2(!simulator.Path().isEmpty(), "the simulator printed no port");
    qputenv("VELMORA_EXTRA_PORTS", simulator.Path().toLocal8Bit());

    // Start-up: the splash first, the main window when its timer fires.
    Program program(Path(QStringLiteral("awards.pdf")));
    std::unique_ptr<AppWindows> windows = StartVelmora(program.Objects(), QString());
    QVERIFY(windows);
    QWidget* splash = reinterpret_cast<QWidget*>(&windows->Splash());
    TMainForm* main = &windows->MainForm();
    QVERIFY(splash->isVisible());
    QVERIFY(!main->isVisible());
    QVERIFY(QFile::exists(QStringLiteral("io.dll")));
    FireTimer(Named<QTimer>(splash, "Timer1"));
    QVERIFY(main->isVisible());
    QVERIFY(!splash->isVisible());

    CreateTheRace(program, *windows, simulator.Path());
    auto* rounds = Named<QComboBox>(main, "Rounds_ComboBox");
    QCOMPARE(Items(rounds), QStringList({"Round 1 (Red)", "Round 2 (Blue)"}));
    QCOMPARE(Named<QLabel>(main, "Race_Name_Label")->text(), QStringLiteral("Pack 7 Derby"));

    // Automatic progression, five seconds.
    ClickNamed(main, "AutomaticProgression_CheckBox");
    auto* delay = Named<QComboBox>(main, "AutoProgressionDelay_ComboBox");
    QVERIFY(delay->isVisible());
    ChooseItem(delay, QStringLiteral("5 sec"));
    auto* progression = Named<QTimer>(main, "AutomaticProgression_Timer");

    // Every heat: Start (by hand for the first, then by the progression),
    // the times typed into the timer, the heat recorded from its line.
    ClickNamed(main, "StartStop_Timer_Button");
    QVERIFY(main->TimerRunning());
    QVERIFY(program.link.IsOpen());
    auto* board = Named<TRaceBoard>(main, "RaceBoard1");
    std::vector<RecordedHeat> recorded;
    std::map<int, QString> roundNames;
    for (int run = 0;; ++run) {
      QVERIFY2(run < 40, "the race does not end");
      const int round = program.race.CurrentRound;
      const int heat = program.race.CurrentHeat;
      const QString roundName = rounds->currentText();
      roundNames[round] = roundName;
      QStringList typed;
      QStringList expected;
      for (int lane = 0; lane < kLanes; ++lane) {
        const QString number = QString::fromStdString(
            board->CurrentRacers().Items[static_cast<size_t>(lane)].CarNumber);
        if (number == QLatin1String("<none>")) {
          typed << QStringLiteral("-");
          // The timer shows an empty lane as a car that did not finish,
          // 9.999, which is no time.
          expected << QStringLiteral("0");
        } else {
          typed << TimeOf(number.toInt(), roundName.contains(QLatin1String("Tie Breakers")));
          expected << typed.back();
        }
      }
      simulator.Type(typed.join(QLatin1Char(' ')));
      const THeat& shown =
          program.race.Rounds[static_cast<size_t>(round - 1)].Heats[static_cast<size_t>(heat - 1)];
      QTRY_VERIFY_WITH_TIMEOUT(shown.Raced, 5000);
      QVERIFY(!main->TimerRunning());
      QStringList times;
      for (Currency t : shown.Times)
        times << QString::fromStdString(CurrencyToText(t));
      for (QString& e : expected)
        e = QString::fromStdString(CurrencyToText(TextToCurrency(e.toStdString(), Currency())));
      QCOMPARE(times, expected);
      recorded.push_back({round, heat, times.join(QLatin1Char(','))});
      QVERIFY(CheckRaceInvariants(program.race).empty());
      // The board shows the recorded heat.
      for (int lane = 0; lane < kLanes; ++lane) {
        if (shown.LaneCars[static_cast<size_t>(lane)] > 0)
          QCOMPARE(board->CurrentRacers().Items[static_cast<size_t>(lane)].Time,
                   shown.Times[static_cast<size_t>(lane)]);
      }
      if (roundName.contains(QLatin1String("Finals")) && heat == program.race.TotalHeats)
        break;
      QVERIFY(progression->isActive());
      QCOMPARE(progression->interval(), 5000);
      FireTimer(progression);
      QVERIFY(!progression->isActive());
      QVERIFY(main->TimerRunning());
      QVERIFY(program.race.CurrentRound != round || program.race.CurrentHeat == heat + 1);
    }

    // The tie of cars 3 and 4 was told and raced off before the finals.
    const QStringList told = program.prompter.Texts(ScriptedPrompter::Kind::Information);
    QVERIFY2(told.contains(QStringLiteral("2:3")), qPrintable(told.join(QLatin1Char('|'))));
    // One finals round: once it is raced and nobody is tied, the race is over.
    QCOMPARE(Items(rounds), QStringList({"Round 1 (Red)", "Round 2 (Blue)",
                                         "Round 3 (Tie Breakers)", "Round 4 (Finals)"}));
    QCOMPARE(roundNames.size(), std::size_t(4));
    // Finals: the best three of each group (cars 1, 3, 5 and 2, 4, 6), each
    // once in every lane, never twice in a heat.
    const THeats& finals = program.race.Rounds[3];
    QCOMPARE(HeatCount(finals), 6);
    std::map<int32_t, std::vector<int>> lanesOf;
    for (int h = 0; h < HeatCount(finals); ++h) {
      const std::vector<int32_t>& cars = finals.Heats[static_cast<size_t>(h)].LaneCars;
      for (int lane = 0; lane < kLanes; ++lane) {
        QVERIFY(cars[static_cast<size_t>(lane)] > 0);
        QCOMPARE(std::count(cars.begin(), cars.end(), cars[static_cast<size_t>(lane)]), 1);
        lanesOf[cars[static_cast<size_t>(lane)]].push_back(lane);
      }
    }
    QCOMPARE(lanesOf.size(), std::size_t(6));
    for (const auto& [car, lanes] : lanesOf) {
      QVERIFY2(car <= 6, qPrintable(QString::number(car)));
      std::vector<int> sorted = lanes;
      std::sort(sorted.begin(), sorted.end());
      QCOMPARE(sorted, (std::vector<int>{0, 1, 2, 3}));
    }
    const QStringList standings = LeaderRows(program.race.Leaders);
    QCOMPARE(standings.size(), kRacers.size());
    QVERIFY2(standings[0].startsWith(QLatin1String("Bolt 0 ")), qPrintable(standings[0]));
    QCOMPARE(LeaderRows(Named<TLeaderBox>(main, "LeaderBox1")->Leaders()), standings);

    // Save.
    const QString saved = Path(QStringLiteral("pack7.vsr"));
    program.prompter.QueueSaveFile(saved);
    ClickNamed(main, "Save_Race_Button");
    const QByteArray savedBytes = ReadFile(saved);
    QVERIFY(savedBytes.startsWith("RACETYPE:PerfectN\r\n"));

    // Every report, compared with the command line's for the saved file.
    struct Report {
      const char* menuItem;
      const char* window;  // the option window's generate button; none: written at once
      const char* kind;
    };
    const Report reports[] = {
        {"RaceSheduleSheet1", nullptr, "schedule-sheet"},
        {"LaneStatistics1", nullptr, "lane-statistics"},
        {"RaceResults1", "Generate_Colorful_Race_Results", "race-results"},
        {"DetailedRacerInfo1", "Generate_Detailed_Results_Button", "detailed-results"}};
    for (const Report& report : reports) {
      const QString written = Path(QLatin1String(report.kind) + QStringLiteral(".htm"));
      program.prompter.QueueSaveFile(written);
      ClickNamed(main, "Reports_Button");
      auto* menu = Named<QMenu>(main, "Reports_Menu");
      QTRY_VERIFY(menu->isVisible());
      QAction* action = menu->findChild<QAction*>(QLatin1String(report.menuItem));
      QVERIFY2(action, report.menuItem);
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
      QTRY_VERIFY(!menu->isVisible());
      if (report.window) {
        QWidget* options = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
          if (top->isVisible() && top->findChild<QAbstractButton*>(QLatin1String(report.window)))
            options = top;
        }
        QVERIFY2(options, report.window);
        QVERIFY(!main->isEnabled());
        ClickNamed(options, report.window);
        ClickNamed(options, "ExitButton");
        QVERIFY(main->isEnabled());
      }
      QCOMPARE(program.opener.Opened().back(), written);
      const QString cli = Path(QLatin1String(report.kind) + QStringLiteral("-cli.htm"));
      RunCli({"report", report.kind, saved, cli});
      const QByteArray ours = ReadFile(written);
      const QByteArray theirs = ReadFile(cli);
      QCOMPARE(ours.size(), theirs.size());
      QCOMPARE(ours, theirs);
    }

    // Certificates: one page per racer, in standings order, printed.
    ClickNamed(main, "Reports_Button");
    auto* menu = Named<QMenu>(main, "Reports_Menu");
    QTRY_VERIFY(menu->isVisible());
    QAction* awardsItem = menu->findChild<QAction*>(QStringLiteral("Awards1"));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(awardsItem).center());
    QWidget* awards = &windows->AwardsForm();
    QTRY_VERIFY(awards->isVisible());
    QVERIFY(main->isEnabled());
    ClickNamed(awards, "GenerateAwards_Button");
    QTRY_VERIFY(Named<QAbstractButton>(awards, "PrintAll")->isEnabled());
    ClickNamed(awards, "PrintAll");
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {Path(QStringLiteral("awards.pdf"))});
    QVERIFY(info.waitForFinished(20000));
    const QString pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                              .match(QString::fromLatin1(info.readAllStandardOutput()))
                              .captured(1);
    QCOMPARE(pages, QString::number(kRacers.size()));
    QProcess text;
    text.start(QStringLiteral("pdftotext"),
               {Path(QStringLiteral("awards.pdf")), QStringLiteral("-")});
    QVERIFY(text.waitForFinished(20000));
    const QStringList printed = QString::fromUtf8(text.readAllStandardOutput())
                                    .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(printed.size(), kRacers.size());
    for (int page = 0; page < kRacers.size(); ++page) {
      const TLeader& leader = program.race.Leaders.Items[static_cast<size_t>(page)];
      const QString racer = kRacers[leader.CarIndex].split(QLatin1Char('/'))[1];
      QVERIFY2(printed[page].contains(racer), qPrintable(printed[page]));
    }
    QVERIFY(awards->close());

    // The race is consistent, and exactly what the command line makes of
    // the same race with the same times recorded.
    QCOMPARE(CheckRaceInvariants(program.race), std::vector<std::string>());
    const QByteArray cliBytes = CliRace(simulator.Path(), recorded);
    if (savedBytes != cliBytes) {
      qWarning("saved:\n%s", savedBytes.constData());
      qWarning("velmora-cli:\n%s", cliBytes.constData());
    }
    QCOMPARE(savedBytes.size(), cliBytes.size());
    QCOMPARE(savedBytes, cliBytes);

    // A second start with the saved file shows the same standings.
    Program second(Path(QStringLiteral("second.pdf")));
    std::unique_ptr<AppWindows> again = StartVelmora(second.Objects(), saved);
    QVERIFY(again);
    FireTimer(Named<QTimer>(reinterpret_cast<QWidget*>(&again->Splash()), "Timer1"));
    TMainForm* secondMain = &again->MainForm();
    QVERIFY(secondMain->isVisible());
    QCOMPARE(LeaderRows(Named<TLeaderBox>(secondMain, "LeaderBox1")->Leaders()), standings);
    QCOMPARE(Items(Named<QComboBox>(secondMain, "Rounds_ComboBox")), Items(rounds));
    QCOMPARE(second.prompter.Requests().size(), std::size_t(0));
    QVERIFY(CheckRaceInvariants(second.race).empty());
  }
};

QTEST_MAIN(RaceDayTest)
#include "race_day_test.moc"
