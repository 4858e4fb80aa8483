// The main window driven as a person drives it: found by objectName, clicked
// and typed into, dialogs answered by the scripted prompter.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <sstream>

#include "app_look.h"
#include "leader_box.h"
#include "main_window_harness.h"
#include "on_deck_grid.h"
#include "picture_button.h"
#include "race_board.h"
#include "race_file.h"

using namespace velmora;
using namespace velmora::testing;
using Kind = ScriptedPrompter::Kind;

namespace {

// Reads the whole file in binary mode, so carriage-return and line-feed pairs come back exactly as
// written and can be compared byte for byte with the expected save.
std::string ReadFile(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Collects the box's item texts in list order, so a whole list can be checked with one QCOMPARE;
// an empty box gives an empty list.
QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i)
    items << box->itemText(i);
  return items;
}

// Every heat of the round on show is started and gets the same four times,
// so all cars tie.
void RunEveryHeatTied(MainWindowHarness& h) {
  // Read once, before any heat runs, so the loop stays bounded by the round on show whatever
  // recording a heat does to the race.
  const int heats = h.race.TotalHeats;
  for (int heat = 1; heat <= heats; ++heat) {
    h.Click("StartStop_Timer_Button");
    // Four lanes, A to D, each at 3.000. This is stored as raw 30000 (see the board check in
    // heatsAndRoundsFollowNextAndPrevious). Only four lanes are sent, so callers use four-lane
    // setups.
    h.link.Deliver("A=3.000 B=3.000 C=3.000 D=3.000");
    // There is no Next after the final heat, so the round's last heat is left on show for the
    // caller to check.
    if (heat < heats)
      h.Click("Next_Heat_Button");
  }
}

// A TheJudge heat: one "Lane" line per lane; "Race Over" when asked.
void DeliverJudgeLanes(MainWindowHarness& h, const std::vector<const char*>& times) {
  // Lines go out as "Lane 1  <time>", "Lane 2  <time>" and so on, with lane numbers counted from
  // 1. "Race Over" is left to the caller, so it chooses when the heat ends.
  for (size_t l = 0; l < times.size(); ++l)
    h.link.Deliver("Lane " + std::to_string(l + 1) + "  " + times[l]);
}

}  // namespace

// Every slot builds its own harness, so no race, prompt or port record carries over from one test
// to the next.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before the first slot, so every window below is built under the same application
  // look that the geometry and font checks expect.
  void initTestCase() { SetApplicationLook(); }

  // One row per control: its objectName and its geometry in the window's starting 793 by 564 size.
  // The test below runs once for each row.
  void controlsAreWhereTheyBelong_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("board") << "RaceBoard1" << QRect(5, 40, 550, 400);
    QTest::newRow("on deck") << "OnDeckGrid1" << QRect(560, 40, 225, 200);
    QTest::newRow("leaders") << "LeaderBox1" << QRect(560, 248, 225, 280);
    QTest::newRow("prev") << "Prev_Heat_Button" << QRect(8, 448, 59, 65);
    QTest::newRow("next") << "Next_Heat_Button" << QRect(72, 448, 60, 65);
    QTest::newRow("start") << "StartStop_Timer_Button" << QRect(136, 448, 66, 64);
    QTest::newRow("results") << "Results_Button" << QRect(208, 448, 87, 42);
    QTest::newRow("reports") << "Reports_Button" << QRect(208, 488, 87, 42);
    QTest::newRow("new race") << "New_Race_Button" << QRect(296, 448, 99, 42);
    QTest::newRow("manual") << "Manual_TimeEntry_Button" << QRect(296, 488, 99, 42);
    QTest::newRow("load") << "Load_Race_Button" << QRect(400, 448, 77, 38);
    QTest::newRow("save") << "Save_Race_Button" << QRect(480, 446, 79, 41);
    QTest::newRow("rounds") << "Rounds_ComboBox" << QRect(408, 506, 145, 22);
    QTest::newRow("auto") << "AutomaticProgression_CheckBox" << QRect(8, 514, 129, 17);
    QTest::newRow("delay") << "AutoProgressionDelay_ComboBox" << QRect(144, 514, 57, 22);
    QTest::newRow("logo") << "Logo_Picture" << QRect(0, 0, 73, 41);
  }
  // Each row gets a fresh harness, so every control is measured at the starting size with no race
  // shown.
  void controlsAreWhereTheyBelong() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    MainWindowHarness h;
    // findChild searches the whole widget tree, so a control inside a container is still found by
    // its name.
    QWidget* control = h.form->findChild<QWidget*>(name);
    // Fails with the missing name before geometry() could be called on a null pointer.
    QVERIFY2(control != nullptr, qPrintable(name));
    QCOMPARE(control->geometry(), geometry);
  }

  void windowStartsAsDescribed() {
    MainWindowHarness h;
    QCOMPARE(h.form->objectName(), QStringLiteral("MainForm"));
    // The starting height of 564 is two pixels above the minimum of 562; both values are checked.
    QCOMPARE(h.form->size(), QSize(793, 564));
    QCOMPARE(h.form->minimumSize(), QSize(793, 562));
    QCOMPARE(h.form->palette().color(QPalette::Window), QColor(128, 128, 128));

    auto* title = h.Find<QLabel>("Race_Name_Label");
    QCOMPARE(title->text(), QStringLiteral("Velmora"));
    QCOMPARE(title->font().family(), QStringLiteral("Arial"));
    QCOMPARE(title->font().pointSize(), 32);
    QVERIFY(title->font().bold());
    QCOMPARE(title->palette().color(QPalette::WindowText), QColor(Qt::yellow));
    // The title spans the whole window width; the resize test checks that it follows a wider
    // window.
    QCOMPARE(title->width(), h.form->width());
    // Tall enough for the whole line: nothing of a letter is cut off.
    QVERIFY(title->height() >= QFontMetrics(title->font()).height());
    QVERIFY(title->alignment() & Qt::AlignHCenter);

    QVERIFY(h.Find("Logo_Picture")->isHidden());
    QVERIFY(h.Find("Help_Button")->isHidden());
    QCOMPARE(h.Find<QPushButton>("Help_Button")->text(), QStringLiteral("Help"));
    QCOMPARE(h.Find<QLabel>("Round_Label")->text(), QStringLiteral("Round:"));
    QCOMPARE(h.Find<QLabel>("Round_Label")->pos(), QPoint(456, 488));
    // A fresh window lists one "Round 1". Clicking a heat button before any race empties the list,
    // as beforeAnyRaceTheHeatButtonsShowTheEmptyState checks.
    QCOMPARE(Items(h.Find<QComboBox>("Rounds_ComboBox")), QStringList{"Round 1"});

    auto* check = h.Find<QCheckBox>("AutomaticProgression_CheckBox");
    QCOMPARE(check->text(), QStringLiteral("Progress automatically"));
    QVERIFY(!check->isChecked());
    auto* delay = h.Find<QComboBox>("AutoProgressionDelay_ComboBox");
    QCOMPARE(Items(delay),
             (QStringList{"5 sec", "10 sec", "15 sec", "20 sec", "25 sec", "30 sec"}));
    // The default delay is the third item. The list itself stays hidden until the automatic box is
    // checked.
    QCOMPARE(delay->currentText(), QStringLiteral("15 sec"));
    QVERIFY(delay->isHidden());
    auto* timer = h.form->findChild<QTimer*>(QStringLiteral("AutomaticProgression_Timer"));
    QVERIFY(timer != nullptr);
    // The countdown timer exists from the start, but it runs only after a recorded heat with
    // automatic progression on.
    QVERIFY(!timer->isActive());

    // Start and manual entry need a race. The other buttons stay usable with none, and what they
    // do without a race is tested separately.
    QVERIFY(!h.Enabled("StartStop_Timer_Button"));
    QVERIFY(!h.Enabled("Manual_TimeEntry_Button"));
    for (const char* name :
         {"Prev_Heat_Button", "Next_Heat_Button", "Results_Button", "Reports_Button",
          "New_Race_Button", "Load_Race_Button", "Save_Race_Button"})
      QVERIFY2(h.Enabled(name), name);

    auto* board = h.Find<TRaceBoard>("RaceBoard1");
    // Before any race the board shows heat 13 of 20 with no lanes. These starting values are
    // replaced by 0 of 0 once a heat button is clicked.
    QCOMPARE(board->CurrentHeat(), 13);
    QCOMPARE(board->TotalHeats(), 20);
    QCOMPARE(board->LaneCount(), 0);

    // The dialogs' filters, carried by name.
    QCOMPARE(h.form->findChild<QObject*>("SaveDialog1")->property("filter").toString(),
             QStringLiteral("Velmora Saved Race *.vsr|*.vsr"));
    // The open filter differs from the save filter in both caption and pattern. Each is compared
    // exactly, and each reappears in what the prompter receives in
    // saveAndLoadGoThroughTheirDialogs.
    QCOMPARE(h.form->findChild<QObject*>("OpenDialog1")->property("filter").toString(),
             QStringLiteral("Velmora Saved Race|*vsr"));
    QCOMPARE(h.form->findChild<QObject*>("Reports_SaveDialog")->property("filter").toString(),
             QStringLiteral("HTML|*.htm; *.html"));

    // Actions are read in menu order, so both the captions and the object names must keep this
    // order and this spelling, letter for letter.
    QMenu* menu = h.Find<QMenu>("Reports_Menu");
    QStringList captions, names;
    for (QAction* action : menu->actions()) {
      captions << action->text();
      names << action->objectName();
    }
    QCOMPARE(captions,
             (QStringList{"Generate Race Shedule Sheet", "Generate Lane Statistics",
                          "Generate Detailed Racer Info", "Generate Race Results", "Awards"}));
    QCOMPARE(names, (QStringList{"RaceSheduleSheet1", "LaneStatistics1", "DetailedRacerInfo1",
                                 "RaceResults1", "Awards1"}));
  }

  // For each picture button, the test checks its shortcut, a tooltip naming that shortcut, a
  // non-empty accessible name, and both its normal and mouse-over pictures.
  void buttonsTellWhatTheyDoAndTheirKeys() {
    MainWindowHarness h;
    const std::pair<const char*, QKeySequence> keys[] = {
        {"Prev_Heat_Button", QKeySequence(Qt::Key_PageUp)},
        {"Next_Heat_Button", QKeySequence(Qt::Key_PageDown)},
        {"StartStop_Timer_Button", QKeySequence(Qt::Key_F5)},
        {"Manual_TimeEntry_Button", QKeySequence(QStringLiteral("Ctrl+E"))},
        {"Load_Race_Button", QKeySequence(QKeySequence::Open)},
        {"Save_Race_Button", QKeySequence(QKeySequence::Save)},
        {"New_Race_Button", QKeySequence(QKeySequence::New)}};
    for (const auto& [name, key] : keys) {
      auto* button = h.Find<TPictureButton>(name);
      QCOMPARE(button->shortcut(), key);
      // NativeText gives the key as the platform shows it; for example, QKeySequence::Save reads
      // "Ctrl+S" on Linux and Windows. The tooltip must carry that same form.
      QVERIFY(button->toolTip().contains(key.toString(QKeySequence::NativeText)));
      QVERIFY(!button->accessibleName().isEmpty());
      QVERIFY(!button->NormalPicture().isNull());
      QVERIFY(!button->MouseOverPicture().isNull());
    }
  }

  // All four start/stop GIF resources must load. The normal picture is the "set" one while ready
  // and the "stop" one once a click has started the heat.
  void startStopLooksAreTheGifPictures() {
    MainWindowHarness h;
    h.Create(SetupFor(4, 4));
    auto* button = h.Find<TPictureButton>("StartStop_Timer_Button");
    const QImage ready = QImage(":/buttons/setoff.gif");
    const QImage running = QImage(":/buttons/stopoff.gif");
    QVERIFY(!ready.isNull() && !running.isNull() && !QImage(":/buttons/seton.gif").isNull() &&
            !QImage(":/buttons/stopon.gif").isNull());
    // Both sides are converted to RGB32 before comparing, because a decoded GIF and an image taken
    // from a pixmap need not share a pixel format even when their pixels match.
    QCOMPARE(button->NormalPicture().toImage().convertToFormat(QImage::Format_RGB32),
             ready.convertToFormat(QImage::Format_RGB32));
    h.Click("StartStop_Timer_Button");
    QCOMPARE(button->NormalPicture().toImage().convertToFormat(QImage::Format_RGB32),
             running.convertToFormat(QImage::Format_RGB32));
  }

  // The window grows by 200 in width and 100 in height from 793 by 564. The on-deck grid moves
  // from (560, 40) to (760, 140) and the leader box from (560, 248) to (760, 348), so both follow
  // the right and bottom edges. The board stays at (5, 40), and the bottom row moves down by 100.
  void resizingKeepsDisplaysRightAndButtonsBottom() {
    MainWindowHarness h;
    h.form->resize(993, 664);
    QCOMPARE(h.Find("OnDeckGrid1")->pos(), QPoint(760, 140));
    QCOMPARE(h.Find("LeaderBox1")->pos(), QPoint(760, 348));
    QCOMPARE(h.Find("RaceBoard1")->pos(), QPoint(5, 40));
    QCOMPARE(h.Find("Next_Heat_Button")->pos(), QPoint(72, 548));
    QCOMPARE(h.Find("Rounds_ComboBox")->pos(), QPoint(408, 606));
    QCOMPARE(h.Find("Race_Name_Label")->width(), 993);
  }

  // Before any race, Next and Previous each leave an empty state: heat 0 of 0 and an empty rounds
  // list, with no dialog asked.
  void beforeAnyRaceTheHeatButtonsShowTheEmptyState() {
    MainWindowHarness h;
    for (const char* button : {"Next_Heat_Button", "Prev_Heat_Button"}) {
      h.Click(button);
      auto* board = h.Find<TRaceBoard>("RaceBoard1");
      QCOMPARE(board->CurrentHeat(), 0);
      QCOMPARE(board->TotalHeats(), 0);
      QCOMPARE(h.Find<QComboBox>("Rounds_ComboBox")->count(), 0);
      QVERIFY(h.prompter.Requests().empty());
    }
    // The list's item before a race reads no round.
    MainWindowHarness fresh;
    auto* rounds = fresh.Find<QComboBox>("Rounds_ComboBox");
    // Setting the index to -1 first makes the move to 0 a real change. activated is then emitted
    // by hand, as a user's choice would emit it, and must still leave CurrentRound at 0 with no
    // prompt.
    rounds->setCurrentIndex(-1);
    rounds->setCurrentIndex(0);
    emit rounds->activated(0);
    QCOMPARE(fresh.race.CurrentRound, 0);
    QVERIFY(fresh.prompter.Requests().empty());
  }

  // Six cars on four lanes. The board shows heat 1's cars and the on-deck grid shows heat 2's.
  // Default scoring gives the leader box "Avg Time"; ScoringItem 1 gives "Avg Pts" in the save
  // test.
  void aShownRaceFillsTheDisplays() {
    MainWindowHarness h;
    RaceSetup setup = SetupFor(6, 4);
    setup.RaceName = "Spring Derby";
    h.Create(setup);
    QCOMPARE(h.Find<QLabel>("Race_Name_Label")->text(), QStringLiteral("Spring Derby"));
    auto* board = h.Find<TRaceBoard>("RaceBoard1");
    QCOMPARE(board->LaneCount(), 4);
    QCOMPARE(board->CurrentHeat(), 1);
    QCOMPARE(board->TotalHeats(), h.race.TotalHeats);
    // Items is indexed from 0, so index 1 is the second lane, which SetupFor names "Lane 2".
    QCOMPARE(board->Lanes().Items[1].Name, std::string("Lane 2"));
    const THeat& first = h.race.Rounds[0].Heats[0];
    const int car = first.LaneCars[0];
    QCOMPARE(board->CurrentRacers().Items[0].CarName, "Car " + std::to_string(car));
    auto* grid = h.Find<TOnDeckGrid>("OnDeckGrid1");
    QCOMPARE(grid->LaneCount(), 4);
    QCOMPARE(grid->Racers().Items[0],
             "Car " + std::to_string(h.race.Rounds[0].Heats[1].LaneCars[0]));
    QCOMPARE(h.Find<TLeaderBox>("LeaderBox1")->ScoreType(), std::string("Avg Time"));
    for (const char* name : {"Prev_Heat_Button", "Next_Heat_Button", "StartStop_Timer_Button",
                             "Manual_TimeEntry_Button"})
      QVERIFY2(h.Enabled(name), name);
    QVERIFY(h.Find("Logo_Picture")->isHidden());
  }

  // The 40 by 20 picture is shown scaled into the label's fixed 73 by 41 size. After that, a
  // missing file and a folder path must each hide the label.
  void aLogoFileIsShownAndAMissingOneHidden() {
    QTemporaryDir dir;
    const QString logo = dir.filePath("logo.png");
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(logo));
    MainWindowHarness h;
    RaceSetup setup = SetupFor(4, 4);
    setup.LogoPath = logo.toStdString();
    h.Create(setup);
    auto* shown = h.Find<QLabel>("Logo_Picture");
    QVERIFY(shown->isVisible());
    QVERIFY(shown->hasScaledContents());
    QCOMPARE(shown->size(), QSize(73, 41));
    // Not a picture, a folder, a missing file: hidden, and nothing said.
    for (const QString& path : {dir.filePath("missing.png"), dir.path()}) {
      // Create runs again on the same harness, so the same label is checked after each later race.
      setup.LogoPath = path.toStdString();
      h.Create(setup);
      QVERIFY(shown->isHidden());
    }
  }

  void heatsAndRoundsFollowNextAndPrevious() {
    MainWindowHarness h;
    h.Create(TimedSetupFor(4, 4));
    // The heat count of round 1, kept to check the way back from round 2.
    const int heats = h.race.TotalHeats;
    RunEveryHeatTied(h);
    // Every car tied: the race adds a tie-breaker round of its own.
    QCOMPARE(h.race.RoundCount, 2);
    auto* rounds = h.Find<QComboBox>("Rounds_ComboBox");
    QCOMPARE(Items(rounds), (QStringList{"Round 1", "Round 2 (Tie Breakers)"}));
    // The list stays on round 1, because the last heat of round 1 is still on show.
    QCOMPARE(rounds->currentIndex(), 0);
    auto* grid = h.Find<TOnDeckGrid>("OnDeckGrid1");
    // On the last heat of a round the grid does not look into the next one.
    for (const std::string& lane : grid->Racers().Items)
      QCOMPARE(lane, std::string("<none>"));

    // From the last heat of round 1, Next crosses into heat 1 of round 2 and moves the list's
    // choice with it.
    h.Click("Next_Heat_Button");
    QCOMPARE(h.race.CurrentRound, 2);
    QCOMPARE(h.race.CurrentHeat, 1);
    QCOMPARE(rounds->currentIndex(), 1);
    auto* board = h.Find<TRaceBoard>("RaceBoard1");
    QCOMPARE(board->CurrentHeat(), 1);
    QCOMPARE(board->TotalHeats(), h.race.TotalHeats);

    // Previous from heat 1 of round 2 returns to the last heat of round 1, and the board's total
    // goes back to that round's heat count.
    h.Click("Prev_Heat_Button");
    QCOMPARE(h.race.CurrentRound, 1);
    QCOMPARE(h.race.CurrentHeat, heats);
    QCOMPARE(board->TotalHeats(), heats);
    // Times and places of a raced heat are on the board.
    QCOMPARE(board->CurrentRacers().Items[0].Time, Currency::FromRaw(30000));
    QVERIFY(board->CurrentRacers().Items[0].Place >= 1);

    // At the last heat of the last round nothing changes.
    h.Click("Next_Heat_Button");
    while (h.race.CurrentHeat < h.race.TotalHeats)
      h.Click("Next_Heat_Button");
    const int32_t round = h.race.CurrentRound, heat = h.race.CurrentHeat;
    // A Next at the very last heat must leave both round and heat as they are.
    h.Click("Next_Heat_Button");
    QCOMPARE(h.race.CurrentRound, round);
    QCOMPARE(h.race.CurrentHeat, heat);
    // An empty string means CheckRaceInvariants reported no problem.
    QCOMPARE(h.Invariants(), std::string());
  }

  void choosingARoundShowsItsFirstHeat() {
    MainWindowHarness h;
    h.Create(TimedSetupFor(4, 4));
    RunEveryHeatTied(h);
    auto* rounds = h.Find<QComboBox>("Rounds_ComboBox");
    // The click opens the list the way a user would; the choice itself is then set from code.
    QTest::mouseClick(rounds, Qt::LeftButton);
    // Choosing index 1 switches the race to round 2 and shows its heat 1.
    rounds->setCurrentIndex(1);
    QCOMPARE(h.race.CurrentRound, 2);
    QCOMPARE(h.race.CurrentHeat, 1);
    QCOMPARE(h.Find<TRaceBoard>("RaceBoard1")->CurrentHeat(), 1);
    QCOMPARE(rounds->currentIndex(), 1);
    // The same round chosen again starts it over.
    h.Click("Next_Heat_Button");
    // Lets any events queued by the Next click run before the round is chosen again.
    QCoreApplication::processEvents();
    // The index is already 1, so setCurrentIndex would emit nothing. activated is emitted
    // directly, as picking the same item again in the open list would do, and it must restart
    // round 2 at heat 1.
    emit rounds->activated(1);
    QCOMPARE(h.race.CurrentHeat, 1);
    QCOMPARE(h.Invariants(), std::string());
  }

  // Columns: the item chosen in the timer list (turned into a TimerKind by TimerKindOfListItem),
  // the port, and what Start must show, open and send. Among these rows, item 0 or an empty port
  // gives only the message. A timer with a port opens that port, and only the item-4 row sends
  // bytes on Start.
  void startStopFollowsTheTimerSettings_data() {
    QTest::addColumn<int>("timerItem");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("opens");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("no timer") << 0 << "/dev/ttyS0" << QStringList{"No Electronic Timer configured"}
                              << QStringList{} << QStringList{};
    QTest::newRow("no port") << 1 << "" << QStringList{"No Electronic Timer configured"}
                             << QStringList{} << QStringList{};
    QTest::newRow("microwizard") << 1 << "/dev/ttyS0" << QStringList{} << QStringList{"/dev/ttyS0"}
                                 << QStringList{};
    QTest::newRow("smartline") << 4 << "/dev/ttyUSB0" << QStringList{}
                               << QStringList{"/dev/ttyUSB0"} << QStringList{"rg\r"};
  }
  // In every row, Start enters the running state, even with no timer configured, and the second
  // click leaves it again.
  void startStopFollowsTheTimerSettings() {
    QFETCH(int, timerItem);
    QFETCH(QString, port);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, opens);
    QFETCH(QStringList, sent);
    MainWindowHarness h;
    RaceSetup setup = SetupFor(4, 4);
    setup.Timer = TimerKindOfListItem(timerItem);
    // An empty port column leaves CheckedPort as SetupFor made it.
    if (!port.isEmpty())
      setup.CheckedPort = port.toStdString();
    h.Create(setup);
    // Drops whatever Create asked, so only what Start shows is compared.
    h.prompter.ClearRequests();

    h.Click("StartStop_Timer_Button");
    QVERIFY(h.form->TimerRunning());
    QCOMPARE(h.prompter.Texts(Kind::Information), messages);
    QStringList opened, sentNow;
    for (const std::string& name : h.link.opens)
      opened << QString::fromStdString(name);
    for (const std::string& bytes : h.link.sent)
      sentNow << QString::fromStdString(bytes);
    QCOMPARE(opened, opens);
    QCOMPARE(sentNow, sent);
    // While running, only Start/Stop stays usable, so that it can end the heat.
    for (const char* name :
         {"Prev_Heat_Button", "Next_Heat_Button", "New_Race_Button", "Manual_TimeEntry_Button"})
      QVERIFY2(!h.Enabled(name), name);
    QVERIFY(h.Enabled("StartStop_Timer_Button"));

    h.Click("StartStop_Timer_Button");
    QVERIFY(!h.form->TimerRunning());
    // Stop closes the link exactly once in every row, including the rows where Start opened
    // nothing.
    QCOMPARE(h.link.closes, 1);
    QVERIFY(!h.link.IsOpen());
    for (const char* name :
         {"Prev_Heat_Button", "Next_Heat_Button", "New_Race_Button", "Manual_TimeEntry_Button"})
      QVERIFY2(h.Enabled(name), name);
  }

  void startRunsTheLightTreeAndSolenoidFirst() {
    MainWindowHarness h;
    RaceSetup setup = SetupFor(4, 4);
    setup.UseLightTree = true;  // pins 3..8, 0.75 s
    setup.UseSolenoid = true;   // pin 2, 0.50 s
    setup.Timer = TimerKind::MicroWizard;
    setup.CheckedPort = "/dev/ttyS0";
    h.Create(setup);
    h.Click("StartStop_Timer_Button");
    // Each pair is an address and a byte, and the clock's 10 ms jumps let the timed steps run
    // without real waiting. The bytes are expected in this order: single-bit values 2, 4, 8, 16
    // and 32, then 1. The link is opened once.
    const std::vector<std::pair<uint16_t, uint8_t>> expected = {{888, 2},  {888, 4},  {888, 8},
                                                                {888, 16}, {888, 32}, {888, 1}};
    QVERIFY(h.port.Bytes() == expected);
    QCOMPARE(h.link.opens.size(), size_t(1));
  }

  // After "Cannot open serial port" the window once looked ready while its
  // next click only stopped; the heat run then was never recorded.
  void aPortThatCannotBeOpenedUndoesTheStart() {
    MainWindowHarness h;
    RaceSetup setup = SetupFor(4, 4);
    setup.Timer = TimerKind::MicroWizard;
    setup.CheckedPort = "/dev/ttyS0";
    h.Create(setup);
    h.link.failWith = "Permission denied";
    h.prompter.ClearRequests();
    auto* button = h.Find<TPictureButton>("StartStop_Timer_Button");
    // The ready picture, captured before the click, is what the button must show again after the
    // failure.
    const QImage ready = button->NormalPicture().toImage();
    const char* controls[] = {"Prev_Heat_Button",       "Next_Heat_Button",
                              "New_Race_Button",        "Manual_TimeEntry_Button",
                              "StartStop_Timer_Button", "Rounds_ComboBox"};

    h.Click("StartStop_Timer_Button");
    const QStringList errors = h.prompter.Texts(Kind::Error);
    QCOMPARE(errors.size(), 1);
    // The error starts with the port and the link's reason, and it must also mention dialout.
    QVERIFY(errors[0].startsWith("Cannot open serial port /dev/ttyS0: Permission denied"));
    QVERIFY(errors[0].contains("dialout"));
    // Not running, the ready look, every control as before the click.
    QVERIFY(!h.form->TimerRunning());
    QCOMPARE(button->NormalPicture().toImage(), ready);
    for (const char* name : controls)
      QVERIFY2(h.Enabled(name), name);
    // Nothing waits for a result: a line now records nothing.
    h.link.Deliver("A=3.100 B=3.200 C=3.300 D=3.400");
    // With no heat waiting, even a complete four-lane line records nothing.
    QVERIFY(!h.race.Rounds[0].Heats[0].Raced);

    // The next click is a Start that tries the port again.
    h.Click("StartStop_Timer_Button");
    // Each Start tries to open the port again, giving two opens and two errors in all.
    QCOMPARE(h.link.opens.size(), size_t(2));
    QCOMPARE(h.prompter.Texts(Kind::Error).size(), 2);
    QVERIFY(!h.form->TimerRunning());
    h.link.failWith.clear();
    h.Click("StartStop_Timer_Button");
    QVERIFY(h.form->TimerRunning());
    // Running now shows a picture different from the ready one.
    QVERIFY(button->NormalPicture().toImage() != ready);
    QVERIFY(!h.Enabled("Next_Heat_Button"));
    // A heat from the timer is now recorded.
    h.link.Deliver("A=3.100 B=3.200 C=3.300 D=3.400");
    QVERIFY(h.race.Rounds[0].Heats[0].Raced);
  }

  // While a heat runs another round cannot be chosen: its first heat, whose
  // cars never ran, would take the timer's result.
  void theRoundsListWaitsForTheRunningHeat() {
    MainWindowHarness h;
    h.Create(TimedSetupFor(4, 4));
    // Every heat started and timed alike: a tie-breaker round follows.
    for (int heat = 1; heat <= 4; ++heat) {
      h.Click("StartStop_Timer_Button");
      h.link.Deliver("A=3.000 B=3.000 C=3.000 D=3.000");
      if (heat < 4)
        h.Click("Next_Heat_Button");
    }
    QCOMPARE(h.race.RoundCount, 2);
    auto* rounds = h.Find<QComboBox>("Rounds_ComboBox");
    QVERIFY(rounds->isEnabled());
    QCOMPARE(rounds->currentIndex(), 0);
    // The last heat of round 1, still on show; the next result must land here.
    const int heat = h.race.CurrentHeat;

    h.Click("StartStop_Timer_Button");
    QVERIFY(h.form->TimerRunning());
    // Start disables the rounds list along with the heat buttons.
    QVERIFY(!rounds->isEnabled());
    // Neither the keyboard nor a choice made from code changes the round.
    rounds->setFocus();
    // Both a Down key on the focused list and a setCurrentIndex from code are tried. The test
    // checks that the race stays in round 1 and that the list still shows index 0.
    QTest::keyClick(rounds, Qt::Key_Down);
    rounds->setCurrentIndex(1);
    QCOMPARE(h.race.CurrentRound, 1);
    QCOMPARE(rounds->currentIndex(), 0);
    QVERIFY(!h.Enabled("Next_Heat_Button"));
    QVERIFY(!h.Enabled("Manual_TimeEntry_Button"));
    // The result goes into the heat on show.
    h.link.Deliver("A=3.500 B=3.600 C=3.700 D=3.800");
    // 3.500 is stored as raw 35000 in lane A of the heat on show, while round 2's first heat stays
    // unraced.
    QCOMPARE(h.race.Rounds[0].Heats[heat - 1].Times[0], Currency::FromRaw(35000));
    QVERIFY(!h.race.Rounds[1].Heats[0].Raced);
    // Enabled again with the heat buttons.
    QVERIFY(rounds->isEnabled());
    // A new Start disables the list again and its Stop enables it, so the list follows the running
    // state rather than whether a heat was recorded.
    h.Click("StartStop_Timer_Button");  // Start
    QVERIFY(!rounds->isEnabled());
    h.Click("StartStop_Timer_Button");  // Stop
    QVERIFY(rounds->isEnabled());
    // Once the list is enabled, choosing index 1 does move the race to round 2.
    rounds->setCurrentIndex(1);
    QCOMPARE(h.race.CurrentRound, 2);
    QCOMPARE(h.Invariants(), std::string());
  }

  void aTimerLineRecordsTheHeatAndReadiesTheButtons() {
    MainWindowHarness h;
    RaceSetup setup = SetupFor(4, 4);
    setup.Timer = TimerKind::MicroWizard;
    setup.CheckedPort = "/dev/ttyS0";
    h.Create(setup);
    h.Click("StartStop_Timer_Button");
    // C at 3.012 is fastest, then A at 3.123, B at 3.456 and D at 4.012. So the places by lane, A
    // to D, are 2, 3, 1, 4.
    h.link.Deliver("A=3.123 B=3.456 C=3.012 D=4.012");

    const THeat& heat = h.race.Rounds[0].Heats[0];
    QVERIFY(heat.Raced);
    QCOMPARE(heat.Places, (TIntArray{2, 3, 1, 4}));
    // The result ends the running state but keeps the port open.
    QVERIFY(!h.form->TimerRunning());
    QVERIFY(h.link.IsOpen());  // a line does not close the port
    QVERIFY(h.Enabled("Prev_Heat_Button"));
    QVERIFY(h.Enabled("Next_Heat_Button"));
    QVERIFY(h.Enabled("Manual_TimeEntry_Button"));
    QVERIFY(!h.Enabled("New_Race_Button"));  // until Stop
    auto* board = h.Find<TRaceBoard>("RaceBoard1");
    // Lane index 2 is C: 3.012 becomes raw 30120, with place 1.
    QCOMPARE(board->CurrentRacers().Items[2].Time, Currency::FromRaw(30120));
    QCOMPARE(board->CurrentRacers().Items[2].Place, 1);
    QVERIFY(!h.Find<TLeaderBox>("LeaderBox1")->Leaders().Items.empty());
    QCOMPARE(h.Invariants(), std::string());

    // The next click is a Start again, not a Stop.
    h.Click("StartStop_Timer_Button");
    // After a recorded line this click starts a new run; the following click stops it, which is
    // what frees New Race.
    QVERIFY(h.form->TimerRunning());
    h.Click("StartStop_Timer_Button");
    QVERIFY(h.Enabled("New_Race_Button"));
  }

  void automaticProgressionStartsTheNextHeat() {
    MainWindowHarness h;
    RaceSetup setup = SetupFor(4, 4);
    setup.Timer = TimerKind::MicroWizard;
    setup.CheckedPort = "/dev/ttyS0";
    setup.UseSolenoid = true;
    h.Create(setup);
    auto* check = h.Find<QCheckBox>("AutomaticProgression_CheckBox");
    auto* delay = h.Find<QComboBox>("AutoProgressionDelay_ComboBox");
    auto* timer = h.form->findChild<QTimer*>(QStringLiteral("AutomaticProgression_Timer"));
    // Checking the box shows the delay list; index 1 then sets a 10-second delay.
    QTest::mouseClick(check, Qt::LeftButton);
    QVERIFY(check->isChecked());
    QVERIFY(delay->isVisible());
    delay->setCurrentIndex(1);  // "10 sec"

    h.Click("StartStop_Timer_Button");
    h.link.Deliver("A=3.100 B=3.200 C=3.300 D=3.400");
    QVERIFY(timer->isActive());
    // The recorded heat starts the countdown at 10 seconds, which is 10000 ms.
    QCOMPARE(timer->interval(), 10000);
    // The timer repeating its result after the heat records nothing and
    // leaves the countdown alone.
    delay->setCurrentIndex(5);
    h.link.Deliver("A=3.900 B=3.200 C=3.300 D=3.400");
    QCOMPARE(timer->interval(), 10000);
    QCOMPARE(h.race.Rounds[0].Heats[0].Times[0], Currency::FromRaw(31000));

    const size_t writes = h.port.writes.size();
    // Emits the countdown's timeout signal at once instead of waiting. The window then moves to
    // heat 2, stops the countdown and starts the heat.
    QMetaObject::invokeMethod(timer, "timeout");
    QCOMPARE(h.race.CurrentHeat, 2);
    QVERIFY(!timer->isActive());
    QVERIFY(h.form->TimerRunning());             // started again
    // With only the solenoid on, each start writes one port byte.
    QCOMPARE(h.port.writes.size(), writes + 1);  // the solenoid fired again
    QVERIFY(!h.Enabled("Next_Heat_Button"));

    // Clearing the box hides the list and leaves a countdown alone.
    h.link.Deliver("A=3.100 B=3.200 C=3.300 D=3.400");
    QTest::mouseClick(check, Qt::LeftButton);
    QVERIFY(delay->isHidden());
    QVERIFY(timer->isActive());
    QCOMPARE(h.Invariants(), std::string());
  }

  void manualEntryDoesNotStartAutomaticProgression() {
    MainWindowHarness h;
    h.Create(SetupFor(4, 4));
    QTest::mouseClick(h.Find<QCheckBox>("AutomaticProgression_CheckBox"), Qt::LeftButton);
    // Opening manual entry shows the entry window and disables the main window until its times are
    // entered.
    h.Click("Manual_TimeEntry_Button");
    QVERIFY(h.entry->isVisible());
    QVERIFY(!h.form->isEnabled());
    // The edits get "3.1", "3.2", "3.3" and "3.4" in turn. QString::number's default six
    // significant digits hide the floating-point error in 3.1 + 0.3.
    for (size_t i = 0; i < h.entry->TimeEdits().size(); ++i)
      QTest::keyClicks(h.entry->TimeEdits()[i], QString::number(3.1 + 0.1 * i));
    QTest::mouseClick(h.entry->Enter_Times_Button, Qt::LeftButton);
    QVERIFY(h.race.Rounds[0].Heats[0].Raced);
    // Even with the box checked, times entered by hand start no countdown.
    QVERIFY(!h.form->findChild<QTimer*>("AutomaticProgression_Timer")->isActive());
    QVERIFY(h.form->isEnabled());
  }

  void aTimerLineWhileManualEntryIsOpenIsRecorded() {
    MainWindowHarness h;
    RaceSetup setup = SetupFor(4, 4);
    setup.Timer = TimerKind::TheJudge;  // TheJudge: its lanes come before its "Race Over"
    setup.CheckedPort = "/dev/ttyS0";
    h.Create(setup);
    h.Click("StartStop_Timer_Button");
    // Only the lane lines arrive here, yet manual entry must already be reachable.
    DeliverJudgeLanes(h, {"3.5000", "3.6000", "3.7000", "3.8000"});
    QVERIFY(h.Enabled("Manual_TimeEntry_Button"));
    h.Click("Manual_TimeEntry_Button");
    // "Race Over" arrives while the entry window is open, and the heat is still recorded.
    h.link.Deliver("Race Over");
    QVERIFY(h.race.Rounds[0].Heats[0].Raced);
    QVERIFY(!h.form->isEnabled());  // the entry window keeps it disabled
    for (QLineEdit* edit : h.entry->TimeEdits())
      QTest::keyClicks(edit, "4");
    // 4 is typed in every lane (raw 40000) and, once entered, overwrites the timer's 3.5 in lane
    // A.
    QTest::mouseClick(h.entry->Enter_Times_Button, Qt::LeftButton);
    // Recorded into the heat on show, replacing the timer's result.
    QCOMPARE(h.race.Rounds[0].Heats[0].Times[0], Currency::FromRaw(40000));
  }

  // A message box runs an event loop: a timer line that comes while the tie
  // message of a manual entry is up must wait for that entry to finish, not
  // record the heat again in the middle of it (which added the tie-breaker
  // round twice).
  void aLineDuringAMessageWaitsForTheChangeToFinish() {
    MainWindowHarness h;
    RaceSetup setup = TimedSetupFor(4, 4);
    setup.Timer = TimerKind::TheJudge;  // TheJudge
    h.Create(setup);
    // Heats 1 to 3 each get four times of 3.0000 and their "Race Over", so every car is tied going
    // into the last heat.
    for (int heat = 1; heat < 4; ++heat) {
      h.Click("StartStop_Timer_Button");
      DeliverJudgeLanes(h, {"3.0000", "3.0000", "3.0000", "3.0000"});
      h.link.Deliver("Race Over");
      h.Click("Next_Heat_Button");
    }
    // The last heat is started and its lanes arrive; it is typed in before
    // the timer's "Race Over".
    h.Click("StartStop_Timer_Button");
    // Lane A at 3.5 would break the tie, but the typed entry below makes all four lanes 3 instead.
    DeliverJudgeLanes(h, {"3.5000", "3.0000", "3.0000", "3.0000"});
    h.Click("Manual_TimeEntry_Button");
    for (QLineEdit* edit : h.entry->TimeEdits())
      QTest::keyClicks(edit, "3");
    // The lambda runs while the next prompt, raised by Enter, is open, which is inside the message
    // box's own event loop.
    h.prompter.WhileNextIsOpen([&h] {
      h.link.Deliver("Race Over");
      // Nothing changed yet: the line waits.
      QCOMPARE(h.race.RoundCount, 1);
    });
    QTest::mouseClick(h.entry->Enter_Times_Button, Qt::LeftButton);
    // The typed entry alone adds the one tie-breaker round.
    QCOMPARE(h.race.RoundCount, 2);
    // The line is handled once the entry is done: the last heat again.
    const THeat& last = h.race.Rounds[0].Heats[3];
    // QTRY_COMPARE keeps processing events until the held-back line has been handled. That line
    // rewrites the last heat from the timer's lanes, putting lane A back to 3.5 (raw 35000).
    QTRY_COMPARE(last.Times[0], Currency::FromRaw(35000));
    // Handling that line afterwards does not add a second tie-breaker round.
    QCOMPARE(h.race.RoundCount, 2);
    QCOMPARE(h.race.Rounds[1].Name, std::string("Tie Breakers"));
    // These are all the information prompts since the harness was built, compared exactly as they
    // stand.
    QCOMPARE(h.prompter.Texts(Kind::Information), (QStringList{"0:1", "0:2", "0:3"}));
    QCOMPARE(h.Invariants(), std::string());
  }

  // Junk, a result nobody started, and a result after the heat was
  // recorded change nothing in the window: no buttons, no countdown, and
  // the timer keeps waiting as it was.
  void linesThatChangeNothingLeaveTheWindowAlone() {
    MainWindowHarness h;
    h.Create(TimedSetupFor(4, 4));
    QTest::mouseClick(h.Find<QCheckBox>("AutomaticProgression_CheckBox"), Qt::LeftButton);
    auto* timer = h.form->findChild<QTimer*>(QStringLiteral("AutomaticProgression_Timer"));
    // A snapshot of the whole race as its file lines; equal snapshots mean nothing was recorded.
    const std::vector<std::string> before = RaceFileLines(h.race);

    // No Start yet: a car pushed through the gate.
    h.link.Deliver("A=3.100 B=3.200 C=3.300 D=3.400");
    // Before any Start, even a complete four-lane line leaves the race as it was.
    QVERIFY(RaceFileLines(h.race) == before);
    QVERIFY(!timer->isActive());
    QVERIFY(!h.form->TimerRunning());

    // Started: junk and an echo are no result, the heat still waits.
    h.Click("StartStop_Timer_Button");
    // Four lines that are not a four-lane result, among them an empty line and one with lower-case
    // lane letters.
    for (const char* junk : {"", "\x1b[2J 3.000", "RV", "a=3.000 b=3.100"})
      h.link.Deliver(junk);
    QVERIFY(RaceFileLines(h.race) == before);
    QVERIFY(h.form->TimerRunning());
    QVERIFY(!timer->isActive());
    for (const char* name : {"Prev_Heat_Button", "Next_Heat_Button", "Manual_TimeEntry_Button"})
      QVERIFY2(!h.Enabled(name), name);

    // The heat's own result, then the timer repeating it with other times.
    h.link.Deliver("A=3.100 B=3.200 C=3.300 D=3.400");
    QVERIFY(h.race.Rounds[0].Heats[0].Raced);
    QVERIFY(!h.form->TimerRunning());
    QVERIFY(timer->isActive());
    // Stopped by hand so that any countdown started by the next line would show up.
    timer->stop();
    const std::vector<std::string> recorded = RaceFileLines(h.race);
    // All-2.000 times after the heat was recorded change nothing in the race and start no new
    // countdown.
    h.link.Deliver("A=2.000 B=2.000 C=2.000 D=2.000");
    QVERIFY(RaceFileLines(h.race) == recorded);
    QVERIFY(!timer->isActive());
    QVERIFY(h.Enabled("Next_Heat_Button"));
    QCOMPARE(h.Invariants(), std::string());
  }

  // A result in which no lane has a time above zero is told, and the heat
  // stays started: the timer's next good line of the same Start records it.
  void aHeatWithoutAFinishIsToldAndStaysStarted() {
    MainWindowHarness h;
    h.Create(TimedSetupFor(4, 4));
    QTest::mouseClick(h.Find<QCheckBox>("AutomaticProgression_CheckBox"), Qt::LeftButton);
    auto* timer = h.form->findChild<QTimer*>(QStringLiteral("AutomaticProgression_Timer"));
    h.Click("StartStop_Timer_Button");
    h.prompter.ClearRequests();
    // Lane B at 9.999 does not count as above zero, so with the other lanes at 0.000 no lane
    // finished.
    h.link.Deliver("A=0.000  B=9.999  C=0.000  D=0.000");
    QCOMPARE(h.prompter.Texts(Kind::Information),
             QStringList{"No lane has a time above zero, so the heat was not recorded."});
    QVERIFY(!h.race.Rounds[0].Heats[0].Raced);
    QVERIFY(h.form->TimerRunning());
    QVERIFY(!timer->isActive());
    QVERIFY(!h.Enabled("Next_Heat_Button"));
    // The times are followed by extra characters and are still read. B's 9.999 is stored as a zero
    // Currency.
    h.link.Deliver("A=3.100! B=9.999  C=3.000\" D=3.200#");
    const THeat& heat = h.race.Rounds[0].Heats[0];
    QVERIFY(heat.Raced);
    QCOMPARE(heat.Times[1], Currency());  // the timer's own "did not finish"
    // C at 3.000 is first, A at 3.100 second, D at 3.200 third, and B, with no finish, last:
    // places 2, 4, 1, 3 by lane.
    QCOMPARE(heat.Places, (TIntArray{2, 4, 1, 3}));
    QVERIFY(!h.form->TimerRunning());
    // Only now, with the heat recorded, does the countdown start.
    QVERIFY(timer->isActive());
  }

  void aPortThatGoesAwayIsToldAndStopStillWorks() {
    MainWindowHarness h;
    RaceSetup setup = SetupFor(4, 4);
    setup.Timer = TimerKind::MicroWizard;
    setup.CheckedPort = "/dev/ttyUSB0";
    h.Create(setup);
    h.Click("StartStop_Timer_Button");
    const std::vector<std::string> before = RaceFileLines(h.race);
    h.prompter.ClearRequests();
    h.link.Fail("Serial port /dev/ttyUSB0 stopped working: No such device");
    QCOMPARE(h.prompter.Texts(Kind::Error),
             QStringList{"Serial port /dev/ttyUSB0 stopped working: No such device"});
    QVERIFY(RaceFileLines(h.race) == before);
    // Stop after the failure still ends the run and frees the heat buttons.
    h.Click("StartStop_Timer_Button");
    QVERIFY(!h.form->TimerRunning());
    QVERIFY(h.Enabled("Next_Heat_Button"));
  }

  void aRaceLeftWithoutRoundsDisablesTheRaceButtons() {
    MainWindowHarness h;
    // A good race comes first, so the disabling below is checked against buttons that were
    // enabled.
    h.Create(SetupFor(6, 4));
    // Lane rotation with a group smaller than the lane count: the race is
    // emptied of its rounds after the message.
    RaceSetup setup = SetupFor(6, 4);
    setup.UseGroups = true;
    // Group A gets the first four cars and group B the last two, so B's two cars are fewer than
    // the four lanes.
    setup.GroupRows = {"A", "B"};
    setup.GroupsMethodItem = 2;
    for (size_t i = 0; i < setup.RacerRows.size(); ++i)
      setup.RacerRows[i].Group = i < 4 ? "A" : "B";
    h.Create(setup);
    QCOMPARE(h.race.RoundCount, 0);
    for (const char* name : {"Prev_Heat_Button", "Next_Heat_Button", "StartStop_Timer_Button",
                             "Manual_TimeEntry_Button"})
      QVERIFY2(!h.Enabled(name), name);
    // Handlers reached in other ways refuse as well.
    h.form->Next_Heat_ButtonClick();
    h.form->StartStop_Timer_ButtonClick();
    h.form->Manual_TimeEntry_ButtonClick();
    QVERIFY(!h.form->TimerRunning());
    QVERIFY(h.entry->isHidden());
    QCOMPARE(h.Invariants(), std::string());
    // A good race makes them usable again.
    h.Create(SetupFor(6, 4));
    QVERIFY(h.Enabled("StartStop_Timer_Button"));
  }

  void aRoundWithoutHeatsShowsNoCars() {
    MainWindowHarness h;
    h.Create(SetupFor(4, 4));
    THeats empty;
    empty.Name = "Imported";
    // Only a default THeat is added; TotalHeats is then checked to be 1 for this round.
    empty.Heats.emplace_back();  // the spare heat only
    h.race.Rounds.push_back(empty);
    // RoundCount is set by hand to match the pushed round, and the refresh lets the list gain a
    // second item.
    h.race.RoundCount = 2;
    h.form->RefreshRaceDisplays();
    h.Find<QComboBox>("Rounds_ComboBox")->setCurrentIndex(1);
    QCOMPARE(h.race.TotalHeats, 1);
    auto* board = h.Find<TRaceBoard>("RaceBoard1");
    for (const auto& lane : board->CurrentRacers().Items)
      QCOMPARE(lane.CarName, std::string("<none>"));
    for (const std::string& lane : h.Find<TOnDeckGrid>("OnDeckGrid1")->Racers().Items)
      QCOMPARE(lane, std::string("<none>"));
  }

  void saveAndLoadGoThroughTheirDialogs() {
    QTemporaryDir dir;
    MainWindowHarness h;
    RaceSetup setup = SetupFor(5, 4);
    setup.RaceName = "Saved Derby";
    // ScoringItem 1 makes the loaded leader box read "Avg Pts".
    setup.ScoringItem = 1;
    h.Create(setup);
    // With no timer configured, a delivered line changes nothing.
    h.link.Deliver("A=3.100 B=3.200 C=3.300 D=3.400");  // no timer: ignored

    // Cancel does nothing.
    h.Click("Save_Race_Button");
    // With no file queued, the save prompt comes back empty and nothing is written, but the filter
    // is still passed to the prompter.
    QCOMPARE(h.prompter.Texts(Kind::SaveFile), QStringList{"Velmora Saved Race *.vsr|*.vsr"});
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 0);

    // The queued name has no extension, and the saved file appears as "derby.vsr".
    h.prompter.QueueSaveFile(dir.filePath("derby"));
    h.Click("Save_Race_Button");
    const QString saved = dir.filePath("derby.vsr");
    QVERIFY(QFile::exists(saved));
    // The expected file is RaceFileLines, each line ended by a carriage return and line feed, the
    // last line included.
    std::string expected;
    for (const std::string& line : RaceFileLines(h.race))
      expected += line + "\r\n";
    QCOMPARE(ReadFile(saved), expected);

    // A second harness with its own race state, so loading is checked into a window with no race.
    MainWindowHarness other;
    other.prompter.QueueOpenFile(saved);
    other.Click("Load_Race_Button");
    QCOMPARE(other.prompter.Texts(Kind::OpenFile), QStringList{"Velmora Saved Race|*vsr"});
    QCOMPARE(other.Find<QLabel>("Race_Name_Label")->text(), QStringLiteral("Saved Derby"));
    QCOMPARE(other.Find<TLeaderBox>("LeaderBox1")->ScoreType(), std::string("Avg Pts"));
    QCOMPARE(other.wizard.loaded, 1);
    QVERIFY(RaceFileLines(other.race) == RaceFileLines(h.race));
    QVERIFY(other.Enabled("StartStop_Timer_Button"));
    QCOMPARE(other.Invariants(), std::string());
  }

  void aDamagedFileIsToldAndTheRaceStays() {
    QTemporaryDir dir;
    MainWindowHarness h;
    RaceSetup setup = SetupFor(5, 4);
    setup.RaceName = "Kept";
    h.Create(setup);
    const std::vector<std::string> before = RaceFileLines(h.race);
    const QString bad = dir.filePath("bad.vsr");
    {
      std::ofstream out(bad.toStdString(), std::ios::binary);
      // The file stops after two header lines, so it ends inside the header.
      out << "RACETYPE:LaneRotation\r\nRUNS:1\r\n";  // ends inside the header
    }
    // A cut file, a missing file and a folder each give exactly one error naming the file (for the
    // folder, its last path part) and leave the race, the title and the wizard untouched.
    for (const QString& path : {bad, dir.filePath("missing.vsr"), dir.path()}) {
      h.prompter.ClearRequests();
      h.prompter.QueueOpenFile(path);
      h.Click("Load_Race_Button");
      QCOMPARE(h.prompter.Texts(Kind::Error).size(), 1);
      QVERIFY(h.prompter.Texts(Kind::Error)[0].contains(QFileInfo(path).fileName()));
      QVERIFY(RaceFileLines(h.race) == before);
      QCOMPARE(h.Find<QLabel>("Race_Name_Label")->text(), QStringLiteral("Kept"));
      QCOMPARE(h.wizard.loaded, 0);
    }
  }

  void theFileNamedAtStartIsLoadedWhenShown() {
    QTemporaryDir dir;
    const QString path = dir.filePath("start.vsr");
    {
      MainWindowHarness maker;
      RaceSetup setup = SetupFor(4, 4);
      setup.RaceName = "From the command line";
      maker.Create(setup);
      SaveRace(maker.race, path.toStdString());
    }
    RaceState race;
    RaceRandom random;
    ScriptedPrompter prompter;
    FakeTimerLink link;
    RecordingPortOutput port;
    JumpingClock clock;
    // Built without the harness, because the harness constructor shows the window before a startup
    // file could be set.
    TMainForm form(race, random, prompter, link, port, clock);
    form.SetStartupRaceFile(path);
    // The file is loaded when the window is shown, not when it is set.
    form.show();
    QCOMPARE(race.RaceName, std::string("From the command line"));
    // After a load the last round's first heat is on show.
    QCOMPARE(race.CurrentHeat, 1);

    RaceState emptyRace;
    // This form shares random, prompter, link, port and clock with the first form; only the race
    // state is new.
    TMainForm empty(emptyRace, random, prompter, link, port, clock);
    empty.SetStartupRaceFile(QString());
    // Cleared just before show, so the check below sees only what show itself asks with an empty
    // startup name.
    prompter.ClearRequests();
    empty.show();
    QCOMPARE(emptyRace.RoundCount, 0);
    QVERIFY(prompter.Requests().empty());
  }

  void closingAsksFirst() {
    MainWindowHarness h;
    // A queued false answers the exit question with No: close returns false and the window stays.
    h.prompter.QueueAnswer(false);
    QVERIFY(!h.form->close());
    QVERIFY(h.form->isVisible());
    QCOMPARE(h.prompter.Texts(Kind::Question), QStringList{"Are you sure you want to exit?"});
    // A queued true lets close succeed.
    h.prompter.QueueAnswer(true);
    QVERIFY(h.form->close());
  }

  void theOtherWindowsAreReachedFromTheButtonsAndTheMenu() {
    MainWindowHarness h;
    h.Click("New_Race_Button");
    QCOMPARE(h.wizard.opened, 1);
    QVERIFY(!h.form->isEnabled());
    h.form->setEnabled(true);
    // Results adds "statistics"; the menu's actions then add theirs, in menu order.
    h.Click("Results_Button");
    for (QAction* action : h.Find<QMenu>("Reports_Menu")->actions())
      action->trigger();
    QCOMPARE(h.reports.calls,
             (std::vector<std::string>{"statistics", "schedule sheet", "lane statistics",
                                       "detailed results", "race results", "awards"}));
    // The Reports button pops its menu up.
    h.Click("Reports_Button");
    QMenu* menu = h.Find<QMenu>("Reports_Menu");
    // QTRY_VERIFY keeps events running until the menu has popped up. It is then closed, so it is
    // not left open when the harness is torn down.
    QTRY_VERIFY(menu->isVisible());
    menu->close();
  }
};

// Creates the application and runs every private slot in order. The moc include is needed because
// this Q_OBJECT class is defined in the .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
