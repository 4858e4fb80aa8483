// Spreadsheets on the racers page: Load Racer List reads CSV into the grid
// and the group rows, Save Racer List writes it, and a sheet that cannot be
// read changes nothing and says where and why.
#include <QFile>
#include <QTemporaryDir>

#include "markup_texts.h"
#include "race_creation.h"
#include "radio_group.h"
#include "wizard_rig.h"

using namespace velmora;
using namespace velmora::testing;
using Kind = ScriptedPrompter::Kind;

namespace {

// Racers as "car/racer/number/group" texts.
using Racers = QStringList;

}  // namespace

// Open builds a fresh rig on the racers page for each slot, and cleanup drops it. folder_ lives as
// long as the test object, so files written in one slot stay until it is destroyed.
class RacersCsvTest : public QObject {
  Q_OBJECT

 private:
  // The page and grid pointers below point into this rig's form and are valid only until cleanup.
  std::unique_ptr<WizardRig> rig_;
  TRacers_Frm* page_ = nullptr;
  TRace_Setup_Frm* setup_ = nullptr;
  TStringGrid* grid_ = nullptr;
  QTemporaryDir folder_;

  void Open() {
    rig_ = std::make_unique<WizardRig>();
    rig_->OpenForNewRace();
    Click(rig_->form->Racers_Button);
    page_ = rig_->form->Racers_Frm1;
    setup_ = rig_->form->Race_Setup_Frm1;
    grid_ = page_->Racer_StringGrid;
  }

  // Writes the bytes to a file of this name in the temporary folder, replacing one of the same
  // name, and returns its path. It stops the test run if the file cannot be opened.
  QString Write(const QString& name, const QByteArray& bytes) {
    QFile file(folder_.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
      qFatal("cannot write %s", qPrintable(file.fileName()));
    file.write(bytes);
    return file.fileName();
  }

  // Queues the path as the open dialog's answer before clicking, so Load Racer List reads that
  // file.
  void Load(const QString& path) {
    rig_->prompter.QueueOpenFile(path);
    Click(page_->Load_Racer_List_Button);
  }

  // Types the racers in as a person does.
  void TypeRacers(const Racers& racers) {
    for (int i = 0; i < racers.size(); ++i) {
      if (i > 0)
        Click(page_->Add_Racer_Button);
      // QStringList::value gives an empty string for a missing field, so "A/Ann/1/" types an empty
      // group.
      const QStringList fields = racers[i].split(QLatin1Char('/'));
      TypeInto(page_->Car_Name_Edit, fields.value(0));
      TypeInto(page_->Racer_Name_Edit, fields.value(1));
      TypeInto(page_->Car_Number_Edit, fields.value(2));
      // The group goes straight into the current row's grid cell, without touching the race setup
      // page's group names.
      grid_->SetCell(kRacerGroup, grid_->Row(), fields.value(3));
    }
  }

  // Reads columns 1 to 4 of each row from row 1 on, joined as "car/racer/number/group". Column 0
  // holds the "Racer n" label.
  Racers Rows() const {
    Racers rows;
    for (int row = 1; row < grid_->RowCount(); ++row) {
      rows << QStringList{grid_->Cell(1, row), grid_->Cell(2, row), grid_->Cell(3, row),
                          grid_->Cell(4, row)}
                  .join(QLatin1Char('/'));
    }
    return rows;
  }

  QStringList GroupChoice() const {
    QStringList items;
    for (int i = 0; i < page_->Groups_ComboBox->count(); ++i)
      items << page_->Groups_ComboBox->itemText(i);
    return items;
  }

 private slots:
  void cleanup() { rig_.reset(); }

  void sheetsFillTheGrid_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("groups");
    // Den maps to the group and First plus Last Name to the racer, so Ben with no last name stays
    // "Ben". The quoted field keeps its semicolon. "wolves" keeps its spelling in the row but adds
    // no group beside "Wolves".
    QTest::newRow("header in another order, semicolons")
        << QByteArray(
               "Den;Car #;First Name;Last Name;Car\r\nWolves;7;Ann;Lee;Bolt\r\n"
               "Bears;12;Ben;;Comet\r\nwolves;3;Cy;Ray;\"Dash; the second\"\r\n")
        << QStringList{"Bolt/Ann Lee/7/Wolves", "Comet/Ben/12/Bears",
                       "Dash; the second/Cy Ray/3/wolves"}
        << QStringList{"Wolves", "Bears"};
    // The byte order mark is dropped. Without a header the three tab-separated columns are taken
    // as car, racer and number.
    QTest::newRow("no header, tabs, byte order mark")
        << QByteArray(
               "\xEF\xBB\xBF"
               "Bolt\tAnn\t7\r\nComet\tBen\t8\r\n")
        << QStringList{"Bolt/Ann/7/", "Comet/Ben/8/"} << QStringList{};
    // The bytes are not UTF-8 and are read as Latin-1. With no number column, the racers are
    // numbered 1 and 2 by row.
    QTest::newRow("Latin-1, no car numbers")
        << QByteArray(
               "Racer Name,Car Name\nJos\xe9,Fl\xe8"
               "che\nZo\xeb,Comet\n")
        << QStringList{QStringLiteral("Flèche/José/1/"), QStringLiteral("Comet/Zoë/2/")}
        << QStringList{};
    // The line break inside the quoted field turns into a space, giving "Bolt Red".
    QTest::newRow("one racer, quoted line break")
        << QByteArray("car name,racer name,car number,group\n\"Bolt\nRed\",Ann,1,Tigers\n")
        << QStringList{"Bolt Red/Ann/1/Tigers"} << QStringList{"Tigers"};
  }
  void sheetsFillTheGrid() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, groups);
    Open();
    // Rows of an earlier field, groups included, are replaced whole.
    TypeRacers({"X/Xa/91/Old", "Y/Ya/92/Old", "Z/Za/93/Old", "W/Wa/94/Old"});
    Load(Write(QStringLiteral("roster.csv"), bytes));
    QCOMPARE(rig_->prompter.Texts(Kind::Error), QStringList());
    QCOMPARE(Rows(), rows);
    // Labels as "Add racer" gives them, and the prepared next row.
    const int n = static_cast<int>(rows.size());
    for (int row = 1; row <= n; ++row)
      QCOMPARE(grid_->Cell(0, row), QStringLiteral("Racer %1").arg(row));
    QCOMPARE(RowTexts(grid_, n + 1), (QStringList{QStringLiteral("Racer %1").arg(n + 1), "", "",
                                                  QString::number(n + 1), ""}));
    // Without groups the setup page keeps one empty group row and Use groups stays off.
    if (groups.isEmpty()) {
      QCOMPARE(setup_->GroupNames(), QStringList{QString()});
      QVERIFY(!setup_->UseGroups_CheckBox->isChecked());
      QVERIFY(page_->Groups_ComboBox->isHidden());
    } else {
      QCOMPARE(setup_->GroupNames(), groups);
      QVERIFY(setup_->UseGroups_CheckBox->isChecked());
      QCOMPARE(GroupChoice(), groups);
      QVERIFY(!page_->Groups_ComboBox->isHidden());
    }
  }

  // Groups the rows already have stay where they are; new ones follow them,
  // and a row's group is chosen from them as usual.
  void groupsJoinTheRowsAlreadyThere() {
    Open();
    Click(rig_->form->Race_Setup_Button);
    ClickRow(setup_->Groups_StringGrid, 0);
    TypeInto(setup_->GroupName_Edit, QStringLiteral("Bears"));
    Click(setup_->UseGroups_CheckBox);
    Click(rig_->form->Racers_Button);
    Load(Write(QStringLiteral("dens.csv"),
               "Car,Racer,Group\nBolt,Ann,Wolves\nComet,Ben,BEARS\nDash,Cy,Lions\n"));
    // The existing "Bears" stays first and "BEARS" joins it. Wolves and Lions follow in the order
    // the sheet gives them.
    QCOMPARE(setup_->GroupNames(), (QStringList{"Bears", "Wolves", "Lions"}));
    QVERIFY(setup_->UseGroups_CheckBox->isChecked());
    QCOMPARE(GroupChoice(), (QStringList{"Bears", "Wolves", "Lions"}));
    // The name box shows the selected row, so typing goes on from it.
    QCOMPARE(setup_->GroupName_Edit->text(),
             setup_->Groups_StringGrid->Cell(0, setup_->Groups_StringGrid->Row()));
    // Grid row 2 is Comet, whose sheet group "BEARS" matched the existing "Bears".
    ClickRow(grid_, 2);
    QCOMPARE(page_->Groups_ComboBox->currentText(), QStringLiteral("Bears"));

    // Finish builds the group rounds from the sheet's dens.
    Click(rig_->form->Race_Setup_Button);
    Click(setup_->GroupsMethod_GroupBox->Item(2));
    Click(rig_->form->Track_Setup_Button);
    ChooseItem(rig_->form->Track_Setup_Frm1->Lanes_ComboBox, 0);
    Click(rig_->form->Schedule_Button);
    Click(Find<QPushButton>(rig_->form->CurrentPage(), "Finish_Button"));
    // One round is built per group, in the setup page's group order. Comet, Cars.Items[1], is in
    // group 0, which is Bears.
    QCOMPARE(rig_->race.RoundCount, 3);
    QCOMPARE(rig_->race.Rounds[0].Name, std::string("Bears"));
    QCOMPARE(rig_->race.Rounds[1].Name, std::string("Wolves"));
    QCOMPARE(rig_->race.Rounds[2].Name, std::string("Lions"));
    QCOMPARE(rig_->race.Cars.Items[1].Group, 0);
  }

  void unreadableSheetsChangeNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");
    QTest::newRow("stray quote") << "quote.csv" << QByteArray("Car,Racer\nBolt,Ann\nCo\"met,Ben\n")
                                 << "line 3: a quote mark";
    QTest::newRow("quote never closed")
        << "open.csv" << QByteArray("Car,Racer\nBolt,Ann\n\"Comet,Ben\nDash,Cy\n")
        << "line 3: a quoted field that starts here is never closed";
    QTest::newRow("too many fields")
        << "wide.txt" << QByteArray("Bolt,Ann,1,Red,extra\n") << "line 1: 5 fields";
    QTest::newRow("header only") << "head.csv" << QByteArray("Car Name,Racer Name\n")
                                 << "line 2: no racer follows the header row";
    // A group text holding "LANE" is refused. Only the line number is checked in the message.
    QTest::newRow("group holding LANE")
        << "lane.csv" << QByteArray("Car,Racer,Den\nBolt,Ann,LANES\n") << "line 2:";
    // The explicit length of 6 keeps the embedded zero bytes, which would otherwise end the
    // literal.
    QTest::newRow("UTF-16") << "wide.csv"
                            << QByteArray(
                                   "\xFF\xFE"
                                   "B\0o\0",
                                   6)
                            << "line 1: the file is UTF-16";
    // Empty bytes mean no file is written, so the load meets a missing path. The message only has
    // to name the file.
    QTest::newRow("missing") << "missing.csv" << QByteArray() << "missing.csv";
  }
  void unreadableSheetsChangeNothing() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    Open();
    TypeRacers({"A/Ann/1/", "B/Ben/2/"});
    const QString path = bytes.isEmpty() ? folder_.filePath(name) : Write(name, bytes);
    Load(path);
    const QStringList errors = rig_->prompter.Texts(Kind::Error);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains(path), qPrintable(errors[0]));
    QVERIFY2(errors[0].contains(why), qPrintable(errors[0]));
    QCOMPARE(Rows(), (Racers{"A/Ann/1/", "B/Ben/2/"}));
    // The prepared next row keeps its label and number 3, so nothing on the page changed.
    QCOMPARE(RowTexts(grid_, 3), (QStringList{"Racer 3", "", "", "3", ""}));
    QCOMPARE(setup_->GroupNames(), QStringList{QString()});
    QVERIFY(!setup_->UseGroups_CheckBox->isChecked());
  }

  // A FIFO is refused at once, whatever its name, and names shaped like
  // markup land in the grid as the text they are.
  void fifoAndMarkup() {
    MarkupTexts markup;
    Open();
    TypeRacers({"A/Ann/1/"});
    for (const QString& fifo : {markup.Fifo()}) {
      // The watch covers the load, so a read that never returns is caught instead of hanging the
      // run.
      const HangWatch watch("loading a FIFO as a roster");
      Load(fifo);
    }
    QCOMPARE(rig_->prompter.Texts(Kind::Error).size(), 1);
    QVERIFY(rig_->prompter.Texts(Kind::Error)[0].contains(QStringLiteral("not a regular file")));
    QCOMPARE(Rows(), (Racers{"A/Ann/1/"}));

    QByteArray sheet("Car,Racer,Den\n");
    for (const QString& name : markup.Names())
      sheet += "\"" + name.toUtf8() + "\",\"" + name.toUtf8() + "\",Wolves\n";
    const HangWatch watch("showing markup names from a sheet");
    Load(Write(QStringLiteral("markup.csv"), sheet));
    QCOMPARE(grid_->Cell(1, 1), markup.Names()[0]);
    QCOMPARE(grid_->Cell(2, 2), markup.Names()[1]);
    rig_->form->grab();
  }

  void savedAsCsvByItsName() {
    Open();
    // The second car name starts with '=', "Ben, Jr." holds a comma and "Cy "C"" holds quotes. All
    // three need special handling when written.
    TypeRacers({"Bolt/Ann/1/Red", "=SUM(A1)/Ben, Jr./22/", "Dart/Cy \"C\"/3/Blue"});
    const QString path = folder_.filePath(QStringLiteral("club.csv"));
    rig_->prompter.QueueSaveFile(path);
    Click(page_->Save_Racer_List_Button);
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Expects a UTF-8 byte order mark, CRLF line ends and a header row. The formula is written
    // with a leading apostrophe, comma fields are quoted, and inner quotes are doubled.
    QCOMPARE(saved.readAll(), QByteArray("\xEF\xBB\xBF"
                                         "Car Name,Racer Name,Car Number,Group\r\n"
                                         "Bolt,Ann,1,Red\r\n"
                                         "'=SUM(A1),\"Ben, Jr.\",22,\r\n"
                                         "Dart,\"Cy \"\"C\"\"\",3,Blue\r\n"));
    // A .csv name is written as CSV under that name, with no ".vrl" added.
    QVERIFY(!QFile::exists(path + QStringLiteral(".vrl")));

    // Loaded back, the same rows; the formula guard comes off again.
    TypeRacers({"X/Xa/9/"});
    Load(path);
    QCOMPARE(Rows(), (Racers{"Bolt/Ann/1/Red", "=SUM(A1)/Ben, Jr./22/", "Dart/Cy \"C\"/3/Blue"}));
    QCOMPARE(setup_->GroupNames(), (QStringList{"Red", "Blue"}));

    // Saving over it asks first; No brings the dialog back, Cancel ends.
    rig_->prompter.ClearRequests();
    rig_->prompter.QueueSaveFile(path);
    Click(page_->Save_Racer_List_Button);
    QCOMPARE(rig_->prompter.Texts(Kind::Question).size(), 1);
    QVERIFY(rig_->prompter.Texts(Kind::Question)[0].contains(path));
    // Two save dialogs: the first, and the one No reopens. The second has nothing queued and ends
    // the save.
    QCOMPARE(rig_->prompter.Texts(Kind::SaveFile).size(), 2);
  }

  // Other names keep writing racer lists, which load back as before.
  void otherNamesStayRacerLists() {
    Open();
    TypeRacers({"Bolt/Ann/1/", "Comet/Ben/2/"});
    rig_->prompter.QueueSaveFile(folder_.filePath(QStringLiteral("teams.txt")));
    Click(page_->Save_Racer_List_Button);
    // A name other than .csv is saved as a racer list with ".vrl" appended, giving
    // "teams.txt.vrl".
    const QString written = folder_.filePath(QStringLiteral("teams.txt.vrl"));
    QVERIFY(QFile::exists(written));
    // Under a name that says nothing, the content tells it is a list.
    const QString renamed = folder_.filePath(QStringLiteral("teams"));
    // With the extension gone, the load must tell from the file's content that it is a racer list.
    QVERIFY(QFile::rename(written, renamed));
    TypeRacers({"X/Xa/9/"});
    Load(renamed);
    QCOMPARE(rig_->prompter.Texts(Kind::Error), QStringList());
    QCOMPARE(Rows(), (Racers{"Bolt/Ann/1/", "Comet/Ben/2/"}));
  }
};

QTEST_MAIN(RacersCsvTest)
#include "racers_csv_test.moc"
