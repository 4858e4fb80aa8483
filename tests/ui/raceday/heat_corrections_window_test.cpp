// The heat corrections of the Race day menu through the real widgets:
// discarding the heat on show, the heat history window with its filter and
// Reinstate, the next heat not raced, and the window title telling the
// race's file and unsaved changes.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "app_look.h"
#include "heat_history_form.h"
#include "heat_history_keeper.h"
#include "history_journal.h"
#include "preferences_form.h"
#include "race_board.h"
#include "race_builder.h"
#include "tools_rig.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

QStringList Column(QTableWidget* grid, int column) {
  QStringList texts;
  for (int row = 0; row < grid->rowCount(); ++row)
    texts << grid->item(row, column)->text();
  return texts;
}

std::vector<Currency> Times(std::initializer_list<double> seconds) {
  std::vector<Currency> times;
  for (double s : seconds)
    times.push_back(Seconds(s));
  return times;
}

void ChooseItem(QComboBox* list, const QString& text) {
  const int index = list->findText(text);
  QVERIFY2(index >= 0, qPrintable(text));
  list->setCurrentIndex(index);
}

}  // namespace

class HeatCorrectionsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { SetApplicationLook(); }
  void init() { QSettings().clear(); }

  void discardAsksThenTakesTheResultBack() {
    ToolsRig rig;
    rig.Show();
    rig.Create(TimedSetupFor(4, 2));
    rig.StartAndDeliver("A=3.100 B=3.200");
    QVERIFY(rig.Heat(1, 1).Raced);

    rig.prompter.QueueAnswer(false);
    QVERIFY(rig.Choose("Discard_Heat_Action"));
    QCOMPARE(rig.prompter.Texts(ScriptedPrompter::Kind::Question).value(0),
             QStringLiteral("Discard the results of round 1 heat 1? Its times and places are "
                            "cleared and the heat can be raced again. The heat history keeps the "
                            "times."));
    QVERIFY(rig.Heat(1, 1).Raced);

    rig.prompter.QueueAnswer(true);
    QVERIFY(rig.Choose("Discard_Heat_Action"));
    QVERIFY(!rig.Heat(1, 1).Raced);
    QCOMPARE(rig.Heat(1, 1).Times, Times({0, 0}));
    auto* board = rig.Find<TRaceBoard>(&rig.Main(), "RaceBoard1");
    QCOMPARE(board->CurrentRacers().Items[0].Time, Currency());
    const HeatHistory& history = rig.Tools().History().History();
    QCOMPARE(history.size(), size_t(2));
    QCOMPARE(history[1].Kind, HeatHistoryKind::Discarded);
    QCOMPARE(history[1].Times, Times({3.1, 3.2}));
    // Nothing left to discard: the action is off, and it says so when reached.
    QVERIFY(!rig.Choose("Discard_Heat_Action"));
    rig.Tools().Discard_Heat_ActionClick();
    QCOMPARE(rig.prompter.Texts(ScriptedPrompter::Kind::Information).last(),
             QStringLiteral("There is no result to discard: round 1 heat 1 is not raced."));
    QCOMPARE(rig.prompter.Unanswered(), 0);
  }

  void discardRemovesTheRoundsTheRaceAppended() {
    ToolsRig rig;
    rig.Show();
    rig.Create(SetupFor(4, 2));
    auto* rounds = rig.Find<QComboBox>(&rig.Main(), "Rounds_ComboBox");
    // Every car the same time: a tie, and a Tie Breakers round appended.
    for (int heat = 1; heat <= rig.race.TotalHeats; ++heat) {
      rig.race.CurrentHeat = heat;
      rig.Main().RefreshRaceDisplays();
      rig.Type({"3", "3"});
    }
    QCOMPARE(rounds->count(), 2);
    const int shown = rig.race.CurrentHeat;  // the last heat of round 1
    rig.prompter.QueueAnswer(true);
    QVERIFY(rig.Choose("Discard_Heat_Action"));
    QCOMPARE(rounds->count(), 1);
    QCOMPARE(rig.race.RoundCount, 1);
    QVERIFY(!rig.Heat(1, shown).Raced);
    // Racing it again brings the tie-breakers back.
    rig.Type({"3", "3"});
    QCOMPARE(rounds->count(), 2);
  }

  void historyListsFiltersAndReinstates() {
    ToolsRig rig;
    rig.Show();
    rig.Create(TimedSetupFor(4, 2));
    rig.StartAndDeliver("A=3.100 B=3.200");  // heat 1 from the timer
    rig.Type({"2.9", "3.3"});                // heat 1 again, typed
    rig.Click(&rig.Main(), "Next_Heat_Button");
    rig.Type({"3.4", "3.5"});  // heat 2

    QVERIFY(rig.Choose("Heat_History_Action"));
    Heat_History_Form& form = rig.Tools().HistoryForm();
    QVERIFY(form.isVisible());
    QVERIFY(rig.Main().isEnabled());  // the race goes on while it is open
    // The heat on show is chosen first.
    QCOMPARE(form.History_Heat_ComboBox->currentText(), QStringLiteral("Round 1 heat 2"));
    QCOMPARE(form.History_Grid->rowCount(), 1);
    ChooseItem(form.History_Heat_ComboBox, QStringLiteral("All heats"));
    QCOMPARE(Column(form.History_Grid, Heat_History_Form::kSource),
             (QStringList{"A=3.100 B=3.200\\r\\n", "typed", "typed"}));
    ChooseItem(form.History_Heat_ComboBox, QStringLiteral("Round 1 heat 1"));
    QCOMPARE(Column(form.History_Grid, Heat_History_Form::kTimes),
             (QStringList{"3.1, 3.2", "2.9, 3.3"}));
    QCOMPARE(Column(form.History_Grid, Heat_History_Form::kWhat),
             (QStringList{"recorded", "recorded"}));

    // Nothing chosen: told, nothing changes.
    rig.Click(&form, "Reinstate_Button");
    QCOMPARE(rig.prompter.Texts(ScriptedPrompter::Kind::Information).last(),
             QStringLiteral("Choose the entry whose times to record again."));

    // The timer's result back in place of the typed one.
    QTest::mouseClick(form.History_Grid->viewport(), Qt::LeftButton, {},
                      form.History_Grid->visualItemRect(form.History_Grid->item(0, 0)).center());
    rig.prompter.QueueAnswer(true);
    rig.Click(&form, "Reinstate_Button");
    QVERIFY(rig.prompter.Texts(ScriptedPrompter::Kind::Question)
                .last()
                .startsWith(QStringLiteral("Record the times of round 1 heat 1 from ")));
    QCOMPARE(rig.Heat(1, 1).Times, Times({3.1, 3.2}));
    QCOMPARE(rig.race.CurrentHeat, 2);  // the heat on show stays
    QCOMPARE(Column(form.History_Grid, Heat_History_Form::kWhat),
             (QStringList{"recorded", "recorded", "reinstated"}));
    QCOMPARE(Column(form.History_Grid, Heat_History_Form::kSource).last(),
             QStringLiteral("A=3.100 B=3.200\\r\\n"));

    // While a heat runs, nothing is reinstated.
    rig.Click(&rig.Main(), "StartStop_Timer_Button");
    QTest::mouseClick(form.History_Grid->viewport(), Qt::LeftButton, {},
                      form.History_Grid->visualItemRect(form.History_Grid->item(1, 0)).center());
    rig.Click(&form, "Reinstate_Button");
    QCOMPARE(rig.prompter.Texts(ScriptedPrompter::Kind::Information).last(),
             QStringLiteral("A heat is running. Stop the timer first."));
    QCOMPARE(rig.Heat(1, 1).Times, Times({3.1, 3.2}));
    QCOMPARE(rig.prompter.Unanswered(), 0);
  }

  void nextOpenHeatAndTheTitle() {
    ToolsRig rig;
    rig.Show();
    rig.Main().setWindowTitle(QStringLiteral("Velmora 1.1"));  // as start-up leaves it
    rig.Create(SetupFor(4, 2));
    // The program's caption stays until the title is to show the file.
    QCOMPARE(rig.Main().windowTitle(), QStringLiteral("Velmora 1.1"));
    QVERIFY(rig.Choose("Preferences_Action"));
    Preferences_Form& preferences = rig.Tools().PreferencesForm();
    QTest::mouseClick(preferences.Title_File_CheckBox, Qt::LeftButton);
    rig.Click(&preferences, "Preferences_OK_Button");
    QCOMPARE(rig.Main().windowTitle(), QStringLiteral("Velmora 1.1 - new race *"));
    rig.Type({"3.1", "3.2"});  // heat 1
    rig.Click(&rig.Main(), "Next_Heat_Button");
    rig.Click(&rig.Main(), "Next_Heat_Button");
    rig.Type({"3.3", "3.4"});  // heat 3
    rig.Click(&rig.Main(), "Prev_Heat_Button");
    rig.Click(&rig.Main(), "Prev_Heat_Button");
    QCOMPARE(rig.race.CurrentHeat, 1);

    // Its shortcut while the menu is closed, and its menu item.
    rig.Main().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.Main()));
    QTest::keyClick(&rig.Main(), Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(rig.race.CurrentHeat, 2);
    QCOMPARE(rig.Find<TRaceBoard>(&rig.Main(), "RaceBoard1")->CurrentHeat(), 2);
    rig.Type({"3.5", "3.6"});
    QVERIFY(rig.Choose("Next_Open_Heat_Action"));
    QCOMPARE(rig.race.CurrentHeat, 4);
    rig.Type({"3.7", "3.8"});
    // Two cars tie: the heats of the round the race appended are next.
    QCOMPARE(rig.race.RoundCount, 2);
    QVERIFY(rig.Choose("Next_Open_Heat_Action"));
    QCOMPARE(rig.race.CurrentRound, 2);
    QCOMPARE(rig.race.CurrentHeat, 1);
    for (int left = 10; left > 0 && rig.race.RoundCount == 2; --left) {
      rig.Type({QString::number(2.0 + left / 100.0), "4"});
      QVERIFY(rig.Choose("Next_Open_Heat_Action"));
    }
    QCOMPARE(rig.prompter.Texts(ScriptedPrompter::Kind::Information).last(),
             QStringLiteral("Every heat of the race is raced."));

    // Saved: the file's name, no mark; the history beside it.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pack.vsr"));
    rig.prompter.QueueSaveFile(file);
    rig.Click(&rig.Main(), "Save_Race_Button");
    QCOMPARE(rig.Main().windowTitle(), QStringLiteral("Velmora 1.1 - pack.vsr"));
    const std::string journal = HistoryJournalPath(file.toStdString());
    const size_t saved = ReadHistoryJournal(journal).Entries.size();
    QCOMPARE(ReadHistoryJournal(journal).Entries, rig.Tools().History().History());
    // A change marks it; saving again adds only the new entry to the journal.
    rig.prompter.QueueAnswer(true);
    QVERIFY(rig.Choose("Discard_Heat_Action"));
    QCOMPARE(rig.Main().windowTitle(), QStringLiteral("Velmora 1.1 - pack.vsr *"));
    // Another program's entry in the meantime stays.
    const HeatHistoryEntry other{
        "2024-05-11 09:00:00", HeatHistoryKind::Recorded, 1, 1, {1, 2}, Times({3, 3}),
        "velmora-cli"};
    AppendHistoryEntry(journal, other);
    rig.prompter.QueueSaveFile(file);
    rig.Click(&rig.Main(), "Save_Race_Button");
    QCOMPARE(rig.Main().windowTitle(), QStringLiteral("Velmora 1.1 - pack.vsr"));
    HeatHistory onDisk = ReadHistoryJournal(journal).Entries;
    QCOMPARE(onDisk.size(), saved + 2);
    QCOMPARE(onDisk[saved], other);
    onDisk.erase(onDisk.begin() + static_cast<std::ptrdiff_t>(saved));
    QCOMPARE(onDisk, rig.Tools().History().History());
    onDisk = ReadHistoryJournal(journal).Entries;

    // Loaded again: no mark, the history read from beside the file, a
    // line torn by a crash skipped and told in the history window.
    rig.Create(SetupFor(3, 3));
    QCOMPARE(rig.Tools().History().History().size(), size_t(0));
    QFile torn(QString::fromStdString(journal));
    QVERIFY(torn.open(QIODevice::Append));
    torn.write("H1\trecorded\t2024-05");
    torn.close();
    rig.prompter.QueueOpenFile(file);
    rig.Click(&rig.Main(), "Load_Race_Button");
    QCOMPARE(rig.Main().windowTitle(), QStringLiteral("Velmora 1.1 - pack.vsr"));
    QCOMPARE(rig.Tools().History().History(), onDisk);
    QVERIFY(rig.Choose("Heat_History_Action"));
    QLabel* skipped = rig.Tools().HistoryForm().History_Skipped_Label;
    QVERIFY(skipped->isVisible());
    QCOMPARE(skipped->text(),
             QStringLiteral("1 damaged line(s) of the history file were skipped."));

    // Turned off, the title is the program's caption again.
    QVERIFY(rig.Choose("Preferences_Action"));
    QTest::mouseClick(preferences.Title_File_CheckBox, Qt::LeftButton);
    rig.Click(&preferences, "Preferences_OK_Button");
    QCOMPARE(rig.Main().windowTitle(), QStringLiteral("Velmora 1.1"));
    QCOMPARE(rig.prompter.Unanswered(), 0);
  }
};

QTEST_MAIN(HeatCorrectionsWindowTest)
#include "heat_corrections_window_test.moc"
