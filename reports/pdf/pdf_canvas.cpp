/*
 * Collects a page's drawing calls (fills, glyphs grouped by font, grid segments) and paints them
 * in PaintOn in three passes: fills, then text, then grid, so lines lie over fills and text. Each
 * pass merges or batches what it collected and then empties it, so the next painting starts from
 * nothing.
 */
#include "pdf_canvas.h"

#include <QGlyphRun>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QVector>

#include <algorithm>
#include <tuple>

namespace velmora {
namespace {

const QColor kGridColor(0x70, 0x70, 0x70);

}  // namespace

PdfCanvas::PdfCanvas(const PdfText& text, double gridWidth) : text_(text), gridWidth_(gridWidth) {}

void PdfCanvas::Fill(double left, double top, double right, double bottom, QRgb color) {
  fills_.push_back(Rect{color, left, right, top, bottom});
}

void PdfCanvas::Text(const PaintedLine& line, double x, double top) {
  // Lines are placed by their top; the glyph baseline is the top plus the line's ascent.
  const double baseline = top + line.Ascent;
  for (const PlacedPiece& placed : line.Pieces) {
    const QPointF origin(x + placed.X, baseline);
    for (const GlyphSet& set : placed.Piece->Glyphs) {
      // glyphs_ is indexed by font number and grows on demand: font 3 seen first makes four slots.
      if (glyphs_.size() <= static_cast<size_t>(set.Font))
        glyphs_.resize(static_cast<size_t>(set.Font) + 1);
      Glyphs& glyphs = glyphs_[static_cast<size_t>(set.Font)];
      glyphs.Indexes.append(set.Indexes);
      // Positions are relative to the piece and are stored as page coordinates here.
      for (const QPointF& position : set.Positions)
        glyphs.Positions.append(origin + position);
    }
  }
}

void PdfCanvas::HorizontalLine(double y, double left, double right) {
  horizontal_.push_back(Segment{y, left, right});
}

void PdfCanvas::VerticalLine(double x, double top, double bottom) {
  vertical_.push_back(Segment{x, top, bottom});
}

void PdfCanvas::PaintOn(QPainter& painter) {
  PaintFills(painter);
  PaintText(painter);
  PaintGrid(painter);
}

void PdfCanvas::PaintFills(QPainter& painter) {
  // Sorting by colour, left, right, then top puts fills of one colour and column next to each
  // other, top to bottom.
  std::sort(fills_.begin(), fills_.end(), [](const Rect& a, const Rect& b) {
    return std::tie(a.Color, a.Left, a.Right, a.Top) < std::tie(b.Color, b.Left, b.Right, b.Top);
  });
  for (size_t i = 0; i < fills_.size();) {
    Rect rect = fills_[i];
    size_t next = i + 1;
    for (; next < fills_.size(); ++next) {
      const Rect& below = fills_[next];
      // Fills of the same colour and span whose top does not lie below the current bottom merge:
      // rows 10–20 and 20–30 paint as one rect, 10–30.
      if (below.Color != rect.Color || below.Left != rect.Left || below.Right != rect.Right ||
          below.Top > rect.Bottom)
        break;
      rect.Bottom = std::max(rect.Bottom, below.Bottom);
    }
    painter.fillRect(QRectF(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top),
                     QColor::fromRgb(rect.Color));
    i = next;
  }
  fills_.clear();
}

void PdfCanvas::PaintText(QPainter& painter) {
  painter.setPen(Qt::black);
  for (size_t font = 0; font < glyphs_.size(); ++font) {
    Glyphs& glyphs = glyphs_[font];
    if (glyphs.Indexes.isEmpty())
      continue;
    QGlyphRun run;
    // A slot's index is the font number passed to text_.Font.
    run.setRawFont(text_.Font(static_cast<int>(font)));
    run.setGlyphIndexes(glyphs.Indexes);
    run.setPositions(glyphs.Positions);
    // Positions are already absolute, so each font's glyphs are drawn in one call from (0, 0).
    painter.drawGlyphRun(QPointF(0, 0), run);
    glyphs.Indexes.clear();
    glyphs.Positions.clear();
  }
}

void PdfCanvas::PaintGrid(QPainter& painter) {
  QVector<QLineF> lines;
  // Lines on one line that touch or overlap, as one.
  const auto join = [&lines](std::vector<Segment>& segments, bool horizontal) {
    std::sort(segments.begin(), segments.end(), [](const Segment& a, const Segment& b) {
      return std::tie(a.At, a.From) < std::tie(b.At, b.From);
    });
    for (size_t i = 0; i < segments.size();) {
      Segment line = segments[i];
      size_t next = i + 1;
      // Segments on the same At that touch or overlap merge: 0–5 and 5–9 become 0–9, while 0–5 and
      // 6–9 stay two lines.
      for (;
           next < segments.size() && segments[next].At == line.At && segments[next].From <= line.To;
           ++next)
        line.To = std::max(line.To, segments[next].To);
      lines.append(horizontal ? QLineF(line.From, line.At, line.To, line.At)
                              : QLineF(line.At, line.From, line.At, line.To));
      i = next;
    }
    segments.clear();
  };
  join(horizontal_, true);
  join(vertical_, false);
  if (lines.isEmpty())
    return;
  // A square cap extends each end by half the width, so lines that end at the same point cover the
  // corner.
  painter.setPen(QPen(kGridColor, gridWidth_, Qt::SolidLine, Qt::SquareCap));
  painter.drawLines(lines);
  painter.setPen(Qt::black);
}

}  // namespace velmora
