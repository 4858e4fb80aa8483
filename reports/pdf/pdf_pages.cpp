#include "pdf_pages.h"

#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

#include "pdf_table.h"

namespace velmora {
namespace {

// Paragraphs and headings keep half their first line's height from what is
// around them (the larger of two neighbours' spaces counts).
constexpr double kBlockSpace = 0.5;
// Heading rows of more than this part of a page are not repeated.
constexpr double kMostRepeatedHeading = 0.25;
// Grid lines half a point wide.
constexpr double kGridPoints = 0.5;

// The height of a table's heading rows with the rows that belong with the
// first row below them.
double TableStartHeight(const PdfTable& table) {
  int end = 0;
  while (end < table.Rows() && end <= table.HeadingRows())
    end = table.BandEnd(end);
  return table.Height(0, end);
}

}  // namespace

PdfPages::PdfPages(QPdfWriter& writer, QPainter& painter, double bodyPoints)
    : writer_(writer),
      painter_(painter),
      text_(writer, bodyPoints),
      canvas_(text_, kGridPoints * writer.resolution() / 72.0),
      width_(writer.width()),
      height_(writer.height()),
      cssPixel_(writer.resolution() / 96.0) {}

PdfPages::~PdfPages() = default;

void PdfPages::AddReport(const std::vector<HtmlBlock>& blocks) {
  if (started_)
    NewPage();
  started_ = true;
  margin_ = 0;
  std::vector<LaidBlock> laid;
  laid.reserve(blocks.size());
  for (const HtmlBlock& block : blocks)
    laid.push_back(Lay(block));
  for (size_t b = 0; b < laid.size(); ++b) {
    if (laid[b].Table) {
      PaintTable(*laid[b].Table);
      continue;
    }
    // A heading stays with the start of what follows it.
    const bool heading = laid[b].Kind == HtmlBlockKind::Heading;
    PaintText(laid[b], heading && b + 1 < laid.size() ? StartHeight(laid[b + 1]) : 0);
  }
  canvas_.PaintOn(painter_);
}

PdfPages::LaidBlock PdfPages::Lay(const HtmlBlock& block) {
  LaidBlock laid;
  laid.Kind = block.Kind;
  if (block.Kind == HtmlBlockKind::Table) {
    laid.Table = std::make_unique<PdfTable>(block.Table, text_, width_, cssPixel_);
    return laid;
  }
  std::vector<PaintedLine> parts;
  for (const HtmlLine& line : block.Lines) {
    parts.clear();
    text_.Lay(line, width_, parts);
    for (PaintedLine& part : parts)
      laid.Lines.push_back(LaidLine{std::move(part), line.Align});
  }
  return laid;
}

double PdfPages::StartHeight(const LaidBlock& block) const {
  if (block.Table)
    return TableStartHeight(*block.Table);
  return block.Lines.empty() ? 0 : block.Lines.front().Line.Height();
}

void PdfPages::PaintText(const LaidBlock& block, double keep) {
  if (block.Lines.empty())
    return;
  const double first = block.Lines.front().Line.Height();
  const double space =
      std::max(margin_, block.Kind == HtmlBlockKind::Text ? 0.0 : kBlockSpace * first);
  if (!Fits(space + first + keep))
    NewPage();
  if (y_ > pageTop_)
    y_ += space;
  for (const LaidLine& laid : block.Lines) {
    const PaintedLine& line = laid.Line;
    if (!Fits(line.Height()))
      NewPage();
    double x = 0;
    if (laid.Align == HtmlAlign::Center)
      x = (width_ - line.Width) / 2;
    else if (laid.Align == HtmlAlign::Right)
      x = width_ - line.Width;
    canvas_.Text(line, x, y_);
    y_ += line.Height();
  }
  margin_ = block.Kind == HtmlBlockKind::Text ? 0.0 : kBlockSpace * first;
}

void PdfPages::PaintTable(const PdfTable& table) {
  if (!Fits(margin_ + TableStartHeight(table)))
    NewPage();
  if (y_ > pageTop_)
    y_ += margin_;
  margin_ = 0;
  const int heading = table.HeadingRows();
  const bool repeat =
      heading < table.Rows() && table.Height(0, heading) <= kMostRepeatedHeading * height_;
  for (int row = 0; row < table.Rows();) {
    const int end = table.BandEnd(row);
    PaintBand(table, row, end, repeat && row >= heading);
    row = end;
  }
}

// Rows that belong together on one page; on the next one (after the
// heading rows when `repeat`) when this one has no room for them, cut
// between rows only when they are more than a page, and a row more than a
// page high in parts, each line whole on one page.
void PdfPages::PaintBand(const PdfTable& table, int from, int to, bool repeat) {
  const PdfTable* heading = repeat ? &table : nullptr;
  if (!Fits(table.Height(from, to)))
    NewPage(heading);
  if (y_ + table.Height(from, to) <= height_) {
    table.Paint(canvas_, from, from, to, y_);
    y_ += table.Height(from, to);
    return;
  }
  for (int row = from; row < to; ++row) {
    if (!Fits(table.Height(row, row + 1)))
      NewPage(heading);
    if (y_ + table.Height(row, row + 1) <= height_) {
      table.Paint(canvas_, from, row, row + 1, y_);
      y_ += table.Height(row, row + 1);
      continue;
    }
    for (PdfTable::Slice slice = table.NextSlice(row, 0, height_ - y_);;
         slice = table.NextSlice(row, slice.End, height_ - y_)) {
      table.Paint(canvas_, from, row, row + 1, y_, &slice);
      y_ += slice.Height;
      if (slice.Last)
        break;
      NewPage(heading);
    }
  }
}

void PdfPages::NewPage(const PdfTable* heading) {
  canvas_.PaintOn(painter_);
  writer_.newPage();
  y_ = 0;
  pageTop_ = 0;
  if (heading != nullptr) {
    heading->Paint(canvas_, 0, 0, heading->HeadingRows(), 0);
    y_ = pageTop_ = heading->Height(0, heading->HeadingRows());
  }
}

}  // namespace velmora
