// The blocks of report pages painted on a PDF writer's pages, top to
// bottom: text lines where their page has room, paragraphs and headings
// spaced, a heading kept with the start of what follows, tables cut between
// rows with their heading rows again at the top of each continued page.
// Qt Gui only.
#pragma once

#include <memory>
#include <vector>

#include "pdf_canvas.h"
#include "pdf_text.h"
#include "report_html.h"

class QPainter;
class QPdfWriter;

namespace velmora {

class PdfTable;

class PdfPages {
 public:
  // `painter` is active on `writer`; text in the body's size `bodyPoints`.
  PdfPages(QPdfWriter& writer, QPainter& painter, double bodyPoints);
  ~PdfPages();
  PdfPages(const PdfPages&) = delete;
  PdfPages& operator=(const PdfPages&) = delete;

  // One report from the top of a page: the writer's first page for the
  // first report, a new page for each after it.
  void AddReport(const std::vector<HtmlBlock>& blocks);

 private:
  struct LaidLine {
    PaintedLine Line;
    HtmlAlign Align = HtmlAlign::Left;
  };
  struct LaidBlock {
    HtmlBlockKind Kind = HtmlBlockKind::Text;
    std::vector<LaidLine> Lines;
    std::unique_ptr<PdfTable> Table;
  };

  LaidBlock Lay(const HtmlBlock& block);
  // The height of a block's start, which a heading keeps on its page.
  double StartHeight(const LaidBlock& block) const;
  void PaintText(const LaidBlock& block, double keep);
  void PaintTable(const PdfTable& table);
  void PaintBand(const PdfTable& table, int from, int to, bool repeat);
  void NewPage(const PdfTable* heading = nullptr);
  // Whether `height` more fits on the page; anything fits at a page's top.
  bool Fits(double height) const { return y_ <= pageTop_ || y_ + height <= height_; }

  QPdfWriter& writer_;
  QPainter& painter_;
  PdfText text_;
  PdfCanvas canvas_;
  double width_;
  double height_;
  double cssPixel_;
  double y_ = 0;
  double pageTop_ = 0;  // below the repeated heading rows of a table
  double margin_ = 0;   // the space the last block wants below it
  bool started_ = false;
};

}  // namespace velmora
