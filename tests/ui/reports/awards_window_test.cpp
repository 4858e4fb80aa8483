// The awards window: its controls, one certificate per racer in standings
// order, the thumbnails bound to the preview, generating again, colours on a
// rendered page, printing to a PDF file read back with pdftotext, and the
// buttons held while certificates are being made.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "awards_form.h"
#include "group_race.h"
#include "markup_texts.h"
#include "page_document.h"
#include "page_printing.h"
#include "report_dates.h"
#include "report_window_fixture.h"
#include "round_results.h"
#include "scripted_prompter.h"

namespace velmora {
namespace {

using testing::RacedRace;
using testing::ScriptedPrompter;

const QDate kDay(2006, 3, 7);

// A printer source that has no printer: each call to DefaultPrinter adds one to asked and returns
// null, so the window has nothing it can print on.
class NoPrinter : public PrinterSource {
 public:
  std::unique_ptr<QPrinter> DefaultPrinter() override {
    ++asked;
    return nullptr;
  }
  int asked = 0;
};

// The awards window on a race, printing into a PDF file of a temporary folder.
struct Awards {
  explicit Awards(int racers) : Awards(RacedRace(racers)) {}
  // The date source is fixed to kDay so every certificate shows the same date that Date() builds.
  // The window is shown because SetTicked and the layout checks need visible widgets.
  explicit Awards(RaceState raced) : race(std::move(raced)) {
    window.SetDateSource([] { return kDay; });
    window.show();
  }
  // Gives the same path that printers was built with, so tests can read back what the window
  // printed.
  QString PdfPath() const { return dir.filePath(QStringLiteral("awards.pdf")); }

  // Members are built in declaration order. dir must exist before printers takes a path inside it.
  // race, prompter and printers must be built before window, which is made from them; a.race = ...
  // in the tests changes what the next Generate uses. Destruction runs in reverse, so window goes
  // first.
  QTemporaryDir dir;
  RaceState race;
  ScriptedPrompter prompter;
  PdfPrinterSource printers{dir.filePath(QStringLiteral("awards.pdf"))};
  Tawards_form window{race, prompter, printers};
};

// Searches all descendants by object name and returns null when none matches, so callers check the
// pointer before use.
template <typename T>
T* Find(QWidget& window, const char* name) {
  return window.findChild<T*>(QString::fromLatin1(name));
}

void Click(QWidget& window, const char* name) {
  // A failed QVERIFY2 here returns only from this helper; the calling test goes on and is reported
  // failed.
  auto* button = Find<QPushButton>(window, name);
  QVERIFY2(button, name);
  QTest::mouseClick(button, Qt::LeftButton);
}

// Chooses a list item as a person does, by its text.
void Choose(QWidget& window, const char* list, const QString& item) {
  auto* box = Find<QComboBox>(window, list);
  QVERIFY2(box, list);
  // findText gives -1 for an item that is not in the list, and the check stops the key loop below
  // from chasing it.
  const int index = box->findText(item);
  QVERIFY2(index >= 0, qPrintable(item));
  box->setFocus();
  // Steps with arrow keys, one item per key, as a user would, instead of calling setCurrentIndex.
  // For example, from the initial "Blue" (index 2 of the colour list) to "Gold" (index 3) takes
  // one Down key.
  while (box->currentIndex() != index)
    QTest::keyClick(box, box->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
}

// Ticks or clears a check box by a click on its box.
void SetTicked(QWidget& window, const char* name, bool ticked) {
  auto* box = Find<QCheckBox>(window, name);
  QVERIFY2(box, name);
  // The box must be visible, so the Certificates panel has to be opened before its check boxes are
  // set.
  QVERIFY2(box->isVisible(), name);
  // The click lands 8 pixels in, at mid height, to hit the indicator rather than the caption. The
  // compare after it confirms the click really toggled the box.
  if (box->isChecked() != ticked)
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
  QCOMPARE(box->isChecked(), ticked);
}

// Types a number into a spin box as a person does.
void TypeNumber(QWidget& window, const char* name, const QString& number) {
  auto* spin = Find<QSpinBox>(window, name);
  QVERIFY2(spin, name);
  spin->setFocus();
  // Ctrl+A selects the current text so the typed digits replace it instead of being added to it.
  // Return then commits the value; typing "0" on PerGroup_SpinBox shows "All".
  QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(spin, number);
  QTest::keyClick(spin, Qt::Key_Return);
}

// The place lines of every page of the preview.
QStringList PlaceLines(Tawards_form& window) {
  auto* preview = Find<TPrintPreview>(window, "PrintPreview");
  QStringList places;
  for (int page = 0; page < preview->PageCount(); ++page) {
    // Texts index 2 is the place line and index 3 the name line, as in CertificateTexts. value()
    // gives an empty string for a page with fewer texts, e.g. "Place: 1st / Name: Racer 1".
    const QStringList texts = preview->Document().PageAt(page).Texts();
    places << texts.value(2) + " / " + texts.value(3);
  }
  return places;
}

QString Date() {
  // Month, day and two-digit year with no leading zeros, joined by the locale's separator: for
  // kDay this is "3", "7" and "06".
  const QChar s = LocaleDateSeparator();
  return QStringLiteral("3") + s + QStringLiteral("7") + s + QStringLiteral("06");
}

// The texts the certificate of a place shows, the racers of RacedRace being
// in reverse order of their car numbers.
QStringList CertificateTexts(int racers, int place) {
  // With 3 racers, place 1 maps to car 3 (3 + 1 - 1), so the first page names "Racer 3" and "Car
  // 3", and place 3 names car 1.
  const QString car = QString::number(racers + 1 - place);
  return {QStringLiteral("Award Certificate"),
          QStringLiteral("Event: Spring Derby"),
          "Place: " + QString::fromStdString(OrdinalText(place)),
          "Name: Racer " + car,
          "Date: " + Date(),
          "Car Name: Car " + car};
}

// The text of each page of a PDF file, by pdftotext.
QStringList PdfPages(const QString& pdf) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  // A missing tool gives one explanatory entry instead of an empty list, so page-count and text
  // comparisons fail with this message shown.
  if (tool.isEmpty())
    return {QStringLiteral("pdftotext is missing (poppler-utils)")};
  QProcess run;
  // The "-" output argument sends the text to standard output; the run is given up to 60 seconds.
  run.start(tool, {pdf, QStringLiteral("-")});
  run.waitForFinished(60000);
  // pdftotext ends each page with a form feed, which leaves an empty piece after the last page;
  // that piece is dropped so the list has one entry per page.
  QStringList pages = QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\f'));
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
    pages.removeLast();
  return pages;
}

// The lines of a page's text, without blank ones.
QStringList Lines(const QString& page) {
  QStringList lines;
  for (const QString& line : page.split(QLatin1Char('\n'))) {
    if (!line.trimmed().isEmpty())
      lines << line.trimmed();
  }
  return lines;
}

// How many pixels of `area` are within `tolerance` of `color`.
int CountNear(const QImage& image, const QRect& area, const QColor& color, int tolerance = 24) {
  // Both ends of the rectangle are included (QRect's bottom and right are inside it). Each RGB
  // channel must lie within tolerance, so a 1×1 area gives 0 or 1.
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - color.red()) <= tolerance &&
          std::abs(c.green() - color.green()) <= tolerance &&
          std::abs(c.blue() - color.blue()) <= tolerance)
        ++count;
    }
  }
  return count;
}

// Qt Test runs each private slot as a test; every slot builds its own window, so no state carries
// between tests.
class AwardsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void WindowAsCreated() {
    Awards a(3);
    Tawards_form& w = a.window;
    QCOMPARE(w.objectName(), QStringLiteral("awards_form"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Awards"));
    // Equal minimum and maximum sizes mean the window cannot be resized; only the Certificates
    // button changes its width.
    QCOMPARE(w.size(), QSize(536, 368));
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QCOMPARE(Find<QWidget>(w, "ThumbnailPreview")->geometry(), QRect(0, 0, 161, 368));
    auto* scroll = Find<QScrollArea>(w, "PreviewContainer_ScrollBox");
    QCOMPARE(scroll->geometry(), QRect(190, 8, 300, 216));
    auto* preview = Find<TPrintPreview>(w, "PrintPreview");
    QCOMPARE(scroll->widget(), preview);
    QCOMPARE(preview->geometry(), QRect(0, 0, 296, 212));
    // Before Generate Awards is clicked the preview holds no pages.
    QCOMPARE(preview->PageCount(), 0);

    const struct {
      const char* name;
      const char* caption;
      QPoint at;
    } labels[] = {{"BorderColor_Label", "Border color", {200, 232}},
                  {"Heading_Color_Label", "Heading color", {200, 256}},
                  {"Lettering1_Color_Label", "Lettering 1 color", {200, 280}},
                  {"Lettering2_Color_Label", "Lettering 2 color", {200, 304}},
                  {"Lettering3_Color_Label", "Lettering 3 color", {200, 328}}};
    for (const auto& l : labels) {
      auto* label = Find<QLabel>(w, l.name);
      QVERIFY2(label, l.name);
      QCOMPARE(label->text(), QString::fromLatin1(l.caption));
      QCOMPARE(label->pos(), l.at);
    }

    // The four lettering and heading lists share these nine colours, while the border list offers
    // only four.
    const QStringList colors = {"Aqua",  "Black",  "Blue", "Gold",  "Gray",
                                "Green", "Purple", "Red",  "Yellow"};
    const struct {
      const char* name;
      QStringList items;
      const char* initial;
      int y;
    } lists[] = {{"Border_Color_ComboBox", {"Black", "Blue", "Red", "Green"}, "Black", 232},
                 {"Heading_Color_Combo", colors, "Blue", 256},
                 {"Lettering1_Color_Combo", colors, "Black", 280},
                 {"Lettering2_Color_Combo", colors, "Gray", 304},
                 {"Lettering3_Color_Combo", colors, "Gold", 328}};
    for (const auto& l : lists) {
      auto* list = Find<QComboBox>(w, l.name);
      QVERIFY2(list, l.name);
      // The lists are not editable, so only the listed colours can be chosen.
      QVERIFY(!list->isEditable());
      QStringList items;
      for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
      QCOMPARE(items, l.items);
      QCOMPARE(list->currentText(), QString::fromLatin1(l.initial));
      QCOMPARE(list->pos(), QPoint(280, l.y));
      QCOMPARE(list->width(), 89);
    }

    const struct {
      const char* name;
      const char* caption;
      QRect geometry;
    } buttons[] = {{"GenerateAwards_Button", "Generate Awards", {392, 232, 99, 25}},
                   {"PrintCurrent", "Print", {392, 288, 99, 25}},
                   {"PrintAll", "Print All", {392, 320, 99, 25}}};
    for (const auto& b : buttons) {
      auto* button = Find<QPushButton>(w, b.name);
      QVERIFY2(button, b.name);
      QCOMPARE(button->text(), QString::fromLatin1(b.caption));
      QCOMPARE(button->geometry(), b.geometry);
    }
  }

  void OrdinalPlaces_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    // The teens (11, 12, 13 and 111, 112, 113) take "th" even though they end in 1, 2 or 3. 21,
    // 101 and 122 show that the rule looks at the last two digits.
    const std::pair<int, const char*> cases[] = {
        {1, "1st"},     {2, "2nd"},     {3, "3rd"},      {4, "4th"},     {10, "10th"},
        {11, "11th"},   {12, "12th"},   {13, "13th"},    {21, "21st"},   {22, "22nd"},
        {23, "23rd"},   {100, "100th"}, {101, "101st"},  {111, "111th"}, {112, "112th"},
        {113, "113th"}, {122, "122nd"}, {1001, "1001st"}};
    // Each row is named by its expected text.
    for (const auto& [number, text] : cases)
      QTest::newRow(text) << number << QString::fromLatin1(text);
  }

  void OrdinalPlaces() {
    QFETCH(int, number);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(OrdinalText(number)), text);
  }

  void CertificateDateHasNoLeadingZeros() {
    const QChar s = LocaleDateSeparator();
    const auto date = [s](const char* m, const char* d, const char* y) {
      return QLatin1String(m) + s + QLatin1String(d) + s + QLatin1String(y);
    };
    // The year keeps only its last two digits: 2100 gives "00", and 2026-12-11 gives "12", "11",
    // "26".
    QCOMPARE(CertificateDateText(QDate(2006, 3, 7)), date("3", "7", "06"));
    QCOMPARE(CertificateDateText(QDate(2026, 12, 11)), date("12", "11", "26"));
    QCOMPARE(CertificateDateText(QDate(2100, 1, 1)), date("1", "1", "00"));
  }

  void OneCertificatePerRacerInStandingsOrder_data() {
    QTest::addColumn<int>("racers");
    QTest::newRow("3 racers") << 3;
    QTest::newRow("22 racers") << 22;
  }

  // Run for 3 and for 22 racers, so a list longer than a handful of places is covered too.
  void OneCertificatePerRacerInStandingsOrder() {
    QFETCH(int, racers);
    Awards a(racers);
    Click(a.window, "GenerateAwards_Button");
    auto* preview = Find<TPrintPreview>(a.window, "PrintPreview");
    auto* thumbnails = Find<TThumbnailPreview>(a.window, "ThumbnailPreview");
    QCOMPARE(preview->PageCount(), racers);
    QCOMPARE(thumbnails->count(), racers);
    for (int page = 0; page < racers; ++page) {
      QCOMPARE(preview->Document().PageAt(page).Texts(), CertificateTexts(racers, page + 1));
      // Thumbnail captions are 1-based page numbers, while the preview's page indexes start at 0.
      QCOMPARE(thumbnails->item(page)->text(), QString::number(page + 1));
      QVERIFY(!thumbnails->item(page)->icon().isNull());
    }
    // The first page is on show and selected.
    QCOMPARE(preview->CurrentPage(), 0);
    QCOMPARE(thumbnails->currentRow(), 0);
    // After generating, the document is closed, and no prompt was shown to the user.
    QVERIFY(!preview->Document().IsOpen());
    QVERIFY(a.prompter.Requests().empty());
  }

  // A certificate names the race, the racer and the car as they were typed,
  // markup and all.
  void MarkupNamesPrintAsWritten() {
    testing::MarkupTexts markup;
    Awards a(3);
    // The race name and every racer and car name come from the markup samples. Car and racer share
    // a name, so the name after "Car Name: " must equal the one after "Name: ".
    a.race.RaceName = markup.Names()[1].toStdString();
    for (int i = 0; i < 3; ++i) {
      TCar& car = a.race.Cars.Items[static_cast<size_t>(i)];
      car.CarName = car.RacerName = markup.Names()[i].toStdString();
    }
    const testing::HangWatch watch("the certificates");
    Click(a.window, "GenerateAwards_Button");
    auto* preview = Find<TPrintPreview>(a.window, "PrintPreview");
    QCOMPARE(preview->PageCount(), 3);
    for (int page = 0; page < 3; ++page) {
      const QStringList texts = preview->Document().PageAt(page).Texts();
      QCOMPARE(texts[1], "Event: " + markup.Names()[1]);
      QVERIFY2(markup.Names().contains(texts[3].mid(6)), qPrintable(texts[3]));
      QCOMPARE(texts[5].mid(10), texts[3].mid(6));  // "Car Name: " and "Name: "
    }
    // Rendering the whole window also paints the preview and the thumbnails made from those names.
    a.window.grab();
  }

  void GeneratingAgainReplacesThePages() {
    Awards a(3);
    Click(a.window, "GenerateAwards_Button");
    // Generating twice must leave 3 pages, not 6: the second run replaces the first run's pages.
    Click(a.window, "GenerateAwards_Button");
    auto* preview = Find<TPrintPreview>(a.window, "PrintPreview");
    auto* thumbnails = Find<TThumbnailPreview>(a.window, "ThumbnailPreview");
    QCOMPARE(preview->PageCount(), 3);
    QCOMPARE(thumbnails->count(), 3);

    // The window reads the race when the button is pressed, so swapping in a two-racer race gives
    // two pages.
    a.race = RacedRace(2);
    Click(a.window, "GenerateAwards_Button");
    QCOMPARE(preview->PageCount(), 2);
    QCOMPARE(thumbnails->count(), 2);
    QCOMPARE(preview->Document().PageAt(1).Texts(), CertificateTexts(2, 2));

    // Without racers nothing is generated and the pages stay.
    a.race = RaceState{};
    Click(a.window, "GenerateAwards_Button");
    QCOMPARE(preview->PageCount(), 2);
    QCOMPARE(thumbnails->count(), 2);
  }

  void ThumbnailsChooseThePageOnShow() {
    Awards a(4);
    Click(a.window, "GenerateAwards_Button");
    auto* preview = Find<TPrintPreview>(a.window, "PrintPreview");
    auto* thumbnails = Find<TThumbnailPreview>(a.window, "ThumbnailPreview");
    // The page on show is captured first so the later grab can prove the preview changed.
    const QImage first = preview->grab().toImage();
    const QRect third = thumbnails->visualItemRect(thumbnails->item(2));
    QVERIFY(!third.isEmpty());
    // Clicking the third thumbnail (row 2) shows page index 2.
    QTest::mouseClick(thumbnails->viewport(), Qt::LeftButton, {}, third.center());
    QCOMPARE(preview->CurrentPage(), 2);
    QVERIFY(preview->grab().toImage() != first);
    // Keys move through the strip as well.
    QTest::keyClick(thumbnails, Qt::Key_Down);
    QCOMPARE(preview->CurrentPage(), 3);
  }

  void ColoursOnARenderedPage() {
    Awards a(3);
    // Each choice maps to a colour checked below: Gold is drawn as olive (128,128,0), Yellow as
    // (255,255,0), Purple as (128,0,128) and Red as (255,0,0). The border choice Green selects the
    // GREEN picture.
    Choose(a.window, "Border_Color_ComboBox", "Green");
    Choose(a.window, "Heading_Color_Combo", "Gold");
    Choose(a.window, "Lettering1_Color_Combo", "Yellow");
    Choose(a.window, "Lettering2_Color_Combo", "Purple");
    Choose(a.window, "Lettering3_Color_Combo", "Red");
    Click(a.window, "GenerateAwards_Button");
    auto* preview = Find<TPrintPreview>(a.window, "PrintPreview");
    QCOMPARE(preview->PageCount(), 3);

    // One pixel per tenth of a millimetre.
    const QImage page = RenderPage(preview->Document().PageAt(0), QSize(2970, 2100));
    // The margin outside the border rectangle stays white.
    QCOMPARE(page.pixelColor(10, 10), QColor(Qt::white));
    QCOMPARE(page.pixelColor(2900, 2090), QColor(Qt::white));
    // The GREEN picture fills (200, 200)-(28200, 20700): its band at a point
    // a little inside the rectangle's left edge is the picture's band there.
    const QImage green(QStringLiteral(":/certificates/GREEN"), "JPEG");
    QCOMPARE(green.size(), QSize(564, 421));
    const QPoint pictureAt(20, 210);
    // Rendering at 2970 pixels divides document coordinates by ten, so the picture spans 20..2820
    // by 20..2070. Picture point (20, 210) maps with integer division to (20 + 56000/564, 20 +
    // 430500/421) = (119, 1042).
    const QPoint pageAt(20 + pictureAt.x() * 2800 / 564, 20 + pictureAt.y() * 2050 / 421);
    // A loose tolerance of 40 allows for JPEG and scaling; the point must match the picture and
    // must not be white.
    QVERIFY(CountNear(page, QRect(pageAt, QSize(1, 1)), green.pixelColor(pictureAt), 40) == 1);
    QVERIFY(CountNear(page, QRect(pageAt, QSize(1, 1)), QColor(Qt::white), 40) == 0);

    // Each line of text in its colour, and in no other lettering colour.
    const QColor olive(128, 128, 0), yellow(255, 255, 0), purple(128, 0, 128), red(255, 0, 0);
    const struct {
      int top;
      int height;
      QColor color;
    } lines[] = {{350, 226, olive},     // heading, 64 pt
                 {660, 106, yellow},    // event
                 {830, 106, purple},    // place
                 {1000, 106, red},      // name
                 {1180, 106, yellow},   // date
                 {1360, 106, purple}};  // car name
    for (const auto& line : lines) {
      // Each band starts at x = 700 and is 1300 pixels wide. A tight tolerance of 8 keeps, for
      // instance, olive from counting as yellow, and more than 500 matching pixels means a line
      // was drawn there.
      const QRect band(700, line.top, 1300, line.height);
      QVERIFY2(CountNear(page, band, line.color, 8) > 500,
               qPrintable(QStringLiteral("line at %1").arg(line.top)));
      for (const QColor& other : {olive, yellow, purple, red}) {
        if (other != line.color)
          QCOMPARE(CountNear(page, band, other, 8), 0);
      }
    }
    // Nothing drawn above the heading's point.
    QCOMPARE(CountNear(page, QRect(300, 300, 1500, 40), olive, 8), 0);
  }

  void ColourChangesWaitForTheNextGeneration() {
    Awards a(2);
    Click(a.window, "GenerateAwards_Button");
    // The heading colour is changed only after generating; page 0 must keep the blue it was made
    // with.
    Choose(a.window, "Heading_Color_Combo", "Red");
    auto* preview = Find<TPrintPreview>(a.window, "PrintPreview");
    // Operation 1 is the heading and operation 2 the event line, in the order the page was drawn.
    const PageOperation& heading = preview->Document().PageAt(0).operations.at(1);
    QCOMPARE(heading.text, QStringLiteral("Award Certificate"));
    QCOMPARE(heading.font.Color, QColor(0, 0, 255));
    QCOMPARE(heading.font.Points, 64.0);
    QCOMPARE(heading.font.Family, QStringLiteral("Lucida Calligraphy"));
    QVERIFY(!heading.font.Bold);
    const PageOperation& event = preview->Document().PageAt(0).operations.at(2);
    QCOMPARE(event.font.Family, QStringLiteral("Arial"));
    QCOMPARE(event.font.Points, 30.0);
    QVERIFY(event.font.Bold);
    // This is the document point that renders at (700, 660) in ColoursOnARenderedPage.
    QCOMPARE(event.at, QPoint(7000, 6600));
  }

  void PrintAllPrintsEveryCertificateInOrder() {
    Awards a(3);
    Click(a.window, "GenerateAwards_Button");
    Click(a.window, "PrintAll");
    // Any error prompt from printing shows here as a non-empty list.
    QCOMPARE(a.prompter.Texts(ScriptedPrompter::Kind::Error), QStringList());
    const QStringList pages = PdfPages(a.PdfPath());
    QCOMPARE(pages.size(), 3);
    for (int page = 0; page < 3; ++page)
      QCOMPARE(Lines(pages[page]), CertificateTexts(3, page + 1));
  }

  void PrintPrintsThePageOnShow() {
    Awards a(3);
    Click(a.window, "GenerateAwards_Button");
    auto* thumbnails = Find<TThumbnailPreview>(a.window, "ThumbnailPreview");
    // Selects the second page (row 1) through its thumbnail, so Print must output only the place-2
    // certificate.
    QTest::mouseClick(thumbnails->viewport(), Qt::LeftButton, {},
                      thumbnails->visualItemRect(thumbnails->item(1)).center());
    Click(a.window, "PrintCurrent");
    const QStringList pages = PdfPages(a.PdfPath());
    QCOMPARE(pages.size(), 1);
    QCOMPARE(Lines(pages[0]), CertificateTexts(3, 2));
  }

  void PrintedPagesAreLandscapeA4() {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    QVERIFY2(!tool.isEmpty(), "pdfinfo is missing (poppler-utils)");
    Awards a(2);
    Click(a.window, "GenerateAwards_Button");
    Click(a.window, "PrintAll");
    QProcess run;
    run.start(tool, {a.PdfPath()});
    run.waitForFinished(60000);
    const QString info = QString::fromUtf8(run.readAllStandardOutput());
    // The page-size pattern accepts 841 or 842 across with any decimals, and 595 down.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages: +2\\n"))), qPrintable(info));
    // A4 across: 842 x 595 points (pdfinfo may round).
    QVERIFY2(
        info.contains(QRegularExpression(QStringLiteral("Page size: +84[12][.0-9]* x 595[.0-9]*"))),
        qPrintable(info));
  }

  void WithoutAPrinterTheUserIsTold() {
    RaceState race = RacedRace(2);
    ScriptedPrompter prompter;
    NoPrinter printers;
    Tawards_form window(race, prompter, printers);
    window.show();
    // Told before anything else, also before there are pages.
    Click(window, "PrintAll");
    QCOMPARE(prompter.Texts(ScriptedPrompter::Kind::Information),
             QStringList({"No printer is installed."}));

    Click(window, "GenerateAwards_Button");
    // Generating shows no prompt; each of the two print buttons adds one more message, three in
    // all.
    Click(window, "PrintAll");
    Click(window, "PrintCurrent");
    QCOMPARE(prompter.Texts(ScriptedPrompter::Kind::Information),
             QStringList({"No printer is installed.", "No printer is installed.",
                          "No printer is installed."}));
  }

  void APrinterThatCannotStartIsReported() {
    RaceState race = RacedRace(2);
    ScriptedPrompter prompter;
    // The folder does not exist, so the printer cannot start and printing must report an error.
    PdfPrinterSource printers(QStringLiteral("/no-such-folder/awards.pdf"));
    Tawards_form window(race, prompter, printers);
    window.show();
    Click(window, "GenerateAwards_Button");
    Click(window, "PrintAll");
    const QStringList errors = prompter.Texts(ScriptedPrompter::Kind::Error);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains(QStringLiteral("/no-such-folder/awards.pdf")),
             qPrintable(errors[0]));
    // After the failed print, the Generate button is enabled again.
    QVERIFY(window.GenerateAwards_Button->isEnabled());
  }

  void ButtonsAreHeldWhileCertificatesAreMade() {
    Awards a(6);
    QList<bool> heldEachPage;
    int pagesDuringRun = 0;
    // The hook runs once per page drawn, with its 0-based index. Each call records whether all
    // three buttons are disabled at that moment.
    a.window.SetPageDrawnHook([&](int index) {
      heldEachPage << (!a.window.GenerateAwards_Button->isEnabled() &&
                       !a.window.PrintCurrent->isEnabled() && !a.window.PrintAll->isEnabled());
      if (index == 2) {
        // A second request and a print request while pages are made, and the
        // race replaced by a smaller one (a file loaded meanwhile).
        Click(a.window, "GenerateAwards_Button");
        Click(a.window, "PrintAll");
        a.race = RacedRace(2);
        // Pages 0 to 2 are already in the preview while page 2 is drawn, so pages appear as they
        // are made.
        pagesDuringRun = Find<TPrintPreview>(a.window, "PrintPreview")->PageCount();
      }
    });
    Click(a.window, "GenerateAwards_Button");
    // One entry per page, six pages, each drawn with the buttons held.
    QCOMPARE(heldEachPage, QList<bool>(6, true));
    QCOMPARE(pagesDuringRun, 3);
    auto* preview = Find<TPrintPreview>(a.window, "PrintPreview");
    // The race as it was when the button was pressed, whole.
    QCOMPARE(preview->PageCount(), 6);
    QCOMPARE(preview->Document().PageAt(5).Texts(), CertificateTexts(6, 6));
    QVERIFY(a.window.GenerateAwards_Button->isEnabled());
    QVERIFY(a.window.PrintCurrent->isEnabled());
    QVERIFY(a.window.PrintAll->isEnabled());
    QVERIFY(!QFile::exists(a.PdfPath()));
  }

  // The choice sits in the free space of the button column and a panel the
  // window grows by; the window as created is the one above.
  void TheChoiceOfCertificatesWidensTheWindow() {
    Awards a(3);
    Tawards_form& w = a.window;
    auto* button = Find<QPushButton>(w, "Certificates_Button");
    QVERIFY(button);
    // The button sits at y 260, between Generate (232) and Print (288). The loop below checks that
    // no other visible direct child overlaps it.
    QCOMPARE(button->geometry(), QRect(392, 260, 99, 25));
    QCOMPARE(button->text(), QStringLiteral("Certificates >>"));
    auto* panel = Find<QGroupBox>(w, "Certificates_GroupBox");
    QVERIFY(panel && !panel->isVisible());
    for (QWidget* control : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (control != panel && control->isVisible())
        QVERIFY2(!control->geometry().intersects(button->geometry()) || control == button,
                 qPrintable(control->objectName()));
    }

    Click(w, "Certificates_Button");
    QVERIFY(panel->isVisible());
    QCOMPARE(button->text(), QStringLiteral("Certificates <<"));
    // Opening the panel widens the fixed window by 200 pixels, and the panel lies wholly in the
    // added strip.
    QCOMPARE(w.size(), QSize(736, 368));
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(panel->geometry().left() >= 536);
    QVERIFY(QRect(QPoint(0, 0), w.size()).contains(panel->geometry()));
    auto* overall = Find<QCheckBox>(w, "OverallPlaces_CheckBox");
    auto* groups = Find<QCheckBox>(w, "GroupPlaces_CheckBox");
    auto* perGroup = Find<QSpinBox>(w, "PerGroup_SpinBox");
    auto* finals = Find<QCheckBox>(w, "FinalsPodium_CheckBox");
    QCOMPARE(overall->text(), QStringLiteral("Overall places"));
    QVERIFY(overall->isChecked());
    QCOMPARE(groups->text(), QStringLiteral("Places in each group"));
    QVERIFY(!groups->isChecked());
    QCOMPARE(Find<QLabel>(w, "PerGroup_Label")->text(), QStringLiteral("How many per group"));
    QCOMPARE(perGroup->value(), 3);
    // The per-group count starts at 3 and stays disabled until "Places in each group" is ticked.
    QVERIFY(!perGroup->isEnabled());
    QCOMPARE(finals->text(), QStringLiteral("Finals podium"));
    QVERIFY(!finals->isChecked());
    SetTicked(w, "GroupPlaces_CheckBox", true);
    QVERIFY(perGroup->isEnabled());
    TypeNumber(w, "PerGroup_SpinBox", QStringLiteral("0"));
    QCOMPARE(perGroup->text(), QStringLiteral("All"));

    Click(w, "Certificates_Button");
    QVERIFY(!panel->isVisible());
    QCOMPARE(w.size(), QSize(536, 368));
    QCOMPARE(button->text(), QStringLiteral("Certificates >>"));
    // The choice stays while the panel is hidden.
    QVERIFY(groups->isChecked());
    QCOMPARE(perGroup->value(), 0);
  }

  void GroupPlacesAndTheFinalsPodiumAsChosen() {
    // Only group and finals places are chosen, two per group. The finals still give three places,
    // so the run yields 2 + 2 + 3 = 7 pages.
    Awards a(testing::GroupRace({3}));
    Click(a.window, "Certificates_Button");
    SetTicked(a.window, "OverallPlaces_CheckBox", false);
    SetTicked(a.window, "GroupPlaces_CheckBox", true);
    TypeNumber(a.window, "PerGroup_SpinBox", QStringLiteral("2"));
    SetTicked(a.window, "FinalsPodium_CheckBox", true);
    Click(a.window, "GenerateAwards_Button");
    // Racer 3 has withdrawn: Racer 5 is second of the Tigers.
    QCOMPARE(PlaceLines(a.window),
             QStringList({"Place: 1st Tigers / Name: Racer 1", "Place: 2nd Tigers / Name: Racer 5",
                          "Place: 1st Bears / Name: Racer 2", "Place: 2nd Bears / Name: Racer 4",
                          "Place: 1st Finals / Name: Racer 6", "Place: 2nd Finals / Name: Racer 5",
                          "Place: 3rd Finals / Name: Racer 4"}));
    QCOMPARE(Find<TThumbnailPreview>(a.window, "ThumbnailPreview")->count(), 7);
    const QStringList page =
        Find<TPrintPreview>(a.window, "PrintPreview")->Document().PageAt(0).Texts();
    // Page 0 is Racer 1's, and its car name follows the racer's car.
    QCOMPARE(page.value(5), QStringLiteral("Car Name: Car 1"));
    QVERIFY(a.prompter.Requests().empty());
  }

  void WithdrawnRacersGetNoCertificate() {
    // Only overall places are chosen by default; the withdrawn racers 2 and 6 are skipped, leaving
    // four certificates with places 1st to 4th and no group name.
    Awards a(testing::GroupRace({2, 6}));
    Click(a.window, "GenerateAwards_Button");
    QCOMPARE(PlaceLines(a.window),
             QStringList({"Place: 1st / Name: Racer 1", "Place: 2nd / Name: Racer 3",
                          "Place: 3rd / Name: Racer 4", "Place: 4th / Name: Racer 5"}));
  }

  // A choice that makes nothing says why and keeps the pages on show.
  void AChoiceWithoutCertificatesIsExplained() {
    RaceState race = testing::GroupRace();
    // Leaving heat 0 of round 1 unraced makes the finals unraced, which the second message below
    // reports.
    race.Rounds[1].Heats[0].Raced = false;
    Awards a(std::move(race));
    Click(a.window, "GenerateAwards_Button");
    QCOMPARE(Find<TPrintPreview>(a.window, "PrintPreview")->PageCount(), 6);
    Click(a.window, "Certificates_Button");
    SetTicked(a.window, "OverallPlaces_CheckBox", false);
    // With no kind of certificate chosen, this press yields the first message. The next press,
    // with only the finals podium ticked, yields the second.
    Click(a.window, "GenerateAwards_Button");
    SetTicked(a.window, "FinalsPodium_CheckBox", true);
    Click(a.window, "GenerateAwards_Button");
    QCOMPARE(a.prompter.Texts(ScriptedPrompter::Kind::Information),
             QStringList({"Choose at least one kind of certificate: overall places, places in "
                          "each group or the finals podium.",
                          "No certificates to make: the finals have not been raced yet."}));
    // Both refused runs leave the six pages from the first run on show.
    QCOMPARE(Find<TPrintPreview>(a.window, "PrintPreview")->PageCount(), 6);
    QVERIFY(a.window.GenerateAwards_Button->isEnabled());
  }

  void LeadersOutsideTheRacePrintEmptyNames() {
    Awards a(3);
    // The car index points outside the race's cars, so that leader's certificate gets an empty
    // name. The page count follows the two remaining leaders, not the three racers.
    a.race.Leaders.Items[1].CarIndex = 99;
    a.race.Leaders.Items.resize(2);  // fewer leaders than racers
    Click(a.window, "GenerateAwards_Button");
    auto* preview = Find<TPrintPreview>(a.window, "PrintPreview");
    QCOMPARE(preview->PageCount(), 2);
    QCOMPARE(preview->Document().PageAt(1).Texts().at(3), QStringLiteral("Name: "));
  }
};

}  // namespace
}  // namespace velmora

// QTEST_MAIN builds the application and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(velmora::AwardsWindowTest)
#include "awards_window_test.moc"
