// The strongest check of the wizard: a race made by walking its pages as a
// person does (New Race on the main window, typing, clicking rows, choosing
// items, answering dialogs, Finish, then Save on the main window) is saved
// to exactly the bytes velmora-cli new writes for the same settings.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "app_rig.h"
#include "radio_group.h"
#include "up_down.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// Ports handed to the rig. After Refresh Ports, the track page lists them as radio buttons, and a
// walk picks one by its text, e.g. /dev/ttyV1.
const std::vector<std::string> kPorts{"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyV1"};

// One race as the wizard's user and the command line both describe it.
struct Walk {
  // Defaults match the wizard's start values (3 lanes, lane rotation, 1 run, average time, Cars,
  // No Timer). A default field therefore leaves the wizard as it starts, yet is still passed to
  // the command line.
  int lanes = 3;
  QStringList laneNames;    // typed, lane by lane
  QStringList laneColors;   // RRGGBB chosen in the colour dialog; empty: none
  int racers = 0;           // numbered racers made with "Add racer"
  QStringList typedRacers;  // "car/racer/number", typed into the boxes
  QString racerList;        // loaded with "Load Racer List"
  QStringList racerGroups;  // chosen for each racer in the group list
  QString generator = QStringLiteral("lane-rotation");
  QString import;  // a schedule file chosen with Browse
  QString runs = QStringLiteral("1");
  // Each arrow click raises the runs by one from the up-down's start position of 1, so the command
  // line gets 1 + clicks. For example, 2 clicks give --runs 3.
  int runsClicks = 0;  // the up-down's arrow instead of typing
  QString scoring = QStringLiteral("average-time");
  bool ignoreWorst = false;
  QStringList groups;  // names typed into the group list; none: no groups
  QString groupMethod = QStringLiteral("intergroup");
  QString name;
  QString organization;
  QString vehicle = QStringLiteral("Cars");
  QString timer = QStringLiteral("No Timer");
  QString port;
};

// VELMORA_EXAMPLES_DIR must expand to a string literal, because it is joined to "/" by literal
// concatenation. For example, Example("racers.vrl") names that file in the examples folder.
QString Example(const char* name) {
  return QStringLiteral(VELMORA_EXAMPLES_DIR "/") + QLatin1String(name);
}

}  // namespace

// Registers Walk with Qt's meta-type system so it can be a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(Walk)

class WizardWalksTest : public QObject {
  Q_OBJECT

 private:
  // One temporary folder serves every data row and is removed with the test object, so files
  // written by one row are still present for the next.
  QTemporaryDir folder_;

  QString Path(const QString& name) const { return folder_.filePath(name); }

  // The typed racers as a racer list for the command line.
  QString TypedList(const Walk& walk) {
    // Writes one record per typed racer as CRLF lines ended by a blank line. For example,
    // Bolt/Ann/1 as racer 1 gives RACER:1, RACERNAME:Ann, CARNAME:Bolt, CARNUMBER:1. Each entry
    // needs three slash-separated fields (car/racer/number), written here in a different order
    // than typed.
    QByteArray text;
    for (int i = 0; i < walk.typedRacers.size(); ++i) {
      const QStringList f = walk.typedRacers[i].split(QLatin1Char('/'));
      text += "RACER:" + QByteArray::number(i + 1) + "\r\nRACERNAME:" + f[1].toUtf8() +
              "\r\nCARNAME:" + f[0].toUtf8() + "\r\nCARNUMBER:" + f[2].toUtf8() + "\r\n\r\n";
    }
    const QString path = Path(QStringLiteral("typed.vrl"));
    // WriteOnly truncates the file, so a shorter list from a later row leaves no tail of an
    // earlier one.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
      qFatal("cannot write the typed list");
    file.write(text);
    return path;
  }

  QByteArray RunCli(const Walk& walk) {
    // Builds the velmora-cli arguments from the same walk. option drops empty values, while
    // joining lists with commas keeps empty entries in place. For example, lane names Red lane,
    // empty, Blue lane become Red lane,,Blue lane.
    QStringList args{QStringLiteral("new"), QStringLiteral("--lanes"), QString::number(walk.lanes)};
    auto option = [&args](const char* name, const QString& value) {
      if (!value.isEmpty())
        args << QLatin1String(name) << value;
    };
    option("--lane-names", walk.laneNames.join(QLatin1Char(',')));
    option("--lane-colors", walk.laneColors.join(QLatin1Char(',')));
    if (walk.racers > 0)
      option("--racers", QString::number(walk.racers));
    if (!walk.typedRacers.isEmpty())
      option("--racer-list", TypedList(walk));
    option("--racer-list", walk.racerList);
    option("--racer-groups", walk.racerGroups.join(QLatin1Char(',')));
    // An imported schedule replaces the generator, matching the walk, which picks a generator
    // radio only when no file is imported.
    if (walk.import.isEmpty()) {
      option("--generator", walk.generator);
    } else {
      option("--import", walk.import);
    }
    option("--runs", walk.runsClicks > 0 ? QString::number(1 + walk.runsClicks) : walk.runs);
    option("--scoring", walk.scoring);
    if (walk.ignoreWorst)
      args << QStringLiteral("--ignore-worst");
    // The group method is passed only with groups, just as the walk touches the method radios only
    // after typing group names.
    if (!walk.groups.isEmpty()) {
      option("--groups", walk.groups.join(QLatin1Char(',')));
      option("--group-method", walk.groupMethod);
    }
    option("--name", walk.name);
    option("--organization", walk.organization);
    option("--vehicle", walk.vehicle);
    option("--timer", walk.timer);
    option("--port", walk.port);
    // The output path is the last argument, and every row overwrites the same file.
    const QString out = Path(QStringLiteral("cli.vsr"));
    args << out;
    QProcess cli;
    cli.start(QStringLiteral(VELMORA_CLI_PATH), args);
    // A start failure, a run over 60 s or a non-zero exit logs the command and its error output
    // and returns an empty array, which the test rejects before walking.
    if (!cli.waitForFinished(60000) || cli.exitCode() != 0) {
      qWarning("velmora-cli %s: %s", qPrintable(args.join(' ')),
               cli.readAllStandardError().constData());
      return {};
    }
    QFile file(out);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
  }

  // The walk through the wizard's pages, page by page with Next.
  void WalkWizard(AppRig& rig, const Walk& walk) {
    // Page order is track, customize, additional hardware (passed with Next untouched), race
    // setup, racers, scheduling, then Finish. Each page is checked visible after the previous
    // Next, which also checks the routing.
    TSetup_Form& form = rig.Wizard();
    rig.ClickMain("New_Race_Button");
    QVERIFY(form.isVisible());
    QVERIFY(!rig.Main().isEnabled());

    TTrack_Setup_Frm& track = *form.Track_Setup_Frm1;
    ChooseItem(track.Lanes_ComboBox, QString::number(walk.lanes));
    for (int lane = 0; lane < walk.laneNames.size(); ++lane) {
      // Row lane + 1 is used because grid row 0 is the title. The name typed into the edit goes to
      // the selected lane, and an empty name is typed as Ctrl+A then Delete.
      ClickRow(track.Lanes_StringGrid, lane + 1);
      TypeInto(track.Lane_Name_Edit, walk.laneNames[lane]);
    }
    for (int lane = 0; lane < walk.laneColors.size(); ++lane) {
      // An empty colour means no dialog at all for that lane. Otherwise the answer is queued
      // before the click, so the scripted prompter has it when the button asks for a colour.
      if (walk.laneColors[lane].isEmpty())
        continue;
      ClickRow(track.Lanes_StringGrid, lane + 1);
      rig.prompter.QueueColor(QColor(QLatin1Char('#') + walk.laneColors[lane]));
      Click(track.Choose_Color_Button);
    }
    ChooseItem(track.Timer_Combo, walk.timer);
    if (!walk.port.isEmpty()) {
      Click(track.Refresh_Ports_Button);
      // Only the radio whose text equals the walk's port is clicked.
      for (QRadioButton* button : track.PortButtons()) {
        if (button->text() == walk.port)
          Click(button);
      }
    }
    Click(Find<QPushButton>(&track, "Next_Button"));

    TCustomize_Frm& customize = *form.Customize_Frm1;
    QVERIFY(customize.isVisible());
    TypeInto(customize.Race_Name_Edit, walk.name);
    TypeInto(customize.OrganizationName_Edit, walk.organization);
    ChooseItem(customize.Vehicle_Type_Combo, walk.vehicle);
    Click(Find<QPushButton>(&customize, "Next_Button"));
    // The hardware page is left as it starts, and the command line gets no options for it.
    Click(Find<QPushButton>(form.AdditionalHardware_Frm1, "Next_Button"));

    TRace_Setup_Frm& setup = *form.Race_Setup_Frm1;
    QVERIFY(setup.isVisible());
    const QStringList scorings{"average-time", "points", "fastest-time"};
    // indexOf maps the scoring name to its radio, so this list must follow the radio group's item
    // order. Item 0, average time, is the one selected at start.
    Click(setup.Scoring_RadioGroup->Item(scorings.indexOf(walk.scoring)));
    if (walk.ignoreWorst)
      Click(setup.IgnoreWorstTime_CheckBox);
    if (!walk.groups.isEmpty()) {
      // The first group name goes into the grid's first row, and each later name is typed after
      // Add group makes a new row. Use Groups and the method are set only once all names are in.
      ClickRow(setup.Groups_StringGrid, 0);
      for (int g = 0; g < walk.groups.size(); ++g) {
        if (g > 0)
          Click(setup.GroupAdd_Button);
        TypeInto(setup.GroupName_Edit, walk.groups[g]);
      }
      Click(setup.UseGroups_CheckBox);
      const QStringList methods{"intergroup", "finals", "nointergroup"};
      Click(setup.GroupsMethod_GroupBox->Item(methods.indexOf(walk.groupMethod)));
    }
    Click(Find<QPushButton>(&setup, "Next_Button"));

    TRacers_Frm& racers = *form.Racers_Frm1;
    QVERIFY(racers.isVisible());
    if (!walk.racerList.isEmpty()) {
      // The file name is queued before the click, so the open-file dialog the button raises is
      // answered with it.
      rig.prompter.QueueOpenFile(walk.racerList);
      Click(racers.Load_Racer_List_Button);
    }
    // Add racer is clicked racers − 1 times (e.g. 5 racers take 4 clicks), which must match
    // --racers on the command line.
    for (int i = 1; i < walk.racers; ++i)
      Click(racers.Add_Racer_Button);
    // The first typed racer fills the boxes as they stand, and each later one follows an Add racer
    // click. Car name, racer name and number are typed in that order.
    for (int i = 0; i < walk.typedRacers.size(); ++i) {
      if (i > 0)
        Click(racers.Add_Racer_Button);
      const QStringList f = walk.typedRacers[i].split(QLatin1Char('/'));
      TypeInto(racers.Car_Name_Edit, f[0]);
      TypeInto(racers.Racer_Name_Edit, f[1]);
      TypeInto(racers.Car_Number_Edit, f[2]);
    }
    // Row i + 1 is racer i. An empty group leaves that racer's group as it is, which the command
    // line sees as an empty entry between commas.
    for (int i = 0; i < walk.racerGroups.size(); ++i) {
      ClickRow(racers.Racer_StringGrid, i + 1);
      if (!walk.racerGroups[i].isEmpty())
        ChooseItem(racers.Groups_ComboBox, walk.racerGroups[i]);
    }
    Click(Find<QPushButton>(&racers, "Next_Button"));

    TSchedule_Setup_Frm& schedule = *form.Schedule_Setup_Frm1;
    QVERIFY(schedule.isVisible());
    // The import radio is chosen before Browse. Lane rotation is never clicked because it is
    // checked at start.
    if (!walk.import.isEmpty()) {
      Click(schedule.Import_Schedule_Radio);
      rig.prompter.QueueOpenFile(walk.import);
      Click(schedule.Import_Browse_Button);
    } else if (walk.generator == QLatin1String("stearns")) {
      Click(schedule.Stearns_Radio);
    } else if (walk.generator == QLatin1String("perfect-n")) {
      Click(schedule.PerfectN_Radio);
    }
    // Either the arrows are clicked or the count is typed, never both, matching the single --runs
    // value built in RunCli.
    if (walk.runsClicks > 0) {
      for (int i = 0; i < walk.runsClicks; ++i)
        Click(schedule.RoundCount_UpDown->UpButton());
    } else {
      TypeInto(schedule.Heats_In_Each_Lane_Edit, walk.runs);
    }
    Click(Find<QPushButton>(&schedule, "Finish_Button"));
  }

 private slots:
  void walkSavesWhatTheCommandLineWrites_data() {
    QTest::addColumn<Walk>("walk");
    Walk w;
    w.lanes = 3;
    w.racers = 5;
    w.laneNames = QStringList{"Red lane", "", "Blue lane"};
    w.laneColors = QStringList{"FF0000", "", "0000FF"};
    w.runs = "2";
    w.name = "Spring Derby";
    w.organization = "Pack 12";
    QTest::newRow("lane rotation") << w;

    w = Walk();
    w.lanes = 4;
    w.typedRacers = QStringList{"Bolt/Ann/1",  "Comet/Ben/2", "Dart/Cy/3",  "Echo/Dee/4",
                                "Flash/Eve/5", "Gale/Fay/6",  "Hawk/Gus/7", "Iris/Hal/8"};
    w.generator = "stearns";
    w.scoring = "points";
    w.ignoreWorst = true;
    w.vehicle = "Trucks";
    QTest::newRow("stearns, typed racers") << w;

    w = Walk();
    w.racers = 6;
    w.generator = "perfect-n";
    w.runsClicks = 2;
    w.scoring = "fastest-time";
    w.timer = "MicroWizard";
    w.port = "/dev/ttyV1";
    w.vehicle = "Rockets";
    QTest::newRow("perfect n, runs by the arrows, timer port") << w;

    w = Walk();
    w.lanes = 4;
    w.racers = 8;
    w.import = Example("eight-racers.vrs");
    w.timer = "SmartLine";
    w.port = "/dev/ttyS0";
    QTest::newRow("imported schedule") << w;

    w = Walk();
    w.racers = 6;
    w.groups = QStringList{"Red", "Blue"};
    w.racerGroups = QStringList{"Red", "Blue", "Red", "Blue", "Red", "Blue"};
    w.groupMethod = "intergroup";
    QTest::newRow("groups race other groups") << w;

    w = Walk();
    w.lanes = 4;
    w.racers = 14;
    w.groups = QStringList{"Wolves", "Bears"};
    w.racerGroups =
        QStringList{"Wolves", "Bears",  "Wolves", "Bears",  "Wolves", "Bears",  "Wolves",
                    "Bears",  "Wolves", "Bears",  "Wolves", "Bears",  "Wolves", "Bears"};
    w.groupMethod = "finals";
    w.generator = "stearns";
    QTest::newRow("top 3 to finals, stearns") << w;

    w = Walk();
    w.racers = 10;
    w.groups = QStringList{"Red", "Blue", "Green"};
    w.racerGroups =
        QStringList{"Red", "Blue", "Green", "Red", "Blue", "Green", "Red", "", "Blue", "Green"};
    w.groupMethod = "nointergroup";
    w.generator = "perfect-n";
    w.runs = "2";
    QTest::newRow("groups do not race, perfect n, one racer without group") << w;

    w = Walk();
    w.lanes = 4;
    w.racerList = Example("racers.vrl");
    w.scoring = "points";
    w.laneNames = QStringList{"One", "Two", "Three", "Four"};
    w.name = "Loaded list";
    QTest::newRow("racer list loaded, lane rotation") << w;

    w = Walk();
    w.lanes = 2;
    w.racers = 4;
    w.groups = QStringList{"Red", "Blue"};
    w.racerGroups = QStringList{"Red", "Red", "Blue", "Blue"};
    w.groupMethod = "nointergroup";
    w.runs = "3";
    QTest::newRow("groups do not race, lane rotation") << w;
  }
  // The command line runs first, and an empty result means it failed, so the walk is not
  // attempted. After Finish, the wizard must be closed, the main window enabled, no error shown,
  // and the race name shown on the main window.
  void walkSavesWhatTheCommandLineWrites() {
    QFETCH(Walk, walk);
    const QByteArray expected = RunCli(walk);
    QVERIFY(!expected.isEmpty());

    AppRig rig(kPorts);
    WalkWizard(rig, walk);
    QVERIFY2(!rig.Wizard().isVisible(), "the wizard stayed open");
    QVERIFY(rig.Main().isEnabled());
    QVERIFY(rig.prompter.Texts(ScriptedPrompter::Kind::Error).isEmpty());
    if (!walk.name.isEmpty())
      QCOMPARE(Find<QLabel>(&rig.Main(), "Race_Name_Label")->text(), walk.name);
    const QString saved = Path(QStringLiteral("wizard"));
    // A leftover file from an earlier row would let the open below succeed even if Save wrote
    // nothing.
    QFile::remove(saved + QStringLiteral(".vsr"));  // from the row before
    // The save name is queued without an extension, while the file read back carries .vsr, so
    // saving adds it.
    rig.prompter.QueueSaveFile(saved);
    rig.ClickMain("Save_Race_Button");
    QFile file(saved + QStringLiteral(".vsr"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray actual = file.readAll();
    // On a mismatch, both files are printed in full. Comparing sizes first gives a short message
    // before the byte comparison.
    if (actual != expected) {
      qWarning("wizard:\n%s", actual.constData());
      qWarning("velmora-cli:\n%s", expected.constData());
    }
    QCOMPARE(actual.size(), expected.size());
    QCOMPARE(actual, expected);
  }
};

QTEST_MAIN(WizardWalksTest)
#include "wizard_walks_test.moc"
