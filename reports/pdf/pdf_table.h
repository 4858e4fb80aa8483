// A table of a report page laid out for the PDF: columns as wide as their
// text needs (narrowed to the page by breaking lines when it is too wide),
// rows as high as their cells, the cells of a row painted with their
// backgrounds, text and grid. The pages are cut between rows, never through
// the rows a cell spans (the lanes of one heat). Qt Gui only.
#pragma once

#include <vector>

#include "pdf_text.h"
#include "report_html.h"

namespace velmora {

class PdfCanvas;

class PdfTable {
 public:
  // `pageWidth` and `cssPixel` (a CSS pixel) in the writer's units.
  PdfTable(const HtmlTable& table, PdfText& text, double pageWidth, double cssPixel);

  int Rows() const { return static_cast<int>(top_.size()) - 1; }
  // The height of rows [from, to).
  double Height(int from, int to) const {
    return top_[static_cast<size_t>(to)] - top_[static_cast<size_t>(from)];
  }
  // The end of the rows that belong with `row`: cells spanning rows tie
  // them together.
  int BandEnd(int row) const;
  // The rows a continued page repeats: the captions (rows of a single
  // cell) and the row of column titles under them.
  int HeadingRows() const { return headingRows_; }
  // Paints rows [from, to) with their top at `y`. Cells begun in the rows
  // from `bandStart` on that reach into `from` are painted again, cut to
  // these rows. With a slice, paints only that part of row `from`.
  struct Slice;
  void Paint(PdfCanvas& canvas, int bandStart, int from, int to, double y,
             const Slice* slice = nullptr) const;

  // Part of a row higher than a page: its cells' lines from Skip to End
  // (from the top of their text), in Height.
  struct Slice {
    double Skip = 0;
    double End = 0;
    double Height = 0;
    bool Last = false;
  };
  // The part of `row` from `skip` on that fits in `room`, every line whole;
  // the last part when the rest fits.
  Slice NextSlice(int row, double skip, double room) const;

 private:
  struct Cell {
    const HtmlCell* Source = nullptr;
    int Row = 0;
    int Col = 0;
    int Rows = 1;
    int Cols = 1;
    std::vector<PaintedLine> Lines;
  };

  void Place(const HtmlTable& table);
  void SizeColumns(const HtmlTable& table, PdfText& text, double pageWidth);
  void SizeRows(PdfText& text);
  void FindHeadingRows();
  void PaintCell(PdfCanvas& canvas, const Cell& cell, double top, double bottom,
                 const Slice* slice) const;

  std::vector<Cell> cells_;           // by row, then column
  std::vector<size_t> rowFirstCell_;  // rows + 1 entries
  std::vector<double> columnX_;       // columns + 1 entries, from the table's left
  std::vector<double> top_;           // rows + 1 entries, from the table's top
  double left_ = 0;
  double padX_ = 0;
  double padY_ = 0;
  bool grid_ = false;
  int headingRows_ = 0;
};

}  // namespace velmora
