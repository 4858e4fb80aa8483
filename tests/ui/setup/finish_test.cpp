// Finish: race creation from the pages, with its questions and messages in
// their order, and what it leaves behind when it stops.
#include <QTemporaryDir>

#include "race_file.h"
#include "radio_group.h"
#include "wizard_rig.h"

using namespace velmora;
using namespace velmora::testing;
using Kind = ScriptedPrompter::Kind;

namespace {

// The question Finish asks when an earlier race exists. Tests queue the answer before clicking
// Finish, and the expected dialog lists put it first.
const char* const kReplace =
    "Proceeding will erase all data from your previous race, do you want to proceed?";
// Told when there are fewer racers than lanes. The replace data shows it comes after the replace
// question whether the answer was yes or no, and the race is then left as it was.
const char* const kTooFew = "Number of racers must be greater than or equal to number of lanes";
// Told once for each group with fewer racers than lanes under lane rotation. For example, three
// lanes with Red 2, Blue 1 and Green 3 gives two messages, one for Red and one for Blue.
const char* const kRotationGroup =
    "Error: Not enough Racers for Lane rotation\n\rRacer count must be equal to or greater than "
    "lane count.";
// Told for each group with fewer than lanes + 3 racers under Stearns. For example, on four lanes
// seven racers pass (7 >= 7), while a group of six gives one message.
const char* const kStearnsGroup =
    "Error: Not enough Racers for Lane rotation\n\rRacer count must be 3 greater than lane "
    "count.";

// Every message and question, in order, as "kind: text".
QStringList Dialogs(const ScriptedPrompter& prompter) {
  // Turns each recorded request into "kind: text" in the order it was made, so one comparison
  // checks both which dialogs appeared and their sequence.
  QStringList seen;
  for (const ScriptedPrompter::Request& request : prompter.Requests()) {
    // Any request kind other than question, information or error is labelled "dialog", so
    // unexpected prompts still show up in a comparison instead of being dropped.
    const char* kind = request.kind == Kind::Question      ? "ask"
                       : request.kind == Kind::Information ? "tell"
                       : request.kind == Kind::Error       ? "error"
                                                           : "dialog";
    seen << QStringLiteral("%1: %2").arg(QLatin1String(kind), request.text);
  }
  return seen;
}

// Ask and Tell build expected entries in the same "kind: text" form that Dialogs produces, so a
// question and a message with the same text still compare differently.
QString Ask(const char* text) {
  return QStringLiteral("ask: ") + QLatin1String(text);
}
QString Tell(const char* text) {
  return QStringLiteral("tell: ") + QLatin1String(text);
}

}  // namespace

// Drives Finish through the real wizard pages and checks the race state, the main window and the
// prompts. Each test function starts from a fresh rig, because cleanup resets it.
class FinishTest : public QObject {
  Q_OBJECT

 private:
  // Created lazily by Open and reset in cleanup. A second Open inside one test reuses the rig, so
  // a race finished earlier in that test remains as the earlier race.
  std::unique_ptr<WizardRig> rig_;
  // Points into the rig's form and is refreshed on every Open. It is only valid while rig_ lives.
  TSetup_Form* form_ = nullptr;

  // Builds the rig only if none exists, then opens it for a new race. Calling it after a Finish
  // therefore opens over the race already made.
  void Open() {
    if (!rig_)
      rig_ = std::make_unique<WizardRig>();
    rig_->OpenForNewRace();
    form_ = rig_->form.get();
  }

  // Picks combo item lanes - 1 on the track page. For example, SetLanes(4) chooses item 3.
  void SetLanes(int lanes) {
    Click(form_->Track_Setup_Button);
    ChooseItem(form_->Track_Setup_Frm1->Lanes_ComboBox, lanes - 1);
  }

  // Racer rows up to `count` (from a new race start with one row).
  void AddRacers(int count, const QStringList& groups = {}) {
    // Row 0 of the grid is the header, so RowCount() - 1 is the racer count. The loop only adds
    // rows, so a larger grid is never trimmed here.
    Click(form_->Racers_Button);
    TRacers_Frm& page = *form_->Racers_Frm1;
    while (page.Racer_StringGrid->RowCount() - 1 < count)
      Click(page.Add_Racer_Button);
    // Group names go into column kRacerGroup of rows 1, 2, … in list order. Rows past the list
    // keep whatever group they had.
    for (int i = 0; i < groups.size(); ++i)
      page.Racer_StringGrid->SetCell(kRacerGroup, i + 1, groups[i]);
  }

  // The first name is typed into row 0. Each later name first adds a row, then types into it. The
  // checkbox is clicked only when unticked, because a click toggles it. method is the item index
  // of the groups-method box.
  void UseGroups(const QStringList& names, int method) {
    Click(form_->Race_Setup_Button);
    TRace_Setup_Frm& page = *form_->Race_Setup_Frm1;
    ClickRow(page.Groups_StringGrid, 0);
    for (int i = 0; i < names.size(); ++i) {
      if (i > 0)
        Click(page.GroupAdd_Button);
      TypeInto(page.GroupName_Edit, names[i]);
    }
    if (!page.UseGroups_CheckBox->isChecked())
      Click(page.UseGroups_CheckBox);
    Click(page.GroupsMethod_GroupBox->Item(method));
  }

  // The Finish button is looked up on whichever page is current, so Finish works from any page the
  // test left open.
  void Finish() { Click(Find<QPushButton>(form_->CurrentPage(), "Finish_Button")); }

  // While the wizard is open the main window stays disabled, and inits stays 0 because the main
  // displays were not set up again.
  void ExpectStillOpen() {
    QVERIFY(form_->isVisible());
    QVERIFY(!rig_->main.widget.isEnabled());
    QCOMPARE(rig_->main.inits, 0);
  }

  // A race made by the wizard before, to be replaced.
  void MakeEarlierRace() {
    Open();
    SetLanes(2);
    AddRacers(3);
    Finish();
    QCOMPARE(rig_->race.RoundCount, 1);
    rig_->prompter.ClearRequests();
    rig_->main.inits = 0;
    Open();
  }

 private slots:
  // Dropping the rig here gives each test function, and each data row, a new race and a new
  // prompter.
  void cleanup() { rig_.reset(); }

  // A first race on a fresh rig: there is no earlier race, so Finish shows no dialog at all.
  void fourRacersOnFourLanes() {
    Open();
    SetLanes(4);
    AddRacers(4);
    Finish();
    QVERIFY(rig_->prompter.Requests().empty());
    const RaceState& race = rig_->race;
    QCOMPARE(race.RoundCount, 1);
    QCOMPARE(race.Rounds[0].Name, std::string());
    QCOMPARE(HeatCount(race.Rounds[0]), 4);
    QCOMPARE(race.TotalHeats, 4);
    QCOMPARE(race.CurrentHeat, 1);
    QCOMPARE(race.RacerCount, 4);
    // Four racers plus the prepared empty row below them make five cars. That row is numbered one
    // past the last racer.
    QCOMPARE(race.Cars.Items.size(), size_t{5});
    QCOMPARE(race.Cars.Items[4].CarNumber, std::string("5"));  // the prepared row
    QCOMPARE(race.Lanes[2].Name, std::string("Lane 3"));
    // Lanes not named on the track page get "Lane N" and colour 0xFFFFFF.
    QCOMPARE(race.Lanes[2].Color, 0xFFFFFF);
    QVERIFY(!form_->isVisible());
    QVERIFY(rig_->main.widget.isEnabled());
    QCOMPARE(rig_->main.inits, 1);
    QCOMPARE(rig_->main.captions, std::vector<std::string>{"Avg Time"});
    QCOMPARE(race.Leaders.Items.size(), size_t{4});  // the displays were initialised
  }

  // No SetLanes here, so the new race's default lane count applies, and two racers are too few for
  // it.
  void tooFewRacersStopsWithTheWizardOpen() {
    Open();
    AddRacers(2);
    Finish();
    QCOMPARE(Dialogs(rig_->prompter), QStringList{Tell(kTooFew)});
    QCOMPARE(rig_->race.RoundCount, 0);
    QCOMPARE(rig_->race.RacerCount, 0);
    ExpectStillOpen();
  }

  void replacingARaceAsksFirst_data() {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("racers");
    QTest::addColumn<QStringList>("dialogs");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("yes") << true << 3 << QStringList{Ask(kReplace)} << true;
    QTest::newRow("no") << false << 3 << QStringList{Ask(kReplace)} << false;
    // The racer count is checked whatever the answer.
    QTest::newRow("no, too few") << false << 1 << QStringList{Ask(kReplace), Tell(kTooFew)}
                                 << false;
    // Even after a yes, too few racers leave the earlier race in place and the wizard open.
    QTest::newRow("yes, too few") << true << 1 << QStringList{Ask(kReplace), Tell(kTooFew)}
                                  << false;
  }
  void replacingARaceAsksFirst() {
    QFETCH(bool, yes);
    QFETCH(int, racers);
    QFETCH(QStringList, dialogs);
    QFETCH(bool, replaced);
    MakeEarlierRace();
    // A copy taken before the pages change, so the no-replace rows can show that nothing of the
    // earlier race was altered.
    const RaceState before = rig_->race;
    SetLanes(3);
    Click(form_->Racers_Button);
    // The earlier race left three racer rows. Rows are removed down to racers first, because
    // AddRacers can only grow the grid.
    while (form_->Racers_Frm1->Racer_StringGrid->RowCount() - 1 > racers)
      Click(form_->Racers_Frm1->Remove_Racer_Button);
    AddRacers(racers);
    // Queued before the click, so the replace question Finish asks takes this answer.
    rig_->prompter.QueueAnswer(yes);
    Finish();
    QCOMPARE(Dialogs(rig_->prompter), dialogs);
    if (replaced) {
      QCOMPARE(rig_->race.LaneCount, 3);
      QVERIFY(!form_->isVisible());
      QCOMPARE(rig_->main.inits, 1);
    } else {
      // On refusal, the lane count, racer count and heat count stay those of the two-lane,
      // three-racer race.
      QCOMPARE(rig_->race.LaneCount, before.LaneCount);
      QCOMPARE(rig_->race.RacerCount, before.RacerCount);
      QCOMPARE(rig_->race.Rounds[0].Heats.size(), before.Rounds[0].Heats.size());
      ExpectStillOpen();
    }
  }

  // Failures the core reports by throwing reach the user as an error and
  // leave the earlier race whole.
  void failuresLeaveTheEarlierRace_data() {
    QTest::addColumn<QString>("runs");
    QTest::addColumn<QString>("import");
    QTest::addColumn<QString>("error");
    // The runs text appears quoted in the error, so even an empty entry shows as ''.
    QTest::newRow("runs not a number") << "abc"
                                       << ""
                                       << "'abc' is not a valid integer value";
    QTest::newRow("runs empty") << ""
                                << ""
                                << "'' is not a valid integer value";
    // A valid runs value with a schedule file that is not there. The error names the file.
    QTest::newRow("missing schedule") << "1"
                                      << "missing.vrs"
                                      << "missing.vrs";
  }
  void failuresLeaveTheEarlierRace() {
    QFETCH(QString, runs);
    QFETCH(QString, import);
    QFETCH(QString, error);
    MakeEarlierRace();
    // A snapshot for comparing field by field after the failed Finish.
    const RaceState before = rig_->race;
    SetLanes(3);
    Click(form_->Customize_Button);
    // The race name is changed on the page so that an unchanged RaceName proves no page value
    // reached the race.
    TypeInto(form_->Customize_Frm1->Race_Name_Edit, QStringLiteral("Changed"));
    AddRacers(4);
    Click(form_->Schedule_Button);
    TSchedule_Setup_Frm& schedule = *form_->Schedule_Setup_Frm1;
    TypeInto(schedule.Heats_In_Each_Lane_Edit, runs);
    if (!import.isEmpty()) {
      Click(schedule.Import_Schedule_Radio);
      // The path is resolved against the working directory. No file of that name is created.
      TypeInto(schedule.Import_Schedule_Edit, QDir::current().filePath(import));
    }
    // Yes is answered to the replace question, so the failure comes from the core and not from a
    // refusal.
    rig_->prompter.QueueAnswer(true);
    Finish();
    // Only error-kind requests are counted. The replace question is recorded as well but is not
    // part of this check.
    const QStringList errors = rig_->prompter.Texts(Kind::Error);
    QCOMPARE(errors.size(), 1);
    // The error is matched with contains, not equality, and printed if the check fails.
    QVERIFY2(errors[0].contains(error), qPrintable(errors[0]));
    QCOMPARE(rig_->race.RaceName, before.RaceName);
    QCOMPARE(rig_->race.LaneCount, before.LaneCount);
    QCOMPARE(rig_->race.RacerCount, before.RacerCount);
    QCOMPARE(rig_->race.Cars.Items.size(), before.Cars.Items.size());
    QCOMPARE(rig_->race.RoundCount, before.RoundCount);
    QCOMPARE(rig_->race.TotalHeats, before.TotalHeats);
    ExpectStillOpen();
  }

  // Refusals the core tells: a group name the race file would misread, and
  // runs that make no heats or too many. The earlier race stays.
  void refusalsAreToldWithTheWizardOpen_data() {
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QString>("runs");
    QTest::addColumn<QString>("message");
    // "AIRPLANES" contains LANE, which the expected message names as not allowed in a group name.
    // The other group name passes.
    QTest::newRow("LANE in a group name")
        << QStringList{"AIRPLANES", "Boats"} << "1"
        << "Group name \"AIRPLANES\" cannot be used: a group name may not contain LANE or GROUP.";
    QTest::newRow("no runs") << QStringList{} << "0"
                             << "Runs in Each Lane must be at least 1, not 0.";
    // The message's 8589934588 equals 4 × 2147483647, the four racers times the runs. That is
    // larger than a 32-bit int can hold.
    QTest::newRow("too many heats")
        << QStringList{} << "2147483647"
        << "A round can have at most 100000 heats; this round would have 8589934588. Choose "
           "fewer runs.";
  }
  void refusalsAreToldWithTheWizardOpen() {
    QFETCH(QStringList, groups);
    QFETCH(QString, runs);
    QFETCH(QString, message);
    MakeEarlierRace();
    // The earlier race is compared as the lines of its race file, which covers every saved field
    // at once.
    const std::vector<std::string> before = RaceFileLines(rig_->race);
    SetLanes(2);
    // Alternating the two names gives each group two racers on two lanes.
    AddRacers(4, groups.isEmpty() ? QStringList{}
                                  : QStringList{groups[0], groups[1], groups[0], groups[1]});
    if (!groups.isEmpty())
      UseGroups(groups, 2);
    Click(form_->Schedule_Button);
    TypeInto(form_->Schedule_Setup_Frm1->Heats_In_Each_Lane_Edit, runs);
    rig_->prompter.QueueAnswer(true);
    Finish();
    // Exactly the replace question and then the refusal are expected, and nothing else. The extra
    // parentheses keep the braced list's comma from splitting the macro arguments.
    QCOMPARE(Dialogs(rig_->prompter), (QStringList{Ask(kReplace), Tell(qPrintable(message))}));
    QVERIFY(RaceFileLines(rig_->race) == before);
    ExpectStillOpen();
  }

  // A schedule file without lane lines is only told as invalid. Finish still closes the wizard and
  // leaves an imported race with one empty round.
  void invalidScheduleFileGivesAnEmptyRound() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bad.vrs"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A file with none of the lines a schedule needs.
    file.write("no lanes here\r\n");
    file.close();
    Open();
    AddRacers(3);
    Click(form_->Schedule_Button);
    Click(form_->Schedule_Setup_Frm1->Import_Schedule_Radio);
    // The browse button opens the file prompt, which returns this queued path.
    rig_->prompter.QueueOpenFile(path);
    Click(form_->Schedule_Setup_Frm1->Import_Browse_Button);
    // No answer is queued: this is a fresh rig, so there is no earlier race and no replace
    // question.
    Finish();
    QVERIFY(rig_->prompter.Texts(Kind::Information)
                .contains(QStringLiteral("Invalid Race Schedule File")));
    QCOMPARE(rig_->race.RaceType, RaceType::Imported);
    QCOMPARE(rig_->race.RoundCount, 1);
    QCOMPARE(HeatCount(rig_->race.Rounds[0]), 0);
    QVERIFY(!form_->isVisible());
  }

  // Each group too small shows its message; the race is emptied, the wizard
  // closed and the displays left alone.
  void groupSizeChecks_data() {
    QTest::addColumn<bool>("stearns");
    QTest::addColumn<int>("lanes");
    QTest::addColumn<QStringList>("racerGroups");
    QTest::addColumn<QStringList>("messages");
    // Three lanes with Red 2, Blue 1 and Green 3: Red and Blue are short, so there are two
    // messages.
    QTest::newRow("rotation, two groups short")
        << false << 3 << QStringList{"Red", "Red", "Blue", "Green", "Green", "Green"}
        << QStringList{Tell(kRotationGroup), Tell(kRotationGroup)};
    // "Red"/"red" and "Blue"/"BLUE" count together. Each group reaches two racers on two lanes, so
    // no message appears and the race is made.
    QTest::newRow("rotation, all big enough")
        << false << 2 << QStringList{"Red", "red", "Blue", "BLUE", "Green", "Green"}
        << QStringList{};
    // Seven racers in each group on four lanes meets lanes + 3.
    QTest::newRow("stearns, seven on four lanes")
        << true << 4 << QStringList{"Red",   "Red",   "Red",   "Red",   "Red",   "Red",   "Red",
                                    "Blue",  "Blue",  "Blue",  "Blue",  "Blue",  "Blue",  "Blue",
                                    "Green", "Green", "Green", "Green", "Green", "Green", "Green"}
        << QStringList{};
    // Red has six racers while Blue and Green have seven, so only Red is short and there is one
    // message.
    QTest::newRow("stearns, six on four lanes")
        << true << 4 << QStringList{"Red",   "Red",   "Red",   "Red",   "Red",   "Red",  "Blue",
                                    "Blue",  "Blue",  "Blue",  "Blue",  "Blue",  "Blue", "Green",
                                    "Green", "Green", "Green", "Green", "Green", "Green"}
        << QStringList{Tell(kStearnsGroup)};
  }
  void groupSizeChecks() {
    QFETCH(bool, stearns);
    QFETCH(int, lanes);
    QFETCH(QStringList, racerGroups);
    QFETCH(QStringList, messages);
    Open();
    SetLanes(lanes);
    UseGroups({"Red", "Blue", "Green"}, 2);
    // The racer count is the length of the list, so every racer gets a group.
    AddRacers(static_cast<int>(racerGroups.size()), racerGroups);
    if (stearns) {
      Click(form_->Schedule_Button);
      Click(form_->Schedule_Setup_Frm1->Stearns_Radio);
    }
    Finish();
    QCOMPARE(Dialogs(rig_->prompter), messages);
    // The wizard closes and the main window is enabled in both outcomes, and the leader caption is
    // set once even when the race is emptied.
    QVERIFY(!form_->isVisible());
    QVERIFY(rig_->main.widget.isEnabled());
    QCOMPARE(rig_->main.captions.size(), size_t{1});
    if (messages.isEmpty()) {
      // One round per group, in group order, so round 1 is "Blue".
      QCOMPARE(rig_->race.RoundCount, 3);
      QCOMPARE(rig_->race.Rounds[1].Name, std::string("Blue"));
      QCOMPARE(rig_->main.inits, 1);
    } else {
      // A short group leaves no rounds and no heats, and the displays are not set up again.
      QCOMPARE(rig_->race.RoundCount, 0);
      QVERIFY(rig_->race.Rounds.empty());
      QCOMPARE(rig_->race.TotalHeats, 0);
      QCOMPARE(rig_->race.CurrentHeat, 0);
      QCOMPARE(rig_->main.inits, 0);
    }
  }

  void scoringSetsTheLeaderCaption_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("scoring");
    QTest::addColumn<QString>("caption");
    // Item 0, 1 and 2 of the scoring radio group map to average, points and fastest, each with its
    // own leader caption.
    QTest::newRow("average") << 0 << int(ScoringType::AverageTime) << "Avg Time";
    QTest::newRow("points") << 1 << int(ScoringType::Points) << "Avg Pts";
    QTest::newRow("fastest") << 2 << int(ScoringType::FastestTime) << "Best Time";
  }
  void scoringSetsTheLeaderCaption() {
    QFETCH(int, item);
    QFETCH(int, scoring);
    QFETCH(QString, caption);
    Open();
    AddRacers(3);
    Click(form_->Race_Setup_Button);
    Click(form_->Race_Setup_Frm1->Scoring_RadioGroup->Item(item));
    Finish();
    QCOMPARE(int(rig_->race.ScoringType), scoring);
    QCOMPARE(rig_->main.captions, std::vector<std::string>{caption.toStdString()});
  }

  // The light tree Test button leaves LightTreeEnabled false. Finish reads the ticked checkbox
  // again and enables the light tree.
  void finishTakesTheDeviceChoicesAgainAfterATest() {
    Open();
    AddRacers(3);
    Click(form_->AdditionalHardware_Button);
    TAdditionalHardware_Frm& hardware = *form_->AdditionalHardware_Frm1;
    Click(hardware.Use_LightTree_CheckBox);
    Click(hardware.LightTreeTest_Button);
    QVERIFY(!rig_->race.LightTreeEnabled);
    Click(form_->Customize_Button);
    // The combo shows "Airplanes", and the race stores "Airplane".
    ChooseItem(form_->Customize_Frm1->Vehicle_Type_Combo, QStringLiteral("Airplanes"));
    Finish();
    QVERIFY(rig_->race.LightTreeEnabled);
    QCOMPARE(rig_->race.VehicleType, std::string("Airplane"));
  }

  // Groups of an earlier race do not follow a race without groups.
  void withoutGroupsNoGroupIsKept() {
    Open();
    UseGroups({"Red", "Blue"}, 0);
    AddRacers(3, {"Red", "Blue", "Red"});
    Finish();
    QCOMPARE(rig_->race.GroupNames, (std::vector<std::string>{"Red", "Blue"}));
    // Cars[1] is a Blue racer, and Blue is index 1 in GroupNames.
    QCOMPARE(rig_->race.Cars.Items[1].Group, 1);
    Open();
    Click(form_->Race_Setup_Button);
    // Groups were ticked for the first race, so this click unticks them.
    Click(form_->Race_Setup_Frm1->UseGroups_CheckBox);
    // The second Finish is over the first race, so it asks to replace it.
    rig_->prompter.QueueAnswer(true);
    Finish();
    QVERIFY(rig_->race.GroupNames.empty());
    QCOMPARE(rig_->race.GroupsMethod, GroupsMethod::NoGroups);
    // Every car, the prepared row included, ends with group -1.
    for (const TCar& car : rig_->race.Cars.Items)
      QCOMPARE(car.Group, -1);
  }

  void timerAndCheckedPortAreTaken() {
    // The rig is replaced to give the track page two ports. They are listed only after a refresh.
    rig_ = std::make_unique<WizardRig>(std::vector<std::string>{"/dev/ttyS0", "/dev/ttyUSB1"});
    Open();
    AddRacers(3);
    TTrack_Setup_Frm& track = *form_->Track_Setup_Frm1;
    ChooseItem(track.Timer_Combo, QStringLiteral("NewBold DTX000"));
    Finish();
    QCOMPARE(rig_->race.TimerKind, TimerKind::NewBoldDTX000);
    QCOMPARE(rig_->race.TimerType, std::string("NewBoldDTX000"));
    // The ports were never refreshed here, so no port button existed to be checked.
    QCOMPARE(rig_->race.TimerPort, std::string());  // no port listed, none checked
    Open();
    Click(track.Refresh_Ports_Button);
    // Checks the second listed port.
    Click(track.PortButtons()[1]);
    rig_->prompter.QueueAnswer(true);
    Finish();
    QCOMPARE(rig_->race.TimerPort, std::string("/dev/ttyUSB1"));
    // A refresh with no choice keeps the port of the race.
    Open();
    Click(track.Refresh_Ports_Button);
    rig_->prompter.QueueAnswer(true);
    Finish();
    QCOMPARE(rig_->race.TimerPort, std::string("/dev/ttyUSB1"));
  }
};

QTEST_MAIN(FinishTest)
#include "finish_test.moc"
