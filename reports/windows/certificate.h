// What goes on an award certificate and how one page is drawn.
#pragma once

#include <QColor>
#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

#include "award_selection.h"
#include "race_types.h"

namespace velmora {

class TPageDocument;

// The items of the heading and lettering lists, in list order, and the
// colour each one draws in ("Gold" is an olive shade).
QStringList LetteringColorItems();
QColor LetteringColor(int item);

// The items of the border list and the border picture of each.
QStringList BorderColorItems();
// The picture of a border item (the resource named BLACK, BLUE, RED or
// GREEN), decoded once; a null image for an item outside the list.
QImage BorderPicture(int item);

// Makes "Lucida Calligraphy", which Linux does not have, resolve to the
// calligraphic Z003; safe to call more than once.
void RegisterCertificateFonts();

struct CertificateEntry {
  QString Place;  // "1st", "1st Tigers", "1st Finals"
  QString RacerName;
  QString CarName;
};

// Everything the certificates of a race print, copied out of the race when
// generation starts, so the pages stay consistent even if the race changes
// while they are being made.
struct CertificateSet {
  QString RaceName;
  QString Date;
  std::vector<CertificateEntry> Entries;  // in printing order
};

// One entry per award SelectAwards chooses, in its order; by default one per
// racer still in the race, in standings order. An award that names no racer
// prints empty names rather than reading past the race's lists.
CertificateSet CertificatesOf(const RaceState& race, const QDate& date,
                              const AwardChoice& choice = {});

struct CertificateStyle {
  QImage Border;
  QColor Heading;
  QColor Lettering1;  // event and date
  QColor Lettering2;  // place and car name
  QColor Lettering3;  // racer name
};

// Draws one certificate on the document's current page.
void DrawCertificate(TPageDocument& document, const CertificateStyle& style,
                     const CertificateSet& set, const CertificateEntry& entry);

}  // namespace velmora
