// Check-in: opened from the racers page and from the Race day menu, the
// search that finds racers as they are typed, Enter from a barcode scanner,
// and Finish leaving out the racers not checked in.
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "markup_texts.h"
#include "roster_rig.h"

using namespace velmora;
using namespace velmora::testing;
using Kind = ScriptedPrompter::Kind;

namespace {

const QStringList kField{"Bolt/Ann Lee/12/", "Comet/Ben/120/", "Dash/Cy/112/", "Arrow/Di/7/",
                         "Blaze/Ed/8/"};

}  // namespace

class CheckInTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<RosterRig> rig_;
  QTemporaryDir folder_;
  TCheckIn_Form* form_ = nullptr;

  // The wizard on its racers page holding `racers`, and check-in opened from
  // the page's button.
  void OpenFromRacersPage(const QStringList& racers = kField) {
    QList<QStringList> rows;
    for (const QString& racer : racers)
      rows << racer.split(QLatin1Char('/'));
    OpenFromRacersPage(rows);
  }
  void OpenFromRacersPage(const QList<QStringList>& racers) {
    rig_ = std::make_unique<RosterRig>();
    rig_->ClickMain("New_Race_Button");
    Click(rig_->Wizard().Racers_Button);
    rig_->LoadRosterRows(folder_, racers);
    form_ = &rig_->Tools().CheckInForm();
    Click(Find<QPushButton>(rig_->Wizard().Racers_Frm1, "Check_In_Button"));
  }

  // Rows shown, as car numbers.
  QStringList Shown() const {
    QStringList shown;
    for (int row = 0; row < form_->CheckIn_Table->rowCount(); ++row) {
      if (!form_->CheckIn_Table->isRowHidden(row))
        shown << form_->CheckIn_Table->item(row, TCheckIn_Form::kCarNumber)->text();
    }
    return shown;
  }
  // Racers marked here, as car numbers.
  QStringList Here() const {
    QStringList here;
    for (int row = 0; row < form_->CheckIn_Table->rowCount(); ++row) {
      if (form_->CheckIn_Table->item(row, TCheckIn_Form::kHere)->checkState() == Qt::Checked)
        here << form_->CheckIn_Table->item(row, TCheckIn_Form::kCarNumber)->text();
    }
    return here;
  }
  // What a barcode scanner does: the number's keys, then Enter.
  void Scan(const QString& number) {
    QTest::keyClicks(form_->Search_Edit, number);
    QTest::keyClick(form_->Search_Edit, Qt::Key_Return);
  }
  void Tick(int row) {
    QTableWidget* table = form_->CheckIn_Table;
    QTableWidgetItem* mark = table->item(row, TCheckIn_Form::kHere);
    const QRect cell = table->visualItemRect(mark);
    // The check box sits at the left of its cell.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      QPoint(cell.left() + 10, cell.center().y()));
  }
  void Finish() {
    rig_->Wizard().show();
    Click(Find<QPushButton>(rig_->Wizard().CurrentPage(), "Finish_Button"));
  }
  QStringList RaceNumbers() const {
    QStringList numbers;
    for (int i = 0; i < rig_->race.RacerCount; ++i)
      numbers << QString::fromStdString(rig_->race.Cars.Items[static_cast<size_t>(i)].CarNumber);
    return numbers;
  }

 private slots:
  void cleanup() {
    form_ = nullptr;
    rig_.reset();
  }

  void opensFromTheRacersPageAndTheMenu() {
    OpenFromRacersPage();
    QVERIFY(form_->isVisible());
    QCOMPARE(form_->windowTitle(), QStringLiteral("Check-in"));
    QVERIFY(!rig_->Wizard().isEnabled());
    QCOMPARE(Shown(), (QStringList{"12", "120", "112", "7", "8"}));
    QCOMPARE(form_->Count_Label->text(), QStringLiteral("0 of 5 racers checked in"));
    QTRY_VERIFY(form_->Search_Edit->hasFocus());
    Click(form_->Close_Button);
    QVERIFY(!form_->isVisible());
    QVERIFY(rig_->Wizard().isEnabled());
    QVERIFY(!rig_->Main().isEnabled());  // the wizard still holds the main window
    rig_->Wizard().close();

    rig_->ChooseFromRaceDayMenu("Check_In_Action");
    QVERIFY(form_->isVisible());
    QVERIFY(!rig_->Main().isEnabled());
    QCOMPARE(Shown().size(), 5);
    form_->close();
    QVERIFY(rig_->Main().isEnabled());
  }

  // The button sits in free space of the racers page: it covers no control.
  void buttonCoversNoControl() {
    OpenFromRacersPage();
    form_->close();
    TRacers_Frm* page = rig_->Wizard().Racers_Frm1;
    auto* button = Find<QPushButton>(page, "Check_In_Button");
    QCOMPARE(button->text(), QStringLiteral("Check-in"));
    QVERIFY(page->rect().contains(button->geometry()));
    for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child != button && !child->isHidden())
        QVERIFY2(!child->geometry().intersects(button->geometry()),
                 qPrintable(child->objectName()));
    }
    // Also the group choice, which shows with "Use Groups".
    QVERIFY(!page->Groups_ComboBox->geometry().intersects(button->geometry()));
    // Tab goes from "Clear racers" to it, and from it on to the grid.
    QCOMPARE(page->Clear_Racers_Button->nextInFocusChain(), button);
    QCOMPARE(button->nextInFocusChain(), static_cast<QWidget*>(page->Racer_StringGrid));
  }

  void searchFindsAsYouType_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("number start") << "12" << QStringList{"12", "120"};
    QTest::newRow("one digit") << "1" << QStringList{"12", "120", "112"};
    QTest::newRow("racer name, any case") << "ann" << QStringList{"12"};
    QTest::newRow("part of a name") << "Lee" << QStringList{"12"};
    QTest::newRow("car name") << "BLA" << QStringList{"8"};
    QTest::newRow("letters in two names") << "b" << QStringList{"12", "120", "8"};
    QTest::newRow("nothing") << "zz" << QStringList{};
    QTest::newRow("blanks around") << " 7 " << QStringList{"7"};
  }
  void searchFindsAsYouType() {
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    OpenFromRacersPage();
    QTest::keyClicks(form_->Search_Edit, typed);
    QCOMPARE(Shown(), shown);
    QCOMPARE(Here(), QStringList());
    // Emptied, every racer is back.
    form_->Search_Edit->clear();
    QCOMPARE(Shown().size(), 5);
  }

  // A scanner types a car number and Enter: car 12 is checked in although
  // 120 also starts with 12; the box empties for the next car; scanning it
  // again checks it out.
  void scannerTogglesTheCarWithThatNumber() {
    OpenFromRacersPage();
    Scan(QStringLiteral("12"));
    QCOMPARE(Here(), QStringList{"12"});
    QCOMPARE(form_->Search_Edit->text(), QString());
    QCOMPARE(Shown().size(), 5);
    QCOMPARE(form_->Status_Label->text(), QStringLiteral("Checked in: car 12 Bolt (Ann Lee)."));
    QCOMPARE(form_->Count_Label->text(), QStringLiteral("1 of 5 racers checked in"));
    Scan(QStringLiteral("8"));
    Scan(QStringLiteral("ann"));  // a name typed by hand: the only match
    QCOMPARE(Here(), QStringList{"8"});
    QCOMPARE(form_->Status_Label->text(),
             QStringLiteral("No longer checked in: car 12 Bolt (Ann Lee)."));
  }

  void enterWithoutOneRacerChangesNothing_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("status");
    QTest::newRow("unknown number") << "99"
                                    << "No racer has the name or car number \"99\".";
    QTest::newRow("several") << "1"
                             << "3 racers match \"1\": type more, or tick the racer in the list.";
  }
  void enterWithoutOneRacerChangesNothing() {
    QFETCH(QString, typed);
    QFETCH(QString, status);
    OpenFromRacersPage();
    Scan(typed);
    QCOMPARE(Here(), QStringList());
    QCOMPARE(form_->Status_Label->text(), status);
    // The text stays, selected: the next scan replaces it.
    QCOMPARE(form_->Search_Edit->text(), typed);
    Scan(QStringLiteral("7"));
    QCOMPARE(Here(), QStringList{"7"});
  }

  void tickingInTheList() {
    OpenFromRacersPage();
    Tick(1);
    Tick(3);
    QCOMPARE(Here(), (QStringList{"120", "7"}));
    QCOMPARE(form_->Count_Label->text(), QStringLiteral("2 of 5 racers checked in"));
    Tick(1);
    QCOMPARE(Here(), QStringList{"7"});
  }

  // Finish asks about the racers not checked in: Yes races those checked
  // in, No keeps everybody; the racers page keeps the whole roster.
  void finishLeavesOutTheRacersNotHere_data() {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("race");
    QTest::newRow("yes") << true << QStringList{"12", "112", "7"};
    QTest::newRow("no") << false << QStringList{"12", "120", "112", "7", "8"};
  }
  void finishLeavesOutTheRacersNotHere() {
    QFETCH(bool, yes);
    QFETCH(QStringList, race);
    OpenFromRacersPage();
    for (const char* number : {"12", "112", "7"})
      Scan(QLatin1String(number));
    Click(form_->Close_Button);
    rig_->prompter.ClearRequests();
    rig_->prompter.QueueAnswer(yes);
    Finish();
    QCOMPARE(rig_->prompter.Texts(Kind::Question),
             QStringList{"Leave out the 2 racers not checked in?\n\nYes makes the race of the 3 "
                         "racers checked in; No keeps every racer."});
    QVERIFY(!rig_->Wizard().isVisible());
    QCOMPARE(RaceNumbers(), race);
    QCOMPARE(rig_->Wizard().Racers_Frm1->Racer_StringGrid->RowCount(), 6);
  }

  void finishWithoutCheckInsAsksNothing_data() {
    QTest::addColumn<QStringList>("scans");
    QTest::newRow("nobody checked in") << QStringList{};
    QTest::newRow("everybody checked in") << QStringList{"12", "120", "112", "7", "8"};
  }
  void finishWithoutCheckInsAsksNothing() {
    QFETCH(QStringList, scans);
    OpenFromRacersPage();
    for (const QString& number : scans)
      Scan(number);
    form_->close();
    rig_->prompter.ClearRequests();
    Finish();
    QCOMPARE(rig_->prompter.Texts(Kind::Question), QStringList());
    QCOMPARE(rig_->race.RacerCount, 5);
  }

  // Marks belong to racers, not rows: removing a racer above keeps the mark
  // with its racer, New Race numbering the first rows anew keeps it, and a
  // racer loaded again is still here.
  void marksFollowTheirRacers() {
    OpenFromRacersPage();
    Scan(QStringLiteral("112"));
    Scan(QStringLiteral("12"));
    form_->close();
    TRacers_Frm* page = rig_->Wizard().Racers_Frm1;
    ClickRow(page->Racer_StringGrid, 2);
    Click(page->Remove_Racer_Button);
    rig_->Wizard().close();
    rig_->ClickMain("New_Race_Button");  // row 1's car number becomes 1
    Click(rig_->Wizard().Racers_Button);
    Click(Find<QPushButton>(page, "Check_In_Button"));
    QCOMPARE(Here(), (QStringList{"1", "2"}));
    QCOMPARE(form_->Count_Label->text(), QStringLiteral("2 of 4 racers checked in"));
    form_->close();
    rig_->LoadRoster(folder_, kField);
    Click(Find<QPushButton>(page, "Check_In_Button"));
    QCOMPARE(Here(), (QStringList{"12", "112"}));
  }

  // Racers with the same names and number cannot be told apart: checking
  // one in marks one of them, and Finish counts them one by one.
  void twinRacersAreCountedOneByOne() {
    OpenFromRacersPage(
        {"Bolt/Ann/1/", "Comet/Ben/2/", "Bolt/Ann/1/", "Dash/Cy/3/", "Arrow/Di/4/", "Blaze/Ed/5/"});
    Tick(2);
    QCOMPARE(Here(), QStringList{"1"});
    QCOMPARE(form_->Count_Label->text(), QStringLiteral("1 of 6 racers checked in"));
    for (const char* number : {"2", "4", "5"})
      Scan(QLatin1String(number));
    form_->close();
    rig_->prompter.QueueAnswer(true);
    Finish();
    QCOMPARE(RaceNumbers(), (QStringList{"1", "2", "4", "5"}));
  }

  // Names from a sheet that look like markup are shown as the text they are,
  // in the list and in the line that tells what Enter did.
  void markupNamesShownAsText() {
    MarkupTexts markup;
    QList<QStringList> racers;
    int number = 1;
    for (const QString& name : markup.Names())
      racers << QStringList{name, name, QString::number(number++), QString()};
    const HangWatch watch("check-in showing markup names");
    OpenFromRacersPage(racers);
    Scan(QStringLiteral("2"));
    QCOMPARE(form_->Status_Label->textFormat(), Qt::PlainText);
    QVERIFY(form_->Status_Label->text().contains(markup.Names()[1]));
    QCOMPARE(form_->CheckIn_Table->item(0, TCheckIn_Form::kCarName)->text(), markup.Names()[0]);
    form_->grab();
  }
};

QTEST_MAIN(CheckInTest)
#include "check_in_test.moc"
