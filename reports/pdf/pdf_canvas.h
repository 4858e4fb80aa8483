// What one PDF page gets, gathered and painted at once when the page is
// done: the backgrounds first (cells of one colour above one another as one
// rectangle), then the text (the glyphs of each font in one go), then the
// grid (lines that continue one another as one line). A large race's pages
// hold thousands of cells; painted one by one, each would cost the PDF
// writer its own drawing commands. Qt Gui only.
#pragma once

#include <QColor>
#include <QList>
#include <QPointF>

#include <vector>

#include "pdf_text.h"

class QPainter;

namespace velmora {

class PdfCanvas {
 public:
  // The glyphs' fonts are `text`'s; grid lines `gridWidth` wide.
  PdfCanvas(const PdfText& text, double gridWidth);

  void Fill(double left, double top, double right, double bottom, QRgb color);
  // The line with its top at `top`.
  void Text(const PaintedLine& line, double x, double top);
  void HorizontalLine(double y, double left, double right);
  void VerticalLine(double x, double top, double bottom);

  // Paints what was gathered and starts afresh.
  void PaintOn(QPainter& painter);

 private:
  struct Rect {
    QRgb Color = 0;
    double Left = 0;
    double Right = 0;
    double Top = 0;
    double Bottom = 0;
  };
  struct Segment {
    double At = 0;  // y of a horizontal line, x of a vertical one
    double From = 0;
    double To = 0;
  };
  struct Glyphs {
    QList<quint32> Indexes;
    QList<QPointF> Positions;
  };

  void PaintFills(QPainter& painter);
  void PaintText(QPainter& painter);
  void PaintGrid(QPainter& painter);

  const PdfText& text_;
  double gridWidth_;
  std::vector<Rect> fills_;
  std::vector<Glyphs> glyphs_;  // by font
  std::vector<Segment> horizontal_;
  std::vector<Segment> vertical_;
};

}  // namespace velmora
