// Withdrawing a racer and adding a late racer through their windows, opened
// from the Race day menu: the questions, what the race becomes, what the
// main window shows, and the refusals that leave the race as it was.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "add_late_racer_form.h"
#include "heat_corrections.h"
#include "leader_box.h"
#include "markup_texts.h"
#include "race_invariants.h"
#include "race_module.h"
#include "roster_rig.h"
#include "withdraw_racer_form.h"

using namespace velmora;
using namespace velmora::testing;
using Kind = ScriptedPrompter::Kind;

namespace {

const QStringList kFive{"Bolt/Ann/12/", "Comet/Ben/120/", "Dash/Cy/3/", "Arrow/Di/4/",
                        "Blaze/Ed/5/"};

// Lanes of every heat of round 1, spare heat left out.
std::vector<TIntArray> LaneCars(const RaceState& race, size_t round = 0) {
  std::vector<TIntArray> cars;
  const THeats& r = race.Rounds[round];
  for (int32_t h = 0; h < HeatCount(r); ++h)
    cars.push_back(r.Heats[static_cast<size_t>(h)].LaneCars);
  return cars;
}

// Records round `round` heat `heat` with each car's time a little above 3 s
// by its position, so no two cars tie.
void Race(RaceState& race, RaceRandom& random, int32_t round, int32_t heat) {
  const THeat& h = race.Rounds[static_cast<size_t>(round - 1)].Heats[static_cast<size_t>(heat - 1)];
  std::vector<Currency> times;
  for (int32_t car : h.LaneCars)
    times.push_back(car == 0 ? Currency() : Currency::FromRaw(30000 + 137 * car));
  RecordingNotifier notifier;
  if (RecordHeatAt(race, round, heat, times, random, notifier) != RecordOutcome::kRecorded)
    qFatal("heat %d of round %d not recorded", heat, round);
}

}  // namespace

class RosterChangesWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<RosterRig> rig_;

  TWithdrawRacer_Form& Withdraw() { return rig_->Tools().WithdrawForm(); }
  TAddLateRacer_Form& Late() { return rig_->Tools().LateRacerForm(); }

  void Start(const RaceSetup& setup) {
    rig_ = std::make_unique<RosterRig>();
    rig_->Create(setup);
  }

  QStringList TableRows() {
    QStringList rows;
    QTableWidget* table = Withdraw().Racers_Table;
    for (int row = 0; row < table->rowCount(); ++row) {
      if (table->isRowHidden(row))
        continue;
      QStringList cells;
      for (int column = 0; column < table->columnCount(); ++column)
        cells << table->item(row, column)->text();
      rows << cells.join(QLatin1Char('/'));
    }
    return rows;
  }

  void TypeLate(const QString& car, const QString& racer, const QString& number = {}) {
    TypeInto(Late().Car_Name_Edit, car);
    TypeInto(Late().Racer_Name_Edit, racer);
    if (!number.isNull())
      TypeInto(Late().Car_Number_Edit, number);
  }

 private slots:
  void cleanup() { rig_.reset(); }

  // Car 3 leaves after heat 1: its lanes in the heats still to race become
  // empty, heat 1 keeps its result, the leader box lists it last, marked.
  void withdrawnThroughTheWindow() {
    Start(SetupOf(kFive, 4));
    Race(rig_->race, rig_->random, 1, 1);
    rig_->Main().RefreshRaceDisplays();
    const std::vector<TIntArray> before = LaneCars(rig_->race);
    rig_->ChooseFromRaceDayMenu("Withdraw_Racer_Action");
    QVERIFY(Withdraw().isVisible());
    QVERIFY(!rig_->Main().isEnabled());
    QVERIFY(!Withdraw().Withdraw_Button->isEnabled());
    QTest::keyClicks(Withdraw().Search_Edit, QStringLiteral("cy"));
    QCOMPARE(TableRows(), QStringList{"3/Dash/Cy/"});
    QVERIFY(Withdraw().Withdraw_Button->isEnabled());

    rig_->prompter.QueueAnswer(true);
    Click(Withdraw().Withdraw_Button);
    QCOMPARE(rig_->prompter.Texts(Kind::Question),
             QStringList{"Withdraw car 3 Dash (Cy) from the race?\n\nThe racer's lanes in the "
                         "heats not yet raced become empty; the results already raced stay."});
    const RaceState& race = rig_->race;
    QVERIFY(race.Cars.Items[2].Withdrawn);
    const std::vector<TIntArray> after = LaneCars(race);
    QCOMPARE(after[0], before[0]);
    QVERIFY(race.Rounds[0].Heats[0].Raced);
    for (size_t h = 1; h < after.size(); ++h) {
      for (size_t lane = 0; lane < after[h].size(); ++lane)
        QCOMPARE(after[h][lane], before[h][lane] == 3 ? 0 : before[h][lane]);
    }
    QCOMPARE(rig_->prompter.Texts(Kind::Information).size(), 1);
    QVERIFY2(rig_->prompter.Texts(Kind::Information)[0].startsWith(QStringLiteral("Emptied ")),
             qPrintable(rig_->prompter.Texts(Kind::Information)[0]));
    QVERIFY(!Withdraw().isVisible());
    QVERIFY(rig_->Main().isEnabled());
    QCOMPARE(rig_->raceChanges, 1);
    const TLeaders& shown = rig_->Main().LeaderBox1->Leaders();
    QCOMPARE(shown.Items.back().CarIndex, 2);
    QVERIFY(CheckRaceInvariants(race).empty());

    // Listed again, the racer is marked and cannot be chosen twice.
    rig_->ChooseFromRaceDayMenu("Withdraw_Racer_Action");
    QVERIFY(TableRows().contains(QStringLiteral("3/Dash (withdrawn)/Cy/")));
    QTest::keyClicks(Withdraw().Search_Edit, QStringLiteral("3"));
    QTest::keyClick(Withdraw().Search_Edit, Qt::Key_Return);
    QVERIFY(!Withdraw().Withdraw_Button->isEnabled());
    QCOMPARE(rig_->prompter.Texts(Kind::Question).size(), 1);
    Click(Withdraw().Close_Button);
    QVERIFY(rig_->Main().isEnabled());
  }

  // Enter on the one racer found asks too; No changes nothing.
  void noKeepsTheRacer() {
    Start(SetupOf(kFive, 4));
    const std::vector<TIntArray> before = LaneCars(rig_->race);
    rig_->ChooseFromRaceDayMenu("Withdraw_Racer_Action");
    QTest::keyClicks(Withdraw().Search_Edit, QStringLiteral("12"));
    QTest::keyClick(Withdraw().Search_Edit, Qt::Key_Return);
    QCOMPARE(rig_->prompter.Texts(Kind::Question).size(), 1);
    QVERIFY(rig_->prompter.Texts(Kind::Question)[0].startsWith("Withdraw car 12 Bolt (Ann)"));
    QVERIFY(!rig_->race.Cars.Items[0].Withdrawn);
    QCOMPARE(LaneCars(rig_->race), before);
    QCOMPARE(rig_->raceChanges, 0);
    QVERIFY(Withdraw().isVisible());
  }

  // While a heat runs its lanes must not change under it: both tools say so
  // and change nothing.
  void refusedWhileAHeatRuns_data() {
    QTest::addColumn<bool>("withdraw");
    QTest::newRow("withdraw") << true;
    QTest::newRow("late racer") << false;
  }
  void refusedWhileAHeatRuns() {
    QFETCH(bool, withdraw);
    Start(SetupOf(kFive, 4));
    rig_->ClickMain("StartStop_Timer_Button");  // no timer: a message, then running
    QVERIFY(rig_->Main().TimerRunning());
    rig_->prompter.ClearRequests();
    const std::vector<TIntArray> before = LaneCars(rig_->race);
    if (withdraw) {
      rig_->ChooseFromRaceDayMenu("Withdraw_Racer_Action");
      QTest::keyClicks(Withdraw().Search_Edit, QStringLiteral("Ann"));
      Click(Withdraw().Withdraw_Button);
    } else {
      rig_->ChooseFromRaceDayMenu("Add_Late_Racer_Action");
      TypeLate(QStringLiteral("Flash"), QStringLiteral("Fay"));
      Click(Late().Add_Button);
    }
    QCOMPARE(rig_->prompter.Texts(Kind::Information),
             QStringList{"A heat is running. Wait for its result or press Stop before changing "
                         "the racers."});
    QCOMPARE(rig_->prompter.Texts(Kind::Question), QStringList());
    QCOMPARE(LaneCars(rig_->race), before);
    QCOMPARE(rig_->race.RacerCount, 5);
  }

  // A late racer joins after the last one with the next free car number; the
  // message tells what changed, computed from the schedule.
  void lateRacerThroughTheWindow() {
    Start(SetupOf(kFive, 4));
    Race(rig_->race, rig_->random, 1, 1);
    rig_->ChooseFromRaceDayMenu("Add_Late_Racer_Action");
    QVERIFY(Late().isVisible());
    QVERIFY(!rig_->Main().isEnabled());
    QCOMPARE(Late().Car_Number_Edit->text(), QStringLiteral("121"));
    QVERIFY(Late().Group_ComboBox->isHidden());
    TypeLate(QStringLiteral("Flash"), QStringLiteral("Fay"));
    QTest::keyClick(Late().Racer_Name_Edit, Qt::Key_Return);
    const RaceState& race = rig_->race;
    QCOMPARE(race.RacerCount, 6);
    QCOMPARE(race.Cars.Items[5].CarName, std::string("Flash"));
    QCOMPARE(race.Cars.Items[5].CarNumber, std::string("121"));
    QCOMPARE(rig_->prompter.Texts(Kind::Information),
             QStringList{"Added 4 heats; every car runs every lane once"});
    QVERIFY(!Late().isVisible());
    QVERIFY(rig_->Main().isEnabled());
    QCOMPARE(rig_->raceChanges, 1);
    QCOMPARE(rig_->Main().Rounds_ComboBox->count(), 1);
    QVERIFY(CheckRaceInvariants(race).empty());

    // Opened again: empty boxes and the number after the new one.
    rig_->ChooseFromRaceDayMenu("Add_Late_Racer_Action");
    QCOMPARE(Late().Car_Name_Edit->text(), QString());
    QCOMPARE(Late().Car_Number_Edit->text(), QStringLiteral("122"));
    Click(Late().Cancel_Button);
    QCOMPARE(race.RacerCount, 6);
  }

  // A number that is already a car's is asked about; No adds nothing.
  void sameCarNumberIsAskedAbout_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("no") << false;
    QTest::newRow("yes") << true;
  }
  void sameCarNumberIsAskedAbout() {
    QFETCH(bool, yes);
    Start(SetupOf(kFive, 4));
    rig_->ChooseFromRaceDayMenu("Add_Late_Racer_Action");
    TypeLate(QStringLiteral("Flash"), QStringLiteral("Fay"), QStringLiteral("3"));
    rig_->prompter.QueueAnswer(yes);
    Click(Late().Add_Button);
    QCOMPARE(rig_->prompter.Texts(Kind::Question),
             QStringList{"Car number 3 already races: car 3 Dash (Cy).\n\nAdd the late racer "
                         "with the same number?"});
    QCOMPARE(rig_->race.RacerCount, yes ? 6 : 5);
    QCOMPARE(Late().isVisible(), !yes);
  }

  // Where each group races its own round the racer picks a group and joins
  // that group's round.
  void lateRacerJoinsTheRoundOfItsGroup() {
    Start(SetupOf({"Bolt/Ann/1/Wolves", "Comet/Ben/2/Bears", "Dash/Cy/3/Wolves", "Arrow/Di/4/Bears",
                   "Blaze/Ed/5/Wolves", "Flint/Fo/6/Bears"},
                  2, {"Wolves", "Bears"}, 2));
    QCOMPARE(rig_->race.RoundCount, 2);
    rig_->ChooseFromRaceDayMenu("Add_Late_Racer_Action");
    QVERIFY(!Late().Group_ComboBox->isHidden());
    QCOMPARE(Late().Group_ComboBox->count(), 2);
    QCOMPARE(Late().Group_ComboBox->currentText(), QStringLiteral("Wolves"));
    TypeLate(QStringLiteral("Gale"), QStringLiteral("Gus"));
    ChooseItem(Late().Group_ComboBox, QStringLiteral("Bears"));
    Click(Late().Add_Button);
    const RaceState& race = rig_->race;
    QCOMPARE(race.RacerCount, 7);
    QCOMPARE(race.Cars.Items[6].Group, 1);
    bool inBears = false;
    for (const TIntArray& heat : LaneCars(race, 1))
      inBears = inBears || std::find(heat.begin(), heat.end(), 7) != heat.end();
    QVERIFY(inBears);
    for (const TIntArray& heat : LaneCars(race, 0))
      QVERIFY(std::find(heat.begin(), heat.end(), 7) == heat.end());
  }

  // Once the finals have a raced heat the core refuses: the message shows,
  // the window stays with what was typed, and the race is as it was.
  void refusalKeepsTheWindowAndTheRace() {
    Start(SetupOf({"A/Ann/1/Wolves", "B/Ben/2/Bears", "C/Cy/3/Wolves", "D/Di/4/Bears",
                   "E/Ed/5/Wolves", "F/Fo/6/Bears"},
                  2, {"Wolves", "Bears"}, 1));
    RaceState& race = rig_->race;
    for (int32_t round = 1; round <= 2; ++round) {
      for (int32_t heat = 1; heat <= HeatCount(race.Rounds[static_cast<size_t>(round - 1)]); ++heat)
        Race(race, rig_->random, round, heat);
    }
    QCOMPARE(race.RoundCount, 3);
    QCOMPARE(race.Rounds[2].Name, std::string("Finals"));
    Race(race, rig_->random, 3, 1);
    rig_->Main().NoteRaceChanged();
    rig_->raceChanges = 0;
    const std::vector<TIntArray> finals = LaneCars(race, 2);

    rig_->ChooseFromRaceDayMenu("Add_Late_Racer_Action");
    TypeLate(QStringLiteral("Gale"), QStringLiteral("Gus"));
    Click(Late().Add_Button);
    QCOMPARE(rig_->prompter.Texts(Kind::Error),
             QStringList{"The finals have begun: a racer can no longer be added."});
    QVERIFY(Late().isVisible());
    QCOMPARE(Late().Car_Name_Edit->text(), QStringLiteral("Gale"));
    QCOMPARE(race.RacerCount, 6);
    QCOMPARE(LaneCars(race, 2), finals);
    QCOMPARE(rig_->raceChanges, 0);
    Click(Late().Cancel_Button);
    QVERIFY(rig_->Main().isEnabled());
  }

  // Without a race the two tools are grey in the menu.
  void greyWithoutARace() {
    rig_ = std::make_unique<RosterRig>();
    auto* menu = rig_->Main().findChild<TRaceDayMenu*>(QStringLiteral("RaceDay_Menu"));
    rig_->ClickMain("RaceDay_Button");
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(!rig_->Tools().Withdraw_Racer_Action->isEnabled());
    QVERIFY(!rig_->Tools().Add_Late_Racer_Action->isEnabled());
    QVERIFY(rig_->Tools().Check_In_Action->isEnabled());
    menu->hide();
  }

  // Names from the race that look like markup are listed as text, and the
  // messages carry them as typed.
  void markupNamesShownAsText() {
    MarkupTexts markup;
    QStringList racers;
    for (int i = 0; i < 4; ++i)
      racers << QStringLiteral("car%1/racer%1/%1/").arg(i + 1);
    Start(SetupOf(racers, 2));
    RaceState& race = rig_->race;
    for (int i = 0; i < 3; ++i)
      race.Cars.Items[static_cast<size_t>(i)].CarName =
          markup.Names()[static_cast<qsizetype>(i)].toStdString();
    const HangWatch watch("the roster windows showing markup names");
    rig_->ChooseFromRaceDayMenu("Withdraw_Racer_Action");
    QCOMPARE(Withdraw().Racers_Table->item(1, TWithdrawRacer_Form::kCarName)->text(),
             markup.Names()[1]);
    Withdraw().grab();
    Click(Withdraw().Close_Button);
    rig_->ChooseFromRaceDayMenu("Add_Late_Racer_Action");
    TypeLate(markup.Names()[2], markup.Names()[0]);
    Click(Late().Add_Button);
    QCOMPARE(QString::fromStdString(race.Cars.Items[4].CarName), markup.Names()[2]);
    QCOMPARE(Late().Car_Name_Label->textFormat(), Qt::PlainText);
  }
};

QTEST_MAIN(RosterChangesWindowTest)
#include "roster_changes_window_test.moc"
