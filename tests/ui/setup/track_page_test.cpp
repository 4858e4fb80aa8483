// The track setup page: lane rows, the lane name and colour boxes, the
// colour picture and the serial port list.
#include <QFrame>
#include <QScrollArea>
#include <QTemporaryDir>

#include "color_picture_button.h"
#include "serial_ports.h"
#include "wizard_rig.h"

using namespace velmora;
using namespace velmora::testing;

// Each slot opens a fresh rig for a new race and keeps the track page and its lane grid. The lane
// grid's row 0 is the title row, so lane n is grid row n and table row n - 1.
class TrackPageTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<WizardRig> rig_;
  TTrack_Setup_Frm* page_ = nullptr;
  TStringGrid* grid_ = nullptr;

  // The ports default to none, so the port list stays empty unless a slot passes some.
  void Open(std::vector<std::string> ports = {}) {
    rig_ = std::make_unique<WizardRig>(std::move(ports));
    rig_->OpenForNewRace();
    page_ = rig_->form->Track_Setup_Frm1;
    grid_ = page_->Lanes_StringGrid;
  }

 private slots:
  void cleanup() { rig_.reset(); }

  void lanesListSetsRowsAndKeepsTexts() {
    Open();
    // SetCell and Cell take the column first and the row second. Column 0 holds the lane name and
    // column 1 the colour as six hex digits.
    grid_->SetCell(0, 1, QStringLiteral("Red lane"));
    grid_->SetCell(1, 2, QStringLiteral("0000FF"));
    // Five lanes give RowCount 6, the title row plus 5 lanes, while the table shows 5 rows.
    ChooseItem(page_->Lanes_ComboBox, QStringLiteral("5"));
    QCOMPARE(grid_->RowCount(), 6);
    QCOMPARE(grid_->rowCount(), 5);  // the title row is the header
    // Going down to two lanes keeps rows 1 and 2, so the texts typed there survive.
    ChooseItem(page_->Lanes_ComboBox, QStringLiteral("2"));
    QCOMPARE(grid_->RowCount(), 3);
    QCOMPARE(grid_->Cell(0, 1), QStringLiteral("Red lane"));
    QCOMPARE(grid_->Cell(1, 2), QStringLiteral("0000FF"));
    ChooseItem(page_->Lanes_ComboBox, QStringLiteral("8"));
    QCOMPARE(grid_->RowCount(), 9);
  }

  void rowClickFillsNameAndColourBoxes() {
    Open();
    grid_->SetCell(0, 2, QStringLiteral("Blue lane"));
    grid_->SetCell(1, 2, QStringLiteral("0000FF"));
    // The box's usual background is kept, so the test can later check that a row with no colour
    // brings it back.
    const QColor normal = page_->Lane_Color_Edit->palette().color(QPalette::Base);
    ClickRow(grid_, 2);
    QCOMPARE(grid_->Row(), 2);
    QCOMPARE(page_->Lane_Name_Edit->text(), QStringLiteral("Blue lane"));
    QCOMPARE(page_->Lane_Color_Edit->text(), QStringLiteral("0000FF"));
    // The box's background takes the lane's colour: 0000FF gives blue (0, 0, 255).
    QCOMPARE(page_->Lane_Color_Edit->palette().color(QPalette::Base), QColor(0, 0, 255));
    ClickRow(grid_, 1);
    QCOMPARE(page_->Lane_Name_Edit->text(), QString());
    QCOMPARE(page_->Lane_Color_Edit->text(), QString());
    QCOMPARE(page_->Lane_Color_Edit->palette().color(QPalette::Base), normal);
    // The arrow keys select as a click does.
    grid_->setFocus();
    QTest::keyClick(grid_, Qt::Key_Down);
    QCOMPARE(grid_->Row(), 2);
    QCOMPARE(page_->Lane_Name_Edit->text(), QStringLiteral("Blue lane"));
  }

  void typingRenamesTheSelectedLaneLetterByLetter() {
    Open();
    grid_->SetCell(0, 1, QStringLiteral("First"));
    ClickRow(grid_, 2);
    // The click gives the box the focus, so the key clicks below reach it.
    QTest::mouseClick(page_->Lane_Name_Edit, Qt::LeftButton);
    QString typed;
    for (QChar letter : QStringLiteral("Green")) {
      QTest::keyClick(page_->Lane_Name_Edit, letter.toLatin1());
      typed += letter;
      // The cell is checked after every letter, so it must follow the box one key at a time and
      // not only when editing ends.
      QCOMPARE(grid_->Cell(0, 2), typed);
    }
    // Table row 1 is grid row 2, and the table item follows the grid cell as well.
    QCOMPARE(grid_->item(1, 0)->text(), QStringLiteral("Green"));
    QCOMPARE(grid_->Cell(0, 1), QStringLiteral("First"));
  }

  void colourDialogConfirmedOrCancelled() {
    Open();
    ClickRow(grid_, 3);
    // The prompter hands back this colour as the dialog's answer. It is written as upper-case hex,
    // and (0x12, 0x34, 0x56) becomes 123456.
    rig_->prompter.QueueColor(QColor(255, 0, 0));
    Click(page_->Choose_Color_Button);
    QCOMPARE(grid_->Cell(1, 3), QStringLiteral("FF0000"));
    QCOMPARE(page_->Lane_Color_Edit->text(), QStringLiteral("FF0000"));
    QCOMPARE(page_->Lane_Color_Edit->palette().color(QPalette::Base), QColor(255, 0, 0));
    rig_->prompter.QueueColor(QColor(0x12, 0x34, 0x56));
    Click(page_->Choose_Color_Button);
    QCOMPARE(grid_->Cell(1, 3), QStringLiteral("123456"));

    // An empty answer acts as a cancelled dialog: the cell and the box keep 123456, and all three
    // dialogs are still counted.
    rig_->prompter.QueueColor(std::nullopt);
    Click(page_->Choose_Color_Button);
    QCOMPARE(grid_->Cell(1, 3), QStringLiteral("123456"));
    QCOMPARE(page_->Lane_Color_Edit->text(), QStringLiteral("123456"));
    QCOMPARE(rig_->prompter.Texts(ScriptedPrompter::Kind::Color).size(), 3);
  }

  void colourPictureLooksPressed() {
    Open();
    TColorPictureButton* picture = page_->Choose_Color_Button;
    const QPoint rest = picture->pos();
    int clicks = 0;
    connect(picture, &TColorPictureButton::clicked, [&clicks] { ++clicks; });
    // A release over the picture opens the colour dialog, so a cancel is queued for it.
    rig_->prompter.QueueColor(std::nullopt);
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(10, 10));
    // While the button is held, the picture sits 3 pixels right and 3 down, which makes it look
    // pressed.
    QCOMPARE(picture->pos(), rest + QPoint(3, 3));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(picture->pos(), rest);
    QCOMPARE(clicks, 1);
    // Released away from the picture: no click, and it is back in place.
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(60, 60));
    QCOMPARE(picture->pos(), rest);
    QCOMPARE(clicks, 1);
  }

  void portListEntriesAtTheirPlaces() {
    Open({"COM1", "COM3"});
    // Ports are listed only after Refresh, not when the page opens.
    QVERIFY(page_->PortButtons().isEmpty());
    Click(page_->Refresh_Ports_Button);
    Click(page_->Refresh_Ports_Button);  // twice: each port once
    QWidget* list = page_->ComPort_ScrollBox->widget();
    const QList<QRadioButton*> buttons = list->findChildren<QRadioButton*>();
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(page_->PortButtons().size(), 2);
    // Each port sits on its own framed strip, so there is one strip per button.
    const QList<QFrame*> strips = list->findChildren<QFrame*>();
    QCOMPARE(strips.size(), 2);
    QCOMPARE(page_->PortButtons()[0]->text(), QStringLiteral("COM1"));
    QCOMPARE(page_->PortButtons()[1]->text(), QStringLiteral("COM3"));
    // Entries are 23 pixels apart: buttons at y 4 and 27, strips at y 2 and 25. Each button sits 4
    // pixels right of and 2 below its strip's corner.
    QCOMPARE(page_->PortButtons()[0]->pos(), QPoint(8, 4));
    QCOMPARE(page_->PortButtons()[1]->pos(), QPoint(8, 27));
    QCOMPARE(strips[0]->geometry(), QRect(4, 2, 170, 20));
    QCOMPARE(strips[1]->geometry(), QRect(4, 25, 170, 20));
    for (QRadioButton* button : page_->PortButtons()) {
      QVERIFY(!button->isChecked());
      QVERIFY(button->isVisible());
      // Buttons are painted pale yellow (FFFF80) right up to the edge.
      QCOMPARE(button->grab().toImage().pixelColor(1, 1), QColor(0xFF, 0xFF, 0x80));
    }
    // The strip has a black border at (0,0) and the same pale yellow inside it.
    QCOMPARE(strips[0]->grab().toImage().pixelColor(0, 0), QColor(0, 0, 0));
    QCOMPARE(strips[0]->grab().toImage().pixelColor(2, 10), QColor(0xFF, 0xFF, 0x80));

    // CheckedPort returns the text of the checked button, and checking another button unchecks the
    // first.
    Click(page_->PortButtons()[1]);
    QCOMPARE(page_->CheckedPort(), std::optional<std::string>("COM3"));
    Click(page_->PortButtons()[0]);
    QVERIFY(!page_->PortButtons()[1]->isChecked());
    QCOMPARE(page_->CheckedPort(), std::optional<std::string>("COM1"));
    // Refreshing rebuilds the buttons with none checked, so the chosen port is lost.
    Click(page_->Refresh_Ports_Button);
    QCOMPARE(page_->CheckedPort(), std::nullopt);
  }

  void noPortsLeavesTheListEmpty() {
    Open({});
    Click(page_->Refresh_Ports_Button);
    QVERIFY(page_->PortButtons().isEmpty());
    QCOMPARE(page_->CheckedPort(), std::nullopt);
  }

  // The real port source lists the device paths of VELMORA_EXTRA_PORTS.
  void extraPortsAreListed() {
    // An ordinary empty file stands in for the device, since only its path has to be listed.
    QTemporaryDir folder;
    const QString device = folder.filePath(QStringLiteral("ttyTimer"));
    QFile file(device);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("VELMORA_EXTRA_PORTS", QFile::encodeName(device));
    Open();
    // The rig's fixed list is replaced by AvailableTimerPorts, so the ports come from the
    // environment variable set above.
    page_->SetPortSource(AvailableTimerPorts);
    Click(page_->Refresh_Ports_Button);
    // The variable is cleared straight after the refresh, so later code sees no extra port.
    qputenv("VELMORA_EXTRA_PORTS", "");
    QStringList captions;
    for (QRadioButton* button : page_->PortButtons())
      captions << button->text();
    QVERIFY2(captions.contains(device), qPrintable(captions.join(',')));
  }
};

QTEST_MAIN(TrackPageTest)
#include "track_page_test.moc"
