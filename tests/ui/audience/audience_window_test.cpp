// The audience window painted offscreen at projector, full HD and 4K sizes:
// every text box inside the window, apart from the others, fitting its
// text, and really painted; the sizes scale with the window; long lists
// page; scenes switch by hand and by themselves; the screen is remembered.
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "audience_form.h"
#include "qr_code_widget.h"
#include "race_builder.h"
#include "race_module.h"
#include "race_snapshot.h"

namespace velmora {
namespace {

using testing::Seconds;

// An eight-lane race of 30 cars in three groups: round 1 raced, a finals
// round raced, the heat on show timed.
std::shared_ptr<const RaceSnapshot> BigRace(bool longNames = true) {
  std::vector<TIntArray> heats;
  for (int h = 0; h < 8; ++h) {
    TIntArray lanes;
    for (int l = 0; l < 8; ++l)
      lanes.push_back(1 + (h * 8 + l) % 30);
    heats.push_back(lanes);
  }
  RaceState race = testing::MakeRace(30, 8, heats);
  race.RaceName = "Pack 7 Pinewood Derby 2025";
  race.VehicleType = "Car";
  race.GroupNames = {"Tigers", "Wolves", "Bears"};
  const char* laneNames[] = {"Red",   "Blue",  "Green",  "Yellow",
                             "White", "Black", "Orange", "Purple"};
  const int32_t colors[] = {0x0000FF, 0xFF0000, 0x00FF00, 0x00FFFF,
                            0xFFFFFF, 0x000000, 0x0080FF, 0x800080};
  race.Lanes.clear();
  for (int l = 0; l < 8; ++l)
    race.Lanes.push_back({laneNames[l], colors[l]});
  for (int i = 0; i < 30; ++i) {
    TCar& car = race.Cars.Items[static_cast<size_t>(i)];
    car.Group = i % 3;
    if (longNames && i % 5 == 0)
      car.CarName = "The Unbelievably Fast Lightning Rocket Number " + std::to_string(i + 1);
    car.RacerName =
        i == 3 ? "<b>Bold</b> & Co" : "Alexandra Montgomery-Smythe " + std::to_string(i);
  }
  for (int h = 0; h < 8; ++h) {
    THeat& heat = race.Rounds[0].Heats[static_cast<size_t>(h)];
    heat.Times.clear();
    for (int l = 0; l < 8; ++l)
      heat.Times.push_back(Seconds(3.0 + 0.011 * ((h * 5 + l * 3) % 17)));
    heat.Raced = true;
    race.CurrentHeat = h + 1;
    AssignPlaces(race, h);
  }
  THeats finals;
  finals.Name = "Finals";
  THeat final;
  final.LaneCars = {1, 2, 3, 0, 0, 0, 0, 0};
  final.Times = {Seconds(2.9), Seconds(2.8), Seconds(3.0), {}, {}, {}, {}, {}};
  final.Places = {2, 1, 3, 4, 5, 6, 7, 8};
  final.Raced = true;
  finals.Heats = {final, THeat{}};
  race.Rounds.push_back(finals);
  race.RoundCount = 2;
  race.CurrentRound = 1;
  race.CurrentHeat = 8;
  ComputeStandings(race);
  return std::make_shared<const RaceSnapshot>(MakeRaceSnapshot(race, {}, 1));
}

QImage Paint(Audience_Form& form, QSize size) {
  form.resize(size);
  QImage image(size, QImage::Format_RGB32);
  image.fill(QColor(1, 2, 3));
  form.render(&image);
  return image;
}

int CountNear(const QImage& image, const QRect& area, const QColor& color) {
  const QRect bounded = area.intersected(image.rect());
  int count = 0;
  for (int y = bounded.top(); y <= bounded.bottom(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = bounded.left(); x <= bounded.right(); ++x) {
      const QRgb p = line[x];
      if (std::abs(qRed(p) - color.red()) < 24 && std::abs(qGreen(p) - color.green()) < 24 &&
          std::abs(qBlue(p) - color.blue()) < 24)
        ++count;
    }
  }
  return count;
}

}  // namespace

class AudienceWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QSettings().clear();
  }

  void textBoxes_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("scene");
    const QSize sizes[] = {{1024, 768}, {1920, 1080}, {3840, 2160}};
    const char* names[] = {"now", "standings", "results", "podium"};
    for (const QSize& size : sizes) {
      for (int scene = 0; scene < 4; ++scene) {
        const QByteArray row = QByteArray::number(size.width()) + " " + names[scene];
        QTest::newRow(row.constData()) << size << scene;
      }
    }
  }

  // Every text sits in its own box inside the window, fits it, and shows.
  void textBoxes() {
    QFETCH(QSize, size);
    QFETCH(int, scene);
    Audience_Form form;
    form.SetSnapshot(BigRace());
    form.SetScene(static_cast<AudienceScene>(scene));
    const QImage image = Paint(form, size);
    // Pictures for the guide: VELMORA_AUDIENCE_SHOTS=folder.
    const QString shots = qEnvironmentVariable("VELMORA_AUDIENCE_SHOTS");
    if (!shots.isEmpty())
      image.save(shots + "/" + QTest::currentDataTag() + ".png");
    const audience::SceneLayout& layout = form.Layout();
    QVERIFY(layout.Texts.size() >= 5);
    const QRect window(QPoint(0, 0), size);
    for (size_t i = 0; i < layout.Texts.size(); ++i) {
      const audience::TextBox& box = layout.Texts[i];
      const QString what =
          box.Text + " at " + QString::number(box.Rect.x()) + "," + QString::number(box.Rect.y());
      QVERIFY2(window.contains(box.Rect), qPrintable(what));
      QVERIFY2(box.PixelSize <= box.Rect.height(), qPrintable(what));
      const QFontMetrics metrics(audience::AudienceFont(box.PixelSize));
      QVERIFY2(metrics.horizontalAdvance(box.Text) <= box.Rect.width(), qPrintable(what));
      for (size_t j = i + 1; j < layout.Texts.size(); ++j)
        QVERIFY2(!box.Rect.intersects(layout.Texts[j].Rect),
                 qPrintable(what + " overlaps " + layout.Texts[j].Text));
      // The glyphs are there: pixels of the text's colour inside its box.
      const QRect inked = metrics.boundingRect(box.Rect, static_cast<int>(box.Align), box.Text);
      QVERIFY2(CountNear(image, inked.intersected(box.Rect), box.Color) >= box.PixelSize / 2,
               qPrintable(what));
    }
  }

  // Text sized to the window: the heat on show is as large a share of the
  // screen at every size, and at least a 32nd of its height (about 9 cm on
  // a 3 m projection, read from 15 m).
  void nowRacingScalesWithTheWindow() {
    Audience_Form form;
    form.SetSnapshot(BigRace(false));
    double share = 0;
    for (const QSize& size : {QSize(1024, 768), QSize(1920, 1080), QSize(3840, 2160)}) {
      form.resize(size);
      int largest = 0;
      for (const audience::TextBox& box : form.Layout().Texts) {
        if (box.Role == audience::kLaneRow)
          largest = std::max(largest, box.PixelSize);
      }
      QVERIFY(largest * 32 >= size.height());
      const double now = static_cast<double>(largest) / size.height();
      if (share > 0)
        QVERIFY2(std::abs(now - share) / share < 0.1, qPrintable(QString::number(now)));
      share = now;
    }
    // The times and places of the heat on show, the cars on deck.
    QStringList texts;
    for (const audience::TextBox& box : form.Layout().Texts)
      texts << box.Text;
    QVERIFY(texts.contains("1st"));
    QVERIFY(texts.contains("8th"));
    QVERIFY(texts.contains("Round 1, heat 8 of 8"));
    QVERIFY(texts.contains("On deck: Round 2 (Finals), heat 1 of 1"));
    QVERIFY(texts.contains("<b>Bold</b> & Co"));  // plain text, never markup
  }

  // The window shows each change at once, not the frame painted before it.
  void repaintsShowEveryChange() {
    Audience_Form form;
    form.SetSnapshot(BigRace());
    form.SetScene(AudienceScene::Standings);
    const QImage first = Paint(form, QSize(1024, 768));
    form.NextPage();
    const QImage second = Paint(form, QSize(1024, 768));
    QVERIFY(first != second);
    auto renamed = std::make_shared<RaceSnapshot>(*BigRace());
    renamed->RaceName = "Another race";
    form.SetSnapshot(renamed);
    QVERIFY(Paint(form, QSize(1024, 768)) != second);
    QCOMPARE(Paint(form, QSize(1024, 768)), Paint(form, QSize(1024, 768)));
  }

  void longListsPage() {
    Audience_Form form;
    form.resize(1024, 768);
    form.SetSnapshot(BigRace());
    form.SetScene(AudienceScene::Standings);
    const int pages = form.PageCount();
    QVERIFY(pages > 1);  // 30 overall, 3 groups of 10
    const auto firstRow = [&form] {
      for (const audience::TextBox& box : form.Layout().Texts) {
        if (box.Role == audience::kTableRow)
          return box.Text;
      }
      return QString();
    };
    QCOMPARE(firstRow(), QString("1st"));
    form.NextPage();
    QCOMPARE(form.Page(), 1);
    QVERIFY(firstRow() != "1st");
    for (int i = 1; i < pages; ++i)
      form.NextPage();
    QCOMPARE(form.Page(), 0);
    // A scene change starts from its first page; what fits does not page.
    form.NextPage();
    form.SetScene(AudienceScene::NowRacing);
    QCOMPARE(form.Page(), 0);
    QCOMPARE(form.PageCount(), 1);
  }

  void scenesByHandAndByThemselves() {
    Audience_Form form;
    QCOMPARE(form.objectName(), QString("Audience_Form"));
    QVERIFY(form.isWindow());
    QSignalSpy spy(&form, &Audience_Form::SceneChanged);
    form.SetScene(AudienceScene::RoundResults);
    form.SetScene(AudienceScene::RoundResults);
    QCOMPARE(spy.count(), 1);

    // Automatic: a new heat on show brings "now racing" back.
    auto snapshot = BigRace();
    form.SetSnapshot(snapshot);
    auto moved = std::make_shared<RaceSnapshot>(*snapshot);
    moved->OnShow = {1, 7};
    form.SetSnapshot(moved);
    QCOMPARE(form.Scene(), AudienceScene::RoundResults);  // off by default
    form.SetAutoScene(true);
    form.SetSnapshot(snapshot);
    QCOMPARE(form.Scene(), AudienceScene::NowRacing);
    QCOMPARE(spy.count(), 2);
  }

  void screenIsRemembered() {
    Audience_Form form;
    QVERIFY(!form.ShowOnScreen(99));
    QVERIFY(form.ShowOnScreen(0));
    QVERIFY(form.isFullScreen());
    QCOMPARE(QSettings().value(Audience_Form::kScreenKey).toString(),
             QGuiApplication::screens().first()->name());
    QCOMPARE(Audience_Form::RememberedScreenIndex(), 0);
    QSettings().setValue(Audience_Form::kScreenKey, "a projector no longer there");
    QCOMPARE(Audience_Form::RememberedScreenIndex(),
             static_cast<int>(QGuiApplication::screens().size()) - 1);
    form.close();
  }

  void noRaceYet() {
    Audience_Form form;
    for (int scene = 0; scene < 4; ++scene) {
      form.SetScene(static_cast<AudienceScene>(scene));
      const QImage image = Paint(form, QSize(1024, 768));
      QCOMPARE(form.Layout().Texts.front().Text, QString("No race yet"));
      QVERIFY(!image.isNull());
    }
  }

  void qrCodeOfTheAddress() {
    const QrMatrix matrix = EncodeQr("http://192.168.1.20:8080/");
    QVERIFY(matrix.Size >= 21);
    QCOMPARE((matrix.Size - 17) % 4, 0);  // a QR version's size
    // The three finder patterns: dark ring, light ring, dark centre.
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(matrix.Size - 7, 0), QPoint(0, matrix.Size - 7)}) {
      QVERIFY(matrix.At(corner.x(), corner.y()));
      QVERIFY(!matrix.At(corner.x() + 1, corner.y() + 1));
      QVERIFY(matrix.At(corner.x() + 3, corner.y() + 3));
    }
    QCOMPARE(EncodeQr("").Size, 0);

    QrCodeWidget widget;
    widget.resize(250, 250);
    widget.SetText("http://192.168.1.20:8080/");
    QImage image(widget.size(), QImage::Format_RGB32);
    widget.render(&image);
    const int scale = 250 / (widget.Matrix().Size + 2 * QrCodeWidget::kQuietZone);
    const int offset = (250 - (widget.Matrix().Size + 8) * scale) / 2 + 4 * scale;
    QCOMPARE(image.pixelColor(offset - 1, offset - 1), QColor(Qt::white));  // quiet zone
    QCOMPARE(image.pixelColor(offset, offset), QColor(Qt::black));          // finder
    QCOMPARE(image.pixelColor(offset + 3 * scale / 2, offset + 3 * scale / 2), QColor(Qt::white));
  }
};

}  // namespace velmora

QTEST_MAIN(velmora::AudienceWindowTest)
#include "audience_window_test.moc"
