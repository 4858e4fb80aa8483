// The racers page: the racer rows, the boxes that edit the selected row,
// Add, Remove and Clear, the group choice and the racer list file.
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "wizard_rig.h"

using namespace velmora;
using namespace velmora::testing;
using Kind = ScriptedPrompter::Kind;

namespace {

// Racers given as "car/racer/number/group" texts.
using Racers = QStringList;

}  // namespace

class RacersPageTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<WizardRig> rig_;
  TRacers_Frm* page_ = nullptr;
  TStringGrid* grid_ = nullptr;
  QTemporaryDir folder_;

  void Open() {
    rig_ = std::make_unique<WizardRig>();
    rig_->OpenForNewRace();
    Click(rig_->form->Racers_Button);
    page_ = rig_->form->Racers_Frm1;
    grid_ = page_->Racer_StringGrid;
  }

  // Types the racers in as a person does: a row is added for every racer
  // after the first, and the boxes write into it.
  void TypeRacers(const Racers& racers) {
    for (int i = 0; i < racers.size(); ++i) {
      if (i > 0)
        Click(page_->Add_Racer_Button);
      const QStringList fields = racers[i].split(QLatin1Char('/'));
      TypeInto(page_->Car_Name_Edit, fields.value(0));
      TypeInto(page_->Racer_Name_Edit, fields.value(1));
      TypeInto(page_->Car_Number_Edit, fields.value(2));
      grid_->SetCell(kRacerGroup, grid_->Row(), fields.value(3));
    }
  }

  // The racer rows as "car/racer/number/group" texts.
  Racers Rows() const {
    Racers rows;
    for (int row = 1; row < grid_->RowCount(); ++row) {
      rows << QStringList{grid_->Cell(1, row), grid_->Cell(2, row), grid_->Cell(3, row),
                          grid_->Cell(4, row)}
                  .join(QLatin1Char('/'));
    }
    return rows;
  }

  QString Path(const QString& name) const { return folder_.filePath(name); }

 private slots:
  void cleanup() { rig_.reset(); }

  void boxesWriteTheSelectedRowLetterByLetter() {
    Open();
    TypeRacers({"Bolt/Ann/1/", "Comet/Ben/2/"});
    ClickRow(grid_, 1);
    QCOMPARE(page_->Car_Name_Edit->text(), QStringLiteral("Bolt"));
    QCOMPARE(page_->Racer_Name_Edit->text(), QStringLiteral("Ann"));
    QCOMPARE(page_->Car_Number_Edit->text(), QStringLiteral("1"));
    QTest::keyClick(page_->Car_Name_Edit, Qt::Key_End);
    QTest::keyClick(page_->Car_Name_Edit, 'y');
    QCOMPARE(grid_->Cell(1, 1), QStringLiteral("Bolty"));
    QTest::keyClick(page_->Car_Name_Edit, Qt::Key_Backspace);
    QCOMPARE(grid_->Cell(1, 1), QStringLiteral("Bolt"));
    QCOMPARE(grid_->Cell(0, 1), QStringLiteral("Racer 1"));
    QCOMPARE(Rows(), (Racers{"Bolt/Ann/1/", "Comet/Ben/2/"}));
  }

  void addRacerAfterANewRaceStart() {
    Open();
    QCOMPARE(grid_->RowCount(), 2);
    Click(page_->Add_Racer_Button);
    QCOMPARE(grid_->RowCount(), 3);
    QCOMPARE(RowTexts(grid_, 2), (QStringList{"Racer 2", "", "", "2", ""}));
    QCOMPARE(grid_->Row(), 2);
    QCOMPARE(RowTexts(grid_, 3), (QStringList{"Racer 3", "", "", "3", ""}));
    // The prepared row is in the table but not shown.
    QCOMPARE(grid_->rowCount(), 3);
    QVERIFY(!grid_->isRowHidden(1));
    QVERIFY(grid_->isRowHidden(2));
    // The boxes show the new row; typing now changes the new row.
    TypeInto(page_->Racer_Name_Edit, QStringLiteral("Cy"));
    QCOMPARE(grid_->Cell(2, 2), QStringLiteral("Cy"));
    QCOMPARE(grid_->Cell(2, 1), QString());
  }

  // Typing straight after "Add racer" fills the new racer, not the previous
  // one's texts ("121" then "122" once gave "121122").
  void typingAfterAddRacerFillsTheNewRow() {
    Open();
    TypeInto(page_->Car_Number_Edit, QStringLiteral("121"));
    TypeInto(page_->Car_Name_Edit, QStringLiteral("Lightning"));
    TypeInto(page_->Racer_Name_Edit, QStringLiteral("Ann"));
    Click(page_->Add_Racer_Button);
    QCOMPARE(page_->Car_Name_Edit->text(), QString());
    QCOMPARE(page_->Racer_Name_Edit->text(), QString());
    // The car number box has the focus with the new row's number selected.
    QWidget* focused = page_->window()->focusWidget();
    QCOMPARE(focused, page_->Car_Number_Edit);
    QCOMPARE(page_->Car_Number_Edit->selectedText(), QStringLiteral("2"));
    QTest::keyClicks(focused, QStringLiteral("122"));
    QTest::keyClick(focused, Qt::Key_Tab);
    QTest::keyClicks(page_->window()->focusWidget(), QStringLiteral("Thunder"));
    QCOMPARE(Rows(), (Racers{"Lightning/Ann/121/", "Thunder//122/"}));
  }

  void removeRacer_data() {
    QTest::addColumn<Racers>("racers");
    QTest::addColumn<int>("removed");
    QTest::addColumn<Racers>("after");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("prepared");
    // Whole racers move up, car numbers included; the labels stay with their
    // rows and the prepared row gets the number of its label again.
    QTest::newRow("second of four")
        << Racers{"A/Ann/1/Red", "B/Ben/2/Blue", "C/Cy/3/Red", "D/Dee/4/"} << 2
        << Racers{"A/Ann/1/Red", "C/Cy/3/Red", "D/Dee/4/"} << 3
        << QStringList{"Racer 4", "", "", "4", ""};
    QTest::newRow("last of three")
        << Racers{"A/Ann/1/", "B/Ben/2/", "C/Cy/3/"} << 3 << Racers{"A/Ann/1/", "B/Ben/2/"} << 2
        << QStringList{"Racer 3", "", "", "3", ""};
    QTest::newRow("first of two, numbers typed")
        << Racers{"A/Ann/10/Red", "B/Ben/11/Blue"} << 1 << Racers{"B/Ben/11/Blue"} << 1
        << QStringList{"Racer 2", "", "", "2", ""};
    QTest::newRow("the only racer") << Racers{"A/Ann/7/Red"} << 1 << Racers{"///"} << 1
                                    << QStringList{"Racer 2", "", "", "2", ""};
  }
  void removeRacer() {
    QFETCH(Racers, racers);
    QFETCH(int, removed);
    QFETCH(Racers, after);
    QFETCH(int, selected);
    QFETCH(QStringList, prepared);
    Open();
    TypeRacers(racers);
    ClickRow(grid_, removed);
    Click(page_->Remove_Racer_Button);
    QCOMPARE(Rows(), after);
    QCOMPARE(grid_->Row(), selected);
    QCOMPARE(RowTexts(grid_, grid_->RowCount()), prepared);
    QCOMPARE(grid_->item(0, 0)->text(), QStringLiteral("Racer 1"));  // labels stay
  }

  void clearRacersAsksFirst() {
    Open();
    TypeRacers({"A/Ann/1/", "B/Ben/2/", "C/Cy/3/"});
    rig_->prompter.QueueAnswer(false);
    Click(page_->Clear_Racers_Button);
    QCOMPARE(rig_->prompter.Texts(Kind::Question),
             QStringList{QStringLiteral("Are you sure you want to clear all racers?")});
    QCOMPARE(Rows(), (Racers{"A/Ann/1/", "B/Ben/2/", "C/Cy/3/"}));

    rig_->prompter.QueueAnswer(true);
    Click(page_->Clear_Racers_Button);
    QCOMPARE(grid_->RowCount(), 2);
    QCOMPARE(RowTexts(grid_, 1), (QStringList{"", "", "", "", ""}));
    // The prepared row was a racer row and is emptied with them.
    QCOMPARE(RowTexts(grid_, 2), (QStringList{"", "", "", "", ""}));
    // The next Add gives the row after it its label and number again.
    Click(page_->Add_Racer_Button);
    QCOMPARE(RowTexts(grid_, 3), (QStringList{"Racer 3", "", "", "3", ""}));
  }

  void groupChoiceFollowsTheSelectedRow() {
    Open();
    TRace_Setup_Frm& setup = *rig_->form->Race_Setup_Frm1;
    Click(rig_->form->Race_Setup_Button);
    TypeInto(setup.GroupName_Edit, QStringLiteral("Red"));
    Click(setup.GroupAdd_Button);
    TypeInto(setup.GroupName_Edit, QStringLiteral("Blue"));
    Click(setup.UseGroups_CheckBox);
    Click(rig_->form->Racers_Button);
    QVERIFY(page_->Groups_ComboBox->isVisible());
    QVERIFY(page_->Car_Group_Label->isVisible());

    TypeRacers({"A/Ann/1/red", "B/Ben/2/Green", "C/Cy/3/"});
    ClickRow(grid_, 1);
    QCOMPARE(page_->Groups_ComboBox->currentText(), QStringLiteral("Red"));
    ClickRow(grid_, 2);
    QCOMPARE(page_->Groups_ComboBox->currentIndex(), -1);
    QCOMPARE(grid_->Cell(4, 2), QStringLiteral("Green"));  // selecting changes nothing
    ChooseItem(page_->Groups_ComboBox, QStringLiteral("Blue"));
    QCOMPARE(grid_->Cell(4, 2), QStringLiteral("Blue"));
    QCOMPARE(grid_->Cell(4, 1), QStringLiteral("red"));
    // A choice made without the popup (accessibility, scripts) counts too.
    page_->Groups_ComboBox->setCurrentIndex(0);
    QCOMPARE(grid_->Cell(4, 2), QStringLiteral("Red"));
    ClickRow(grid_, 3);
    QCOMPARE(grid_->Cell(4, 3), QString());
    QCOMPARE(grid_->Cell(4, 2), QStringLiteral("Red"));
  }

  void racerListSavedAndLoadedBack() {
    Open();
    TypeRacers({"Bolt/Ann/1/Red", "Comet/Ben/22/", "Dart/Cy/3/"});
    rig_->prompter.QueueSaveFile(Path("teams.txt"));
    Click(page_->Save_Racer_List_Button);
    QFile saved(Path("teams.txt.vrl"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(),
             QByteArray("RACER:1\r\nRACERNAME:Ann\r\nCARNAME:Bolt\r\nCARNUMBER:1\r\n\r\n"
                        "RACER:2\r\nRACERNAME:Ben\r\nCARNAME:Comet\r\nCARNUMBER:22\r\n\r\n"
                        "RACER:3\r\nRACERNAME:Cy\r\nCARNAME:Dart\r\nCARNUMBER:3\r\n\r\n"));
    QCOMPARE(rig_->prompter.Texts(Kind::SaveFile),
             QStringList{QStringLiteral("Velmora Racer List|*.vrl|CSV spreadsheet|*.csv")});

    // A longer field first: nothing of it may show up after the load.
    TypeRacers({"X/Xa/9/", "Y/Ya/8/", "Z/Za/7/", "W/Wa/6/"});
    rig_->prompter.QueueOpenFile(Path("teams.txt.vrl"));
    Click(page_->Load_Racer_List_Button);
    QCOMPARE(rig_->prompter.Texts(Kind::OpenFile),
             QStringList{QStringLiteral("Velmora Racer List|*.vrl|CSV spreadsheet|*.csv")});
    QCOMPARE(Rows().size(), 3);
    QCOMPARE(Rows()[1], QStringLiteral("Comet/Ben/22/"));
    QCOMPARE(Rows()[2], QStringLiteral("Dart/Cy/3/"));
    QCOMPARE(grid_->Cell(1, 1), QStringLiteral("Bolt"));
    QCOMPARE(grid_->Cell(0, 1), QStringLiteral("Racer 1"));
    // The prepared row holds no names of the longer field, and the number
    // "Add racer" gives the next racer.
    QCOMPARE(RowTexts(grid_, 4), (QStringList{"Racer 4", "", "", "4", ""}));
    Click(page_->Add_Racer_Button);
    QCOMPARE(Rows()[3], QStringLiteral("//4/"));
    QCOMPARE(rig_->race.RacerCount, 0);  // the race is not touched
  }

  // A long list is shown in one pass over the table; the table must then
  // show every row the grid holds, with the prepared row hidden below.
  void aLongListReachesTheTableWhole() {
    QFile out(Path("long.vrl"));
    QVERIFY(out.open(QIODevice::WriteOnly));
    for (int i = 1; i <= 500; ++i) {
      out.write(QStringLiteral("RACER:%1\r\nRACERNAME:R%1\r\n%2\r\nCARNUMBER:%1\r\n\r\n")
                    .arg(i)
                    .arg(i % 7 == 0 ? QString() : QStringLiteral("CARNAME:C%1").arg(i))
                    .toLatin1());
    }
    out.close();
    Open();
    TypeRacers({"X/Xa/9/", "Y/Ya/8/", "Z/Za/7/"});
    rig_->prompter.QueueOpenFile(Path("long.vrl"));
    Click(page_->Load_Racer_List_Button);
    QCOMPARE(grid_->RowCount(), 501);
    QCOMPARE(grid_->rowCount(), 501);  // 500 racers and the prepared row
    for (int row = 1; row <= 501; ++row) {
      for (int column = 0; column < 5; ++column)
        QCOMPARE(grid_->item(row - 1, column)->text(), grid_->Cell(column, row));
      QCOMPARE(grid_->isRowHidden(row - 1), row == 501);
    }
    QCOMPARE(Rows()[6], QStringLiteral("/R7/7/"));  // no car name line: the cell as prepared
    QCOMPARE(RowTexts(grid_, 501), (QStringList{"Racer 501", "", "", "501", ""}));
    QCOMPARE(grid_->currentRow(), grid_->Row() - 1);
    Click(page_->Add_Racer_Button);
    QCOMPARE(grid_->rowCount(), 502);
    QVERIFY(!grid_->isRowHidden(500));
    QCOMPARE(grid_->item(500, 0)->text(), QStringLiteral("Racer 501"));
  }

  // A racer list is written over an existing file only after Yes; the
  // question names the file written (".vrl" appended).
  void anExistingRacerListIsReplacedOnlyAfterYes() {
    Open();
    TypeRacers({"Bolt/Ann/1/"});
    const QString file = Path("club.vrl");
    {
      QFile old(file);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("RACER:1\r\nRACERNAME:Kept\r\nCARNAME:Kept\r\nCARNUMBER:7\r\n\r\n");
    }
    const QByteArray before = [&] {
      QFile f(file);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    rig_->prompter.QueueSaveFile(Path("club"));
    rig_->prompter.QueueAnswer(false);
    Click(page_->Save_Racer_List_Button);  // No, then the dialog again: Cancel
    QCOMPARE(
        rig_->prompter.Texts(Kind::Question),
        QStringList{QStringLiteral("The file \"%1\" already exists.\nDo you want to replace it?")
                        .arg(file)});
    QCOMPARE(rig_->prompter.Texts(Kind::SaveFile).size(), 2);
    QFile kept(file);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), before);
    kept.close();

    rig_->prompter.QueueSaveFile(file);
    rig_->prompter.QueueAnswer(true);
    Click(page_->Save_Racer_List_Button);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QVERIFY(kept.readAll().startsWith("RACER:1\r\nRACERNAME:Ann\r\n"));
  }

  void cancelledDialogsChangeNothing() {
    Open();
    TypeRacers({"Bolt/Ann/1/"});
    const QStringList files = QDir(folder_.path()).entryList(QDir::Files);
    Click(page_->Save_Racer_List_Button);
    Click(page_->Load_Racer_List_Button);
    QCOMPARE(Rows(), (Racers{"Bolt/Ann/1/"}));
    QCOMPARE(QDir(folder_.path()).entryList(QDir::Files), files);
    QVERIFY(rig_->prompter.Texts(Kind::Error).isEmpty());
  }

  void unreadableRacerListLeavesTheRows_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing") << "missing.vrl" << QByteArray();
    QTest::newRow("ends inside a racer")
        << "cut.vrl"
        << QByteArray(
               "RACER:1\r\nRACERNAME:Ann\r\nCARNAME:Bolt\r\nCARNUMBER:1\r\n\r\n"
               "RACER:2\r\nRACERNAME:Ben\r\n");
    QTest::newRow("line outside the blocks")
        << "stray.vrl"
        << QByteArray("RACER:1\r\nRACERNAME:Ann\r\nCARNAME:Bolt\r\nCARNUMBER:1\r\n\r\nBen\r\n");
    QTest::newRow("doubled line ends")
        << "doubled.vrl"
        << QByteArray("RACER:1\r\r\nRACERNAME:Ann\r\r\nCARNAME:Bolt\r\r\nCARNUMBER:1\r\r\n");
  }
  void unreadableRacerListLeavesTheRows() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    if (!content.isEmpty()) {
      QFile out(Path(file));
      QVERIFY(out.open(QIODevice::WriteOnly));
      out.write(content);
    }
    Open();
    TypeRacers({"A/Ann/1/", "B/Ben/2/"});
    rig_->prompter.QueueOpenFile(Path(file));
    Click(page_->Load_Racer_List_Button);
    const QStringList errors = rig_->prompter.Texts(Kind::Error);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains(file), qPrintable(errors[0]));
    QCOMPARE(Rows(), (Racers{"A/Ann/1/", "B/Ben/2/"}));
    QCOMPARE(RowTexts(grid_, 3), (QStringList{"Racer 3", "", "", "3", ""}));
  }
};

QTEST_MAIN(RacersPageTest)
#include "racers_page_test.moc"
