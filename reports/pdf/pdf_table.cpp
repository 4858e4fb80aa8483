#include "pdf_table.h"

#include <algorithm>
#include <numeric>

#include "pdf_canvas.h"

namespace velmora {
namespace {

// The heading rows lightly shaded unless the report gives them a colour of
// its own.
constexpr QRgb kHeadingShade = 0xFFE4E4E4;

double Sum(const std::vector<double>& values, size_t from, size_t count) {
  return std::accumulate(values.begin() + static_cast<std::ptrdiff_t>(from),
                         values.begin() + static_cast<std::ptrdiff_t>(from + count), 0.0);
}

// Widths of the columns from the cells' widths: a cell of one column widens
// its column, then a cell over several widens them alike where they are too
// narrow for it together.
template <typename CellT, typename WidthOf>
std::vector<double> ColumnWidths(const std::vector<CellT>& cells, size_t columns, WidthOf widthOf) {
  std::vector<double> widths(columns, 0.0);
  for (const CellT& cell : cells) {
    if (cell.Cols == 1) {
      const size_t col = static_cast<size_t>(cell.Col);
      widths[col] = std::max(widths[col], widthOf(cell));
    }
  }
  for (const CellT& cell : cells) {
    if (cell.Cols > 1) {
      const size_t from = static_cast<size_t>(cell.Col);
      const size_t count = static_cast<size_t>(cell.Cols);
      const double missing = widthOf(cell) - Sum(widths, from, count);
      for (size_t c = from; missing > 0 && c < from + count; ++c)
        widths[c] += missing / static_cast<double>(count);
    }
  }
  return widths;
}

}  // namespace

PdfTable::PdfTable(const HtmlTable& table, PdfText& text, double pageWidth, double cssPixel) {
  padX_ = (table.Padding + 3) * cssPixel;
  padY_ = (table.Padding + 1) * cssPixel;
  grid_ = table.Border > 0;
  Place(table);
  SizeColumns(table, text, pageWidth);
  SizeRows(text);
  FindHeadingRows();
}

// Each cell to its row and first column, past the columns that cells of the
// rows above still span.
void PdfTable::Place(const HtmlTable& table) {
  const int rows = static_cast<int>(table.Rows.size());
  std::vector<int> busyUntil;  // per column: the first row no cell above covers
  for (int r = 0; r < rows; ++r) {
    rowFirstCell_.push_back(cells_.size());
    size_t col = 0;
    for (const HtmlCell& source : table.Rows[static_cast<size_t>(r)].Cells) {
      while (col < busyUntil.size() && busyUntil[col] > r)
        ++col;
      Cell cell;
      cell.Source = &source;
      cell.Row = r;
      cell.Col = static_cast<int>(col);
      cell.Rows = std::min(source.RowSpan, rows - r);
      cell.Cols = source.ColSpan;
      const size_t end = col + static_cast<size_t>(cell.Cols);
      if (busyUntil.size() < end)
        busyUntil.resize(end, 0);
      std::fill(busyUntil.begin() + static_cast<std::ptrdiff_t>(col),
                busyUntil.begin() + static_cast<std::ptrdiff_t>(end), r + cell.Rows);
      col = end;
      cells_.push_back(std::move(cell));
    }
  }
  rowFirstCell_.push_back(cells_.size());
  columnX_.assign(busyUntil.size() + 1, 0.0);
}

void PdfTable::SizeColumns(const HtmlTable& table, PdfText& text, double pageWidth) {
  const size_t columns = columnX_.size() - 1;
  const double pad = 2 * padX_;
  std::vector<double> widths = ColumnWidths(cells_, columns, [&](const Cell& cell) {
    double widest = 0;
    for (const HtmlLine& line : cell.Source->Lines)
      widest = std::max(widest, text.NaturalWidth(line));
    return widest + pad;
  });
  const double most = std::accumulate(widths.begin(), widths.end(), 0.0);
  const double wanted =
      table.WidthPercent > 0 ? pageWidth * std::min(table.WidthPercent, 100) / 100.0 : 0.0;
  if (most <= pageWidth) {
    // As wide as the text, or as the page asks: the room to spare goes to
    // the columns by their widths.
    if (wanted > most) {
      for (double& width : widths) {
        width += most > 0 ? (wanted - most) * width / most
                          : (wanted - most) / static_cast<double>(columns);
      }
    }
  } else {
    // Too wide: each column keeps its widest word and shares the page's
    // remaining width by how much more its text wants.
    const std::vector<double> least = ColumnWidths(cells_, columns, [&](const Cell& cell) {
      double widest = 0;
      for (const HtmlLine& line : cell.Source->Lines)
        widest = std::max(widest, text.WidestWord(line));
      return widest + pad;
    });
    const double leastSum = std::accumulate(least.begin(), least.end(), 0.0);
    for (size_t c = 0; c < columns; ++c) {
      if (leastSum >= pageWidth)
        widths[c] = least[c] * pageWidth / leastSum;
      else
        widths[c] = least[c] + (widths[c] - least[c]) * (pageWidth - leastSum) / (most - leastSum);
    }
  }
  for (size_t c = 0; c < columns; ++c)
    columnX_[c + 1] = columnX_[c] + widths[c];
  const double width = columnX_.back();
  if (table.Align == HtmlAlign::Center)
    left_ = std::max(0.0, (pageWidth - width) / 2);
  else if (table.Align == HtmlAlign::Right)
    left_ = std::max(0.0, pageWidth - width);
}

// Each cell's lines broken to its width; a row as high as its highest cell
// of one row, the last row a cell spans made higher where the cell needs it.
void PdfTable::SizeRows(PdfText& text) {
  const size_t rows = rowFirstCell_.size() - 1;
  std::vector<double> heights(rows, 0.0);
  const double blank = text.BodyLineHeight();
  for (Cell& cell : cells_) {
    const double width = columnX_[static_cast<size_t>(cell.Col + cell.Cols)] -
                         columnX_[static_cast<size_t>(cell.Col)] - 2 * padX_;
    for (const HtmlLine& line : cell.Source->Lines)
      text.Lay(line, width, cell.Lines);
    double height = cell.Lines.empty() ? blank : 0.0;
    for (const PaintedLine& line : cell.Lines)
      height += line.Height();
    height += 2 * padY_;
    const size_t row = static_cast<size_t>(cell.Row);
    if (cell.Rows == 1) {
      heights[row] = std::max(heights[row], height);
    } else {
      const double missing = height - Sum(heights, row, static_cast<size_t>(cell.Rows));
      if (missing > 0)
        heights[row + static_cast<size_t>(cell.Rows) - 1] += missing;
    }
  }
  top_.assign(rows + 1, 0.0);
  for (size_t r = 0; r < rows; ++r)
    top_[r + 1] = top_[r] + heights[r];
}

void PdfTable::FindHeadingRows() {
  const int rows = Rows();
  const bool severalColumns = columnX_.size() > 2;
  int k = 0;
  while (k < rows && severalColumns &&
         rowFirstCell_[static_cast<size_t>(k) + 1] == rowFirstCell_[static_cast<size_t>(k)] + 1)
    ++k;
  headingRows_ = std::min(k + 1, rows);
}

int PdfTable::BandEnd(int row) const {
  int end = row + 1;
  for (int r = row; r < end; ++r) {
    for (size_t c = rowFirstCell_[static_cast<size_t>(r)];
         c < rowFirstCell_[static_cast<size_t>(r) + 1]; ++c)
      end = std::max(end, cells_[c].Row + cells_[c].Rows);
  }
  return end;
}

void PdfTable::Paint(PdfCanvas& canvas, int bandStart, int from, int to, double y) const {
  const double offset = y - top_[static_cast<size_t>(from)];
  for (size_t c = rowFirstCell_[static_cast<size_t>(bandStart)];
       c < rowFirstCell_[static_cast<size_t>(to)]; ++c) {
    const Cell& cell = cells_[c];
    if (cell.Row + cell.Rows <= from)
      continue;
    const int firstRow = std::max(cell.Row, from);
    const double top = top_[static_cast<size_t>(firstRow)] + offset;
    const double bottom = top_[static_cast<size_t>(std::min(cell.Row + cell.Rows, to))] + offset;
    PaintCell(canvas, cell, top, bottom);
    if (!grid_)
      continue;
    const double left = left_ + columnX_[static_cast<size_t>(cell.Col)];
    const double right = left_ + columnX_[static_cast<size_t>(cell.Col + cell.Cols)];
    canvas.VerticalLine(right, top, bottom);
    canvas.HorizontalLine(bottom, left, right);
    if (firstRow == from)
      canvas.HorizontalLine(top, left, right);
    if (cell.Col == 0)
      canvas.VerticalLine(left, top, bottom);
  }
}

void PdfTable::PaintCell(PdfCanvas& canvas, const Cell& cell, double top, double bottom) const {
  const double left = left_ + columnX_[static_cast<size_t>(cell.Col)];
  const double right = left_ + columnX_[static_cast<size_t>(cell.Col + cell.Cols)];
  const HtmlCell& source = *cell.Source;
  if (source.Background)
    canvas.Fill(left, top, right, bottom, 0xFF000000 | *source.Background);
  else if (source.Header || cell.Row < headingRows_)
    canvas.Fill(left, top, right, bottom, kHeadingShade);
  double lineTop = top + padY_;
  for (const PaintedLine& line : cell.Lines) {
    // A cell cut at a page's end shows what fits of it.
    if (lineTop > top + padY_ && lineTop + line.Height() > bottom)
      break;
    double x = left + padX_;
    if (source.Align == HtmlAlign::Center)
      x = (left + right - line.Width) / 2;
    else if (source.Align == HtmlAlign::Right)
      x = right - padX_ - line.Width;
    canvas.Text(line, x, lineTop);
    lineTop += line.Height();
  }
}

}  // namespace velmora
