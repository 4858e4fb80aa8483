// The page document: pages begun, added and replaced; text placed by its
// top-left corner and pictures stretched into their rectangle at any scale;
// printing a range of pages.
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "page_document.h"
#include "page_printing.h"

namespace velmora {
namespace {

// The bounding box of the pixels darker than mid grey.
QRect DarkArea(const QImage& image) {
  // Each dark pixel's 1×1 rectangle is joined into area, giving its bounding box; an image with no
  // dark pixel returns an empty rectangle.
  QRect area;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < 128)
        area |= QRect(x, y, 1, 1);
    }
  }
  return area;
}

// Returns -1 when pdfinfo is missing or reports no page count, so a comparison with the expected
// count fails.
int PdfPageCount(const QString& pdf) {
  QProcess run;
  run.start(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")), {pdf});
  run.waitForFinished(60000);
  const QString info = QString::fromUtf8(run.readAllStandardOutput());
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("Pages: +(\\d+)")).match(info);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

class PageDocumentTest : public QObject {
  Q_OBJECT

 private slots:
  void BeginDiscardsEveryPage() {
    TPageDocument document;
    QCOMPARE(document.PageCount(), 0);
    // Begin opens a document with one empty page and discards earlier pages; NewPage adds one and
    // End keeps them all.
    document.Begin();
    QCOMPARE(document.PageCount(), 1);
    document.TextOut(0, 0, QStringLiteral("one"));
    document.NewPage();
    document.TextOut(0, 0, QStringLiteral("two"));
    document.End();
    QCOMPARE(document.PageCount(), 2);
    QCOMPARE(document.PageAt(1).Texts(), QStringList{QStringLiteral("two")});

    // A second Begin leaves one empty page and resets the font to Arial 8 pt, even though no font
    // was changed before.
    document.Begin();
    QCOMPARE(document.PageCount(), 1);
    QVERIFY(document.PageAt(0).operations.empty());
    // A fresh document starts in the page font.
    QCOMPARE(document.Font().Family, QStringLiteral("Arial"));
    QCOMPARE(document.Font().Points, 8.0);
  }

  void TextStartsAtItsPointAtEveryScale_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("tenth of a millimetre") << 2970;
    QTest::newRow("preview") << 288;
    QTest::newRow("sheet at 300 dpi") << 3508;
  }

  void TextStartsAtItsPointAtEveryScale() {
    QFETCH(int, width);
    TPageDocument document;
    document.Begin();
    document.Font().Points = 30;
    document.Font().Bold = true;
    document.TextOut(7000, 6600, QStringLiteral("Event"));
    // The height follows the page's proportions, so the same document point lands at the same
    // relative place at each width.
    const QSize size(width, width * kPageHeight / kPageWidth);
    const QImage image = RenderPage(document.PageAt(0), size);
    const QRect dark = DarkArea(image);
    QVERIFY(!dark.isEmpty());
    // Document coordinates times scale give pixels. The tolerances are in document units, scaled,
    // plus a pixel or two for rounding at the small preview size.
    const double scale = double(width) / kPageWidth;
    // The capital E begins right at the point's x and a little below its y
    // (the font's internal leading); 30 pt letters are about 7.5 mm high.
    QVERIFY2(std::abs(dark.left() - 7000 * scale) <= 120 * scale + 1,
             qPrintable(QString::number(dark.left())));
    QVERIFY(dark.top() >= 6600 * scale - 1);
    QVERIFY(dark.top() <= 6900 * scale + 1);
    QVERIFY(dark.height() >= 700 * scale - 2);
    QVERIFY(dark.height() <= 900 * scale + 2);
  }

  void PicturesFillTheirRectangle() {
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    TPageDocument document;
    document.Begin();
    // Both corners are inclusive, so the rectangle is 2000 by 2000 units. At 2970 pixels wide it
    // covers x 100..299 and y 200..399, and the 4×3 image is stretched to fill it.
    document.StretchDraw(QRect(QPoint(1000, 2000), QPoint(2999, 3999)), red);
    const QImage image = RenderPage(document.PageAt(0), QSize(2970, 2100));
    // The inner and outer points stay two to three pixels clear of each edge, to allow for
    // smoothing along the border.
    QCOMPARE(image.pixelColor(150, 300), QColor(Qt::red));
    QCOMPARE(image.pixelColor(101, 201), QColor(Qt::red));
    QCOMPARE(image.pixelColor(298, 398), QColor(Qt::red));
    QCOMPARE(image.pixelColor(97, 300), QColor(Qt::white));
    QCOMPARE(image.pixelColor(150, 197), QColor(Qt::white));
    QCOMPARE(image.pixelColor(302, 300), QColor(Qt::white));
  }

  void PrintsTheRangeAskedWithinTheDocument_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("printed");
    // Page numbers are 1-based and the range is limited to the document: 3..9 prints pages 3 and
    // 4, -1..1 prints page 1, and 3..2 prints nothing.
    QTest::newRow("all") << 1 << 4 << 4;
    QTest::newRow("one") << 2 << 2 << 1;
    QTest::newRow("past the end") << 3 << 9 << 2;
    QTest::newRow("before the start") << -1 << 1 << 1;
    QTest::newRow("empty range") << 3 << 2 << 0;
  }

  void PrintsTheRangeAskedWithinTheDocument() {
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, printed);
    TPageDocument document;
    document.Begin();
    for (int page = 1; page <= 4; ++page) {
      if (page > 1)
        document.NewPage();
      document.TextOut(1000, 1000, QStringLiteral("Page %1").arg(page));
    }
    document.End();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("range.pdf"));
    auto printer = PdfPrinterSource(pdf).DefaultPrinter();
    // PrintPages returns how many pages it printed. When that is none, no PDF file is made.
    QCOMPARE(PrintPages(document, *printer, first, last), printed);
    if (printed == 0)
      QVERIFY(!QFile::exists(pdf));
    else
      QCOMPARE(PdfPageCount(pdf), printed);
  }

  void APrinterThatCannotStartThrows() {
    TPageDocument document;
    document.Begin();
    document.End();
    auto printer = PdfPrinterSource(QStringLiteral("/no-such-folder/x.pdf")).DefaultPrinter();
    // A printer that cannot start makes PrintPages throw std::runtime_error rather than return a
    // count.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, PrintPages(document, *printer, 1, 1));
  }
};

}  // namespace
}  // namespace velmora

// QTEST_MAIN runs the slots; the moc include builds the meta-object for the Q_OBJECT class
// declared in this file.
QTEST_MAIN(velmora::PageDocumentTest)
#include "page_document_test.moc"
