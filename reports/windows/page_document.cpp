/*
 * Records drawing calls as a list of operations per page and replays them with QPainter.
 * StretchDraw and TextOut append to the last page, and each text copies the current font.
 * PaintPage maps page units onto any target by translating and scaling. Previews, RenderPage and
 * printing therefore all draw the same list.
 */
#include "page_document.h"

#include <QFont>
#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

// One point is 1/72 inch, 2540/72 hundredths of a millimetre.
constexpr double kUnitsPerPoint = 2540.0 / 72.0;

// The font laid out in page units: the painter's scale then brings it to the
// device, so the text keeps its place and width on every device.
QFont UnitFont(const PageFont& font) {
  QFont result(font.Family);
  // Points are turned into page units: 64 points gives 64 * 2540 / 72 = 2257.8, rounded to 2258.
  // The floor of 1 keeps the pixel size valid for zero or negative sizes.
  result.setPixelSize(std::max(1, static_cast<int>(std::lround(font.Points * kUnitsPerPoint))));
  result.setBold(font.Bold);
  // Without hinting, glyph widths scale with the painter instead of snapping to a grid of page
  // units.
  result.setHintingPreference(QFont::PreferNoHinting);
  return result;
}

}  // namespace

QStringList Page::Texts() const {
  QStringList texts;
  for (const PageOperation& operation : operations) {
    if (operation.kind == PageOperation::Kind::Text)
      texts << operation.text;
  }
  return texts;
}

// Drops every earlier page and resets the font, so a new run never inherits the previous one's
// colour or size.
void TPageDocument::Begin() {
  pages_.clear();
  pages_.emplace_back();
  font_ = PageFont{};
  open_ = true;
}

void TPageDocument::NewPage() {
  pages_.emplace_back();
}

// Makes a page if there is none, so drawing before Begin still records; open_ stays false in that
// case.
Page& TPageDocument::Current() {
  if (pages_.empty())
    pages_.emplace_back();
  return pages_.back();
}

void TPageDocument::StretchDraw(const QRect& rect, const QImage& image) {
  PageOperation operation;
  operation.kind = PageOperation::Kind::Picture;
  operation.rect = rect;
  operation.image = image;
  Current().operations.push_back(std::move(operation));
}

void TPageDocument::TextOut(int x, int y, const QString& text) {
  PageOperation operation;
  operation.kind = PageOperation::Kind::Text;
  operation.at = QPoint(x, y);
  operation.text = text;
  operation.font = font_;
  Current().operations.push_back(std::move(operation));
}

void PaintPage(QPainter& painter, const Page& page, const QRectF& target) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.translate(target.topLeft());
  // Scales page units to the target: a target 2970 pixels wide gives 0.1 pixel per unit.
  painter.scale(target.width() / kPageWidth, target.height() / kPageHeight);
  painter.setClipRect(QRectF(0, 0, kPageWidth, kPageHeight));
  for (const PageOperation& operation : page.operations) {
    if (operation.kind == PageOperation::Kind::Picture) {
      // Null pictures are skipped rather than painted.
      if (!operation.image.isNull())
        painter.drawImage(QRectF(operation.rect), operation.image);
      continue;
    }
    painter.setFont(UnitFont(operation.font));
    painter.setPen(operation.font.Color);
    // The point is the top-left corner of the text, as on a canvas.
    const QRectF box(operation.at, QPointF(kPageWidth, kPageHeight));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                     operation.text);
  }
  painter.restore();
}

QImage RenderPage(const Page& page, const QSize& size) {
  // The image is filled white before painting, because a new QImage starts with undefined
  // contents.
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintPage(painter, page, QRectF(0, 0, size.width(), size.height()));
  return image;
}

}  // namespace velmora
