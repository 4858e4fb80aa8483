// The audience window's cached text against Qt's own drawText: the same
// place in the box for every alignment, the same ink, fallback fonts and
// scaled screens included; and the caches stay bounded.
#include <QPainter>
#include <QtTest>

#include "audience_layout.h"
#include "text_painter.h"

namespace velmora::audience {
namespace {

// Yellow has full red, so on a black canvas InkOf can read the ink from the red channel alone.
const QColor kInk(255, 255, 0);

// The bounding box and the amount of the text's ink, in device pixels.
struct Ink {
  QRect Box;
  qint64 Amount = 0;
  qint64 Edge = 0;  // pixels partly inked: as many as Qt's for text as sharp
};

// Every pixel with some red counts: its red level adds to Amount, a level under 255 adds one to
// Edge, and the box grows to cover it; a full pixel adds 255 and no edge, one at 128 adds 128 and
// one edge.
Ink InkOf(const QImage& image) {
  Ink ink;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int level = qRed(line[x]);
      if (level == 0)
        continue;
      ink.Amount += level;
      if (level < 255)
        ++ink.Edge;
      // Uniting with an empty rectangle gives the other one, so the first inked pixel starts the
      // box.
      ink.Box = ink.Box.united(QRect(x, y, 1, 1));
    }
  }
  return ink;
}

// The image holds size times ratio device pixels and carries the ratio, so painting in logical
// coordinates lands scaled as on a high-density screen; 1400 by 320 at 1.5 gives 2100 by 480.
QImage Canvas(QSize size, qreal ratio) {
  QImage image(size * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::black);
  return image;
}

}  // namespace

class TextPainterTest : public QObject {
  Q_OBJECT

 private slots:
  // Rows cover each alignment, text that looks like markup, accented and Cyrillic letters, a small
  // size and two device pixel ratios.
  void placesTextAsDrawTextDoes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("align");
    QTest::addColumn<qreal>("ratio");
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    QTest::newRow("car name, left") << "Lightning McQueen" << 120 << left << 1.0;
    QTest::newRow("time, right") << "3.125" << 170 << right << 1.0;
    QTest::newRow("place, centred") << "1st" << 200 << int(Qt::AlignCenter) << 1.0;
    QTest::newRow("section, bottom")
        << "Round 1, heat 8 of 8" << 60 << int(Qt::AlignLeft | Qt::AlignBottom) << 1.0;
    QTest::newRow("markup is text") << "<b>Bold</b> & Co" << 90 << left << 1.0;
    QTest::newRow("accents") << "Zo\u00eb \u00c5ngstr\u00f6m" << 100 << left << 1.0;
    QTest::newRow("cyrillic") << "\u0418\u0432\u0430\u043d \u041f\u0435\u0442\u0440\u043e\u0432"
                              << 100 << right << 1.0;
    QTest::newRow("small") << "On deck: no more heats" << 14 << left << 1.0;
    QTest::newRow("scaled screen") << "Comet 2.901" << 80 << left << 2.0;
    QTest::newRow("scaled screen, centred") << "2nd" << 64 << int(Qt::AlignCenter) << 1.5;
  }
  void placesTextAsDrawTextDoes() {
    QFETCH(QString, text);
    QFETCH(int, pixelSize);
    QFETCH(int, align);
    QFETCH(qreal, ratio);
    const QSize size(1400, 320);
    const QRect box(40, 30, 1300, 260);
    QImage expected = Canvas(size, ratio);
    {
      QPainter painter(&expected);
      painter.setFont(AudienceFont(pixelSize));
      painter.setPen(kInk);
      painter.drawText(box, align | Qt::TextSingleLine, text);
    }
    QImage drawn = Canvas(size, ratio);
    TextPainter cached;
    // The first pass makes the glyph images and the second draws from them; the fill clears the
    // first pass so only the cached draw is measured.
    for (int twice = 0; twice < 2; ++twice) {  // made, then from the cache
      drawn.fill(Qt::black);
      QPainter painter(&drawn);
      cached.Draw(painter, box, text, pixelSize, kInk, Qt::Alignment(align));
    }
    const Ink want = InkOf(expected);
    const Ink got = InkOf(drawn);
    QVERIFY(want.Amount > 0);
    // Tolerance in device pixels is a 40th of the scaled size, never under 2: 200 at ratio 1 gives
    // 5, 64 at ratio 1.5 gives 96/40, so 2.
    const int slack = std::max(2, static_cast<int>(pixelSize * ratio / 40));
    const QString boxes = QString("want %1,%2 %3x%4, got %5,%6 %7x%8")
                              .arg(want.Box.x())
                              .arg(want.Box.y())
                              .arg(want.Box.width())
                              .arg(want.Box.height())
                              .arg(got.Box.x())
                              .arg(got.Box.y())
                              .arg(got.Box.width())
                              .arg(got.Box.height());
    QVERIFY2(std::abs(want.Box.left() - got.Box.left()) <= slack, qPrintable(boxes));
    QVERIFY2(std::abs(want.Box.right() - got.Box.right()) <= slack, qPrintable(boxes));
    QVERIFY2(std::abs(want.Box.top() - got.Box.top()) <= slack, qPrintable(boxes));
    QVERIFY2(std::abs(want.Box.bottom() - got.Box.bottom()) <= slack, qPrintable(boxes));
    // Total ink must agree within 7% and partly inked pixels within about a third either way, so
    // glyphs drawn heavier, lighter or blurrier fail even when the box matches.
    const double ratioOfInk = static_cast<double>(got.Amount) / static_cast<double>(want.Amount);
    QVERIFY2(ratioOfInk > 0.93 && ratioOfInk < 1.07, qPrintable(QString::number(ratioOfInk)));
    const double ratioOfEdge = static_cast<double>(got.Edge) / static_cast<double>(want.Edge);
    QVERIFY2(ratioOfEdge > 0.75 && ratioOfEdge < 1.33, qPrintable(QString::number(ratioOfEdge)));
  }

  // A glyph is drawn once per size and colour, whatever the text it is in;
  // beyond the bound the caches start again instead of growing.
  void cachesAreSharedAndBounded() {
    QImage image = Canvas(QSize(800, 200), 1.0);
    QPainter painter(&image);
    TextPainter text;
    // The five characters of this text are all different, so five glyph images are made.
    text.Draw(painter, QRect(0, 0, 800, 200), "3.125", 150, kInk, Qt::AlignLeft);
    const qsizetype glyphs = text.GlyphImages();
    QCOMPARE(glyphs, 5);
    // The same five characters in another order reuse every image.
    text.Draw(painter, QRect(0, 0, 800, 200), "5.321", 150, kInk, Qt::AlignLeft);
    QCOMPARE(text.GlyphImages(), glyphs);
    // A new colour makes a fresh image for each glyph, doubling the count.
    text.Draw(painter, QRect(0, 0, 800, 200), "5.321", 150, Qt::white, Qt::AlignLeft);
    QCOMPARE(text.GlyphImages(), 2 * glyphs);
    // Ten digits at a new size on each pass add images until the bytes held pass the bound.
    for (int size = 100; text.ImageBytes() <= TextPainter::kMaxImageBytes; size += 3)
      text.Draw(painter, QRect(0, 0, 800, 200), "0123456789", size, kInk, Qt::AlignLeft);
    // The draw after passing the bound starts from an empty cache, leaving only this one glyph.
    text.Draw(painter, QRect(0, 0, 800, 200), "1", 150, kInk, Qt::AlignLeft);
    QCOMPARE(text.GlyphImages(), 1);
  }
};

}  // namespace velmora::audience

QTEST_MAIN(velmora::audience::TextPainterTest)
#include "text_painter_test.moc"
