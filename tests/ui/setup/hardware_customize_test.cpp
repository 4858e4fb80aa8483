// The additional hardware page's Test buttons on a recording parallel port,
// and the customize page's logo.
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>

#include "wizard_rig.h"

using namespace velmora;
using namespace velmora::testing;
using Kind = ScriptedPrompter::Kind;

namespace {

// One port write together with how long it stood, in milliseconds, as worked out by Pulses.
struct Pulse {
  uint16_t address;
  uint8_t value;
  uint32_t lasted;  // until the next write or the end of the test
};

}  // namespace

// Drives the hardware page's Test buttons against the recording port and fake clock, and the
// customize page's logo browse. Each Open replaces the rig, so race fields set by a test only
// affect that test.
class HardwareCustomizeTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<WizardRig> rig_;
  TAdditionalHardware_Frm* hardware_ = nullptr;
  TCustomize_Frm* customize_ = nullptr;
  QTemporaryDir folder_;

  // Builds a fresh rig on every call, unlike the finish test's Open, and shows the hardware page.
  void Open() {
    rig_ = std::make_unique<WizardRig>();
    rig_->OpenForNewRace();
    hardware_ = rig_->form->AdditionalHardware_Frm1;
    customize_ = rig_->form->Customize_Frm1;
    Click(rig_->form->AdditionalHardware_Button);
  }

  // The bytes written, each with the milliseconds until the next write
  // (the last one until the clock's last reading).
  std::vector<Pulse> Pulses() const {
    std::vector<Pulse> pulses;
    const auto& writes = rig_->port.writes;
    for (size_t i = 0; i < writes.size(); ++i) {
      // Writes at 10 and 261 give the first pulse 261 - 10 - 1 = 250. The last pulse ends at the
      // clock's current reading.
      const uint32_t end = i + 1 < writes.size() ? writes[i + 1].at : rig_->clock.Now();
      // The wait reads the clock once to start and leaves one reading late.
      pulses.push_back({writes[i].address, writes[i].value, end - writes[i].at - 1});
    }
    return pulses;
  }

  // A 40×30 picture filled with red 200, saved in the given format. The preview checks look for
  // that red.
  QString Picture(const char* name, const char* format) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    const QString path = folder_.filePath(QLatin1String(name));
    if (!image.save(path, format))
      qFatal("cannot write %s", name);
    return path;
  }

 private slots:
  void cleanup() { rig_.reset(); }

  // LPT2 and 0.25 seconds give five writes to address 632, each lasting 250 ms.
  void lightTreeTestOnLpt2() {
    Open();
    ChooseItem(hardware_->Port_Combo, QStringLiteral("LPT2"));
    ChooseItem(hardware_->TimeCombo, QStringLiteral("0.25"));
    QVERIFY(!hardware_->Use_LightTree_CheckBox->isChecked());  // not read by the test
    Click(hardware_->LightTreeTest_Button);
    const std::vector<Pulse> pulses = Pulses();
    QCOMPARE(pulses.size(), size_t{5});
    const uint8_t bits[] = {0x02, 0x04, 0x08, 0x10, 0x20};  // pins 3..7; red (8) not driven
    for (size_t i = 0; i < pulses.size(); ++i) {
      QCOMPARE(pulses[i].address, uint16_t{632});
      QCOMPARE(pulses[i].value, bits[i]);
      QCOMPARE(pulses[i].lasted, uint32_t{250});
    }
    // The test stores the port, pins and duration in the race but leaves the light tree disabled.
    QCOMPARE(rig_->race.ParallelPort, 632);
    QCOMPARE(rig_->race.LightTreePins, (std::array<int32_t, 6>{3, 4, 5, 6, 7, 8}));
    QCOMPARE(rig_->race.LightTreeDuration, 250);
    QVERIFY(!rig_->race.LightTreeEnabled);
  }

  void lightTreeTestFiresAnEnabledSolenoidAfterIt() {
    Open();
    rig_->race.SolenoidEnabled = true;
    rig_->race.SolenoidPin = 9;
    rig_->race.SolenoidDuration = 500;
    // Choosing "Pin 2" for the first pin makes the first write 0x01. The 750 ms it lasts comes
    // from the time combo left unchanged.
    ChooseItem(hardware_->PinCombos[0], QStringLiteral("Pin 2"));
    ChooseItem(hardware_->Port_Combo, QStringLiteral("LPT3"));
    Click(hardware_->LightTreeTest_Button);
    const std::vector<Pulse> pulses = Pulses();
    QCOMPARE(pulses.size(), size_t{6});
    QCOMPARE(pulses[0].value, uint8_t{0x01});
    QCOMPARE(pulses[0].lasted, uint32_t{750});
    // The solenoid write follows on LPT3's address 956, using the race's pin 9 (0x80) and its 500
    // ms.
    QCOMPARE(pulses[5].address, uint16_t{956});
    QCOMPARE(pulses[5].value, uint8_t{0x80});
    QCOMPARE(pulses[5].lasted, uint32_t{500});
    QVERIFY(rig_->race.SolenoidEnabled);  // the light tree test leaves it
  }

  void solenoidTestWithPinNineForOneSeventyFive() {
    Open();
    // Pin 9 and 1.75 seconds give one write of 0x80 to 888 lasting 1750 ms.
    ChooseItem(hardware_->Solenoid_ComboBox, QStringLiteral("Pin 9"));
    ChooseItem(hardware_->Duration_ComboBox, QStringLiteral("1.75"));
    rig_->race.LightTreeEnabled = true;  // the solenoid test lights no tree
    Click(hardware_->SolenoidTest_Button);
    const std::vector<Pulse> pulses = Pulses();
    QCOMPARE(pulses.size(), size_t{1});
    QCOMPARE(pulses[0].address, uint16_t{888});
    QCOMPARE(pulses[0].value, uint8_t{0x80});
    QCOMPARE(pulses[0].lasted, uint32_t{1750});
    QCOMPARE(rig_->race.SolenoidPin, 9);
    QCOMPARE(rig_->race.SolenoidDuration, 1750);
    // The solenoid test stores its pin and duration but leaves SolenoidEnabled false.
    QVERIFY(!rig_->race.SolenoidEnabled);
  }

  void parallelTimerGroupIsNeverShown() {
    Open();
    QVERIFY(hardware_->isVisible());
    QVERIFY(!hardware_->FinishLine_GroupBox->isVisible());
    QVERIFY(hardware_->LightTree_GroupBox->isVisible());
    QVERIFY(hardware_->Solenoid_GroupBox->isVisible());
  }

  void logoPicturesArePreviewed_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("format");
    QTest::newRow("PNG") << "logo.png"
                         << "PNG";
    QTest::newRow("JPEG") << "logo.jpg"
                          << "JPG";
    QTest::newRow("bitmap") << "logo.bmp"
                            << "BMP";
  }
  void logoPicturesArePreviewed() {
    QFETCH(QString, name);
    QFETCH(QString, format);
    const QString path = Picture(qPrintable(name), qPrintable(format));
    Open();
    Click(rig_->form->Customize_Button);
    rig_->prompter.QueuePicture(path);
    Click(customize_->Logo_Browse_Button);
    QCOMPARE(customize_->Logo_Path_Edit->text(), path);
    const QImage shown = customize_->Logo_Preview_Image->grab().toImage();
    // The preview grabs as 143×121 whatever the 40×30 source. Red near two opposite corners shows
    // the picture fills it.
    QCOMPARE(shown.size(), QSize(143, 121));
    // Stretched over the whole preview.
    QVERIFY(qAbs(shown.pixelColor(2, 2).red() - 200) < 12);
    QVERIFY(qAbs(shown.pixelColor(140, 118).red() - 200) < 12);
    QVERIFY(rig_->prompter.Texts(Kind::Error).isEmpty());
  }

  // A file that is not a picture is reported as an error naming it, and the earlier good logo
  // remains.
  void notAPictureLeavesPreviewAndPath() {
    const QString good = Picture("good.png", "PNG");
    const QString bad = folder_.filePath(QStringLiteral("notes.png"));
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture\r\n");
    file.close();
    Open();
    rig_->prompter.QueuePicture(good);
    Click(customize_->Logo_Browse_Button);
    const QImage before = customize_->Logo_Preview_Image->pixmap().toImage();
    rig_->prompter.QueuePicture(bad);
    Click(customize_->Logo_Browse_Button);
    const QStringList errors = rig_->prompter.Texts(Kind::Error);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains(QStringLiteral("notes.png")), qPrintable(errors[0]));
    QCOMPARE(customize_->Logo_Path_Edit->text(), good);
    QCOMPARE(customize_->Logo_Preview_Image->pixmap().toImage(), before);
    // Cancelled: nothing changes either.
    Click(customize_->Logo_Browse_Button);
    QCOMPARE(customize_->Logo_Path_Edit->text(), good);
  }
};

QTEST_MAIN(HardwareCustomizeTest)
#include "hardware_customize_test.moc"
