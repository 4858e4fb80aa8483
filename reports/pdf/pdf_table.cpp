#include "pdf_table.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

// `total` shared by columns that each want a width: the smaller wants in
// full, the larger ones alike in what is left.
std::vector<double> Shared(const std::vector<double>& wants, double total) {
  std::vector<size_t> order(wants.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&wants](size_t a, size_t b) { return wants[a] < wants[b]; });
  std::vector<double> shares(wants.size(), 0.0);
  double remaining = std::max(total, 0.0);
  for (size_t k = 0; k < order.size(); ++k) {
    const size_t c = order[k];
    shares[c] = std::min(wants[c], remaining / static_cast<double>(order.size() - k));
    remaining -= shares[c];
  }
  return shares;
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
    // Too wide: each column gets its widest word where the page has room
    // for it (a word wider than its share is broken), then the rest of the
    // page by how much more its text wants.
    const std::vector<double> least = ColumnWidths(cells_, columns, [&](const Cell& cell) {
      double widest = 0;
      for (const HtmlLine& line : cell.Source->Lines)
        widest = std::max(widest, text.WidestWord(line));
      return widest + pad;
    });
    std::vector<double> kept = least;
    for (size_t c = 0; c < columns; ++c)
      kept[c] = std::min(least[c], widths[c]);
    kept = Shared(kept, pageWidth);
    // A column whose word is broken anyway keeps no more than an even share
    // and asks for more beside the others.
    const double even = pageWidth / static_cast<double>(columns);
    for (size_t c = 0; c < columns; ++c) {
      if (kept[c] < std::min(least[c], widths[c]))
        kept[c] = std::min(kept[c], even);
    }
    std::vector<double> more(columns, 0.0);
    for (size_t c = 0; c < columns; ++c)
      more[c] = std::max(0.0, widths[c] - kept[c]);
    const std::vector<double> added =
        Shared(more, pageWidth - std::accumulate(kept.begin(), kept.end(), 0.0));
    for (size_t c = 0; c < columns; ++c)
      widths[c] = kept[c] + added[c];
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

void PdfTable::Paint(PdfCanvas& canvas, int bandStart, int from, int to, double y,
                     const Slice* slice) const {
  const double offset = y - top_[static_cast<size_t>(from)];
  for (size_t c = rowFirstCell_[static_cast<size_t>(bandStart)];
       c < rowFirstCell_[static_cast<size_t>(to)]; ++c) {
    const Cell& cell = cells_[c];
    if (cell.Row + cell.Rows <= from)
      continue;
    const int firstRow = std::max(cell.Row, from);
    const double top = top_[static_cast<size_t>(firstRow)] + offset;
    const double bottom =
        slice != nullptr ? y + slice->Height
                         : top_[static_cast<size_t>(std::min(cell.Row + cell.Rows, to))] + offset;
    PaintCell(canvas, cell, top, bottom, cell.Row == from ? slice : nullptr);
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

PdfTable::Slice PdfTable::NextSlice(int row, double skip, double room) const {
  Slice slice;
  slice.Skip = skip;
  const double rest = Height(row, row + 1) - skip;
  // The first line of a cell that does not fit ends the part.
  double end = std::numeric_limits<double>::infinity();
  for (size_t c = rowFirstCell_[static_cast<size_t>(row)];
       c < rowFirstCell_[static_cast<size_t>(row) + 1]; ++c) {
    double offset = 0;
    for (const PaintedLine& line : cells_[c].Lines) {
      if (offset >= skip && offset - skip + line.Height() > room - 2 * padY_) {
        end = std::min(end, offset);
        break;
      }
      offset += line.Height();
    }
  }
  if (rest <= room || std::isinf(end)) {
    slice.End = std::numeric_limits<double>::infinity();
    slice.Height = std::min(rest, room);
    slice.Last = true;
    return slice;
  }
  // A line higher than a page goes on one page, cut.
  slice.End = end > skip ? end : skip + std::max(room - 2 * padY_, 1.0);
  slice.Height = room;
  return slice;
}

void PdfTable::PaintCell(PdfCanvas& canvas, const Cell& cell, double top, double bottom,
                         const Slice* slice) const {
  const double left = left_ + columnX_[static_cast<size_t>(cell.Col)];
  const double right = left_ + columnX_[static_cast<size_t>(cell.Col + cell.Cols)];
  const HtmlCell& source = *cell.Source;
  if (source.Background)
    canvas.Fill(left, top, right, bottom, 0xFF000000 | *source.Background);
  else if (source.Header || cell.Row < headingRows_)
    canvas.Fill(left, top, right, bottom, kHeadingShade);
  const double skip = slice != nullptr ? slice->Skip : 0;
  const double end = slice != nullptr ? slice->End : std::numeric_limits<double>::infinity();
  double offset = 0;  // of the line, from the top of the cell's text
  bool painted = false;
  for (const PaintedLine& line : cell.Lines) {
    const double lineTop = top + padY_ + offset - skip;
    const bool inSlice = offset >= skip && offset < end;
    offset += line.Height();
    if (!inSlice)
      continue;
    // A cell cut at a page's end shows what fits of it.
    if (painted && lineTop + line.Height() > bottom)
      break;
    double x = left + padX_;
    if (source.Align == HtmlAlign::Center)
      x = (left + right - line.Width) / 2;
    else if (source.Align == HtmlAlign::Right)
      x = right - padX_ - line.Width;
    canvas.Text(line, x, lineTop);
    painted = true;
  }
}

}  // namespace velmora
