// The timer monitor and the preferences through the real widgets: what each
// line did, the port's state, the command box, the day's log; the accepted
// car times and the same-time check asking before anything is recorded.
#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>

#include "app_look.h"
#include "heat_history_keeper.h"
#include "preferences_form.h"
#include "race_builder.h"
#include "timer_monitor_form.h"
#include "tools_rig.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// Texts of column 2 (what each line did) for the last `rows` rows, oldest first, or fewer when the
// grid is shorter.
QStringList LastColumn(QTableWidget* grid, int rows) {
  QStringList texts;
  for (int row = std::max(0, grid->rowCount() - rows); row < grid->rowCount(); ++row)
    texts << grid->item(row, 2)->text();
  return texts;
}

// The received text of a row counted from the end: 1 is the last row.
QString Line(QTableWidget* grid, int fromEnd) {
  return grid->item(grid->rowCount() - fromEnd, 1)->text();
}

}  // namespace

class TimerMonitorWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { SetApplicationLook(); }
  // Settings are cleared before each test, so every preference starts off.
  void init() { QSettings().clear(); }

  void showsEveryLineWithWhatItDid() {
    ToolsRig rig;
    rig.Show();
    rig.Create(TimedSetupFor(4, 2));
    QVERIFY(rig.Choose("Timer_Monitor_Action"));
    Timer_Monitor_Form& monitor = rig.Tools().MonitorForm();
    QVERIFY(monitor.isVisible());
    QTableWidget* grid = monitor.Monitor_Grid;
    QCOMPARE(monitor.Port_State_Label->text(), QStringLiteral("Port: closed"));

    // Start opens the port, and the label names the port while no result has come yet.
    rig.Click(&rig.Main(), "StartStop_Timer_Button");
    QCOMPARE(monitor.Port_State_Label->text(),
             QStringLiteral("Port: waiting for a heat (/dev/ttyS0)"));
    rig.link.Deliver("garbage");
    rig.link.Deliver("A=0.000 B=0.000");
    rig.link.Deliver("A=3.100 B=3.200");
    QCOMPARE(monitor.Port_State_Label->text(), QStringLiteral("Port: open (/dev/ttyS0)"));
    rig.link.Deliver("A=3.300 B=3.400");
    // In order: the port opens, garbage is ignored, an all-zero line is refused, the first valid
    // line is recorded, and a later line is ignored because its heat is already done.
    QCOMPARE(LastColumn(grid, 5),
             (QStringList{"port open (/dev/ttyS0)", "ignored: not a result",
                          "refused: no time above zero", "recorded into round 1 heat 1",
                          "ignored: no heat started"}));
    // Line endings appear escaped, so the CR LF is visible in the row.
    QCOMPARE(Line(grid, 2), QStringLiteral("A=3.100 B=3.200\\r\\n"));

    // A line that comes while a message is open waits, and is told when it
    // is handled.
    rig.Click(&rig.Main(), "Next_Heat_Button");
    rig.Click(&rig.Main(), "StartStop_Timer_Button");
    // The callback runs while the next message is open; a line that arrives during it is only
    // marked as waiting.
    rig.prompter.WhileNextIsOpen([&] {
      rig.link.Deliver("A=3.500 B=3.600");
      QCOMPARE(LastColumn(grid, 1), QStringList{"waiting: a message is open"});
    });
    rig.link.Deliver("A=0.000 B=0.000");
    // The zero line is refused at once. The waiting line gets its own row when it is handled
    // later, so "recorded" comes last, and QTRY keeps polling until it does.
    QTRY_COMPARE(LastColumn(grid, 2),
                 (QStringList{"refused: no time above zero", "recorded into round 1 heat 2"}));
    QVERIFY(rig.Heat(1, 2).Raced);

    // A command for the timer.
    QTest::keyClicks(monitor.Timer_Command_Edit, QStringLiteral("rg"));
    rig.Click(&monitor, "Send_Command_Button");
    // The typed command goes to the timer with a carriage return added.
    QCOMPARE(rig.link.sent.back(), std::string("rg\r"));
    QCOMPARE(LastColumn(grid, 1), QStringList{"sent to the timer"});
    QCOMPARE(monitor.Timer_Command_Edit->text(), QString());

    // The port stays open between heats; Start and Stop close it.
    rig.Click(&rig.Main(), "StartStop_Timer_Button");
    // After these two clicks the port is closed, so the command box below has nowhere to send.
    rig.Click(&rig.Main(), "StartStop_Timer_Button");
    QCOMPARE(monitor.Port_State_Label->text(), QStringLiteral("Port: closed"));
    QCOMPARE(LastColumn(grid, 1), QStringList{"port closed (/dev/ttyS0)"});
    const size_t sent = rig.link.sent.size();
    QTest::keyClicks(monitor.Timer_Command_Edit, QStringLiteral("rg"));
    QTest::keyClick(monitor.Timer_Command_Edit, Qt::Key_Return);
    // Return in the box with the port closed sends nothing and shows an information message.
    QCOMPARE(rig.link.sent.size(), sent);
    QCOMPARE(rig.prompter.Texts(ScriptedPrompter::Kind::Information).last(),
             QStringLiteral("The timer's port is closed. Press Start on the main window to "
                            "open it."));

    // Every event also went to the day's log, one line each.
    const QString log = rig.StateFolder() + QStringLiteral("/timer-") +
                        QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(".log");
    QCOMPARE(monitor.LogPath(), log);
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    // Each log line marks its kind: "in" for a received line, "did" for its outcome, "out" for
    // what was sent, and "port" for opening and closing.
    for (const char* part :
         {" port open /dev/ttyS0\n", " in garbage\\r\\n\n", " in A=3.100 B=3.200\\r\\n\n",
          " did recorded into round 1 heat 1\n", " did ignored: no heat started\n", " out rg\\r\n",
          " port closed /dev/ttyS0\n"})
      QVERIFY2(text.contains(QLatin1String(part)), part);
    // A log line for each row, and one for what each of the 6 lines did.
    QCOMPARE(text.count(QLatin1Char('\n')), grid->rowCount() + 6);
  }

  void preferencesAreOffUntilStored() {
    ToolsRig rig;
    rig.Show();
    QVERIFY(rig.Choose("Preferences_Action"));
    Preferences_Form& form = rig.Tools().PreferencesForm();
    QVERIFY(form.isVisible());
    for (QCheckBox* box : {form.Min_Time_CheckBox, form.Max_Time_CheckBox, form.Same_Time_CheckBox,
                           form.Timer_Control_CheckBox, form.Title_File_CheckBox})
      QVERIFY(!box->isChecked());
    // With cleared settings the overdue time shows 15.
    QCOMPARE(form.Timer_Overdue_SpinBox->value(), 15);
    // A time edit is enabled only while its check box is ticked.
    QVERIFY(!form.Min_Time_Edit->isEnabled());

    // A time that is not one: told, nothing stored, the window stays.
    QTest::mouseClick(form.Min_Time_CheckBox, Qt::LeftButton);
    QVERIFY(form.Min_Time_Edit->isEnabled());
    QTest::keyClicks(form.Min_Time_Edit, QStringLiteral("fast"));
    rig.Click(&form, "Preferences_OK_Button");
    QCOMPARE(rig.prompter.Texts(ScriptedPrompter::Kind::Information).last(),
             QStringLiteral("The minimum car time \"fast\" is not a time in seconds above zero."));
    QVERIFY(form.isVisible());
    // A refused OK stores nothing, not even the ticked box.
    QVERIFY(!QSettings().contains(QLatin1String(kMinTimeOnKey)));
    form.Min_Time_Edit->clear();
    QTest::keyClicks(form.Min_Time_Edit, QStringLiteral("4"));
    QTest::mouseClick(form.Max_Time_CheckBox, Qt::LeftButton);
    // A maximum of 3.5 below the minimum of 4 is refused, so the window stays open.
    QTest::keyClicks(form.Max_Time_Edit, QStringLiteral("3.5"));
    rig.Click(&form, "Preferences_OK_Button");
    QCOMPARE(rig.prompter.Texts(ScriptedPrompter::Kind::Information).last(),
             QStringLiteral("The maximum car time must be above the minimum car time."));

    form.Min_Time_Edit->clear();
    QTest::keyClicks(form.Min_Time_Edit, QStringLiteral("2.5"));
    QTest::mouseClick(form.Timer_Control_CheckBox, Qt::LeftButton);
    // The spin box is cleared first, so typing gives 20 and is not added to the old text.
    form.Timer_Overdue_SpinBox->clear();
    QTest::keyClicks(form.Timer_Overdue_SpinBox, QStringLiteral("20"));
    rig.Click(&form, "Preferences_OK_Button");
    // Only a valid OK closes the window.
    QVERIFY(!form.isVisible());
    const QSettings settings;
    QCOMPARE(settings.value(QLatin1String(kMinTimeOnKey)).toBool(), true);
    QCOMPARE(settings.value(QLatin1String(kMinTimeKey)).toString(), QStringLiteral("2.5"));
    QCOMPARE(settings.value(QStringLiteral("Timer/Control")).toBool(), true);
    QCOMPARE(settings.value(QStringLiteral("Timer/OverdueSeconds")).toInt(), 20);
    // The guard the tools use follows the stored preferences as soon as OK is pressed; same-time
    // checking stays off.
    QVERIFY(rig.Tools().Guard().MinTime.has_value());
    QVERIFY(!rig.Tools().Guard().AllSameTime);

    // Cancel keeps what is stored.
    QVERIFY(rig.Choose("Preferences_Action"));
    // Opening the window again shows the stored values.
    QCOMPARE(form.Min_Time_Edit->text(), QStringLiteral("2.5"));
    QTest::mouseClick(form.Same_Time_CheckBox, Qt::LeftButton);
    rig.Click(&form, "Preferences_Cancel_Button");
    QVERIFY(!QSettings().value(QLatin1String(kSameTimeKey)).toBool());
    // Every queued answer was used and no question was left without one.
    QCOMPARE(rig.prompter.Unanswered(), 0);
  }

  void anUnusualResultAsksBeforeItIsRecorded() {
    RacePreferences preferences;
    preferences.CheckMinTime = true;
    preferences.MinTime = QStringLiteral("2.5");
    preferences.CheckSameTime = true;
    // Preferences are stored before the rig is built, so its tools start with the minimum-time and
    // same-time checks on.
    StoreRacePreferences(preferences);
    ToolsRig rig;
    rig.Show();
    rig.Create(TimedSetupFor(4, 2));
    QTableWidget* grid = rig.Tools().MonitorForm().Monitor_Grid;

    // From the timer: No records nothing and the heat stays started.
    rig.prompter.QueueAnswer(false);
    rig.StartAndDeliver("A=2.000 B=3.000");
    // Only lane 1 is named; lane 2's 3.000 is above the minimum.
    QCOMPARE(rig.prompter.Texts(ScriptedPrompter::Kind::Question).last(),
             QStringLiteral("The result of round 1 heat 1 is unusual.\n"
                            "Lane 1: 2 is below the minimum of 2.5.\n"
                            "Record these times anyway?"));
    QVERIFY(!rig.Heat(1, 1).Raced);
    // After No the heat stays started and the timer keeps running, ready for another result.
    QVERIFY(rig.Main().TimerRunning());
    QCOMPARE(LastColumn(grid, 1), QStringList{"refused: unusual result not recorded"});
    // Nothing unrecorded enters the heat history.
    QVERIFY(rig.Tools().History().History().empty());
    // Yes records it, as any result.
    rig.prompter.QueueAnswer(true);
    // The same line again: with Yes it is recorded like any result and adds one history entry.
    rig.link.Deliver("A=2.000 B=3.000");
    QVERIFY(rig.Heat(1, 1).Raced);
    QCOMPARE(rig.Tools().History().History().size(), size_t(1));
    // A usual result asks nothing.
    const int questions = rig.prompter.Texts(ScriptedPrompter::Kind::Question).size();
    rig.Click(&rig.Main(), "Next_Heat_Button");
    rig.StartAndDeliver("A=3.000 B=3.100");
    QVERIFY(rig.Heat(1, 2).Raced);
    QCOMPARE(rig.prompter.Texts(ScriptedPrompter::Kind::Question).size(), questions);

    // Typed: every car the same time. No keeps the window open with the
    // texts; Yes records.
    rig.Click(&rig.Main(), "Next_Heat_Button");
    rig.prompter.QueueAnswer(false);
    // Both typed times are equal, which trips the same-time check rather than the minimum.
    rig.Type({"3.2", "3.2"});
    QVERIFY(rig.prompter.Texts(ScriptedPrompter::Kind::Question)
                .last()
                .contains(QStringLiteral("Lane 2: 3.2, the same time as every other car.")));
    QVERIFY(!rig.Heat(1, 3).Raced);
    QWidget* entry = &rig.windows->TimeEntryForm();
    QVERIFY(entry->isVisible());
    // After No the entry window keeps the typed times, so Enter can be pressed again.
    QCOMPARE(rig.Find<QLineEdit>(entry, "TimeEdit1")->text(), QStringLiteral("3.2"));
    rig.prompter.QueueAnswer(true);
    // Enter asks again, and the queued Yes records the heat and closes the window.
    rig.Click(entry, "Enter_Times_Button");
    QVERIFY(rig.Heat(1, 3).Raced);
    QVERIFY(!entry->isVisible());
    QCOMPARE(rig.prompter.Unanswered(), 0);
  }
};

QTEST_MAIN(TimerMonitorWindowTest)
#include "timer_monitor_window_test.moc"
