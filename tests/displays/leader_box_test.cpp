// The leader box painted offscreen: frame, heading, the three-entry rule, the
// ten-row limit and scores only where there is one.
#include <QtTest>

#include "display_image.h"
#include "display_paint.h"
#include "leader_box.h"

using velmora::Currency;
using velmora::TLeader;
using velmora::TLeaderBox;
using velmora::TLeaders;
using namespace velmora::displays;
using namespace velmora::testing;

namespace {

// Builds count entries named "Car 1", "Car 2", … with raw scores 30000, 31000, … rising by 1000,
// and the index as the third field. For example, count 3 gives Car 1/30000, Car 2/31000 and Car
// 3/32000. The rows test recomputes the same names and scores, so changing this formula means
// changing it there too.
TLeaders MakeLeaders(int count) {
  TLeaders leaders;
  for (int i = 0; i < count; ++i) {
    leaders.Items.push_back(
        TLeader{"Car " + std::to_string(i + 1), Currency::FromRaw(30000 + 1000 * i), i});
  }
  return leaders;
}

// A blank box-sized canvas in the box's background blue, so expected text is drawn on the same
// ground the box paints on.
QImage Blue() {
  QImage image(TLeaderBox::kWidth, TLeaderBox::kHeight, QImage::Format_RGB32);
  image.fill(kBlue);
  return image;
}

// Draws only the given text on a fresh blue canvas and measures where its ink of that color lands.
// Comparing this with the ink found in the rendered box checks the text's position and its content
// without comparing whole images.
QRect ExpectedInk(int x, int y, const QString& text, int points, const QColor& color) {
  return InkBounds(WithText(Blue(), x, y, text, points, color), Blue().rect(), color);
}

}  // namespace

class LeaderBoxTest : public QObject {
  Q_OBJECT

 private slots:
  // Single pixels sampled through the nested frame. From the outside in: a black outline at 0,0
  // and 224,279, a silver band, a black outline around the inner area (10,10 to 214,269), and blue
  // from 11,11 to 213,268.
  void frame_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QColor>("color");
    QTest::newRow("outline top left") << 0 << 0 << kBlack;
    QTest::newRow("outline bottom right") << 224 << 279 << kBlack;
    QTest::newRow("silver") << 5 << 5 << kSilver;
    QTest::newRow("silver bottom right") << 223 << 278 << kSilver;
    QTest::newRow("silver right of blue") << 215 << 100 << kSilver;
    QTest::newRow("silver below blue") << 100 << 270 << kSilver;
    QTest::newRow("blue outline") << 10 << 10 << kBlack;
    QTest::newRow("blue outline bottom right") << 214 << 269 << kBlack;
    QTest::newRow("blue") << 11 << 11 << kBlue;
    QTest::newRow("blue bottom right") << 213 << 268 << kBlue;
  }
  // A default box with no leaders is rendered for each row, so only the frame and heading can
  // colour these pixels.
  void frame() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QColor, color);
    TLeaderBox box;
    QCOMPARE(At(Render(box), x, y), color);
  }

  // Includes an empty caption, for which both sides of the comparison come from measuring an empty
  // drawing.
  void heading_data() {
    QTest::addColumn<QString>("scoreType");
    QTest::newRow("average time") << "Avg Time";
    QTest::newRow("points") << "Avg Pts";
    QTest::newRow("best time") << "Best Time";
    QTest::newRow("none") << "";
  }
  // The white heading ink is searched in two strips: x 11 to 135 for "Leaders" and x 137 to 213
  // for the caption. Each must match the same text drawn at 11 points, at 20,20 and at 140,20
  // respectively.
  void heading() {
    QFETCH(QString, scoreType);
    TLeaderBox box;
    box.SetScoreType(scoreType.toStdString());
    const QImage image = Render(box);
    QCOMPARE(InkBounds(image, QRect(11, 11, 125, 30), kWhite),
             ExpectedInk(20, 20, "Leaders", 11, kWhite));
    QCOMPARE(InkBounds(image, QRect(137, 11, 77, 30), kWhite),
             ExpectedInk(140, 20, scoreType, 11, kWhite));
  }

  // Rows appear from three entries on, at most ten of them, 20 pixels apart.
  void rows_data() {
    // Zero, one or two entries give no rows. Twelve are cut to ten.
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("rows");
    QTest::newRow("empty") << 0 << 0;
    QTest::newRow("one") << 1 << 0;
    QTest::newRow("two") << 2 << 0;
    QTest::newRow("three") << 3 << 3;
    QTest::newRow("ten") << 10 << 10;
    QTest::newRow("twelve") << 12 << 10;
  }
  void rows() {
    QFETCH(int, entries);
    QFETCH(int, rows);
    TLeaderBox box;
    box.SetScoreType("Avg Time");
    box.SetLeaders(MakeLeaders(entries));
    const QImage image = Render(box);
    for (int i = 0; i < rows; ++i) {
      // Row i is drawn at y = 52 + 20 * i and probed from 4 pixels above. For example, row 2 is
      // drawn at y 92 and probed in the band from 88 to 107.
      const int y = 52 + 20 * i;
      const QRect row(11, y - 4, 203, 20);
      // The name is checked in the band from x 11 (125 wide), and the score in the band from x 137
      // (77 wide).
      QCOMPARE(InkBounds(image, QRect(11, y - 4, 125, 20), kYellow),
               ExpectedInk(23, y, QStringLiteral("Car %1").arg(i + 1), 10, kYellow));
      const QString score =
          QString::fromStdString(CurrencyToText(Currency::FromRaw(30000 + 1000 * i)));
      QCOMPARE(InkBounds(image, QRect(137, y - 4, 77, 20), kYellow),
               ExpectedInk(140, y, score, 10, kYellow));
      QVERIFY(row.contains(InkBounds(image, row, kYellow)));
    }
    // Nothing yellow below the last row.
    const int below = 52 + 20 * rows - 4;
    // The probe starts where the next row would begin and runs down to the blue area's last line,
    // 268. With ten rows, below = 248 and the height is 21. With zero rows it starts at 48 and
    // covers the whole list area.
    QCOMPARE(CountColor(image, QRect(11, below, 203, 269 - below), kYellow), 0);
  }

  // A long car name ends in an ellipsis before the score column instead of
  // running under the score; a name that fits is drawn whole.
  void longNamesEndBeforeTheScore_data() {
    // The cases cover a name that fits, names near and past the width limit, one word with no
    // break point, and HTML-like text that must be painted literally.
    QTest::addColumn<QString>("name");
    QTest::newRow("short") << "Car 1";
    QTest::newRow("twenty characters") << "Thunderbolt Express";
    QTest::newRow("twenty-five characters") << "Lightning McQueen Special";
    QTest::newRow("one long word") << "Supercalifragilisticexpialidocious";
    QTest::newRow("markup") << "<font size=7 color=red>BIG</font>";
  }
  void longNamesEndBeforeTheScore() {
    QFETCH(QString, name);
    TLeaderBox box;
    TLeaders leaders = MakeLeaders(3);
    leaders.Items[0].Name = name.toStdString();
    box.SetLeaders(leaders);
    const QImage image = Render(box);
    // The expected text is elided the same way the box elides it: 10-point display font, cut at
    // the right, within kNameWidth.
    const QString shown =
        QFontMetrics(DisplayFont(10)).elidedText(name, Qt::ElideRight, TLeaderBox::kNameWidth);
    // Elision must happen exactly when the full name is wider than kNameWidth. When it does
    // happen, the text ends in the ellipsis character U+2026.
    QCOMPARE(shown == name, TextWidth(name, 10) <= TLeaderBox::kNameWidth);
    if (shown != name)
      QVERIFY(shown.endsWith(QChar(0x2026)));
    // The name area runs from x 11 to 2 pixels short of the score column, and starts at y 48, the
    // first row's top.
    const QRect nameArea(11, 48, TLeaderBox::kScoreLeft - 11 - 2, 20);
    QCOMPARE(InkBounds(image, nameArea, kYellow), ExpectedInk(23, 52, shown, 10, kYellow));
    // The score column holds the score's ink alone, and never red.
    const QString score = QString::fromStdString(CurrencyToText(Currency::FromRaw(30000)));
    // This band starts 2 pixels left of kScoreLeft. Name ink reaching into the score column would
    // widen the bounds and fail the comparison.
    QCOMPARE(InkBounds(image, QRect(TLeaderBox::kScoreLeft - 2, 48, 76, 20), kYellow),
             ExpectedInk(TLeaderBox::kScoreLeft, 52, score, 10, kYellow));
    // A red pixel anywhere would mean the markup row's color=red was obeyed instead of drawn as
    // text.
    QCOMPARE(CountColor(image, image.rect(), kRed), 0);
  }

  // A score of zero or below hides the score, while the smallest positive raw value, 1, still
  // shows it.
  void zeroScoreShowsTheNameOnly_data() {
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<bool>("shown");
    QTest::newRow("zero") << qint64(0) << false;
    QTest::newRow("negative") << qint64(-10000) << false;
    QTest::newRow("smallest") << qint64(1) << true;
  }
  void zeroScoreShowsTheNameOnly() {
    QFETCH(qint64, raw);
    QFETCH(bool, shown);
    TLeaderBox box;
    TLeaders leaders = MakeLeaders(3);
    // The second entry is drawn at y 72, so its bands start at y 68. The name must show there
    // whatever the score.
    leaders.Items[1].Score = Currency::FromRaw(raw);
    box.SetLeaders(leaders);
    const QImage image = Render(box);
    QVERIFY(CountColor(image, QRect(11, 68, 125, 20), kYellow) > 0);
    QCOMPARE(CountColor(image, QRect(137, 68, 77, 20), kYellow) > 0, shown);
  }

  // Starts from four leaders. Growing pads the list with empty-named entries, shrinking truncates
  // it, and a negative count clamps to zero.
  void leaderCountResizesTheList_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("size");
    QTest::newRow("grow") << 7 << 7;
    QTest::newRow("shrink") << 2 << 2;
    QTest::newRow("negative") << -4 << 0;
  }
  void leaderCountResizesTheList() {
    QFETCH(int, count);
    QFETCH(int, size);
    TLeaderBox box;
    box.SetLeaders(MakeLeaders(4));
    box.SetLeaderCount(count);
    QCOMPARE(box.LeaderCount(), size);
    QCOMPARE(box.Leaders().Items.size(), static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) {
      const TLeader& leader = box.Leaders().Items[static_cast<size_t>(i)];
      // Entries beyond the original four must come back with an empty name.
      QCOMPARE(leader.Name, i < 4 ? "Car " + std::to_string(i + 1) : std::string());
    }
  }

  // Painting follows the list itself, whatever the stored count says.
  void paintingUsesTheListNotTheCount() {
    TLeaderBox box;
    // The count is set before the list. It still reads back as 12 after a three-entry list is
    // loaded.
    box.SetLeaderCount(12);
    box.SetLeaders(MakeLeaders(3));
    QCOMPARE(box.LeaderCount(), 12);
    const QImage image = Render(box);
    QVERIFY(CountColor(image, QRect(11, 88, 125, 20), kYellow) > 0);
    // Row 3 sits at y 92, with its band at 88. Everything from 108 down to 267 must stay free of
    // yellow, so no row is painted for the stored count.
    QCOMPARE(CountColor(image, QRect(11, 108, 203, 160), kYellow), 0);
  }

  void sizeIsFixed() {
    TLeaderBox box;
    box.resize(400, 400);
    // Resizing to 400 by 400 leaves the box at 225 by 280, the size the frame test's bottom-right
    // pixels 224,279 assume.
    QCOMPARE(box.size(), QSize(225, 280));
  }
};

QTEST_MAIN(LeaderBoxTest)
#include "leader_box_test.moc"
