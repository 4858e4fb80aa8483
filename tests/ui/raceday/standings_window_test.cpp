// The standings window through its controls: tabs per group and for the
// finals, sorting by a click on a column title (numbers as numbers), and
// what Copy puts on the clipboard.
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "export_fixture.h"
#include "race_builder.h"
#include "race_module.h"
#include "recording_notifier.h"
#include "roster_changes.h"
#include "scripted_prompter.h"
#include "standings_form.h"

namespace velmora {
namespace {

using testing::ExportRace;
using testing::ScriptedPrompter;

// Twelve racers on three lanes, four heats, every car timed once: places
// 10 to 12 tell numbers from texts when sorted.
RaceState TwelveRacers() {
  // MakeRace gets twelve cars, three lanes and the four heats as lists of car numbers. Each heat
  // has its times filled and is marked raced before AssignPlaces runs for it, and ComputeStandings
  // runs once, after all four heats.
  RaceState race = testing::MakeRace(12, 3, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}});
  // t counts every car time across all heats, so the raw times keep changing from heat to heat
  // instead of starting over in each one.
  int64_t t = 0;
  for (int h = 0; h < 4; ++h) {
    THeat& heat = race.Rounds[0].Heats[static_cast<size_t>(h)];
    // Each raw time is 29000 plus (t * 7919) % 9000, so it stays within 29000..37999: t=0 gives
    // 29000, t=1 gives 36919, t=2 gives 29000 + 6838 = 35838.
    for (Currency& time : heat.Times)
      time = Currency::FromRaw(29000 + (t++ * 7919) % 9000);
    heat.Raced = true;
    AssignPlaces(race, h);
  }
  ComputeStandings(race);
  return race;
}

// Reads the column in the table's current row order, so after a sort it returns the sorted texts;
// every row must hold an item in that column.
QStringList Column(const QTableWidget* table, int column) {
  QStringList texts;
  for (int row = 0; row < table->rowCount(); ++row)
    texts << table->item(row, column)->text();
  return texts;
}

// Clicks the middle of the column's header section. sectionViewportPosition is relative to the
// header's viewport, so the point is given to that viewport and not to the header itself.
void ClickHeader(QTableWidget* table, int column) {
  QHeaderView* header = table->horizontalHeader();
  const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                  header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Clicks the centre of the row's Car Name cell. With Control the tests expect the row to join the
// current selection rather than replace it.
void ClickRow(QTableWidget* table, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const QRect cell = table->visualItemRect(table->item(row, 2));
  QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, cell.center());
}

class StandingsWindowTest : public QObject {
  Q_OBJECT

 private:
  // A failed QVERIFY here returns only from this helper, so the calling test goes on and fails at
  // its own next check.
  static void Refresh(Standings_Form& window) {
    auto* refresh = window.findChild<QPushButton*>(QStringLiteral("Refresh_Button"));
    QVERIFY(refresh);
    QTest::mouseClick(refresh, Qt::LeftButton);
  }
  // Returns null when no table has that name, which lets a test check that group tables are gone
  // after a refresh.
  static QTableWidget* Table(Standings_Form& window, const char* name) {
    return window.findChild<QTableWidget*>(QString::fromLatin1(name));
  }

 private slots:
  void TabsOverallEachGroupAndFinals() {
    RaceState race = ExportRace();
    // An ampersand in a tab title would otherwise mark a keyboard mnemonic, so the tab is expected
    // to double it.
    race.GroupNames[0] = "Tigers & Lions";
    ScriptedPrompter prompter;
    Standings_Form window(race, prompter);
    window.show();
    Refresh(window);
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("Standings_TabWidget"));
    QVERIFY(tabs);
    // Four tabs: overall, one per group of ExportRace, and finals.
    QCOMPARE(tabs->count(), 4);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Overall"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Tigers && Lions"));  // shows one '&'
    QCOMPARE(tabs->tabText(2), QStringLiteral("B\u00e4ren"));
    QCOMPARE(tabs->tabText(3), QStringLiteral("Finals"));
    // The group tables are themselves the tab pages, numbered from 1 in tab order.
    QCOMPARE(tabs->widget(1), Table(window, "Group_Table_1"));
    QCOMPARE(tabs->widget(2), Table(window, "Group_Table_2"));

    QTableWidget* overall = Table(window, "Overall_Table");
    QCOMPARE(overall->rowCount(), 5);
    QCOMPARE(overall->columnCount(), 13);
    QStringList titles;
    for (int c = 0; c < overall->columnCount(); ++c)
      titles << overall->horizontalHeaderItem(c)->text();
    QCOMPARE(titles, QStringList({"Place", "Place in Group", "Car Name", "Racer Name", "Car Number",
                                  "Group", "Average Time", "Cumulative Time", "Average Points",
                                  "Wins", "Losses", "Score", "Withdrawn"}));
    QCOMPARE(Column(overall, 0), QStringList({"1", "2", "3", "4", "5"}));
    // Column 12 is Withdrawn, and no racer in ExportRace has left.
    QCOMPARE(Column(overall, 12), QStringList(5, QStringLiteral("No")));
    QCOMPARE(
        Table(window, "Group_Table_1")->rowCount() + Table(window, "Group_Table_2")->rowCount(), 5);
    // Names as plain text, the Latin-1 one read as Latin-1.
    QVERIFY(Column(overall, 2).contains(QStringLiteral("<b>Bold</b>")));
    QVERIFY(Column(overall, 3).contains(QStringLiteral("Jos\u00e9")));

    // The finals in their own order: Ann, Dee, Jose.
    QTableWidget* finals = Table(window, "Finals_Table");
    // The finals table follows the finals order, not the overall places.
    QCOMPARE(Column(finals, 3), QStringList({"Ann", "Dee \"Dash\"", "Jos\u00e9"}));
    // The finals label is shown only when the finals are not complete.
    QVERIFY(window.findChild<QLabel*>(QStringLiteral("Finals_Label"))->isHidden());
  }

  void FinalsNotRacedAndGroupsGoneAfterRefresh() {
    RaceState race = ExportRace();
    ScriptedPrompter prompter;
    Standings_Form window(race, prompter);
    window.show();
    Refresh(window);
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("Standings_TabWidget"));
    tabs->setCurrentIndex(0);

    // One finals heat no longer raced is enough for the whole finals to count as not raced; the
    // window shows this only after a refresh.
    race.Rounds[1].Heats[1].Raced = false;
    Refresh(window);
    auto* label = window.findChild<QLabel*>(QStringLiteral("Finals_Label"));
    QCOMPARE(label->text(), QString::fromUtf8(Standings_Form::kFinalsNotRaced));
    QVERIFY(!label->isHidden());
    QCOMPARE(Table(window, "Finals_Table")->rowCount(), 0);

    // A race without groups or finals: the overall tab alone.
    RaceState plain = TwelveRacers();
    race = plain;
    Refresh(window);
    QCOMPARE(tabs->count(), 1);
    QVERIFY(!Table(window, "Group_Table_1"));
    QCOMPARE(Table(window, "Overall_Table")->rowCount(), 12);
    // Without groups the Place in Group column stays blank for every racer.
    QCOMPARE(Column(Table(window, "Overall_Table"), 1), QStringList(12, QString()));
  }

  void ClickingATitleSortsNumbersAsNumbers() {
    RaceState race = TwelveRacers();
    ScriptedPrompter prompter;
    Standings_Form window(race, prompter);
    window.show();
    Refresh(window);
    QTableWidget* table = Table(window, "Overall_Table");
    QStringList ascending;
    for (int place = 1; place <= 12; ++place)
      ascending << QString::number(place);
    QCOMPARE(Column(table, 0), ascending);

    // A first click on the column the table is already sorted by reverses that order.
    ClickHeader(table, 0);  // sorted by place already: now the other way
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(Column(table, 0), descending);

    ClickHeader(table, 6);  // Average Time
    QStringList times = Column(table, 6);
    // The times are compared as numbers so the check holds even where a text comparison would
    // order them differently.
    for (int row = 1; row < times.size(); ++row)
      QVERIFY2(times[row - 1].toDouble() <= times[row].toDouble(), qPrintable(times.join(' ')));
    // The best average is first place, the worst is last.
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("1"));

    // Car names sort as text, so "Car 10" to "Car 12" come before "Car 2".
    ClickHeader(table, 2);  // Car Name, as text: "Car 1", "Car 10", "Car 11", ...
    const QStringList names = Column(table, 2);
    QCOMPARE(names.mid(0, 4), QStringList({"Car 1", "Car 10", "Car 11", "Car 12"}));

    // A refresh keeps the column it is sorted by.
    Refresh(window);
    // Same column order after a refresh, so the refresh kept both the sort column and its
    // direction.
    QCOMPARE(Column(table, 2), names);
  }

  void CopyPutsTheSelectedRowsOrAllWithTitles() {
    RaceState race = ExportRace();
    ScriptedPrompter prompter;
    Standings_Form window(race, prompter);
    window.show();
    Refresh(window);
    QTableWidget* table = Table(window, "Overall_Table");
    auto* copy = window.findChild<QPushButton*>(QStringLiteral("Copy_Button"));
    QVERIFY(copy);
    const QString titles =
        "Place\tPlace in Group\tCar Name\tRacer Name\tCar Number\tGroup\tAverage Time\t"
        "Cumulative Time\tAverage Points\tWins\tLosses\tScore\tWithdrawn\n";
    // Builds the expected line from the table's own texts, with line breaks turned into spaces,
    // just as Copy is expected to write them.
    const auto rowText = [table](int row) {
      QStringList cells;
      for (int c = 0; c < table->columnCount(); ++c)
        cells << table->item(row, c)->text().replace('\n', ' ');
      return cells.join('\t') + '\n';
    };

    QTest::mouseClick(copy, Qt::LeftButton);
    QString all = titles;
    for (int row = 0; row < table->rowCount(); ++row)
      all += rowText(row);
    QCOMPARE(QApplication::clipboard()->text(), all);
    // A line break inside a name does not break the row.
    QCOMPARE(QApplication::clipboard()->text().count('\n'), 6);
    QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("Line Break")));

    ClickRow(table, 3);
    ClickRow(table, 1, Qt::ControlModifier);
    QTest::mouseClick(copy, Qt::LeftButton);
    // Rows are picked 3 then 1, but the copy lists them in table order: 1, then 3.
    QCOMPARE(QApplication::clipboard()->text(), titles + rowText(1) + rowText(3));

    // Ctrl+C in the table does the same.
    QApplication::clipboard()->clear();
    table->setFocus();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), titles + rowText(1) + rowText(3));
  }

  // Jose leaves: last of every list he is in, without a place, marked; the
  // place order brings him back to the end after sorting the other way.
  void WithdrawnRacersComeLastMarked() {
    RaceState race = ExportRace();
    RaceRandom random;
    testing::RecordingNotifier notifier;
    // Withdrawing has to report Done, or the checks below would test a race with nobody withdrawn.
    QVERIFY(WithdrawRacer(race, 2, random, notifier).Done);
    ScriptedPrompter prompter;
    Standings_Form window(race, prompter);
    window.show();
    Refresh(window);
    // The withdrawn car's name carries a suffix in the Car Name column, and both place columns are
    // blank.
    const QString jose = QStringLiteral("Caf\u00e9 Racer (withdrawn)");
    for (const char* name : {"Overall_Table", "Group_Table_2", "Finals_Table"}) {
      QTableWidget* table = Table(window, name);
      const int last = table->rowCount() - 1;
      QCOMPARE(table->item(last, 2)->text(), jose);
      QCOMPARE(table->item(last, 0)->text(), QString());
      QCOMPARE(table->item(last, 1)->text(), QString());
      QCOMPARE(table->item(last, 12)->text(), QStringLiteral("Yes"));
      // The suffix appears on one row only, so the racer is not listed twice.
      QCOMPARE(Column(table, 2).filter(QStringLiteral("(withdrawn)")).size(), 1);
    }
    QTableWidget* overall = Table(window, "Overall_Table");
    QCOMPARE(Column(overall, 0), QStringList({"1", "2", "3", "4", ""}));
    ClickHeader(overall, 0);
    // Sorted high to low, the blank place comes first; sorting back puts it last again.
    QCOMPARE(Column(overall, 0), QStringList({"", "4", "3", "2", "1"}));
    ClickHeader(overall, 0);
    QCOMPARE(Column(overall, 0), QStringList({"1", "2", "3", "4", ""}));
    QCOMPARE(overall->item(4, 2)->text(), jose);
    // No prompt was raised while building or sorting the tables.
    QCOMPARE(prompter.Requests().size(), size_t{0});
  }

  void WindowIsResizable() {
    RaceState race;
    ScriptedPrompter prompter;
    Standings_Form window(race, prompter);
    QCOMPARE(window.objectName(), QStringLiteral("Standings_Form"));
    // Different minimum and maximum sizes mean the window is not fixed in size.
    QVERIFY(window.minimumSize() != window.maximumSize());
    window.show();
    Refresh(window);  // an empty race
    QCOMPARE(Table(window, "Overall_Table")->rowCount(), 0);
    window.resize(400, 300);
    QCOMPARE(window.size(), QSize(400, 300));
    QCOMPARE(prompter.Requests().size(), size_t{0});
  }
};

}  // namespace
}  // namespace velmora

QTEST_MAIN(velmora::StandingsWindowTest)
#include "standings_window_test.moc"
