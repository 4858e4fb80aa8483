// The recovery copy as the windows keep it: written after every change,
// offered at the next start after an end without the exit question, restored
// with the heats the copy had not caught up with, retired by a clean exit,
// and kept by one program at a time.
#include <QDir>

#include "app_look.h"
#include "heat_history_keeper.h"
#include "race_builder.h"
#include "race_file.h"
#include "recovery.h"
#include "recovery_journal.h"
#include "recovery_keeper.h"
#include "tools_rig.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

RaceSetup NamedSetup() {
  RaceSetup setup = SetupFor(4, 2);
  setup.RaceName = "Pack 3 Derby";
  return setup;
}

}  // namespace

class RecoveryWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { SetApplicationLook(); }
  void init() { QSettings().clear(); }

  void aRaceLeftOpenIsRestoredOnYes() {
    QTemporaryDir folder;
    const std::string recovery = (folder.path() + QStringLiteral("/recovery")).toStdString();
    RacePreferences titled;
    titled.TitleShowsFile = true;
    StoreRacePreferences(titled);
    {
      ToolsRig first(folder.path());
      first.Show();
      QVERIFY(first.Tools().Recovery().Active());
      first.Create(NamedSetup());
      first.Type({"3.1", "3.2"});
      first.Click(&first.Main(), "Next_Heat_Button");
      first.Tools().Recovery().Flush();
      const std::optional<RecoveryCopy> copy = FindRecoveryCopy(recovery);
      QVERIFY(copy.has_value());
      QCOMPARE(copy->State.Heat, 2);
      QCOMPARE(copy->History.Entries.size(), size_t(1));

      // A second set of windows while the first keeps the copy: no copy of
      // its own, and nothing offered.
      ToolsRig second(folder.path());
      QVERIFY(!second.Tools().Recovery().Active());
      second.Show();
      QVERIFY(second.prompter.Requests().empty());
    }  // ended without the exit question, as a kill would

    ToolsRig again(folder.path());
    again.prompter.QueueAnswer(true);
    again.Show();
    const QString question = again.prompter.Texts(ScriptedPrompter::Kind::Question).value(0);
    QVERIFY2(question.startsWith(QStringLiteral("Velmora did not close normally. Restore the race "
                                                "\"Pack 3 Derby\" (1 heat raced, last change ")),
             qPrintable(question));
    QVERIFY(again.Heat(1, 1).Raced);
    QCOMPARE(again.race.CurrentHeat, 2);
    QVERIFY(again.Main().HasUnsavedChanges());
    QCOMPARE(again.Main().windowTitle(), QStringLiteral("Velmora 1.1 - new race *"));
    QCOMPARE(again.Tools().History().History().size(), size_t(1));

    // A clean exit retires the copy; the next start offers nothing.
    again.prompter.QueueAnswer(true);
    QVERIFY(again.Main().close());
    QVERIFY(!FindRecoveryCopy(recovery).has_value());
    QVERIFY(QDir(QString::fromStdString(recovery)).entryList({"kept-*"}).isEmpty());
    ToolsRig clean(folder.path());
    clean.Show();
    QVERIFY(clean.prompter.Requests().empty());
  }

  void theJournalBringsBackWhatTheCopyLacked() {
    // The copy holds heat 1; the journal also heat 2 and the heat on show,
    // written in the moment before a kill. The question counts what Yes
    // brings back.
    QTemporaryDir folder;
    const std::string recovery = (folder.path() + QStringLiteral("/recovery")).toStdString();
    RaceState race;
    RaceRandom random;
    RecordingNotifier notifier;
    QVERIFY(CreateRace(race, NamedSetup(), {}, random, notifier).InitDisplays);
    NoRaceDisplays none;
    InitRaceDisplays(race, none);
    QCOMPARE(RecordHeatTimes(race, {Seconds(3.1), Seconds(3.2)}, 1, random, notifier),
             RecordOutcome::kRecorded);
    const HeatHistoryEntry first = RecordedEntry(race, 1, 1, "typed", "2024-05-11 10:00:00");
    RecoveryJournal journal(recovery);
    const std::string id = journal.Start({first});
    WriteRecoveryCopy(
        recovery, MakeRecoverySnapshot(race, {"", 1, 1, "2024-05-11 10:00:00", id, 1}, {first}));
    RaceState later = race;
    QCOMPARE(RecordHeatTimes(later, {Seconds(2.9), Seconds(3.3)}, 2, random, notifier),
             RecordOutcome::kRecorded);
    journal.Append(RecordedEntry(later, 1, 2, "A=2.900 B=3.300\r\n", "2024-05-11 10:01:00"));
    journal.Show(1, 3);

    ToolsRig rig(folder.path());
    rig.prompter.QueueAnswer(true);
    rig.Show();
    QVERIFY(rig.prompter.Texts(ScriptedPrompter::Kind::Question)
                .value(0)
                .contains(QStringLiteral("(2 heats raced, last change 2024-05-11 10:01:00)")));
    QVERIFY(rig.Heat(1, 1).Raced);
    QVERIFY(rig.Heat(1, 2).Raced);
    QCOMPARE(rig.Heat(1, 2).Times, (std::vector<Currency>{Seconds(2.9), Seconds(3.3)}));
    QCOMPARE(rig.race.CurrentHeat, 3);
    QCOMPARE(rig.Tools().History().History().size(), size_t(2));
    // The restored race is the copy now, with its whole history.
    rig.Tools().Recovery().Flush();
    const std::optional<RecoveryCopy> copy = FindRecoveryCopy(recovery);
    QVERIFY(copy.has_value());
    QCOMPARE(copy->History.Entries.size(), size_t(2));
    QCOMPARE(copy->State.HistoryEntries, 2);
    QCOMPARE(copy->State.Journal, copy->JournalId);
  }

  void anUnreadableCopyIsKeptAsideAndTold() {
    QTemporaryDir folder;
    const QString recovery = folder.path() + QStringLiteral("/recovery");
    QVERIFY(QDir().mkpath(recovery));
    QFile damaged(recovery + QStringLiteral("/current.vsr"));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("RACETYPE:LaneRotation\r\nLANECOUNT:x\r\n");
    damaged.close();

    ToolsRig rig(folder.path());
    rig.Show();
    QVERIFY(rig.prompter.Texts(ScriptedPrompter::Kind::Question).isEmpty());
    const QString told = rig.prompter.Texts(ScriptedPrompter::Kind::Information).value(0);
    QVERIFY2(told.startsWith(QStringLiteral(
                 "Velmora did not close normally, but its copy of the race cannot be read (")),
             qPrintable(told));
    const QStringList kept = QDir(recovery).entryList({QStringLiteral("kept-*.vsr")});
    QCOMPARE(kept.size(), 1);
    QVERIFY(told.endsWith(QStringLiteral("It was kept as ") + recovery + QLatin1Char('/') +
                          kept.first() + QLatin1Char('.')));
    QVERIFY(!QFile::exists(recovery + QStringLiteral("/current.vsr")));
  }
};

QTEST_MAIN(RecoveryWindowTest)
#include "recovery_window_test.moc"
