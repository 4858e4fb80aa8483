/*
 * Builds award certificates from the race. Combo-box item indexes are mapped to lettering colours
 * and to decoded border pictures. CertificatesOf copies the display texts of the chosen awards
 * into a CertificateSet. DrawCertificate records one certificate (a border and five lines of text)
 * onto the current page of a TPageDocument. An index means the same item in the *Items functions
 * and in their lookups, so these tables must keep their order.
 */
#include "certificate.h"

#include <QFont>

#include <algorithm>
#include <array>
#include <mutex>

#include "display_paint.h"  // ToDisplayText: the race's 8-bit text
#include "page_document.h"
#include "report_dates.h"

namespace velmora {
namespace {

struct NamedColor {
  const char* item;
  QColor color;
};

// A function-local static, because QColor values cannot be constexpr; it is built once, on first
// use, and the C++ rules make that first build thread-safe.
const std::array<NamedColor, 9>& LetteringColors() {
  static const std::array<NamedColor, 9> colors = {{
      {"Aqua", QColor(0, 255, 255)},
      {"Black", QColor(0, 0, 0)},
      {"Blue", QColor(0, 0, 255)},
      {"Gold", QColor(128, 128, 0)},
      {"Gray", QColor(128, 128, 128)},
      {"Green", QColor(0, 128, 0)},
      {"Purple", QColor(128, 0, 128)},
      {"Red", QColor(255, 0, 0)},
      {"Yellow", QColor(255, 255, 0)},
  }};
  return colors;
}

struct Border {
  const char* item;
  const char* resource;
};

// The list order is the border combo's item order, and BorderPicture caches its pictures by this
// same index.
constexpr std::array<Border, 4> kBorders = {{
    {"Black", ":/certificates/BLACK"},
    {"Blue", ":/certificates/BLUE"},
    {"Red", ":/certificates/RED"},
    {"Green", ":/certificates/GREEN"},
}};

// The border fills the page but for a margin, (200, 200) to (28200, 20700).
const QRect kBorderRect(QPoint(200, 200), QPoint(28200 - 1, 20700 - 1));

}  // namespace

QStringList LetteringColorItems() {
  QStringList items;
  for (const NamedColor& color : LetteringColors())
    items << QString::fromLatin1(color.item);
  return items;
}

// An index outside the table, such as -1 from a combo with no current item, falls back to black
// instead of reading past the array.
QColor LetteringColor(int item) {
  if (item < 0 || item >= static_cast<int>(LetteringColors().size()))
    return Qt::black;
  return LetteringColors()[static_cast<size_t>(item)].color;
}

QStringList BorderColorItems() {
  QStringList items;
  for (const Border& border : kBorders)
    items << QString::fromLatin1(border.item);
  return items;
}

QImage BorderPicture(int item) {
  if (item < 0 || item >= static_cast<int>(kBorders.size()))
    return {};
  // Decoded once: every page shares the same picture, and a printer or PDF
  // file then stores it once.
  static std::array<QImage, kBorders.size()> pictures;
  QImage& picture = pictures[static_cast<size_t>(item)];
  // A picture that fails to decode stays null and is decoded again on the next call; PaintPage
  // skips null pictures.
  if (picture.isNull())
    picture = QImage(QString::fromLatin1(kBorders[static_cast<size_t>(item)].resource), "JPEG");
  return picture;
}

void RegisterCertificateFonts() {
  static std::once_flag once;
  // call_once registers the substitution only once, even when calls come from several threads.
  std::call_once(once, [] {
    QFont::insertSubstitution(QStringLiteral("Lucida Calligraphy"), QStringLiteral("Z003"));
  });
}

CertificateSet CertificatesOf(const RaceState& race, const QDate& date, const AwardChoice& choice) {
  CertificateSet set;
  set.RaceName = displays::ToDisplayText(race.RaceName);
  set.Date = CertificateDateText(date);
  for (const Award& award : SelectAwards(race, choice)) {
    CertificateEntry entry;
    entry.Place = displays::ToDisplayText(AwardPlaceText(race, award));
    // CarAt is given award.Car + 1, so Car 0 reads car 1; when it returns null, RacerName and
    // CarName stay empty.
    if (const TCar* car = CarAt(race, award.Car + 1)) {
      entry.RacerName = displays::ToDisplayText(car->RacerName);
      entry.CarName = displays::ToDisplayText(car->CarName);
    }
    set.Entries.push_back(std::move(entry));
  }
  return set;
}

void DrawCertificate(TPageDocument& document, const CertificateStyle& style,
                     const CertificateSet& set, const CertificateEntry& entry) {
  // The border is recorded first, so every text line replays over it.
  document.StretchDraw(kBorderRect, style.Border);

  // This is the document's single font, changed in place; each TextOut copies its state at that
  // moment, so the colour must be set before each line. Family, size and bold are all set again
  // here, so each certificate starts the same whatever the previous one left.
  PageFont& font = document.Font();
  font.Color = style.Heading;
  font.Points = 64;
  font.Family = QStringLiteral("Lucida Calligraphy");
  font.Bold = false;
  document.TextOut(3000, 3500, QStringLiteral("Award Certificate"));

  font.Points = 30;
  font.Bold = true;
  font.Family = QStringLiteral("Arial");
  font.Color = style.Lettering1;
  document.TextOut(7000, 6600, QStringLiteral("Event: ") + set.RaceName);
  font.Color = style.Lettering2;
  document.TextOut(7000, 8300, QStringLiteral("Place: ") + entry.Place);
  font.Color = style.Lettering3;
  document.TextOut(7000, 10000, QStringLiteral("Name: ") + entry.RacerName);
  font.Color = style.Lettering1;
  document.TextOut(7000, 11800, QStringLiteral("Date: ") + set.Date);
  font.Color = style.Lettering2;
  document.TextOut(7000, 13600, QStringLiteral("Car Name: ") + entry.CarName);
}

}  // namespace velmora
